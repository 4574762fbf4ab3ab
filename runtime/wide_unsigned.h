// 128-bit products and quotients of 64-bit words for the software extended type and the
// formatting: unsigned __int128 where the compiler has it, plain 64-bit arithmetic elsewhere.
//
// MSVC and some 32-bit targets have no 128-bit integer. The plain versions are always compiled
// so the tests can hold them against the built-in one; defining GEMWRIGHT_PORTABLE_WIDE makes
// them the ones in use, which lets this machine run every test on them too.
#pragma once

#include <bit>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(GEMWRIGHT_PORTABLE_WIDE)
#define GEMWRIGHT_WIDE_INT128 1
#else
#define GEMWRIGHT_WIDE_INT128 0
#endif

namespace runtime::wide
{

struct Word128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    friend constexpr bool operator==(const Word128 &, const Word128 &) = default;
};

struct Division {
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
};

inline constexpr int kWordBits = 64;
inline constexpr unsigned kHalfBits = 32;
inline constexpr std::uint64_t kHalfMask = 0xFFFF'FFFF;
inline constexpr std::uint64_t kHalfBase = std::uint64_t{1} << kHalfBits;

// Four 32 x 32-bit products, summed with their carries.
constexpr Word128 multiplyPortable(std::uint64_t a, std::uint64_t b)
{
    const std::uint64_t aLow = a & kHalfMask;
    const std::uint64_t aHigh = a >> kHalfBits;
    const std::uint64_t bLow = b & kHalfMask;
    const std::uint64_t bHigh = b >> kHalfBits;
    const std::uint64_t lowLow = aLow * bLow;
    const std::uint64_t lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow;
    const std::uint64_t highHigh = aHigh * bHigh;
    // Neither sum can overflow: each is at most (2^32 - 1)^2 + 2 * (2^32 - 1) < 2^64.
    const std::uint64_t middle = (lowLow >> kHalfBits) + (lowHigh & kHalfMask) + highLow;
    return Word128{highHigh + (lowHigh >> kHalfBits) + (middle >> kHalfBits),
                   (middle << kHalfBits) | (lowLow & kHalfMask)};
}

// (high * 2^64 + low) / divisor with its remainder; requires high < divisor, so the quotient
// fits 64 bits. Long division in 32-bit digits with a normalised divisor, each quotient digit
// estimated from the top digits and corrected at most twice (Knuth's algorithm D).
constexpr Division dividePortable(std::uint64_t high, std::uint64_t low, std::uint64_t divisor)
{
    const int shift = std::countl_zero(divisor);
    divisor <<= shift;
    const std::uint64_t top = shift == 0 ? high : (high << shift) | (low >> (kWordBits - shift));
    const std::uint64_t bottom = low << shift;
    const std::uint64_t divisorHigh = divisor >> kHalfBits;
    const std::uint64_t divisorLow = divisor & kHalfMask;

    const auto digit = [&](std::uint64_t partial, std::uint64_t next) {
        std::uint64_t estimate = partial / divisorHigh;
        std::uint64_t rest = partial - estimate * divisorHigh;
        while (estimate >= kHalfBase || estimate * divisorLow > ((rest << kHalfBits) | next)) {
            --estimate;
            rest += divisorHigh;
            if (rest >= kHalfBase)
                break;
        }
        return estimate;
    };
    const std::uint64_t bottomHigh = bottom >> kHalfBits;
    const std::uint64_t bottomLow = bottom & kHalfMask;
    const std::uint64_t quotientHigh = digit(top, bottomHigh);
    // The partial remainders are below the divisor, so arithmetic modulo 2^64 gives them exactly.
    const std::uint64_t middle = (top << kHalfBits) + bottomHigh - quotientHigh * divisor;
    const std::uint64_t quotientLow = digit(middle, bottomLow);
    const std::uint64_t remainder = (middle << kHalfBits) + bottomLow - quotientLow * divisor;
    return Division{(quotientHigh << kHalfBits) | quotientLow, remainder >> shift};
}

#if GEMWRIGHT_WIDE_INT128
__extension__ typedef unsigned __int128 Native128;
#endif

inline Word128 multiply(std::uint64_t a, std::uint64_t b)
{
#if GEMWRIGHT_WIDE_INT128
    const Native128 product = static_cast<Native128>(a) * b;
    return Word128{static_cast<std::uint64_t>(product >> kWordBits),
                   static_cast<std::uint64_t>(product)};
#else
    return multiplyPortable(a, b);
#endif
}

inline Division divide(std::uint64_t high, std::uint64_t low, std::uint64_t divisor)
{
#if GEMWRIGHT_WIDE_INT128 && defined(__x86_64__)
    // The processor's own 128 / 64-bit division; the compiler would call a library routine for
    // the general 128-bit quotient instead. Cannot fault: high < divisor.
    std::uint64_t quotient = 0;
    std::uint64_t remainder = 0;
    __asm__("divq %[divisor]"
            : "=a"(quotient), "=d"(remainder)
            : [divisor] "rm"(divisor), "a"(low), "d"(high)
            : "cc");
    return Division{quotient, remainder};
#elif GEMWRIGHT_WIDE_INT128
    const Native128 dividend = (static_cast<Native128>(high) << kWordBits) | low;
    const auto quotient = static_cast<std::uint64_t>(dividend / divisor);
    // The remainder is below the divisor, so its low 64 bits are all of it.
    return Division{quotient, low - quotient * divisor};
#else
    return dividePortable(high, low, divisor);
#endif
}

} // namespace runtime::wide
