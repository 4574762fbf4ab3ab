// Fixed and scientific texts of extended figures from their exact decimal value, and the patterns.
#include "number_format.h"

#include "big_unsigned.h"
#include "decimal_separator.h"
#include "extended_format.h"
#include "wide_unsigned.h"

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace runtime
{

namespace
{

// The rounding that decides every text: to this many significant digits first, ties to even.
constexpr int kSignificantDigits = 18;
constexpr std::uint64_t kLowestSignificand = 100'000'000'000'000'000ULL;  // 10^17
constexpr std::uint64_t kSignificandLimit = 1'000'000'000'000'000'000ULL; // 10^18

constexpr int kSignificandBits = extended_format::kSignificandBits;

// floor(E * log10(2)) as (E * kLog10Of2Scaled) >> kLog10Of2Shift; exact for |E| <= 17000, which
// covers every binary exponent of the extended range.
constexpr std::int64_t kLog10Of2Scaled = 661'971'961'083;
constexpr int kLog10Of2Shift = 41;

// The fast path multiplies the 64-bit significand by 5^k in 128 bits; 5^27 is the largest power
// of five below 2^63, so the product stays below 2^127.
constexpr int kLargestFastPower = 27;

constexpr int kDecimalBase = 10;
// The smallest rest that rounds the kept digits up: half a unit of the last kept digit.
constexpr std::uint64_t kHalfDigit = 5;
// The scientific exponent has at least this many digits ("E18", "E4932").
constexpr int kMinExponentDigits = 2;
// Largest width or precision a pattern may give; more is a typing error in the pattern.
constexpr int kMaxPatternNumber = 1000;
// printf's precision when a pattern gives none.
constexpr int kDefaultPrecision = 6;

constexpr std::array<std::uint64_t, kLargestFastPower + 1> makePowersOf5()
{
    std::array<std::uint64_t, kLargestFastPower + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 5;
    return powers;
}
constexpr auto kPowersOf5 = makePowersOf5();

constexpr std::array<std::uint64_t, kSignificantDigits + 1> makePowersOf10()
{
    std::array<std::uint64_t, kSignificantDigits + 1> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * kDecimalBase;
    return powers;
}
constexpr auto kPowersOf10 = makePowersOf10();

int floorLog10OfPow2(std::int64_t binaryExponent)
{
    return static_cast<int>((binaryExponent * kLog10Of2Scaled) >> kLog10Of2Shift);
}

// How the dropped rest of a scaled value compares with one half.
enum class Rest { BelowHalf, Half, AboveHalf };

// floor(|value| * 10^k) with the rest it leaves; the quotient is below 2^64 for the k in use.
struct Scaled {
    std::uint64_t quotient = 0;
    Rest rest = Rest::BelowHalf;
};

// Exact for every extended value and every k; slow, so only for the magnitudes the fast path
// cannot hold.
Scaled scaleExactly(const ExtendedParts &parts, int k)
{
    // |value| * 10^k = significand * 5^k * 2^(exponent + k), split into numerator / denominator.
    const int twos = parts.exponent + k;
    BigUnsigned numerator(parts.significand);
    BigUnsigned denominator(1);
    (k >= 0 ? numerator : denominator)
        .multiplyByPowerOfFive(static_cast<std::uint64_t>(std::abs(k)));
    (twos >= 0 ? numerator : denominator).shiftLeft(static_cast<std::size_t>(std::abs(twos)));

    Scaled scaled;
    // The quotient is below 2^64; the remainder stays in the numerator, doubled to meet the half.
    scaled.quotient = numerator.divideBy(denominator).bitsFrom(0);
    numerator.shiftLeft(1);
    const std::strong_ordering order = numerator <=> denominator;
    scaled.rest = order < 0 ? Rest::BelowHalf : order == 0 ? Rest::Half : Rest::AboveHalf;
    return scaled;
}

constexpr int kWordBits = 64;

// Bit `place` of a 128-bit product, and whether any bit below it is set.
bool bitOf(const wide::Word128 &value, int place)
{
    return place < kWordBits ? ((value.low >> place) & 1U) != 0
                             : ((value.high >> (place - kWordBits)) & 1U) != 0;
}

bool anyBitBelow(const wide::Word128 &value, int place)
{
    if (place < kWordBits)
        return (value.low & ((std::uint64_t{1} << place) - 1)) != 0;
    return value.low != 0 || (value.high & ((std::uint64_t{1} << (place - kWordBits)) - 1)) != 0;
}

// Every figure of the program (a single between about 10^-3 and 10^18) takes this path.
Scaled scale(const ExtendedParts &parts, int k)
{
    if (k < 0 || k > kLargestFastPower)
        return scaleExactly(parts, k);
    const wide::Word128 product =
        wide::multiply(parts.significand, kPowersOf5[static_cast<std::size_t>(k)]);
    const int twos = parts.exponent + k;
    Scaled scaled;
    if (twos >= 0) {
        // The caller's choice of k keeps the result below 2^64, so the product fits its low word
        // and nothing is shifted out.
        scaled.quotient = product.low << twos;
        return scaled;
    }
    const int dropped = -twos;
    constexpr int kProductBits = 2 * kWordBits;
    if (dropped >= kProductBits)
        return scaleExactly(parts, k);
    scaled.quotient = dropped < kWordBits
                          ? (product.high << (kWordBits - dropped)) | (product.low >> dropped)
                          : product.high >> (dropped - kWordBits);
    const int halfPlace = dropped - 1;
    scaled.rest = !bitOf(product, halfPlace)        ? Rest::BelowHalf
                  : anyBitBelow(product, halfPlace) ? Rest::AboveHalf
                                                    : Rest::Half;
    return scaled;
}

// A nonzero magnitude rounded to 18 significant digits: digits * 10^(exponent - 17), with
// 10^17 <= digits < 10^18, so `exponent` is the decimal exponent of the first digit.
struct Significant {
    std::uint64_t digits = 0;
    int exponent = 0;
};

Significant roundToSignificant(const ExtendedParts &parts)
{
    const int binaryExponent =
        parts.exponent + (kSignificandBits - 1) - std::countl_zero(parts.significand);
    // 10^estimate <= |value| < 10^(estimate + 1.31), so k leaves at most one digit too many.
    const int estimate = floorLog10OfPow2(binaryExponent);
    int k = kSignificantDigits - 1 - estimate;
    Scaled scaled = scale(parts, k);
    if (scaled.quotient >= kSignificandLimit) {
        --k;
        scaled = scale(parts, k);
    }
    Significant result{scaled.quotient, kSignificantDigits - 1 - k};
    if (scaled.rest == Rest::AboveHalf || (scaled.rest == Rest::Half && (result.digits & 1U) != 0))
        ++result.digits;
    if (result.digits == kSignificandLimit) {
        result.digits = kLowestSignificand;
        ++result.exponent;
    }
    return result;
}

int digitCount(std::uint64_t value)
{
    int count = 1;
    while (value >= kDecimalBase) {
        value /= kDecimalBase;
        ++count;
    }
    return count;
}

// Writes the decimal digits of value into the `count` characters ending at `end`.
void writeDigits(char *end, std::uint64_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        *--end = static_cast<char>('0' + value % kDecimalBase);
        value /= kDecimalBase;
    }
}

std::string padded(std::string text, int width)
{
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string scientificText(bool negative, Significant significant)
{
    std::uint64_t digits = significant.digits;
    int count = kSignificantDigits;
    while (digits % kDecimalBase == 0) {
        digits /= kDecimalBase;
        --count;
    }
    char buffer[kSignificantDigits] = {};
    writeDigits(buffer + count, digits, count);

    std::string text;
    if (negative)
        text += '-';
    text += buffer[0];
    if (count > 1) {
        text += '.';
        text.append(buffer + 1, static_cast<std::size_t>(count - 1));
    }
    text += 'E';
    const int exponentDigits =
        std::max(digitCount(static_cast<std::uint64_t>(significant.exponent)), kMinExponentDigits);
    const std::size_t exponentStart = text.size();
    text.resize(exponentStart + static_cast<std::size_t>(exponentDigits));
    writeDigits(text.data() + text.size(), static_cast<std::uint64_t>(significant.exponent),
                exponentDigits);
    return text;
}

// The fixed text of kept * 10^(trailingZeros - decimals): its digits are those of `kept` followed
// by `trailingZeros` zeros, the last `decimals` of them after the separator.
std::string fixedText(bool negative, std::uint64_t kept, std::int64_t trailingZeros, int decimals)
{
    const bool showSign = negative && kept != 0;
    const int keptDigits = kept == 0 ? 0 : digitCount(kept);
    const std::int64_t allDigits = keptDigits + trailingZeros;
    const std::int64_t integerDigits = std::max<std::int64_t>(allDigits - decimals, 1);
    const std::size_t length = static_cast<std::size_t>(showSign) +
                               static_cast<std::size_t>(integerDigits + decimals) +
                               static_cast<std::size_t>(decimals > 0);

    std::string text(length, '0');
    char *cursor = text.data();
    if (showSign)
        *cursor++ = '-';
    // Position p counts digits from the left of the whole digit string padded with leading zeros
    // to integerDigits + decimals places; the kept digits end where the trailing zeros begin.
    const std::int64_t totalPlaces = integerDigits + decimals;
    const std::int64_t keptEnd = totalPlaces - trailingZeros;
    char keptBuffer[kSignificantDigits + 2] = {};
    writeDigits(keptBuffer + keptDigits, kept, keptDigits);
    const std::int64_t keptStart = keptEnd - keptDigits;
    for (std::int64_t place = 0; place < totalPlaces; ++place) {
        if (place == integerDigits)
            *cursor++ = decimalSeparator();
        if (place >= keptStart && place < keptEnd)
            *cursor = keptBuffer[place - keptStart];
        ++cursor;
    }
    return text;
}

std::string nonFiniteText(const ExtendedParts &parts)
{
    if (parts.kind == ExtendedKind::NaN)
        return "NAN";
    return parts.negative ? "-INF" : "INF";
}

} // namespace

std::string formatFixed(Extended value, int width, int decimals)
{
    if (decimals < 0)
        throw std::invalid_argument("formatFixed: negative number of decimals");
    const ExtendedParts parts = decompose(value.bits());
    if (parts.kind != ExtendedKind::Finite)
        return padded(nonFiniteText(parts), width);
    if (parts.significand == 0)
        return padded(fixedText(false, 0, 0, decimals), width);

    // Below 10^-(decimals + 1) even the 18-digit rounding cannot reach half a unit of the last
    // decimal, so the text is zero without working out any digits.
    const int binaryExponent =
        parts.exponent + (kSignificandBits - 1) - std::countl_zero(parts.significand);
    if (floorLog10OfPow2(std::int64_t{binaryExponent} + 1) < -(std::int64_t{decimals} + 1))
        return padded(fixedText(parts.negative, 0, 0, decimals), width);

    const Significant significant = roundToSignificant(parts);
    if (significant.exponent >= kSignificantDigits)
        return padded(scientificText(parts.negative, significant), width);

    // The 18 digits carry this many decimals; the pattern's decimals either extend them with
    // zeros or cut them with halves rounded away from zero.
    const std::int64_t carried = kSignificantDigits - 1 - significant.exponent;
    if (decimals >= carried)
        return padded(fixedText(parts.negative, significant.digits, decimals - carried, decimals),
                      width);
    const std::int64_t cut = carried - decimals;
    if (cut > kSignificantDigits) // even the first digit lies below the half-unit place
        return padded(fixedText(parts.negative, 0, 0, decimals), width);
    const std::uint64_t unit = kPowersOf10[static_cast<std::size_t>(cut)];
    std::uint64_t kept = significant.digits / unit;
    if (significant.digits - kept * unit >= kHalfDigit * (unit / kDecimalBase))
        ++kept;
    return padded(fixedText(parts.negative, kept, 0, decimals), width);
}

std::string formatPattern(std::string_view pattern, Extended value)
{
    const auto malformed = [&](const char *what) {
        return std::invalid_argument(std::string("formatPattern: ") + what + " in \"" +
                                     std::string(pattern) + "\"");
    };
    const auto readNumber = [&](std::size_t &pos) {
        int number = 0;
        while (pos < pattern.size() && pattern[pos] >= '0' && pattern[pos] <= '9') {
            number = number * kDecimalBase + (pattern[pos] - '0');
            if (number > kMaxPatternNumber)
                throw malformed("width or precision too large");
            ++pos;
        }
        return number;
    };

    // First the checks, so that the text is built once at its final size.
    std::size_t placeholderStart = std::string_view::npos;
    std::size_t placeholderEnd = 0;
    std::size_t escapedPercents = 0;
    int width = 0;
    int decimals = kDefaultPrecision;
    for (std::size_t pos = pattern.find('%'); pos != std::string_view::npos;
         pos = pattern.find('%', pos)) {
        const std::size_t start = pos++;
        if (pos < pattern.size() && pattern[pos] == '%') {
            ++escapedPercents;
            ++pos;
            continue;
        }
        if (placeholderStart != std::string_view::npos)
            throw malformed("more than one placeholder");
        width = readNumber(pos);
        if (pos < pattern.size() && pattern[pos] == '.') {
            ++pos;
            decimals = readNumber(pos);
        }
        if (pos >= pattern.size() || pattern[pos] != 'f')
            throw malformed("unknown conversion");
        placeholderStart = start;
        placeholderEnd = ++pos;
    }
    if (placeholderStart == std::string_view::npos)
        throw malformed("no placeholder");

    const std::string figure = formatFixed(value, width, decimals);
    std::string text;
    text.reserve(pattern.size() - escapedPercents - (placeholderEnd - placeholderStart) +
                 figure.size());
    // Copies a stretch of the pattern with each "%%" as one "%".
    const auto copy = [&](std::size_t from, std::size_t to) {
        while (from < to) {
            const std::size_t percent = std::min(pattern.find('%', from), to);
            text.append(pattern.substr(from, percent - from));
            if (percent == to)
                break;
            text += '%';
            from = percent + 2;
        }
    };
    copy(0, placeholderStart);
    text += figure;
    copy(placeholderEnd, pattern.size());
    return text;
}

} // namespace runtime
