// Decimal parse: the grammar scan, fast paths for short texts and an exact big-integer path.
//
// The field texts ("50.0", " .460") are read in one pass straight to digits / 10^fractionDigits.
// Any other text is cut into sign, integer digits, fraction digits and exponent; its significant
// digits D and decimal exponent E (value = D * 10^E) then go one of two ways: when D has at most
// 19 digits and 10^|E| is exact in extended, one extended multiply or divide of two exact
// operands is already the correctly rounded result. Everything else is converted exactly with
// BigUnsigned, cut to its leading 64 bits with a rounding and a sticky bit, and rounded once by
// the extended format's own rounding (Extended::fromRounded).
#include "decimal_parse.h"

#include "big_unsigned.h"
#include "decimal_separator.h"
#include "extended_format.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace runtime
{

namespace
{

// Exponent digits beyond this magnitude are still read but no longer change the value, so a text
// like "1e99999999999999999999" cannot overflow. A text would need about this many digits of its
// own to bring such an exponent back into the extended range.
constexpr std::int64_t kExponentClamp = 1'000'000'000'000'000;
constexpr std::int64_t kDecimalBase = 10;

// A text whose leading digit stands at 10^4933 or above is beyond the largest extended number
// (about 1.19e4932) for certain; one whose leading digit stands at 10^-4952 or below is less than
// half the smallest subnormal (about 3.65e-4951) and reads as zero. Texts in between are decided
// exactly.
constexpr std::int64_t kOverflowLeadingExponent = 4933;
constexpr std::int64_t kZeroLeadingExponent = -4952;

// Every extended number and every midpoint between two neighbours has at most 11515 significant
// decimal digits (the longest are odd multiples of 2^-16446: 2^65 * 5^16446 has 11515 digits).
// Digits past this cap are replaced by a single trailing 1. The text's value and this stand-in
// both lie strictly between the kept digits and the kept digits plus one unit in their last
// place; every midpoint is a multiple of that unit, so none falls in between and both round
// alike.
constexpr std::size_t kMaxSignificantDigits = 11600;

// The fast path: up to 19 digits always fit a 64-bit integer, which extended holds exactly, and
// 10^27 is the largest power of ten that is exact in extended (5^27 < 2^64 < 5^28).
constexpr std::size_t kFastPathDigits = 19;
constexpr std::int64_t kMaxExactPowerOfTen = 27;

// 10^k = 5^k * 2^k, with 5^k below 2^64 for every k in the table.
constexpr auto kExactPowersOfTen = [] {
    constexpr std::uint64_t kFive = 5;
    std::array<Extended, kMaxExactPowerOfTen + 1> powers{};
    std::uint64_t powerOfFive = 1;
    for (std::size_t k = 0; k < powers.size(); ++k) {
        powers[k] = *Extended::fromRounded(false, powerOfFive, static_cast<int>(k), false, false);
        powerOfFive *= kFive;
    }
    return powers;
}();

constexpr auto kIntegerPowersOfTen = [] {
    std::array<std::uint64_t, kFastPathDigits + 1> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t &entry : powers) {
        entry = power;
        power *= static_cast<std::uint64_t>(kDecimalBase);
    }
    return powers;
}();

constexpr std::size_t kSignificandBits = extended_format::kSignificandBits;

// The quotient of the exact division is formed with 67 or 68 bits: the 64 kept bits, the
// rounding bit and spare bits, so the remainder only ever adds stickiness.
constexpr std::size_t kQuotientBitDifference = 67;

// A text cut up by the grammar; the digit runs may be empty.
struct DecimalText {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    std::int64_t exponent = 0;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t endOfDigits(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && isDigit(text[pos]))
        ++pos;
    return pos;
}

std::size_t endOfSpaces(std::string_view text, std::size_t pos)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    return pos;
}

std::optional<DecimalText> scan(std::string_view text, char separator)
{
    DecimalText parts;
    std::size_t pos = endOfSpaces(text, 0);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        parts.negative = text[pos] == '-';
        ++pos;
    }
    const std::size_t numberStart = pos;
    std::size_t end = endOfDigits(text, pos);
    parts.integerDigits = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size() && text[pos] == separator) {
        ++pos;
        end = endOfDigits(text, pos);
        parts.fractionDigits = text.substr(pos, end - pos);
        pos = end;
    }
    if (pos == numberStart)
        return std::nullopt;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        std::int64_t exponent = 0;
        for (; pos < text.size() && isDigit(text[pos]); ++pos)
            exponent = std::min(exponent * kDecimalBase + (text[pos] - '0'), kExponentClamp);
        parts.exponent = negativeExponent ? -exponent : exponent;
    }
    if (endOfSpaces(text, pos) != text.size())
        return std::nullopt;
    return parts;
}

Extended signedZero(bool negative)
{
    return negative ? -Extended() : Extended();
}

// Rounds ±(value + fraction) * 2^exponent to extended, nearest with ties to even, where
// 0 <= fraction < 1 and fraction > 0 exactly when `inexact`. An inexact value must reach below
// the kept bits, so that its own rounding bit decides and the fraction only adds stickiness (the
// division below sees to that). Nothing on overflow.
std::optional<Extended> roundToExtended(bool negative, const BigUnsigned &value,
                                        std::int64_t exponent, bool inexact)
{
    const std::size_t length = value.bitLength();
    // Only exact values are this short: an inexact quotient always has 67 or 68 bits.
    if (length <= kSignificandBits)
        return Extended::fromRounded(negative, value.bitsFrom(0), static_cast<int>(exponent), false,
                                     false);
    // The leading 64 bits, the one below them, and whether anything further down is set; the
    // format's rounding shifts them further down itself where the value is subnormal.
    const std::size_t cut = length - kSignificandBits;
    return Extended::fromRounded(negative, value.bitsFrom(cut),
                                 static_cast<int>(exponent + static_cast<std::int64_t>(cut)),
                                 value.bit(cut - 1), inexact || value.anyBitBelow(cut - 1));
}

// The exact path: value = digits * 10^decimalExponent, with 10^decimalExponent = 5^e * 2^e so
// only the power of five enters the big integers.
std::optional<Extended> exactToExtended(bool negative, std::string_view digits,
                                        std::int64_t decimalExponent)
{
    BigUnsigned numerator = BigUnsigned::fromDecimalDigits(digits);
    if (decimalExponent >= 0) {
        numerator.multiplyByPowerOfFive(static_cast<std::uint64_t>(decimalExponent));
        return roundToExtended(negative, numerator, decimalExponent, false);
    }
    BigUnsigned divisor(1);
    divisor.multiplyByPowerOfFive(static_cast<std::uint64_t>(-decimalExponent));
    // Line the two up so the quotient has 67 or 68 bits; the shift moves into the exponent.
    const auto lengthDifference = static_cast<std::int64_t>(numerator.bitLength()) -
                                  static_cast<std::int64_t>(divisor.bitLength());
    const std::int64_t scale = static_cast<std::int64_t>(kQuotientBitDifference) - lengthDifference;
    if (scale > 0)
        numerator.shiftLeft(static_cast<std::size_t>(scale));
    else
        divisor.shiftLeft(static_cast<std::size_t>(-scale));

    const BigUnsigned quotient = numerator.divideBy(divisor);
    return roundToExtended(negative, quotient, decimalExponent - scale, !numerator.isZero());
}

// The significant digits of a text that reads, and where they stand: the value is
// (integerPart ++ fractionPart) * 10^exponent. Leading zeros are gone from the front of the
// digits, trailing zeros from their end, so both parts may be empty only for a zero.
struct Significand {
    std::string_view integerPart;
    std::string_view fractionPart;
    std::int64_t exponent = 0;

    std::size_t digitCount() const { return integerPart.size() + fractionPart.size(); }
};

Significand significantDigits(const DecimalText &parts)
{
    Significand result{parts.integerDigits, parts.fractionDigits, parts.exponent};
    while (!result.fractionPart.empty() && result.fractionPart.back() == '0')
        result.fractionPart.remove_suffix(1);
    result.exponent -= static_cast<std::int64_t>(result.fractionPart.size());
    if (result.fractionPart.empty()) {
        while (!result.integerPart.empty() && result.integerPart.back() == '0') {
            result.integerPart.remove_suffix(1);
            ++result.exponent;
        }
    }
    while (!result.integerPart.empty() && result.integerPart.front() == '0')
        result.integerPart.remove_prefix(1);
    if (result.integerPart.empty()) {
        while (!result.fractionPart.empty() && result.fractionPart.front() == '0')
            result.fractionPart.remove_prefix(1);
    }
    return result;
}

std::optional<Extended> fastPath(bool negative, const Significand &digits)
{
    std::uint64_t integer = 0;
    for (const char c : digits.integerPart)
        integer = integer * kDecimalBase + static_cast<std::uint64_t>(c - '0');
    for (const char c : digits.fractionPart)
        integer = integer * kDecimalBase + static_cast<std::uint64_t>(c - '0');
    std::int64_t exponent = digits.exponent;
    // A larger power still works when the digits can take the excess and stay below 10^19.
    if (exponent > kMaxExactPowerOfTen &&
        static_cast<std::int64_t>(digits.digitCount()) + exponent - kMaxExactPowerOfTen <=
            static_cast<std::int64_t>(kFastPathDigits)) {
        integer *= kIntegerPowersOfTen[static_cast<std::size_t>(exponent - kMaxExactPowerOfTen)];
        exponent = kMaxExactPowerOfTen;
    }
    if (exponent > kMaxExactPowerOfTen || exponent < -kMaxExactPowerOfTen)
        return std::nullopt;
    const Extended exact = Extended::fromUnsigned(integer);
    const Extended magnitude = exponent >= 0
                                   ? exact * kExactPowersOfTen[static_cast<std::size_t>(exponent)]
                                   : exact / kExactPowersOfTen[static_cast<std::size_t>(-exponent)];
    return negative ? -magnitude : magnitude;
}

std::optional<Extended> valueOf(const DecimalText &parts)
{
    const Significand digits = significantDigits(parts);
    const std::size_t count = digits.digitCount();
    if (count == 0)
        return signedZero(parts.negative);

    if (count <= kFastPathDigits) {
        if (auto value = fastPath(parts.negative, digits))
            return value;
    }

    const std::int64_t leadingExponent = digits.exponent + static_cast<std::int64_t>(count) - 1;
    if (leadingExponent >= kOverflowLeadingExponent)
        return std::nullopt;
    if (leadingExponent <= kZeroLeadingExponent)
        return signedZero(parts.negative);

    std::string kept;
    kept.reserve(std::min(count, kMaxSignificantDigits + 1));
    kept += digits.integerPart.substr(0, kMaxSignificantDigits);
    kept += digits.fractionPart.substr(0, kMaxSignificantDigits - kept.size());
    std::int64_t exponent = digits.exponent;
    if (count > kMaxSignificantDigits) {
        // The last significant digit is not zero, so the dropped digits are never all zero.
        kept += '1';
        exponent += static_cast<std::int64_t>(count - kept.size());
    }
    return exactToExtended(parts.negative, kept, exponent);
}

// The texts of the fields ("50.0", " .460") in one pass: at most 19 digits in all and no
// exponent, so the value is digits / 10^fractionDigits, one correctly rounded division of exact
// operands. Nothing when the text needs the full path, which also decides whether it reads.
// Writes through `value` rather than returning an optional: copying an optional extended goes
// through vector registers and stalls on the 10-byte store of the x87 result, which costs as
// much as the whole read of a field text.
bool quickValue(std::string_view text, char separator, Extended &value)
{
    const char *const data = text.data();
    const std::size_t size = text.size();
    std::size_t pos = endOfSpaces(text, 0);
    bool negative = false;
    if (pos < size && (data[pos] == '+' || data[pos] == '-')) {
        negative = data[pos] == '-';
        ++pos;
    }
    const std::size_t numberStart = pos;
    // Wraps around harmlessly for more than 19 digits; such texts take the full path.
    std::uint64_t digits = 0;
    for (; pos < size && isDigit(data[pos]); ++pos)
        digits = digits * kDecimalBase + static_cast<std::uint64_t>(data[pos] - '0');
    std::size_t digitCount = pos - numberStart;
    std::size_t fractionDigits = 0;
    if (pos < size && data[pos] == separator) {
        const std::size_t fractionStart = ++pos;
        for (; pos < size && isDigit(data[pos]); ++pos)
            digits = digits * kDecimalBase + static_cast<std::uint64_t>(data[pos] - '0');
        fractionDigits = pos - fractionStart;
        digitCount += fractionDigits;
    }
    if (pos == numberStart || digitCount > kFastPathDigits)
        return false;
    if (endOfSpaces(text, pos) != size)
        return false;
    const Extended exact = Extended::fromUnsigned(digits);
    const Extended magnitude =
        fractionDigits == 0 ? exact : exact / kExactPowersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return true;
}

// True, with the value, when the text reads.
bool readDecimal(std::string_view text, Extended &value)
{
    const char separator = decimalSeparator();
    if (quickValue(text, separator, value))
        return true;
    const auto parts = scan(text, separator);
    if (!parts)
        return false;
    const auto exact = valueOf(*parts);
    if (!exact)
        return false;
    value = *exact;
    return true;
}

} // namespace

std::optional<Extended> tryParseDecimal(std::string_view text)
{
    Extended value;
    if (!readDecimal(text, value))
        return std::nullopt;
    return value;
}

Extended parseDecimal(std::string_view text)
{
    Extended value;
    if (!readDecimal(text, value))
        throw EConvertError(text);
    return value;
}

Extended parseDecimalOr(std::string_view text, Extended fallback)
{
    Extended value;
    return readDecimal(text, value) ? value : fallback;
}

} // namespace runtime
