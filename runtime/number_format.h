// Writing a figure into a text by a pattern such as "%2.2f", "ScreenDPS: %4.2f" or "-%2.2f%%".
//
// Fixed notation works on the figure's exact value: it is rounded to 18 significant digits (ties
// to even), then to the pattern's decimals with halves away from zero. A magnitude of 10^18 or
// more is written in the scientific form "d.dddE18" instead. No thousands separators; the decimal
// separator is the shared setting. printf rounds halves to even and is not used for these texts.
#pragma once

#include "extended.h"

#include <string>
#include <string_view>

namespace runtime
{

// The value in fixed notation with `decimals` digits after the separator, padded with spaces in
// front to at least `width` characters.
std::string formatFixed(Extended value, int width, int decimals);

// Copies the pattern, replacing its one "%W.Df" placeholder with formatFixed(value, W, D) and
// each "%%" with "%".
std::string formatPattern(std::string_view pattern, Extended value);

} // namespace runtime
