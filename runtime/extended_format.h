// The 80-bit extended format that both Extended types share: its bit image, its parts, and the
// one rounding that every correctly rounded value built from bits goes through.
//
// The bit image is the one the x87 keeps in memory: a 64-bit significand with an explicit
// integer bit, then the sign and a 15-bit exponent biased by 16383. Normal numbers have the
// integer bit set and a biased exponent from 1 to 32766; subnormals and zero have exponent 0 and
// the integer bit clear; exponent 32767 holds the infinities (fraction zero) and NaN.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

namespace runtime
{

namespace extended_format
{

inline constexpr int kSignificandBits = 64;
inline constexpr int kExponentBias = 16383;
inline constexpr std::uint16_t kSignBit = 0x8000;
inline constexpr std::uint16_t kExponentMask = 0x7FFF;
// The biased exponent of the infinities and NaN; finite numbers stay below it.
inline constexpr int kSpecialExponent = 0x7FFF;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
// The first fraction bit marks a quiet NaN.
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;
// Where the lowest significand bit stands: 2^16320 for the largest numbers, 2^-16445 for the
// subnormals and the smallest normals.
inline constexpr int kMaxLowestBitExponent =
    kSpecialExponent - 1 - kExponentBias - (kSignificandBits - 1);
inline constexpr int kMinLowestBitExponent = 1 - kExponentBias - (kSignificandBits - 1);

} // namespace extended_format

// One value's bit image, exactly as the format lays it out.
struct ExtendedBits {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;

    friend constexpr bool operator==(const ExtendedBits &, const ExtendedBits &) = default;
};

enum class ExtendedKind { Finite, Infinite, NaN };

// A finite value is ±significand * 2^exponent exactly (zero has significand 0).
struct ExtendedParts {
    ExtendedKind kind = ExtendedKind::Finite;
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;
};

constexpr ExtendedParts decompose(ExtendedBits bits)
{
    using namespace extended_format;
    ExtendedParts parts;
    parts.negative = (bits.signAndExponent & kSignBit) != 0;
    parts.significand = bits.significand;
    const int biased = bits.signAndExponent & kExponentMask;
    if (biased == kSpecialExponent) {
        parts.kind =
            (bits.significand & ~kIntegerBit) == 0 ? ExtendedKind::Infinite : ExtendedKind::NaN;
        return parts;
    }
    // Subnormals share the exponent of the smallest normal; their integer bit is simply clear.
    parts.exponent = (biased == 0 ? 1 : biased) - kExponentBias - (kSignificandBits - 1);
    return parts;
}

// Rounds ±(significand + r/2 + s) * 2^(biasedExponent - 16383 - 63) to nearest, ties to even,
// where significand has its integer bit set, r is roundBit and s a positive amount below half
// a unit exactly when sticky. Below the normal range the value is first shifted down to the
// subnormal places with the bits that fall out added to the rounding information, so it is
// rounded once. Nothing when the rounded value lies beyond the largest finite number.
constexpr std::optional<ExtendedBits> packRounded(bool negative, int biasedExponent,
                                                  std::uint64_t significand, bool roundBit,
                                                  bool sticky)
{
    using namespace extended_format;
    const auto sign = negative ? kSignBit : std::uint16_t{0};
    if (biasedExponent < 1) [[unlikely]] {
        const int shift = 1 - biasedExponent;
        if (shift < kSignificandBits) {
            const std::uint64_t below = (std::uint64_t{1} << (shift - 1)) - 1;
            sticky = sticky || roundBit || (significand & below) != 0;
            roundBit = ((significand >> (shift - 1)) & 1U) != 0;
            significand >>= shift;
        } else if (shift == kSignificandBits) {
            sticky = sticky || roundBit || (significand << 1) != 0;
            roundBit = (significand & kIntegerBit) != 0;
            significand = 0;
        } else {
            sticky = true;
            roundBit = false;
            significand = 0;
        }
        if (roundBit && (sticky || (significand & 1U) != 0))
            ++significand;
        // Rounding up the largest subnormal gives the smallest normal, exponent 1.
        const auto exponentField =
            (significand & kIntegerBit) != 0 ? std::uint16_t{1} : std::uint16_t{0};
        return ExtendedBits{significand, static_cast<std::uint16_t>(sign | exponentField)};
    }
    if (roundBit && (sticky || (significand & 1U) != 0)) {
        ++significand;
        if (significand == 0) {
            // Carried out of the top: 2^64 is 2^63 one binary place up.
            significand = kIntegerBit;
            ++biasedExponent;
        }
    }
    if (biasedExponent >= kSpecialExponent)
        return std::nullopt;
    return ExtendedBits{significand, static_cast<std::uint16_t>(sign | biasedExponent)};
}

// The entry point for values worked out elsewhere (the decimal parse): rounds
// ±(significand + r/2 + s) * 2^exponent, exponent being that of the significand's lowest bit,
// with r and s as above. The significand needs its top bit set unless the value is exact (no
// rounding information), in which case any significand will do. Nothing on overflow.
constexpr std::optional<ExtendedBits> roundToExtended(bool negative, std::uint64_t significand,
                                                      int exponent, bool roundBit, bool sticky)
{
    using namespace extended_format;
    if (significand == 0)
        return ExtendedBits{0, negative ? kSignBit : std::uint16_t{0}};
    const int leadingZeros = std::countl_zero(significand);
    return packRounded(negative, exponent - leadingZeros + kExponentBias + (kSignificandBits - 1),
                       significand << leadingZeros, roundBit, sticky);
}

} // namespace runtime
