// Integer read: a spin field's text as a signed 32-bit integer, decimal or hexadecimal.
#include "integer_read.h"

namespace runtime
{

namespace
{

constexpr std::uint32_t kDecimalBase = 10;
constexpr std::uint32_t kHexBase = 16;
constexpr std::size_t kMaxSignificantHexDigits = 8;
// The magnitude limits of a signed 32-bit decimal number: 2^31 - 1 up, 2^31 down.
constexpr std::uint64_t kMaxPositiveMagnitude = 2'147'483'647;
constexpr std::uint64_t kMaxNegativeMagnitude = 2'147'483'648;
constexpr int kHexLetterOffset = 10;

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + kHexLetterOffset;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + kHexLetterOffset;
    return -1;
}

// The digits after a hexadecimal prefix, or nothing when the text has no such prefix.
std::optional<std::string_view> afterHexPrefix(std::string_view text)
{
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X'))
        return text.substr(1);
    if (text.starts_with("0x") || text.starts_with("0X"))
        return text.substr(2);
    return std::nullopt;
}

// The 32 bits of the hexadecimal digits, or nothing for no digits, a non-digit or more than
// eight significant digits.
std::optional<std::uint32_t> hexBits(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    std::uint32_t bits = 0;
    std::size_t significant = 0;
    for (const char c : digits) {
        const int value = hexDigitValue(c);
        if (value < 0)
            return std::nullopt;
        if (significant > 0 || value != 0)
            ++significant;
        if (significant > kMaxSignificantHexDigits)
            return std::nullopt;
        bits = bits * kHexBase + static_cast<std::uint32_t>(value);
    }
    return bits;
}

// The magnitude of the decimal digits, or nothing for no digits, a non-digit or a magnitude
// above `limit`.
std::optional<std::uint64_t> decimalMagnitude(std::string_view digits, std::uint64_t limit)
{
    if (digits.empty())
        return std::nullopt;
    std::uint64_t magnitude = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        magnitude = magnitude * kDecimalBase + static_cast<std::uint64_t>(c - '0');
        if (magnitude > limit)
            return std::nullopt;
    }
    return magnitude;
}

} // namespace

std::optional<std::int32_t> tryReadInteger(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    const std::string_view number = text.substr(pos);

    if (const auto hexDigits = afterHexPrefix(number)) {
        const auto bits = hexBits(*hexDigits);
        if (!bits)
            return std::nullopt;
        // The sign negates the 32-bit pattern with wrap-around, so -$80000000 stays -2^31.
        return static_cast<std::int32_t>(negative ? 0U - *bits : *bits);
    }

    const auto magnitude =
        decimalMagnitude(number, negative ? kMaxNegativeMagnitude : kMaxPositiveMagnitude);
    if (!magnitude)
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(*magnitude);
    return static_cast<std::int32_t>(negative ? -value : value);
}

} // namespace runtime
