// SoftExtended's arithmetic, comparison and conversions to and from single.
#include "soft_extended.h"

#include "bit_cast.h"
#include "wide_unsigned.h"

#include <bit>
#include <utility>

namespace runtime
{

namespace
{

using namespace extended_format;

constexpr int kWordBits = 64;
constexpr int kTopBit = kWordBits - 1;

// A finite nonzero value with its integer bit set: significand * 2^(exponent - 16383 - 63).
// Subnormals are shifted up to this shape, with an exponent below 1.
struct Unpacked {
    bool negative = false;
    int exponent = 0;
    std::uint64_t significand = 0;
};

constexpr int exponentOf(ExtendedBits bits)
{
    return bits.signAndExponent & kExponentMask;
}

constexpr bool isNegative(ExtendedBits bits)
{
    return (bits.signAndExponent & kSignBit) != 0;
}

// Biased exponent 1 to 32766: normal, and with this format's canonical encodings the integer bit
// is set. Zeros, subnormals, infinities and NaN all fail this one comparison.
constexpr bool isNormal(int exponent)
{
    return static_cast<unsigned>(exponent - 1) < static_cast<unsigned>(kSpecialExponent - 1);
}

constexpr bool isZero(ExtendedBits bits)
{
    return exponentOf(bits) == 0 && bits.significand == 0;
}

constexpr bool isSpecial(ExtendedBits bits)
{
    return exponentOf(bits) == kSpecialExponent;
}

constexpr bool isNaN(ExtendedBits bits)
{
    return isSpecial(bits) && (bits.significand & ~kIntegerBit) != 0;
}

constexpr Unpacked unpack(ExtendedBits bits, bool negative)
{
    const int exponent = exponentOf(bits);
    if (exponent != 0)
        return Unpacked{negative, exponent, bits.significand};
    const int leadingZeros = std::countl_zero(bits.significand);
    return Unpacked{negative, 1 - leadingZeros, bits.significand << leadingZeros};
}

constexpr ExtendedBits signedZero(bool negative)
{
    return ExtendedBits{0, negative ? kSignBit : std::uint16_t{0}};
}

SoftExtended rounded(bool negative, int exponent, std::uint64_t significand, bool roundBit,
                     bool sticky)
{
    const auto bits = packRounded(negative, exponent, significand, roundBit, sticky);
    if (!bits) [[unlikely]]
        throw EOverflow();
    return SoftExtended::fromBits(*bits);
}

// The operands of an addition that are not both normal: NaN, infinities and zeros are decided
// here; nothing when the general path must add (a subnormal with a nonzero value).
std::optional<ExtendedBits> addSpecial(ExtendedBits a, bool aNegative, ExtendedBits b,
                                       bool bNegative)
{
    if (isSpecial(a) || isSpecial(b)) {
        if (isNaN(a) || isNaN(b))
            throw EInvalidOp();
        // Infinities of opposite signs cancel to NaN; any other sum with one is infinite.
        if (isSpecial(a) && isSpecial(b) && aNegative != bNegative)
            throw EInvalidOp();
        throw EOverflow();
    }
    if (isZero(a) && isZero(b))
        return signedZero(aNegative && bNegative);
    if (isZero(b))
        return a;
    if (isZero(a))
        return bNegative
                   ? ExtendedBits{b.significand,
                                  static_cast<std::uint16_t>(b.signAndExponent | kSignBit)}
                   : ExtendedBits{b.significand,
                                  static_cast<std::uint16_t>(b.signAndExponent & kExponentMask)};
    return std::nullopt;
}

} // namespace

SoftExtended SoftExtended::add(SoftExtended a, SoftExtended b, bool subtract)
{
    const ExtendedBits x = a.bits();
    const ExtendedBits y = b.bits();
    const bool xNegative = isNegative(x);
    const bool yNegative = isNegative(y) != subtract;
    if (!isNormal(exponentOf(x)) || !isNormal(exponentOf(y))) [[unlikely]] {
        if (const auto decided = addSpecial(x, xNegative, y, yNegative))
            return fromBits(*decided);
    }

    Unpacked larger = unpack(x, xNegative);
    Unpacked smaller = unpack(y, yNegative);
    if (larger.exponent < smaller.exponent ||
        (larger.exponent == smaller.exponent && larger.significand < smaller.significand))
        std::swap(larger, smaller);

    // The smaller operand lined up under the larger one's significand in a 128-bit window;
    // whatever falls out of the window only makes the result inexact.
    const int distance = larger.exponent - smaller.exponent;
    std::uint64_t alignedHigh = smaller.significand;
    std::uint64_t alignedLow = 0;
    bool sticky = false;
    if (distance >= 2 * kWordBits) {
        alignedHigh = 0;
        sticky = true;
    } else if (distance >= kWordBits) {
        alignedHigh = 0;
        alignedLow = smaller.significand >> (distance - kWordBits);
        sticky = distance > kWordBits && (smaller.significand << (2 * kWordBits - distance)) != 0;
    } else if (distance > 0) {
        alignedHigh = smaller.significand >> distance;
        alignedLow = smaller.significand << (kWordBits - distance);
    }

    int exponent = larger.exponent;
    if (larger.negative == smaller.negative) {
        std::uint64_t high = larger.significand + alignedHigh;
        std::uint64_t low = alignedLow;
        if (high < alignedHigh) {
            // Carried out of the top: one place down, the carry becoming the integer bit.
            sticky = sticky || (low & 1U) != 0;
            low = (low >> 1) | (high << kTopBit);
            high = (high >> 1) | kIntegerBit;
            ++exponent;
        }
        return rounded(larger.negative, exponent, high, (low >> kTopBit) != 0,
                       sticky || (low << 1) != 0);
    }

    // Bits lost below the window stand in as one unit at its bottom: the difference then lies
    // strictly between the same two rounding boundaries as the exact one, as the rounding bit
    // is at least 62 places higher up.
    if (sticky)
        alignedLow |= 1U;
    std::uint64_t low = 0 - alignedLow;
    std::uint64_t high = larger.significand - alignedHigh - (alignedLow != 0 ? 1U : 0U);
    if (high == 0 && low == 0)
        return SoftExtended(); // exact cancellation gives +0 when rounding to nearest
    // Cancellation of more than one place only happens for distance 0 or 1, where the window
    // holds the difference exactly.
    if (high == 0) {
        high = low;
        low = 0;
        exponent -= kWordBits;
    }
    const int leadingZeros = std::countl_zero(high);
    if (leadingZeros > 0) {
        high = (high << leadingZeros) | (low >> (kWordBits - leadingZeros));
        low <<= leadingZeros;
        exponent -= leadingZeros;
    }
    return rounded(larger.negative, exponent, high, (low >> kTopBit) != 0,
                   sticky || (low << 1) != 0);
}

SoftExtended operator*(SoftExtended a, SoftExtended b)
{
    const ExtendedBits x = a.bits();
    const ExtendedBits y = b.bits();
    const bool negative = isNegative(x) != isNegative(y);
    if (!isNormal(exponentOf(x)) || !isNormal(exponentOf(y))) [[unlikely]] {
        if (isSpecial(x) || isSpecial(y)) {
            // NaN in, or infinity times zero: NaN; otherwise the product is infinite.
            if (isNaN(x) || isNaN(y) || isZero(x) || isZero(y))
                throw EInvalidOp();
            throw EOverflow();
        }
        if (isZero(x) || isZero(y))
            return SoftExtended::fromBits(signedZero(negative));
    }
    const Unpacked u = unpack(x, isNegative(x));
    const Unpacked v = unpack(y, isNegative(y));
    // The product of two integer-bit-set significands has its top bit at place 127 or 126.
    wide::Word128 product = wide::multiply(u.significand, v.significand);
    int exponent = u.exponent + v.exponent - kExponentBias + 1;
    if ((product.high & kIntegerBit) == 0) {
        product.high = (product.high << 1) | (product.low >> kTopBit);
        product.low <<= 1;
        --exponent;
    }
    return rounded(negative, exponent, product.high, (product.low >> kTopBit) != 0,
                   (product.low << 1) != 0);
}

SoftExtended operator/(SoftExtended a, SoftExtended b)
{
    const ExtendedBits x = a.bits();
    const ExtendedBits y = b.bits();
    const bool negative = isNegative(x) != isNegative(y);
    if (!isNormal(exponentOf(x)) || !isNormal(exponentOf(y))) [[unlikely]] {
        if (isZero(y)) {
            if (isZero(x) || isNaN(x))
                throw EInvalidOp();
            throw EZeroDivide();
        }
        if (isNaN(x) || isNaN(y) || (isSpecial(x) && isSpecial(y)))
            throw EInvalidOp();
        if (isSpecial(x))
            throw EOverflow();
        if (isSpecial(y) || isZero(x))
            return SoftExtended::fromBits(signedZero(negative));
    }
    const Unpacked u = unpack(x, isNegative(x));
    const Unpacked v = unpack(y, isNegative(y));
    // The dividend is lined up so the quotient has exactly 64 bits, the top one set.
    int exponent = u.exponent - v.exponent + kExponentBias;
    // A power of two (the halving of the weapon sum) only moves the exponent.
    if (v.significand == kIntegerBit)
        return rounded(negative, exponent, u.significand, false, false);
    wide::Division division;
    if (u.significand >= v.significand) {
        division = wide::divide(u.significand >> 1, u.significand << kTopBit, v.significand);
    } else {
        division = wide::divide(u.significand, 0, v.significand);
        --exponent;
    }
    // The rest is remainder / divisor: at least a half when remainder >= divisor - remainder.
    const std::uint64_t complement = v.significand - division.remainder;
    const bool roundBit = division.remainder >= complement;
    const bool sticky = roundBit ? division.remainder != complement : division.remainder != 0;
    return rounded(negative, exponent, division.quotient, roundBit, sticky);
}

std::partial_ordering operator<=>(SoftExtended a, SoftExtended b)
{
    const ExtendedBits x = a.bits();
    const ExtendedBits y = b.bits();
    if (isNaN(x) || isNaN(y))
        return std::partial_ordering::unordered;
    if (isZero(x) && isZero(y))
        return std::partial_ordering::equivalent;
    const bool xNegative = isNegative(x);
    if (xNegative != isNegative(y))
        return xNegative ? std::partial_ordering::less : std::partial_ordering::greater;
    // Within one sign the bit image orders the magnitudes: exponent first, then significand.
    std::strong_ordering magnitude = exponentOf(x) <=> exponentOf(y);
    if (magnitude == 0)
        magnitude = x.significand <=> y.significand;
    return xNegative ? 0 <=> magnitude : magnitude <=> 0;
}

namespace
{

// IEEE single: 23 fraction bits under an implicit integer bit, 8 exponent bits biased by 127.
constexpr int kSingleFractionBits = 23;
constexpr int kSingleExponentBias = 127;
constexpr std::uint32_t kSingleExponentField = 0xFF;
constexpr std::uint32_t kSingleFractionMask = (std::uint32_t{1} << kSingleFractionBits) - 1;
constexpr std::uint32_t kSingleIntegerBit = std::uint32_t{1} << kSingleFractionBits;
constexpr std::uint32_t kSingleQuietBit = std::uint32_t{1} << (kSingleFractionBits - 1);
constexpr std::uint32_t kSingleSignBit = std::uint32_t{1} << 31;
constexpr std::uint32_t kSingleInfinity = kSingleExponentField << kSingleFractionBits;
// The smallest normal single is 2^-126, the lowest bit of a subnormal one 2^-149.
constexpr int kSingleMinExponent = 1 - kSingleExponentBias;
constexpr int kSingleLowestExponent = kSingleMinExponent - kSingleFractionBits;
// A single's significand sits at the top of the extended one, 40 places up.
constexpr int kSingleShift = kSignificandBits - 1 - kSingleFractionBits;

// The largest single plus half its last place, (2^24 - 1/2) * 2^104: from here on rounding to
// single gives infinity (the tie goes to the even neighbour, which is the infinity).
constexpr int kSingleOverflowExponent = kSingleExponentBias + kExponentBias;
constexpr std::uint64_t kSingleOverflowSignificand = 0xFFFF'FF80'0000'0000;

float singleFromBits(std::uint32_t bits)
{
    return runtime::bitCast<float>(bits);
}

} // namespace

SoftExtended SoftExtended::fromSingle(float value)
{
    const auto bits = runtime::bitCast<std::uint32_t>(value);
    const std::uint16_t sign = (bits & kSingleSignBit) != 0 ? kSignBit : std::uint16_t{0};
    const auto exponent = static_cast<int>((bits >> kSingleFractionBits) & kSingleExponentField);
    const std::uint64_t fraction = bits & kSingleFractionMask;
    if (exponent == static_cast<int>(kSingleExponentField)) {
        // The NaN keeps its payload under the quiet bit, as the hardware's load does.
        const std::uint64_t significand =
            fraction == 0 ? kIntegerBit : kIntegerBit | kQuietBit | (fraction << kSingleShift);
        return SoftExtended(significand, static_cast<std::uint16_t>(sign | kSpecialExponent));
    }
    if (exponent == 0) {
        if (fraction == 0)
            return SoftExtended(0, sign);
        // A subnormal single is a normal extended number.
        const int leadingZeros = std::countl_zero(fraction);
        return SoftExtended(
            fraction << leadingZeros,
            static_cast<std::uint16_t>(
                sign | (kSingleLowestExponent + kExponentBias + kTopBit - leadingZeros)));
    }
    return SoftExtended(
        (fraction | kSingleIntegerBit) << kSingleShift,
        static_cast<std::uint16_t>(sign | (exponent - kSingleExponentBias + kExponentBias)));
}

float SoftExtended::toSingle() const
{
    const ExtendedBits x = bits();
    const std::uint32_t sign = isNegative(x) ? kSingleSignBit : 0U;
    const int field = exponentOf(x);
    if (field == kSpecialExponent) {
        // Infinities and NaN are not figures out of range; they pass through unchanged.
        if (!isNaN(x))
            return singleFromBits(sign | kSingleInfinity);
        return singleFromBits(
            sign | kSingleInfinity | kSingleQuietBit |
            static_cast<std::uint32_t>((x.significand >> kSingleShift) & kSingleFractionMask));
    }
    if (field > kSingleOverflowExponent ||
        (field == kSingleOverflowExponent && x.significand >= kSingleOverflowSignificand))
        throw EOverflow();
    if (x.significand == 0)
        return singleFromBits(sign);

    const Unpacked u = unpack(x, isNegative(x));
    const int exponent = u.exponent - kExponentBias;
    // Places of the extended significand below the single's lowest bit: 40 for normal singles,
    // more for subnormal ones.
    const int dropped = exponent >= kSingleMinExponent
                            ? kSingleShift
                            : kSingleShift + (kSingleMinExponent - exponent);
    std::uint64_t kept = 0;
    bool roundBit = false;
    bool sticky = false;
    if (dropped < kWordBits) {
        kept = u.significand >> dropped;
        roundBit = ((u.significand >> (dropped - 1)) & 1U) != 0;
        sticky = (u.significand & ((std::uint64_t{1} << (dropped - 1)) - 1)) != 0;
    } else if (dropped == kWordBits) {
        roundBit = true;
        sticky = (u.significand << 1) != 0;
    }
    if (roundBit && (sticky || (kept & 1U) != 0))
        ++kept;
    if (exponent < kSingleMinExponent) {
        // Subnormal: exponent field 0, unless rounding reached the smallest normal, whose
        // integer bit then lands in the exponent field as a 1.
        return singleFromBits(sign | static_cast<std::uint32_t>(kept));
    }
    int singleExponent = exponent + kSingleExponentBias;
    if ((kept >> (kSingleFractionBits + 1)) != 0) {
        kept >>= 1;
        ++singleExponent;
    }
    return singleFromBits(sign |
                          (static_cast<std::uint32_t>(singleExponent) << kSingleFractionBits) |
                          (static_cast<std::uint32_t>(kept) & kSingleFractionMask));
}

} // namespace runtime
