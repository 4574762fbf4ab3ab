// How a fuzz target reports a broken property: the reason on stderr, then abort, which libFuzzer
// records as a crash with the input that caused it.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz
{

// A text as a readable C string literal body, so a failing input can be pasted into a test.
inline std::string quoted(std::string_view text)
{
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kLastPrintable = 0x7E;
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte >= kFirstPrintable && byte <= kLastPrintable) {
            result += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            result += escape;
        }
    }
    return result;
}

[[noreturn]] inline void fail(const std::string &what)
{
    std::fprintf(stderr, "\n*** property broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

// The description is built only when the property is broken, so checks stay cheap.
template <typename Describe> void check(bool holds, Describe &&describe)
{
    if (!holds) [[unlikely]]
        fail(std::string(describe()));
}

} // namespace fuzz
