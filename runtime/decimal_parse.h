// Reading a decimal number from a field's text, independent of the process locale.
//
// Grammar: leading spaces (only ' '), an optional sign, digits with an optional separator and
// more digits (at least one character in all, so a lone separator reads as 0), an optional
// exponent ('E' or 'e', optional sign, digits; an exponent without digits adds nothing), trailing
// spaces, and nothing else. The value is the text's exact decimal value rounded to the nearest
// extended number (ties to even); a value beyond the extended range does not read.
#pragma once

#include "extended.h"

#include <optional>
#include <string_view>

namespace runtime
{

// The value, or nothing when the text does not read.
std::optional<Extended> tryParseDecimal(std::string_view text);

// The strict parse: throws EConvertError quoting the whole text when it does not read.
Extended parseDecimal(std::string_view text);

// The parse with a default: the caller's fallback when the text does not read.
Extended parseDecimalOr(std::string_view text, Extended fallback);

} // namespace runtime
