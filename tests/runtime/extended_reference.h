// Long double values as extended numbers and back, for tests whose expected values come from
// the C library (strtold) or from long double literals, and their exact decimal expansions.
//
// Works wherever long double holds every extended number exactly: the x87's own format and the
// 128-bit quad of ARM64 Linux. The extended format's limits are spelled out here, since
// LDBL_MAX and friends describe the platform's long double, not the extended format.
#pragma once

#include "runtime/extended.h"
#include "runtime/extended_format.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

static_assert(LDBL_MANT_DIG >= 64 && LDBL_MAX_EXP >= 16384 &&
                  LDBL_MIN_EXP - LDBL_MANT_DIG <= -16445,
              "these tests take expected values from a long double that holds every extended "
              "number; this target's long double does not");

namespace extended_reference
{

// The largest finite extended number, (2^64 - 1) * 2^16320.
inline constexpr long double kLargest = 0xf.fffffffffffffffp+16380L;
inline constexpr long double kSmallestNormal = 0x1p-16382L;
inline constexpr long double kSmallestSubnormal = 0x1p-16445L;

constexpr int kSignificandBits = 64;

// A finite nonzero value cut after its leading 64 bits: what lies below them is nothing on x87
// and up to 49 more bits of a quad.
struct Cut {
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;
    bool roundBit = false;
    bool sticky = false;
};

inline Cut cut(long double value)
{
    Cut parts;
    parts.negative = std::signbit(value);
    int exponent = 0;
    const long double scaled =
        std::ldexp(std::frexp(std::fabs(value), &exponent), kSignificandBits);
    parts.significand = static_cast<std::uint64_t>(scaled);
    parts.exponent = exponent - kSignificandBits;
    const long double rest = scaled - static_cast<long double>(parts.significand);
    parts.roundBit = rest >= 0.5L;
    parts.sticky = parts.roundBit ? rest != 0.5L : rest != 0.0L;
    return parts;
}

// The nearest extended number to a finite value (ties to even); nothing beyond the extended
// range. A long double that is an extended number comes back exactly.
inline std::optional<runtime::Extended> nearest(long double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    if (value == 0.0L)
        return std::signbit(value) ? -runtime::Extended() : runtime::Extended();
    const Cut parts = cut(value);
    return runtime::Extended::fromRounded(parts.negative, parts.significand, parts.exponent,
                                          parts.roundBit, parts.sticky);
}

// Whether a value lies exactly halfway between two neighbouring extended numbers (never on x87):
// an odd multiple of half the place of the last bit the extended format keeps there.
inline bool isMidpoint(long double value)
{
    if (!std::isfinite(value) || value == 0.0L)
        return false;
    const int lowestBit =
        std::max(cut(value).exponent, runtime::extended_format::kMinLowestBitExponent);
    const long double halves = std::ldexp(std::fabs(value), 1 - lowestBit);
    return std::floor(halves) == halves && std::fmod(halves, 2.0L) == 1.0L;
}

// The extended number equal to value, infinities and NaN included; throws for a long double
// that is no extended number, which would be a fault of the test itself.
inline runtime::Extended exactly(long double value)
{
    if (std::isnan(value))
        return runtime::Extended::fromSingle(std::signbit(value)
                                                 ? -std::numeric_limits<float>::quiet_NaN()
                                                 : std::numeric_limits<float>::quiet_NaN());
    if (std::isinf(value))
        return runtime::Extended::fromSingle(value < 0 ? -std::numeric_limits<float>::infinity()
                                                       : std::numeric_limits<float>::infinity());
    const auto extended = nearest(value);
    if (!extended)
        throw std::logic_error("test value beyond the extended range");
    const runtime::ExtendedParts parts = runtime::decompose(extended->bits());
    const long double back =
        std::ldexp(static_cast<long double>(parts.significand), parts.exponent);
    if ((parts.negative ? -back : back) != value)
        throw std::logic_error("test value is no extended number");
    return *extended;
}

inline long double toLongDouble(runtime::Extended value)
{
    const runtime::ExtendedParts parts = runtime::decompose(value.bits());
    long double magnitude = std::numeric_limits<long double>::infinity();
    if (parts.kind == runtime::ExtendedKind::NaN)
        magnitude = std::numeric_limits<long double>::quiet_NaN();
    else if (parts.kind == runtime::ExtendedKind::Finite)
        magnitude = std::ldexp(static_cast<long double>(parts.significand), parts.exponent);
    return parts.negative ? -magnitude : magnitude;
}

// The next extended number above a finite extended number that is not negative.
inline long double nextAbove(long double value)
{
    const runtime::ExtendedParts parts = runtime::decompose(exactly(value).bits());
    return value + std::ldexp(1.0L, parts.exponent);
}

// The exact decimal expansion of an extended number, by digit arithmetic on its bits: not every
// C library prints every digit of a long double (Emscripten's printf goes through double).
struct ExactFixed {
    bool negative = false;
    std::string integer;  // no leading zeros; "0" below 1
    std::string fraction; // no trailing zeros; empty for an integer
};

namespace detail
{

// A big unsigned number in base 10^9, lowest limb first.
using DecimalLimbs = std::vector<std::uint32_t>;
inline constexpr std::uint64_t kLimbBase = 1'000'000'000;
inline constexpr std::size_t kLimbDigits = 9;

inline void multiplyLimbs(DecimalLimbs &limbs, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t &limb : limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % kLimbBase);
        carry = product / kLimbBase;
    }
    for (; carry != 0; carry /= kLimbBase)
        limbs.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
}

// limbs times base^power, `step` powers at a time: base^step times a limb stays within 64 bits.
inline void multiplyByPower(DecimalLimbs &limbs, std::uint32_t base, int step, int power)
{
    std::uint32_t chunk = 1;
    for (int i = 0; i < step; ++i)
        chunk *= base;
    for (; power >= step; power -= step)
        multiplyLimbs(limbs, chunk);
    for (; power > 0; --power)
        multiplyLimbs(limbs, base);
}

inline std::string limbDigits(const DecimalLimbs &limbs)
{
    std::string digits = std::to_string(limbs.back());
    for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
        const std::string part = std::to_string(*limb);
        digits += std::string(kLimbDigits - part.size(), '0') + part;
    }
    return digits;
}

} // namespace detail

inline ExactFixed exactFixed(long double value)
{
    const runtime::ExtendedParts parts = runtime::decompose(exactly(value).bits());
    detail::DecimalLimbs limbs = {
        static_cast<std::uint32_t>(parts.significand % detail::kLimbBase)};
    for (std::uint64_t rest = parts.significand / detail::kLimbBase; rest != 0;
         rest /= detail::kLimbBase)
        limbs.push_back(static_cast<std::uint32_t>(rest % detail::kLimbBase));
    // significand * 2^exponent, or for a negative exponent -k: significand * 5^k / 10^k.
    constexpr int kTwosPerStep = 29;  // 2^29 < 2^64 / 10^9
    constexpr int kFivesPerStep = 13; // 5^13 < 2^64 / 10^9
    const auto fractionDigits = static_cast<std::size_t>(std::max(0, -parts.exponent));
    if (parts.exponent >= 0)
        detail::multiplyByPower(limbs, 2, kTwosPerStep, parts.exponent);
    else
        detail::multiplyByPower(limbs, 5, kFivesPerStep, -parts.exponent);
    std::string digits = detail::limbDigits(limbs);
    if (digits.size() <= fractionDigits)
        digits.insert(0, fractionDigits + 1 - digits.size(), '0');
    ExactFixed exact;
    exact.negative = parts.negative;
    exact.integer = digits.substr(0, digits.size() - fractionDigits);
    exact.fraction = digits.substr(exact.integer.size());
    while (!exact.fraction.empty() && exact.fraction.back() == '0')
        exact.fraction.pop_back();
    return exact;
}

} // namespace extended_reference
