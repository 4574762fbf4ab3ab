// The extended number on the processor's own 80-bit format: long double where the compiler
// gives it that format (x86 and x86-64 with GCC or Clang, Linux and Windows alike), with the
// floating-point errors.
//
// Each operator is one extended operation of the floating-point unit, rounded to nearest-even;
// GEMWRIGHT_HARDWARE_EXTENDED says whether this target has it. The interface is the one
// SoftExtended has, so runtime::Extended can be either (see extended.h).
//
// The test is on what long double is, never on the processor's name: a 64-bit significand with
// an explicit integer bit, the 15-bit exponent range with gradual underflow down from 2^-16382,
// laid out little-endian. The IEEE quad (113 bits; ARM64, s390x, RISC-V) and IBM's
// double-double (106 bits and the exponent range of double; ppc64el) fail on the significand,
// MSVC's long double (a double) too; m68k's 80-bit format differs in the smallest exponent and
// the byte order. The memory layout is then proven at compile time (kLayoutIsX87 below).
#pragma once

#include "errors.h"
#include "extended_format.h"

#include <cfloat>
#include <optional>

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381 &&                      \
    defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
#define GEMWRIGHT_HARDWARE_EXTENDED 1
#else
#define GEMWRIGHT_HARDWARE_EXTENDED 0
#endif

#if GEMWRIGHT_HARDWARE_EXTENDED

// Narrowing to single must round and every step must stay where the code puts it; options that
// let the compiler drop either would change the figures (see toSingle).
#if defined(__FAST_MATH__) || (defined(__GCC_IEC_559) && __GCC_IEC_559 == 0)
#error "the x87 path needs IEEE arithmetic: build without -ffast-math, -funsafe-math-optimizations"
#endif

#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>

namespace runtime
{

class HardwareExtended
{
public:
    constexpr HardwareExtended() = default;
    // The long double in and out, only where Extended is this type: portable code builds its
    // values from integers, singles, bits or texts and reads them through bits(), since the
    // software type has neither of these two.
    constexpr explicit HardwareExtended(long double value) : m_value(value) {}
    constexpr long double value() const { return m_value; }

    // Exact conversions: every 32-bit integer, every 64-bit unsigned integer and every single is
    // an extended value.
    static constexpr HardwareExtended fromInt(std::int32_t value)
    {
        return HardwareExtended(static_cast<long double>(value));
    }
    static constexpr HardwareExtended fromUnsigned(std::uint64_t value)
    {
        return HardwareExtended(static_cast<long double>(value));
    }
    static constexpr HardwareExtended fromSingle(float value)
    {
        return HardwareExtended(static_cast<long double>(value));
    }

    // The bit image in and out; fromBits takes the encodings the format produces (no unnormals).
    static constexpr HardwareExtended fromBits(ExtendedBits bits)
    {
        return HardwareExtended(
            std::bit_cast<long double>(MemoryImage{bits.significand, bits.signAndExponent, {}}));
    }
    ExtendedBits bits() const
    {
        const auto image = std::bit_cast<MemoryImage>(m_value);
        return ExtendedBits{image.significand, image.signAndExponent};
    }

    // The nearest extended value to a value worked out elsewhere (see roundToExtended); nothing
    // when it lies beyond the extended range.
    static constexpr std::optional<HardwareExtended>
    fromRounded(bool negative, std::uint64_t significand, int exponent, bool roundBit, bool sticky)
    {
        const auto rounded = roundToExtended(negative, significand, exponent, roundBit, sticky);
        if (!rounded)
            return std::nullopt;
        return fromBits(*rounded);
    }

    friend HardwareExtended operator+(HardwareExtended a, HardwareExtended b)
    {
        return checked(a.m_value + b.m_value);
    }
    friend HardwareExtended operator-(HardwareExtended a, HardwareExtended b)
    {
        return checked(a.m_value - b.m_value);
    }
    friend HardwareExtended operator*(HardwareExtended a, HardwareExtended b)
    {
        return checked(a.m_value * b.m_value);
    }
    friend HardwareExtended operator/(HardwareExtended a, HardwareExtended b)
    {
        if (b.m_value == 0.0L) {
            if (a.m_value == 0.0L || std::isnan(a.m_value))
                throw EInvalidOp();
            throw EZeroDivide();
        }
        return checked(a.m_value / b.m_value);
    }
    constexpr HardwareExtended operator-() const { return HardwareExtended(-m_value); }

    friend constexpr bool operator==(HardwareExtended a, HardwareExtended b)
    {
        return a.m_value == b.m_value;
    }
    friend constexpr std::partial_ordering operator<=>(HardwareExtended a, HardwareExtended b)
    {
        return a.m_value <=> b.m_value;
    }

    // Rounds to the nearest single; a finite value beyond the single range throws EOverflow.
    float toSingle() const
    {
        // One comparison on the hot path: it also fails for infinities and NaN.
        if (!(std::fabs(m_value) < kSingleOverflowThreshold)) [[unlikely]]
            raiseForSingle(m_value);
        // On 32-bit x86 a float lives in an x87 register with the extended precision, and GCC
        // does not round the results of float arithmetic to single; the program does none. A
        // conversion it does round, through a 4-byte store, so the single leaving here holds a
        // single's bits on every x87 target.
        return static_cast<float>(m_value);
    }

private:
    // How a long double lies in memory: the 80-bit value, then padding up to its size.
    struct MemoryImage {
        std::uint64_t significand;
        std::uint16_t signAndExponent;
        unsigned char padding[sizeof(long double) - sizeof(std::uint64_t) - sizeof(std::uint16_t)];
    };
    static_assert(sizeof(MemoryImage) == sizeof(long double));

    // 1, -3 and the smallest subnormal read through the x87's memory layout: the significand
    // with its integer bit in the first eight bytes, then the sign and the biased exponent.
    static constexpr bool kLayoutIsX87 =
        std::bit_cast<long double>(MemoryImage{std::uint64_t{1} << 63, 0x3FFF, {}}) == 1.0L &&
        std::bit_cast<long double>(MemoryImage{std::uint64_t{3} << 62, 0xC000, {}}) == -3.0L &&
        std::bit_cast<long double>(MemoryImage{1, 0, {}}) == 0x1p-16445L;
    static_assert(kLayoutIsX87, "long double has the x87's properties but not its memory layout");

    // The largest single plus half its last place: from here on rounding to single gives
    // infinity (the tie goes to the even neighbour, which is the infinity).
    static constexpr long double kSingleOverflowThreshold = 0x1.ffffffp127L;

    static HardwareExtended checked(long double result)
    {
        // One comparison on the hot path: false for infinities and NaN alike.
        if (!(std::fabs(result) <= LDBL_MAX)) [[unlikely]]
            raiseFor(result);
        return HardwareExtended(result);
    }

    [[noreturn]] static void raiseFor(long double result)
    {
        if (std::isnan(result))
            throw EInvalidOp();
        throw EOverflow();
    }

    static void raiseForSingle(long double value)
    {
        // Infinities and NaN are not figures out of range; they pass through unchanged.
        if (std::isfinite(value))
            throw EOverflow();
    }

    long double m_value = 0.0L;
};

} // namespace runtime

#endif // GEMWRIGHT_HARDWARE_EXTENDED
