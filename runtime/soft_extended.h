// The 80-bit extended number worked out in integer arithmetic, bit for bit what the x87 gives,
// for targets whose long double is another format (MSVC, ARM64).
//
// The value is held as the format's bit image (extended_format.h). Each operator computes the
// exact result's leading 64 bits with a rounding bit and a sticky bit, then rounds once to
// nearest-even, to the subnormal places where the result is that small. The errors are the
// hardware path's: EInvalidOp for 0/0 and every NaN result, EZeroDivide for any other x/0,
// EOverflow for a result beyond the largest extended number; underflow passes silently.
#pragma once

#include "errors.h"
#include "extended_format.h"

#include <compare>
#include <cstdint>
#include <optional>

namespace runtime
{

class SoftExtended
{
public:
    constexpr SoftExtended() = default;

    // Exact conversions: every 32-bit integer, every 64-bit unsigned integer and every single is
    // an extended value.
    static constexpr SoftExtended fromInt(std::int32_t value)
    {
        // Through 64 bits, so the magnitude of INT32_MIN fits.
        const std::int64_t wide = value;
        SoftExtended result = fromUnsigned(static_cast<std::uint64_t>(wide < 0 ? -wide : wide));
        if (wide < 0)
            result.m_signAndExponent |= extended_format::kSignBit;
        return result;
    }
    static constexpr SoftExtended fromUnsigned(std::uint64_t value)
    {
        if (value == 0)
            return SoftExtended();
        const int leadingZeros = std::countl_zero(value);
        return SoftExtended(value << leadingZeros,
                            static_cast<std::uint16_t>(extended_format::kExponentBias +
                                                       extended_format::kSignificandBits - 1 -
                                                       leadingZeros));
    }
    static SoftExtended fromSingle(float value);

    // The bit image in and out; fromBits takes the encodings the format produces (no unnormals).
    static constexpr SoftExtended fromBits(ExtendedBits bits)
    {
        return SoftExtended(bits.significand, bits.signAndExponent);
    }
    constexpr ExtendedBits bits() const { return ExtendedBits{m_significand, m_signAndExponent}; }

    // The nearest extended value to a value worked out elsewhere (see roundToExtended); nothing
    // when it lies beyond the extended range.
    static constexpr std::optional<SoftExtended>
    fromRounded(bool negative, std::uint64_t significand, int exponent, bool roundBit, bool sticky)
    {
        const auto rounded = roundToExtended(negative, significand, exponent, roundBit, sticky);
        if (!rounded)
            return std::nullopt;
        return fromBits(*rounded);
    }

    friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return add(a, b, false); }
    friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return add(a, b, true); }
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);
    // Flips the sign bit only, of zeros and NaN too, as the hardware does.
    constexpr SoftExtended operator-() const
    {
        return SoftExtended(m_significand, static_cast<std::uint16_t>(m_signAndExponent ^
                                                                      extended_format::kSignBit));
    }

    friend bool operator==(SoftExtended a, SoftExtended b)
    {
        return (a <=> b) == std::partial_ordering::equivalent;
    }
    friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);

    // Rounds to the nearest single; a finite value beyond the single range throws EOverflow.
    float toSingle() const;

private:
    constexpr SoftExtended(std::uint64_t significand, std::uint16_t signAndExponent)
        : m_significand(significand), m_signAndExponent(signAndExponent)
    {
    }

    static SoftExtended add(SoftExtended a, SoftExtended b, bool subtract);

    std::uint64_t m_significand = 0;
    std::uint16_t m_signAndExponent = 0;
};

} // namespace runtime
