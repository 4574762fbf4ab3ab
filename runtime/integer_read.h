// Reading a spin field's text as a signed 32-bit integer.
//
// Accepted: leading spaces, an optional '+' or '-', then decimal digits in the signed 32-bit
// range, or a hexadecimal number ('$', 'x', 'X', '0x' or '0X' and at most eight significant hex
// digits, its 32 bits read as signed), with nothing after it, not even a space.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace runtime
{

std::optional<std::int32_t> tryReadInteger(std::string_view text);

} // namespace runtime
