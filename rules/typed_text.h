// What the fields take as typed characters, from a key or from text an input method commits.
#pragma once

#include "rules/field_state.h"

#include <string_view>
#include <vector>

namespace rules
{

// True for text of printable characters only: no control characters, no Delete.
bool isPrintable(std::u16string_view text);

// The printable characters of text, each as one key would type it (a surrogate pair together),
// in order; anything else is left out.
std::vector<Text> typedCharacters(std::u16string_view text);

} // namespace rules
