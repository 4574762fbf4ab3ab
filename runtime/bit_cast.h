// runtime::bitCast: std::bit_cast where the C++ library has it, else the compiler's builtin
// behind it (Emscripten 3.1.6's library predates std::bit_cast; its Clang has the builtin).
#pragma once

#include <bit>
#include <type_traits>

namespace runtime
{

template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bitCast(const From &from) noexcept
{
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

} // namespace runtime
