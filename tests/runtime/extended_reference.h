// Long double values as extended numbers and back, for tests whose expected values come from
// the C library (strtold, printf) or from long double literals.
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

} // namespace extended_reference
