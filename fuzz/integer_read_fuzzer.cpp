// Fuzz target for the integer read of a spin field's text: a slow reference reading of our own
// (128-bit arithmetic, no early exits) decides every text; a decimal integer reads the same
// through the decimal parse; the canonical text of every value reads back as that value.
#include "fuzz/fuzz_check.h"
#include "runtime/decimal_parse.h"
#include "runtime/integer_read.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace
{

__extension__ typedef __int128 i128;

constexpr i128 kLargestInt32 = 2'147'483'647;
constexpr i128 kSmallestInt32 = -kLargestInt32 - 1;
constexpr i128 kTwoTo32 = i128{1} << 32;
// Well beyond every 32-bit magnitude, small enough that one more digit cannot overflow 128 bits.
constexpr i128 kSaturation = i128{1} << 100;

std::optional<int> digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'z')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'Z')
        value = c - 'A' + 10;
    if (value < 0 || value >= base)
        return std::nullopt;
    return value;
}

// All of `digits` in `base`, saturated; nothing when empty or when any character is no digit.
std::optional<i128> readAll(std::string_view digits, int base)
{
    if (digits.empty())
        return std::nullopt;
    i128 value = 0;
    for (const char c : digits) {
        const auto digit = digitValue(c, base);
        if (!digit)
            return std::nullopt;
        value = value * base + *digit;
        if (value > kSaturation)
            value = kSaturation;
    }
    return value;
}

struct Body {
    bool negative = false;
    std::string_view number;
    bool decimal = false;
};

Body splitBody(std::string_view text)
{
    Body body;
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string_view::npos)
        pos = text.size();
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        body.negative = text[pos++] == '-';
    body.number = text.substr(pos);
    return body;
}

std::optional<std::int32_t> referenceRead(std::string_view text)
{
    const Body body = splitBody(text);
    std::string_view hexDigits;
    bool hex = true;
    if (body.number.starts_with('$') || body.number.starts_with('x') ||
        body.number.starts_with('X'))
        hexDigits = body.number.substr(1);
    else if (body.number.starts_with("0x") || body.number.starts_with("0X"))
        hexDigits = body.number.substr(2);
    else
        hex = false;

    if (hex) {
        const auto value = readAll(hexDigits, 16);
        // Eight significant digits are exactly the values below 2^32.
        if (!value || *value >= kTwoTo32)
            return std::nullopt;
        // A sign negates the 32-bit pattern modulo 2^32; the pattern is then read as signed.
        i128 pattern = body.negative ? (kTwoTo32 - *value) % kTwoTo32 : *value;
        if (pattern > kLargestInt32)
            pattern -= kTwoTo32;
        return static_cast<std::int32_t>(pattern);
    }
    const auto magnitude = readAll(body.number, 10);
    if (!magnitude)
        return std::nullopt;
    const i128 value = body.negative ? -*magnitude : *magnitude;
    if (value < kSmallestInt32 || value > kLargestInt32)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::string shown(const std::optional<std::int32_t> &value)
{
    return value ? std::to_string(*value) : std::string("no integer");
}

void checkRead(std::string_view what, std::string_view text,
               const std::optional<std::int32_t> &actual,
               const std::optional<std::int32_t> &expected)
{
    fuzz::check(actual == expected, [&] {
        return std::string(what) + ": \"" + fuzz::quoted(text) + "\" reads " + shown(actual) +
               ", expected " + shown(expected);
    });
}

bool isDecimalForm(std::string_view text)
{
    const std::string_view number = splitBody(text).number;
    return !number.empty() && number.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto value = runtime::tryReadInteger(text);
    checkRead("reference", text, value, referenceRead(text));

    if (!value)
        return 0;
    const std::string canonical = std::to_string(*value);
    checkRead("canonical text", canonical, runtime::tryReadInteger(canonical), value);
    if (isDecimalForm(text)) {
        const auto decimal = runtime::tryParseDecimal(text);
        fuzz::check(decimal && *decimal == runtime::Extended::fromInt(*value), [&] {
            return "\"" + fuzz::quoted(text) + "\" reads " + canonical +
                   " as an integer but not as a decimal";
        });
    }
    return 0;
}
