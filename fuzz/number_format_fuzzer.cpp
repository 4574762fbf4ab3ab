// Fuzz target for the number formatting: every finite extended or single value is written as a
// reference built on glibc's exactly rounded printf would write it, reads back within the two
// roundings, keeps its padding, and the loss and DPS patterns wrap the same fixed text.
//
// Input: byte 0 chooses single (odd) or extended (even); byte 1 the width; byte 2 the decimals of
// the reference comparison; then the value's bytes, little-endian (4 or 10), zeros when short.
#include "fuzz/fuzz_check.h"
#include "fuzz/long_double.h"
#include "runtime/decimal_parse.h"
#include "runtime/number_format.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace
{

using runtime::Extended;

constexpr int kWidths = 48;
constexpr int kDecimalChoices = 24;
constexpr std::size_t kHeaderBytes = 3;
constexpr std::size_t kExtendedBytes = 10;
constexpr int kSignificantDigits = 18;
// From this decimal exponent of the rounded value on, the text is scientific.
constexpr int kScientificExponent = 18;
constexpr int kMinExponentDigits = 2;

// The value from its bytes, made finite and canonical: the exponent of the infinities and NaN
// is stepped down by one, and the integer bit is set exactly for normal numbers.
Extended extendedFromBytes(const unsigned char *bytes)
{
    constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    constexpr std::uint16_t kExponentMask = 0x7FFF;
    runtime::ExtendedBits bits;
    std::memcpy(&bits.significand, bytes, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent, bytes + sizeof bits.significand,
                sizeof bits.signAndExponent);
    if ((bits.signAndExponent & kExponentMask) == kExponentMask)
        --bits.signAndExponent;
    if ((bits.signAndExponent & kExponentMask) != 0)
        bits.significand |= kIntegerBit;
    else
        bits.significand &= ~kIntegerBit;
    return Extended::fromBits(bits);
}

Extended singleFromBytes(const unsigned char *bytes)
{
    constexpr std::uint32_t kExponentMask = 0x7F80'0000;
    constexpr std::uint32_t kTopExponentBit = 0x4000'0000;
    std::uint32_t bits = 0;
    std::memcpy(&bits, bytes, sizeof bits);
    if ((bits & kExponentMask) == kExponentMask)
        bits &= ~kTopExponentBit;
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof value);
    return Extended::fromSingle(value);
}

std::string describe(long double value)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%La (%.21Lg)", value, value);
    return buffer;
}

// The reference text: glibc rounds to 18 significant digits, ties to even, exactly; the
// decimals are then cut from that digit string with halves away from zero.
std::string referenceText(long double value, int decimals)
{
    if (value == 0.0L)
        return "0" + (decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '0')
                                   : std::string());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", kSignificantDigits - 1, std::fabs(value));
    // "d.ddddddddddddddddde+XXXX"
    const std::string printed = buffer;
    const std::string digits = printed.substr(0, 1) + printed.substr(2, kSignificantDigits - 1);
    const int exponent = std::atoi(printed.c_str() + kSignificantDigits + 2);
    const bool negative = std::signbit(value);

    if (exponent >= kScientificExponent) {
        const std::string significant = digits.substr(0, digits.find_last_not_of('0') + 1);
        std::string text = negative ? "-" : "";
        text += significant[0];
        if (significant.size() > 1)
            text += "." + significant.substr(1);
        std::string exponentText = std::to_string(exponent);
        if (exponentText.size() < kMinExponentDigits)
            exponentText.insert(0, kMinExponentDigits - exponentText.size(), '0');
        return text + "E" + exponentText;
    }

    std::string integerPart;
    std::string fraction;
    if (exponent >= 0) {
        integerPart = digits.substr(0, static_cast<std::size_t>(exponent) + 1);
        fraction = digits.substr(static_cast<std::size_t>(exponent) + 1);
    } else {
        integerPart = "0";
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto kept = static_cast<std::size_t>(decimals);
    if (fraction.size() < kept + 1)
        fraction.resize(kept + 1, '0');
    const bool roundUp = fraction[kept] >= '5';
    std::string number = integerPart + fraction.substr(0, kept);
    if (roundUp) {
        std::size_t pos = number.size();
        while (pos > 0 && number[pos - 1] == '9')
            number[--pos] = '0';
        if (pos == 0)
            number.insert(0, "1");
        else
            ++number[pos - 1];
    }
    std::string whole = number.substr(0, number.size() - kept);
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    const bool nonzero = number.find_first_not_of('0') != std::string::npos;
    std::string text = negative && nonzero ? "-" : "";
    text += whole;
    if (kept > 0)
        text += "." + number.substr(number.size() - kept);
    return text;
}

std::string padTo(std::string text, int width)
{
    if (text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

bool isScientific(std::string_view text)
{
    return text.find('E') != std::string_view::npos;
}

// Half a unit in the 18th significant digit relative to the value, and room for the parse's own
// rounding and for the subtraction that measures the distance.
constexpr long double kSignificantTolerance = 0.5e-17L + 0x1p-62L;
constexpr long double kHalfCent = 0.005L;
// Above this the 18 digits can round past the largest extended number, and the text no longer
// reads (1.18973149535723177E4932).
constexpr long double kLargestRereadable = LDBL_MAX * (1.0L - 1e-17L);
constexpr long double kTwoDecimalSlack = 0x1p-60L;

// The two-decimal text reads back within half a cent plus the 18-digit rounding, and the
// scientific one within the 18-digit rounding alone.
void checkReadBack(long double value, const std::string &text)
{
    const std::string_view number = std::string_view(text).substr(text.find_first_not_of(' '));
    const auto parsed = runtime::tryParseDecimal(number);
    const long double magnitude = std::fabs(value);
    if (!parsed && magnitude > kLargestRereadable)
        return;
    fuzz::check(parsed.has_value(), [&] { return "\"" + text + "\" does not read"; });
    const long double reread = fuzz::toLongDouble(*parsed);
    const long double distance = std::fabs(reread - value);
    const long double allowed =
        isScientific(number)
            ? magnitude * kSignificantTolerance
            : (kHalfCent + magnitude * kSignificantTolerance) * (1.0L + kTwoDecimalSlack);
    fuzz::check(distance <= allowed, [&] {
        return "\"" + text + "\" reads " + describe(reread) + ", too far from " + describe(value);
    });
}

// The shape: "-?digits.dd" without leading zeros, or "-?d[.ddd]E dd" from 10^18 on.
bool wellFormed(std::string_view text)
{
    if (text.starts_with('-'))
        text.remove_prefix(1);
    const auto digitsOnly = [](std::string_view run) {
        return !run.empty() && run.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const std::size_t e = text.find('E');
    if (e != std::string_view::npos) {
        const std::string_view mantissa = text.substr(0, e);
        const std::string_view exponent = text.substr(e + 1);
        const bool mantissaOk =
            mantissa.size() == 1 || (mantissa.size() > 2 && mantissa[1] == '.' &&
                                     digitsOnly(mantissa.substr(2)) && mantissa.back() != '0');
        return mantissaOk && mantissa[0] >= '1' && mantissa[0] <= '9' && digitsOnly(exponent) &&
               exponent.size() >= kMinExponentDigits &&
               (exponent.size() > kMinExponentDigits || exponent >= "18");
    }
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos || text.size() - point != 3)
        return false;
    const std::string_view whole = text.substr(0, point);
    return digitsOnly(whole) && digitsOnly(text.substr(point + 1)) &&
           (whole.size() == 1 || whole[0] != '0');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    unsigned char input[kHeaderBytes + kExtendedBytes] = {};
    std::memcpy(input, data, std::min(size, sizeof input));
    const bool single = (input[0] & 1U) != 0;
    const int width = input[1] % kWidths;
    const int decimals = input[2] % kDecimalChoices;
    const Extended value =
        single ? singleFromBytes(input + kHeaderBytes) : extendedFromBytes(input + kHeaderBytes);
    const long double number = fuzz::toLongDouble(value);

    const std::string text = runtime::formatFixed(value, width, decimals);
    const std::string expected = padTo(referenceText(number, decimals), width);
    fuzz::check(text == expected, [&] {
        return describe(number) + " width " + std::to_string(width) + " decimals " +
               std::to_string(decimals) + " is \"" + text + "\", expected \"" + expected + "\"";
    });

    // The figures of the window: two decimals, the labels' patterns.
    const std::string cents = runtime::formatFixed(value, width, 2);
    const std::size_t firstNonSpace = cents.find_first_not_of(' ');
    fuzz::check(
        firstNonSpace != std::string::npos && wellFormed(cents.substr(firstNonSpace)) &&
            cents.size() == std::max(cents.size() - firstNonSpace, static_cast<std::size_t>(width)),
        [&] {
            return describe(number) + " width " + std::to_string(width) + " is \"" + cents + "\"";
        });
    checkReadBack(number, cents);

    const std::string loss = runtime::formatPattern("-%2.2f%%", value);
    fuzz::check(loss == "-" + runtime::formatFixed(value, 2, 2) + "%",
                [&] { return describe(number) + " loss label \"" + loss + "\""; });
    const std::string dps = runtime::formatPattern("ScreenDPS: %4.2f", value);
    fuzz::check(dps == "ScreenDPS: " + runtime::formatFixed(value, 4, 2),
                [&] { return describe(number) + " DPS label \"" + dps + "\""; });
    return 0;
}
