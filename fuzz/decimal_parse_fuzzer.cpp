// Fuzz target for the decimal parse: its three entry points agree, a grammar of our own plus
// glibc's strtold agree with it, the sign and surrounding spaces behave, and a value written back
// with 18 significant digits reads again as that text.
#include "fuzz/fuzz_check.h"
#include "fuzz/long_double.h"
#include "runtime/decimal_parse.h"
#include "runtime/errors.h"
#include "runtime/number_format.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace
{

using runtime::Extended;

std::string describe(const std::optional<Extended> &value)
{
    if (!value)
        return "does not read";
    const long double number = fuzz::toLongDouble(*value);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%La (%.21Lg)", number, number);
    return buffer;
}

bool sameRead(const std::optional<Extended> &a, const std::optional<Extended> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || a->bits() == b->bits();
}

void checkSameRead(std::string_view what, std::string_view text,
                   const std::optional<Extended> &actual, const std::optional<Extended> &expected)
{
    fuzz::check(sameRead(actual, expected), [&] {
        return std::string(what) + ": \"" + fuzz::quoted(text) + "\" " + describe(actual) +
               ", expected " + describe(expected);
    });
}

// The strict parse throws exactly when the try fails, quoting the whole text; the parse with a
// default returns the caller's value exactly then. Two different defaults tell a fallback from
// a value that happens to equal one of them.
void checkEntryPointsAgree(std::string_view text, const std::optional<Extended> &value)
{
    try {
        const Extended strict = runtime::parseDecimal(text);
        checkSameRead("strict parse", text, strict, value);
    } catch (const runtime::EConvertError &error) {
        fuzz::check(!value, [&] {
            return "strict parse throws for \"" + fuzz::quoted(text) + "\", which " +
                   describe(value);
        });
        const std::string expected = "'" + std::string(text) + "' ist kein gültiger Gleitkommawert";
        fuzz::check(error.message() == expected, [&] {
            return "message \"" + fuzz::quoted(error.message()) + "\", expected \"" +
                   fuzz::quoted(expected) + "\"";
        });
    }
    const Extended fallbackA = Extended::fromInt(-3);
    const Extended fallbackB = fuzz::fromLongDouble(0x1p-70L);
    checkSameRead("parse with default A", text, runtime::parseDecimalOr(text, fallbackA),
                  value.value_or(fallbackA));
    checkSameRead("parse with default B", text, runtime::parseDecimalOr(text, fallbackB),
                  value.value_or(fallbackB));
}

// The reference: our own reading of the grammar, the digits handed to glibc's correctly rounded
// strtold in a canonical form. Exponents are clamped far beyond anything a fuzz input's digits
// could bring back into range.
constexpr std::int64_t kReferenceExponentClamp = 1'000'000'000;

std::optional<Extended> referenceParse(std::string_view text)
{
    std::size_t pos = 0;
    const auto spaces = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    const auto digits = [&] {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        return text.substr(start, pos - start);
    };
    spaces();
    std::string canonical;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        canonical += text[pos++];
    const std::string_view integer = digits();
    bool point = false;
    std::string_view fraction;
    if (pos < text.size() && text[pos] == '.') {
        point = true;
        ++pos;
        fraction = digits();
    }
    if (integer.empty() && !point)
        return std::nullopt;
    std::int64_t exponent = 0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negative = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
            negative = text[pos++] == '-';
        for (const char c : digits()) {
            exponent = exponent * 10 + (c - '0');
            if (exponent > kReferenceExponentClamp)
                exponent = kReferenceExponentClamp;
        }
        if (negative)
            exponent = -exponent;
    }
    spaces();
    if (pos != text.size())
        return std::nullopt;

    canonical += integer.empty() ? std::string_view("0") : integer;
    canonical += '.';
    canonical += fraction.empty() ? std::string_view("0") : fraction;
    canonical += 'e';
    canonical += std::to_string(exponent);
    const long double value = std::strtold(canonical.c_str(), nullptr);
    // strtold gives an infinity for a value that rounds beyond the largest extended number.
    if (std::isinf(value))
        return std::nullopt;
    return fuzz::fromLongDouble(value);
}

// The position just after the leading spaces and the sign, if any.
std::size_t bodyStart(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

void checkSigns(std::string_view text, const std::optional<Extended> &value)
{
    const std::size_t signAt = bodyStart(text);
    const bool hasSign = signAt < text.size() && (text[signAt] == '+' || text[signAt] == '-');
    const std::string spaces(text.substr(0, signAt));
    const std::string_view body = text.substr(hasSign ? signAt + 1 : signAt);

    const std::string plusText = spaces + "+" + std::string(body);
    const std::string minusText = spaces + "-" + std::string(body);
    const auto plus = runtime::tryParseDecimal(plusText);
    const auto minus = runtime::tryParseDecimal(minusText);
    std::optional<Extended> negated;
    if (plus)
        negated = -*plus;
    checkSameRead("minus sign negates", minusText, minus, negated);
    if (!hasSign)
        checkSameRead("plus sign changes nothing", plusText, plus, value);
    else if (text[signAt] == '+')
        checkSameRead("plus sign", text, value, plus);
    else
        checkSameRead("minus sign", text, value, minus);
}

void checkSurroundingSpaces(std::string_view text, const std::optional<Extended> &value)
{
    const std::string padded = "   " + std::string(text) + "  ";
    checkSameRead("extra spaces around", padded, runtime::tryParseDecimal(padded), value);
}

// Above this magnitude the 18-digit text can round past the largest extended number and then
// no longer reads; below it the extended number has fewer than 64 significant bits.
constexpr long double kLargestRereadable = LDBL_MAX * (1.0L - 1e-17L);
constexpr long double kSmallestFullPrecision = 1e-4900L;
constexpr int kSignificantDigits = 18;
// Half a unit in the 18th significant digit, relative to the value, with room for the parse's
// own rounding of the text (half a unit in the 64th bit).
constexpr long double kRereadTolerance = 0.5e-17L + 0x1p-63L;

// Written with all 18 significant digits (fixed or scientific) and read again, a value comes
// back within half a unit of the 18th digit, and writing that value gives the same text.
void checkRereadOfText(Extended read)
{
    const long double value = fuzz::toLongDouble(read);
    const long double magnitude = std::fabs(value);
    if (magnitude < kSmallestFullPrecision || magnitude > kLargestRereadable)
        return;
    const int leadingExponent = static_cast<int>(std::floor(std::log10(magnitude)));
    // One decimal more than the digits need, since log10 may be one off near a power of ten.
    const int decimals = std::max(kSignificantDigits - leadingExponent, 0);
    const std::string text = runtime::formatFixed(read, 0, decimals);
    const auto reread = runtime::tryParseDecimal(text);
    fuzz::check(reread.has_value(), [&] { return "written \"" + text + "\" does not read"; });
    const long double error = std::fabs(fuzz::toLongDouble(*reread) - value);
    fuzz::check(error <= magnitude * kRereadTolerance, [&] {
        return "written \"" + text + "\" reads " + describe(reread) + ", too far from " +
               describe(read);
    });
    const std::string again = runtime::formatFixed(*reread, 0, decimals);
    fuzz::check(again == text, [&] { return "\"" + text + "\" read and written is " + again; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto value = runtime::tryParseDecimal(text);

    checkEntryPointsAgree(text, value);
    checkSameRead("glibc reference", text, value, referenceParse(text));
    checkSigns(text, value);
    checkSurroundingSpaces(text, value);
    if (value)
        checkRereadOfText(*value);
    return 0;
}
