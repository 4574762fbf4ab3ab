// SoftExtended against the processor's own extended arithmetic, bit for bit and error for error,
// on large seeded sets of operands; and the portable 128-bit arithmetic against __int128.
// Built only where long double is the x87's 80-bit format.
#include "runtime/bit_cast.h"
#include "runtime/errors.h"
#include "runtime/extended_format.h"
#include "runtime/hardware_extended.h"
#include "runtime/soft_extended.h"
#include "runtime/wide_unsigned.h"

#include "support/row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

static_assert(GEMWRIGHT_HARDWARE_EXTENDED, "the reference needs long double in the x87 format");

namespace
{

using runtime::ExtendedBits;
using runtime::HardwareExtended;
using runtime::SoftExtended;
namespace format = runtime::extended_format;

using Random = std::mt19937_64;

constexpr int kBias = format::kExponentBias;
constexpr int kMaxExponent = format::kSpecialExponent - 1;
constexpr std::uint64_t kTopBit = format::kIntegerBit;
constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
constexpr int kReportedMismatches = 10;

// ---------------------------------------------------------------------------------------------
// Operands

int between(Random &random, int low, int high)
{
    return low + static_cast<int>(random() % static_cast<std::uint64_t>(high - low + 1));
}

bool coin(Random &random)
{
    return (random() & 1U) != 0;
}

ExtendedBits withSign(bool negative, int exponent, std::uint64_t significand)
{
    return ExtendedBits{significand, static_cast<std::uint16_t>((negative ? format::kSignBit : 0U) |
                                                                static_cast<unsigned>(exponent))};
}

// A normal number; the exponent is clamped into the normal range.
ExtendedBits normal(bool negative, int exponent, std::uint64_t significand)
{
    return withSign(negative, std::clamp(exponent, 1, kMaxExponent), significand | kTopBit);
}

// Significands that reach the carries and the ties: the extremes, one bit set at either end,
// and a single's worth of bits (the figures of the program).
std::uint64_t significandOf(Random &random)
{
    constexpr std::uint64_t kSingleBits = 0xFFFF'FF00'0000'0000;
    switch (random() % 8) {
    case 0:
        return kTopBit;
    case 1:
        return kAllOnes;
    case 2:
        return kTopBit | 1U;
    case 3:
        return kAllOnes - 1;
    case 4:
        return (random() | kTopBit) & kSingleBits;
    default:
        return random() | kTopBit;
    }
}

ExtendedBits subnormal(bool negative, Random &random)
{
    const std::uint64_t significand = (random() & ~kTopBit) >> between(random, 0, 63);
    return withSign(negative, 0, significand == 0 ? 1U : significand);
}

ExtendedBits fromSingleBits(std::uint32_t bits)
{
    return SoftExtended::fromSingle(runtime::bitCast<float>(bits)).bits();
}

ExtendedBits infinity(bool negative)
{
    return withSign(negative, format::kSpecialExponent, kTopBit);
}

ExtendedBits quietNaN(bool negative)
{
    return withSign(negative, format::kSpecialExponent, kTopBit | format::kQuietBit);
}

// Any kind of operand, mostly finite: near one, anywhere, at either end of the range,
// subnormal, 32-bit integers and singles, now and then a zero, an infinity or a NaN.
ExtendedBits anyOperand(Random &random)
{
    const bool negative = coin(random);
    switch (random() % 16) {
    case 0:
        return withSign(negative, 0, 0);
    case 1:
        return random() % 4 == 0 ? quietNaN(negative) : infinity(negative);
    case 2:
    case 3:
        return normal(negative, between(random, 1, kMaxExponent), significandOf(random));
    case 4:
        return normal(negative, between(random, kMaxExponent - 70, kMaxExponent),
                      significandOf(random));
    case 5:
        return normal(negative, between(random, 1, 70), significandOf(random));
    case 6:
        return subnormal(negative, random);
    case 7: {
        constexpr std::array<std::int32_t, 6> kExtremes = {std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max(),
                                                           -1,
                                                           1,
                                                           100,
                                                           2};
        const auto value = random() % 2 == 0
                               ? kExtremes[static_cast<std::size_t>(random() % kExtremes.size())]
                               : static_cast<std::int32_t>(random());
        return SoftExtended::fromInt(value).bits();
    }
    case 8:
        return fromSingleBits(static_cast<std::uint32_t>(random()) & 0x7F7F'FFFFU);
    default:
        return normal(negative, kBias + between(random, -70, 70), significandOf(random));
    }
}

using Pair = std::pair<ExtendedBits, ExtendedBits>;
using PairMaker = std::function<Pair(Random &)>;

Pair anyPair(Random &random)
{
    return {anyOperand(random), anyOperand(random)};
}

// Exponents 0 to 130 apart: every alignment of the smaller operand, inside, at and past the
// edges of the 128-bit window.
Pair alignments(Random &random)
{
    const int exponent = between(random, 140, kMaxExponent);
    const ExtendedBits a = normal(coin(random), exponent, significandOf(random));
    const ExtendedBits b =
        normal(coin(random), exponent - between(random, 0, 130), significandOf(random));
    return coin(random) ? Pair{a, b} : Pair{b, a};
}

// The second operand at, just above or just below half (or a quarter) of the first one's last
// place: sums and differences land on ties and next to them, at any exponent including the top
// (where a tie rounds up to infinity) and the bottom.
Pair additionTies(Random &random)
{
    const int exponent = coin(random) ? between(random, 1, kMaxExponent)
                                      : (coin(random) ? kMaxExponent : between(random, 1, 3));
    const ExtendedBits a = normal(coin(random), exponent, significandOf(random));
    constexpr std::array<std::uint64_t, 4> kNearPowers = {kTopBit, kTopBit | 1U, kAllOnes,
                                                          kAllOnes - 1};
    const int below = exponent - format::kSignificandBits + between(random, -2, 1);
    if (below < 1)
        return {a, subnormal(coin(random), random)};
    return {a, normal(coin(random), below,
                      kNearPowers[static_cast<std::size_t>(random() % kNearPowers.size())])};
}

// Nearly equal magnitudes: differences cancel many places, down to exact zeros.
Pair cancellations(Random &random)
{
    const int exponent = between(random, 1, kMaxExponent);
    const std::uint64_t significand = significandOf(random);
    const auto delta = random() >> between(random, 40, 64 - 1);
    const ExtendedBits a = normal(false, exponent, significand);
    const ExtendedBits b = coin(random) ? normal(false, exponent, significand - delta)
                                        : normal(false, exponent - 1, kAllOnes - delta);
    return {a, b};
}

// Products of two 33-bit odd integers have 65 or 66 bits, so a quarter to a half of them are
// exact ties; near the bottom of the range they round again in the subnormal places.
Pair productTies(Random &random)
{
    constexpr int kHalfWord = 32;
    const auto oddFactor = [&] {
        return ((random() >> kHalfWord) | (std::uint64_t{1} << kHalfWord) | 1U)
               << (format::kSignificandBits - 1 - kHalfWord);
    };
    const int exponentSum = coin(random) ? kBias + between(random, -200, 200)
                                         : between(random, -70, 3); // subnormal products
    const int first = between(random, std::max(1, exponentSum - kMaxExponent + kBias),
                              std::min(kMaxExponent, exponentSum + kBias - 1));
    return {normal(coin(random), first, oddFactor()),
            normal(coin(random), exponentSum + kBias - first, oddFactor())};
}

// Results about the smallest normal number and below: tiny values times and divided by
// numbers near one and small integers, sums and differences of tiny values.
Pair subnormalResults(Random &random)
{
    const ExtendedBits tiny =
        coin(random) ? subnormal(coin(random), random)
                     : normal(coin(random), between(random, 1, 80), significandOf(random));
    constexpr std::array<std::int32_t, 6> kSmallIntegers = {3, 5, 10, 100, 7, 2};
    ExtendedBits other;
    switch (random() % 3) {
    case 0:
        other = normal(coin(random), kBias + between(random, -3, 3), significandOf(random));
        break;
    case 1:
        other = SoftExtended::fromInt(
                    kSmallIntegers[static_cast<std::size_t>(random() % kSmallIntegers.size())])
                    .bits();
        break;
    default:
        other = coin(random) ? subnormal(coin(random), random)
                             : normal(coin(random), between(random, 1, 80), significandOf(random));
        break;
    }
    return coin(random) ? Pair{tiny, other} : Pair{other, tiny};
}

// The largest numbers against numbers near one and against each other: products, quotients
// and sums right at the overflow threshold.
Pair overflowBoundary(Random &random)
{
    const ExtendedBits huge =
        normal(coin(random), kMaxExponent - between(random, 0, 1), significandOf(random));
    const ExtendedBits other =
        coin(random)
            ? normal(coin(random), kBias + between(random, -1, 1), significandOf(random))
            : normal(coin(random), kMaxExponent - between(random, 0, 2), significandOf(random));
    return {huge, other};
}

// Values about the edges of the single range: the overflow threshold FLT_MAX plus half its last
// place, the smallest normal single, the subnormal singles and half the smallest of them, and
// ties between two singles. Each operand is also rounded to single.
Pair singleBoundaries(Random &random)
{
    constexpr std::uint64_t kSingleTie = std::uint64_t{1} << 39;
    constexpr std::uint64_t kThreshold = 0xFFFF'FF80'0000'0000;
    const auto near = [&](std::uint64_t significand) {
        switch (random() % 4) {
        case 0:
            return significand;
        case 1:
            return significand + 1;
        case 2:
            return significand - 1;
        default:
            return significand + (random() >> 24);
        }
    };
    const auto operand = [&]() -> ExtendedBits {
        const bool negative = coin(random);
        switch (random() % 5) {
        case 0:
            return normal(negative, kBias + 127 + between(random, 0, 1), near(kThreshold));
        case 1:
            return normal(negative, kBias - 126 - between(random, 0, 1), near(kTopBit));
        case 2:
            return normal(negative, kBias - between(random, 127, 152), significandOf(random));
        case 3:
            return normal(negative, kBias - 150 + between(random, 0, 1),
                          near(kTopBit) | (coin(random) ? kTopBit >> 1 : 0));
        default:
            return normal(negative, kBias + between(random, -130, 130),
                          ((random() | kTopBit) & ~(2 * kSingleTie - 1)) | near(kSingleTie));
        }
    };
    return {operand(), operand()};
}

// Every pairing of zeros, infinities, NaN, a subnormal and ordinary numbers of both signs.
std::vector<Pair> specialPairs()
{
    const std::vector<ExtendedBits> kinds = {withSign(false, 0, 0),
                                             withSign(true, 0, 0),
                                             infinity(false),
                                             infinity(true),
                                             quietNaN(false),
                                             quietNaN(true),
                                             withSign(false, 0, 5),
                                             withSign(true, 0, std::uint64_t{1} << 62),
                                             normal(false, kBias, kTopBit),
                                             normal(true, kBias + 3, kAllOnes),
                                             normal(false, kMaxExponent, kAllOnes),
                                             normal(true, 1, kTopBit)};
    std::vector<Pair> pairs;
    for (const ExtendedBits &a : kinds)
        for (const ExtendedBits &b : kinds)
            pairs.emplace_back(a, b);
    return pairs;
}

// ---------------------------------------------------------------------------------------------
// Outcomes

enum class Failure { None, InvalidOp, ZeroDivide, Overflow };

// A result's bit image, or the error it raised.
struct Outcome {
    Failure failure = Failure::None;
    ExtendedBits bits;

    friend bool operator==(const Outcome &, const Outcome &) = default;
};

std::string describe(ExtendedBits bits)
{
    char text[48];
    std::snprintf(text, sizeof text, "%04x:%016llx", bits.signAndExponent,
                  static_cast<unsigned long long>(bits.significand));
    return text;
}

std::string describe(const Outcome &outcome)
{
    switch (outcome.failure) {
    case Failure::InvalidOp:
        return "EInvalidOp";
    case Failure::ZeroDivide:
        return "EZeroDivide";
    case Failure::Overflow:
        return "EOverflow";
    case Failure::None:
        break;
    }
    return describe(outcome.bits);
}

template <typename Compute> Outcome outcomeOf(Compute compute)
{
    try {
        return Outcome{Failure::None, compute()};
    } catch (const runtime::EInvalidOp &) {
        return Outcome{Failure::InvalidOp, {}};
    } catch (const runtime::EZeroDivide &) {
        return Outcome{Failure::ZeroDivide, {}};
    } catch (const runtime::EOverflow &) {
        return Outcome{Failure::Overflow, {}};
    }
}

ExtendedBits bitsOf(long double value)
{
    ExtendedBits bits;
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent,
                reinterpret_cast<const unsigned char *>(&value) + sizeof bits.significand,
                sizeof bits.signAndExponent);
    return bits;
}

ExtendedBits singleAsBits(float value)
{
    return ExtendedBits{runtime::bitCast<std::uint32_t>(value), 0};
}

const char *orderName(std::partial_ordering order)
{
    if (order == std::partial_ordering::less)
        return "less";
    if (order == std::partial_ordering::greater)
        return "greater";
    if (order == std::partial_ordering::equivalent)
        return "equivalent";
    return "unordered";
}

// Runs one operation of both types on the same operands and records any disagreement.
class Comparison
{
public:
    template <typename Operation>
    void check(const char *name, const Pair &operands, Operation operation)
    {
        const auto soft = outcomeOf([&] {
            return operation(SoftExtended::fromBits(operands.first),
                             SoftExtended::fromBits(operands.second));
        });
        const auto hard = outcomeOf([&] {
            return operation(HardwareExtended::fromBits(operands.first),
                             HardwareExtended::fromBits(operands.second));
        });
        ++m_checked;
        if (soft != hard)
            fail(std::string(name) + "(" + describe(operands.first) + ", " +
                 describe(operands.second) + "): soft " + describe(soft) + ", hardware " +
                 describe(hard));
    }

    void checkOrder(const Pair &operands)
    {
        const auto softA = SoftExtended::fromBits(operands.first);
        const auto softB = SoftExtended::fromBits(operands.second);
        const auto hardA = HardwareExtended::fromBits(operands.first);
        const auto hardB = HardwareExtended::fromBits(operands.second);
        const std::partial_ordering soft = softA <=> softB;
        const std::partial_ordering hard = hardA <=> hardB;
        ++m_checked;
        if (soft != hard || (softA == softB) != (hardA == hardB))
            fail("<=>(" + describe(operands.first) + ", " + describe(operands.second) + "): soft " +
                 orderName(soft) + ", hardware " + orderName(hard));
    }

    void fail(const std::string &what)
    {
        if (++m_mismatches <= kReportedMismatches)
            ADD_FAILURE() << what;
    }

    int mismatches() const { return m_mismatches; }
    long checked() const { return m_checked; }

private:
    int m_mismatches = 0;
    long m_checked = 0;
};

// Everything the program does with two operands: the four operations, the negation, the
// comparison, and rounding each operand to single.
void checkEverything(Comparison &comparison, const Pair &operands)
{
    comparison.check("+", operands, [](auto a, auto b) { return (a + b).bits(); });
    comparison.check("-", operands, [](auto a, auto b) { return (a - b).bits(); });
    comparison.check("*", operands, [](auto a, auto b) { return (a * b).bits(); });
    comparison.check("/", operands, [](auto a, auto b) { return (a / b).bits(); });
    comparison.check("negate", operands, [](auto a, auto) { return (-a).bits(); });
    comparison.check("toSingle", operands, [](auto a, auto) { return singleAsBits(a.toSingle()); });
    comparison.check("toSingle", operands, [](auto, auto b) { return singleAsBits(b.toSingle()); });
    comparison.checkOrder(operands);
}

struct OperandSet {
    const char *name;
    PairMaker pairs;
    int count;
};

void PrintTo(const OperandSet &row, std::ostream *out)
{
    *out << row.name;
}

class SoftAgainstHardware : public ::testing::TestWithParam<OperandSet>
{
};

TEST_P(SoftAgainstHardware, AgreesBitForBitAndErrorForError)
{
    constexpr std::uint64_t kSeed = 20240611;
    Random random(kSeed);
    Comparison comparison;
    for (int i = 0; i < GetParam().count; ++i)
        checkEverything(comparison, GetParam().pairs(random));
    EXPECT_EQ(comparison.mismatches(), 0) << "of " << comparison.checked() << " operations";
}

const OperandSet kOperandSets[] = {
    {"any_operands", anyPair, 100000},
    {"alignments_0_to_130_places", alignments, 40000},
    {"addition_ties", additionTies, 40000},
    {"cancellations", cancellations, 40000},
    {"product_ties", productTies, 40000},
    {"subnormal_results", subnormalResults, 40000},
    {"overflow_boundary", overflowBoundary, 20000},
    {"single_boundaries", singleBoundaries, 40000},
};

INSTANTIATE_TEST_SUITE_P(Sets, SoftAgainstHardware, ::testing::ValuesIn(kOperandSets),
                         testing_support::RowName{});

TEST(SoftAgainstHardwareSpecialValues, EveryPairingAgrees)
{
    Comparison comparison;
    for (const Pair &operands : specialPairs())
        checkEverything(comparison, operands);
    EXPECT_EQ(comparison.mismatches(), 0);
}

// ---------------------------------------------------------------------------------------------
// Conversions

TEST(SoftAgainstHardwareConversions, IntegersAreExact)
{
    Random random(1);
    Comparison comparison;
    std::vector<std::int32_t> values = {std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::min() + 1,
                                        std::numeric_limits<std::int32_t>::max(),
                                        -1,
                                        0,
                                        1};
    for (int i = 0; i < 100000; ++i)
        values.push_back(static_cast<std::int32_t>(random() >> between(random, 32, 63)) *
                         (coin(random) ? -1 : 1));
    for (const std::int32_t value : values) {
        if (SoftExtended::fromInt(value).bits() != HardwareExtended::fromInt(value).bits())
            comparison.fail("fromInt(" + std::to_string(value) + ")");
    }
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t value = random() >> between(random, 0, 64 - 1);
        if (SoftExtended::fromUnsigned(value).bits() !=
            HardwareExtended::fromUnsigned(value).bits())
            comparison.fail("fromUnsigned(" + std::to_string(value) + ")");
    }
    EXPECT_EQ(comparison.mismatches(), 0);
}

// Every class of single: zeros, subnormals, normals, infinities and NaN with their payloads.
TEST(SoftAgainstHardwareConversions, SinglesAreExactAndRoundTrip)
{
    Random random(2);
    Comparison comparison;
    std::vector<std::uint32_t> patterns = {0x0000'0000, 0x8000'0000, 0x0000'0001, 0x807F'FFFF,
                                           0x0080'0000, 0x7F7F'FFFF, 0x7F80'0000, 0xFF80'0000,
                                           0x7FC0'0000, 0xFFC0'0001, 0x7FFF'FFFF};
    for (int i = 0; i < 200000; ++i) {
        auto bits = static_cast<std::uint32_t>(random());
        if (random() % 4 == 0)
            bits &= 0x807F'FFFFU; // subnormal or zero
        if (random() % 8 == 0)
            bits |= 0x7FC0'0000U; // quiet NaN or infinity with payload
        patterns.push_back(bits);
    }
    for (const std::uint32_t bits : patterns) {
        const float value = runtime::bitCast<float>(bits);
        const SoftExtended soft = SoftExtended::fromSingle(value);
        const HardwareExtended hard = HardwareExtended::fromSingle(value);
        if (soft.bits() != hard.bits())
            comparison.fail("fromSingle(" + describe(ExtendedBits{bits, 0}) + "): soft " +
                            describe(soft.bits()) + ", hardware " + describe(hard.bits()));
        // Through the bit image, so the compiler cannot fold the round trip of the hardware
        // value into the original single (which it may for a signalling NaN).
        else if (runtime::bitCast<std::uint32_t>(soft.toSingle()) !=
                 runtime::bitCast<std::uint32_t>(
                     HardwareExtended::fromBits(hard.bits()).toSingle()))
            comparison.fail("toSingle(fromSingle(" + describe(ExtendedBits{bits, 0}) + "))");
    }
    EXPECT_EQ(comparison.mismatches(), 0);
}

// fromRounded in the normal range and at the overflow threshold, against the hardware's sum of
// the exact value and its rounding information as a second exact term: (sig + r/2 + s/4) * 2^e
// rounds like (sig + r/2 + s) * 2^e, the quarter standing for any amount below half.
TEST(SoftAgainstHardwareConversions, RoundedValuesMatchOneHardwareRounding)
{
    Random random(3);
    Comparison comparison;
    for (int i = 0; i < 200000; ++i) {
        const bool negative = coin(random);
        const std::uint64_t significand = significandOf(random);
        const int exponent = coin(random) ? between(random, format::kMinLowestBitExponent + 2,
                                                    format::kMaxLowestBitExponent)
                                          : format::kMaxLowestBitExponent - between(random, 0, 2);
        const bool roundBit = coin(random);
        const bool sticky = coin(random);
        const long double exact = std::ldexp(static_cast<long double>(significand), exponent);
        const long double rest =
            std::ldexp(static_cast<long double>(2 * int{roundBit} + int{sticky}), exponent - 2);
        const long double sum = exact + rest;
        const auto soft =
            SoftExtended::fromRounded(negative, significand, exponent, roundBit, sticky);
        const bool expectedInRange = std::isfinite(sum);
        if (soft.has_value() != expectedInRange ||
            (soft && soft->bits() != bitsOf(negative ? -sum : sum)))
            comparison.fail("fromRounded(" + std::to_string(significand) + ", " +
                            std::to_string(exponent) + ", " + std::to_string(roundBit) + ", " +
                            std::to_string(sticky) + ")");
    }
    EXPECT_EQ(comparison.mismatches(), 0);
}

// ---------------------------------------------------------------------------------------------
// The portable 128-bit arithmetic (the one MSVC builds use) against the compiler's own.

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Native128;

TEST(PortableWideArithmetic, AgreesWithTheBuiltIn128BitInteger)
{
    Random random(4);
    int mismatches = 0;
    for (int i = 0; i < 500000; ++i) {
        const std::uint64_t a = random() >> between(random, 0, 63);
        const std::uint64_t b =
            coin(random) ? random() | kTopBit : random() >> between(random, 0, 63);
        const runtime::wide::Word128 product = runtime::wide::multiplyPortable(a, b);
        const Native128 expected = static_cast<Native128>(a) * b;
        if (product.high != static_cast<std::uint64_t>(expected >> 64) ||
            product.low != static_cast<std::uint64_t>(expected))
            ++mismatches;

        const std::uint64_t divisor = b == 0 ? 1 : b;
        const std::uint64_t high = random() % divisor;
        const std::uint64_t low = random();
        const runtime::wide::Division division = runtime::wide::dividePortable(high, low, divisor);
        const Native128 dividend = (static_cast<Native128>(high) << 64) | low;
        if (division.quotient != static_cast<std::uint64_t>(dividend / divisor) ||
            division.remainder != static_cast<std::uint64_t>(dividend % divisor))
            ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}
#endif

} // namespace
