// UTF-8, in which the definition and the core hold their texts, and the fields' UTF-16.
#pragma once

#include "rules/field_state.h"

#include <string>
#include <string_view>

namespace rules
{

// A byte that starts no character, or a character cut short, becomes U+FFFD.
Text utf16Of(std::string_view utf8);
// A surrogate without its partner becomes U+FFFD.
std::string utf8Of(std::u16string_view utf16);

} // namespace rules
