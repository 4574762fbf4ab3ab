// Fixed and scientific texts of figures, the pattern placeholders, and a check against exact
// digits.
#include "extended_reference.h"
#include "runtime/decimal_separator.h"
#include "runtime/extended.h"
#include "runtime/number_format.h"

#include "support/row_name.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using runtime::Extended;
using runtime::formatFixed;
using runtime::formatPattern;

// Nearest single to a decimal literal, widened the way every figure reaches the formatter.
Extended single(float value)
{
    return Extended::fromSingle(value);
}
Extended extended(long double value)
{
    return extended_reference::exactly(value);
}
// For a decimal literal that no extended number equals: the nearest one, as the x87 compiler
// reads the literal.
Extended nearestTo(long double value)
{
    return *extended_reference::nearest(value);
}

// Failure messages show the row's name rather than its bytes.
template <typename Row> void printRow(const Row &row, std::ostream *out)
{
    *out << row.name;
}

struct FixedCase {
    const char *name;
    Extended value;
    int width;
    int decimals;
    const char *expected;
};

void PrintTo(const FixedCase &row, std::ostream *out)
{
    printRow(row, out);
}

class FormatFixed : public ::testing::TestWithParam<FixedCase>
{
};

TEST_P(FormatFixed, WritesTheExpectedText)
{
    const FixedCase &row = GetParam();
    EXPECT_EQ(formatFixed(row.value, row.width, row.decimals), row.expected);
}

// clang-format off
const FixedCase kFixedCases[] = {
    // Halves at the third decimal go away from zero, on the single's exact value.
    {"tie_0_125_rounds_up", single(0.125F), 2, 2, "0.13"},
    {"tie_minus_0_125_rounds_away_from_zero", single(-0.125F), 2, 2, "-0.13"},
    {"tie_0_375_rounds_up", single(0.375F), 2, 2, "0.38"},
    {"tie_minus_0_375_rounds_away_from_zero", single(-0.375F), 2, 2, "-0.38"},
    {"tie_46585_125_single", single(46585.125F), 2, 2, "46585.13"},
    {"single_2_675_lies_below_the_tie", single(2.675F), 2, 2, "2.67"},
    {"single_minus_2_675_lies_below_the_tie", single(-2.675F), 2, 2, "-2.67"},
    {"integer_gets_two_zero_decimals", single(679995.0F), 2, 2, "679995.00"},
    {"below_one_has_a_zero_integer_part", single(0.5F), 2, 2, "0.50"},
    // Zero and everything that rounds to zero has no sign.
    {"zero", extended(0.0L), 2, 2, "0.00"},
    {"negative_zero", extended(-0.0L), 2, 2, "0.00"},
    {"minus_0_004_rounds_to_unsigned_zero", single(-0.004F), 2, 2, "0.00"},
    {"minus_0_006_keeps_its_sign", single(-0.006F), 2, 2, "-0.01"},
    {"minus_0_005_single_lies_below_the_tie", single(-0.005F), 2, 2, "0.00"},
    {"tiny_negative_extended", nearestTo(-1e-30L), 2, 2, "0.00"},
    {"smallest_denormal", extended(-extended_reference::kSmallestSubnormal), 2, 2, "0.00"},
    {"rounding_carries_into_a_new_digit", single(99.996F), 2, 2, "100.00"},
    // Width pads with spaces in front and never cuts.
    {"width_pads_in_front", single(3.5F), 8, 2, "    3.50"},
    {"width_pads_negative", single(-3.5F), 8, 2, "   -3.50"},
    {"width_below_length_adds_nothing", single(1234.5F), 4, 2, "1234.50"},
    {"width_pads_scientific", extended(1e18L), 6, 2, "  1E18"},
    // The other decimal counts the pattern syntax allows.
    {"no_decimals_has_no_separator", single(2.5F), 0, 0, "3"},
    {"no_decimals_negative_half", single(-2.5F), 0, 0, "-3"},
    {"no_decimals_small_value", single(0.4F), 0, 0, "0"},
    {"one_decimal", single(0.25F), 0, 1, "0.3"},
    {"decimals_past_18_digits_are_zeros", single(0.1F), 0, 30,
     "0.100000001490116119000000000000"},
    {"small_value_with_many_decimals", nearestTo(1e-10L), 0, 12, "0.000000000100"},
    // The 18-digit rounding comes first, ties to even, and may change the two-decimal result.
    {"just_below_0_125_reaches_the_tie_through_18_digits", extended(0.125L - std::ldexp(1.0L, -66)), 2, 2, "0.13"},
    {"further_below_0_125_stays_below", extended(0.125L - std::ldexp(1.0L, -60)), 2, 2, "0.12"},
    {"18_digit_tie_to_even_down_hides_a_quarter", extended(99999999999999999.25L), 2, 2, "99999999999999999.20"},
    {"18_digit_tie_to_even_up", extended(99999999999999999.75L), 2, 2, "99999999999999999.80"},
    {"18_digit_rounding_carries_to_a_new_digit", nearestTo(999999.99999999999999L), 2, 2, "1000000.00"},
    // From 10^18 on (after the 18-digit rounding) the scientific form.
    {"largest_single_below_1e18_stays_fixed", single(999999984306749440.0F), 2, 2, "999999984306749440.00"},
    {"two_to_the_60", extended(std::ldexp(1.0L, 60)), 2, 2, "1.15292150460684698E18"},
    {"minus_two_to_the_60", extended(-std::ldexp(1.0L, 60)), 2, 2, "-1.15292150460684698E18"},
    {"1e18_exactly", extended(1e18L), 2, 2, "1E18"},
    {"just_below_1e18_rounds_up_to_it", extended(1e18L - 0.0625L), 2, 2, "1E18"},
    {"18_digit_tie_below_1e18_goes_to_even_1e18", extended(999999999999999999.5L), 2, 2, "1E18"},
    {"18_digit_tie_below_1e18_stays_even", extended(999999999999999998.5L), 2, 2, "999999999999999998.00"},
    {"scientific_tie_to_even_drops_the_5", extended(1000000000000000005.0L), 2, 2, "1E18"},
    {"scientific_tie_to_even_rounds_up", extended(1000000000000000015.0L), 2, 2, "1.00000000000000002E18"},
    {"scientific_two_digit_exponent", extended(1.5e25L), 2, 2, "1.5E25"},
    {"largest_extended", extended(extended_reference::kLargest), 2, 2, "1.18973149535723177E4932"},
    {"largest_negative_extended", extended(-extended_reference::kLargest), 2, 2, "-1.18973149535723177E4932"},
    {"largest_single", single(FLT_MAX), 2, 2, "3.4028234663852886E38"},
    // Cannot come from the arithmetic, but must not crash.
    {"infinity", extended(HUGE_VALL), 5, 2, "  INF"},
    {"negative_infinity", extended(-HUGE_VALL), 2, 2, "-INF"},
    {"not_a_number", extended(NAN), 2, 2, "NAN"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, FormatFixed, ::testing::ValuesIn(kFixedCases),
                         testing_support::RowName{});

TEST(FormatFixedArguments, NegativeDecimalsAreAProgrammingError)
{
    EXPECT_THROW(formatFixed(single(1.0F), 2, -1), std::invalid_argument);
}

// The separator is the one shared setting; put the point back whatever the test does.
class WithCommaSeparator : public ::testing::Test
{
protected:
    void SetUp() override { runtime::setDecimalSeparator(','); }
    void TearDown() override { runtime::setDecimalSeparator('.'); }
};

TEST_F(WithCommaSeparator, FixedTextUsesTheSetting)
{
    EXPECT_EQ(formatFixed(single(-3.26F), 2, 2), "-3,26");
    EXPECT_EQ(formatPattern("ScreenDPS: %4.2f", single(0.125F)), "ScreenDPS: 0,13");
}

TEST_F(WithCommaSeparator, ScientificTextHasNoSeparatorSetting)
{
    EXPECT_EQ(formatFixed(extended(std::ldexp(1.0L, 60)), 2, 2), "1.15292150460684698E18");
}

struct PatternCase {
    const char *name;
    const char *pattern;
    Extended value;
    const char *expected;
};

void PrintTo(const PatternCase &row, std::ostream *out)
{
    printRow(row, out);
}

class FormatPattern : public ::testing::TestWithParam<PatternCase>
{
};

TEST_P(FormatPattern, WritesTheExpectedText)
{
    const PatternCase &row = GetParam();
    EXPECT_EQ(formatPattern(row.pattern, row.value), row.expected);
}

// clang-format off
const PatternCase kPatternCases[] = {
    {"loss_label_of_a_gain", "-%2.2f%%", single(-3.26F), "--3.26%"},
    {"loss_label", "-%2.2f%%", single(12.5F), "-12.50%"},
    {"screen_dps", "ScreenDPS: %4.2f", single(46585.125F), "ScreenDPS: 46585.13"},
    {"report_line", "Ring 1: Replace Dexterity (losing %2.2f%% damage)", single(0.375F),
     "Ring 1: Replace Dexterity (losing 0.38% damage)"},
    {"overall_line", "Damage loss overall is %2.2f%%.", single(0.0F), "Damage loss overall is 0.00%."},
    {"percent_before_placeholder", "%%%2.2f", single(1.0F), "%1.00"},
    {"width_pads_inside_the_pattern", "[%8.2f]", single(3.5F), "[    3.50]"},
    {"precision_only", "%.2f", single(2.675F), "2.67"},
    {"width_only_takes_printf_precision", "%9f", single(0.5F), " 0.500000"},
    {"point_without_digits_means_no_decimals", "%.f", single(1.5F), "2"},
    {"scientific_in_pattern", "x%2.2fy", extended(1e18L), "x1E18y"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Rows, FormatPattern, ::testing::ValuesIn(kPatternCases),
                         testing_support::RowName{});

struct MalformedCase {
    const char *name;
    const char *pattern;
};

void PrintTo(const MalformedCase &row, std::ostream *out)
{
    printRow(row, out);
}

class MalformedPattern : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedPattern, IsAProgrammingError)
{
    EXPECT_THROW(formatPattern(GetParam().pattern, single(1.0F)), std::invalid_argument);
}

const MalformedCase kMalformedCases[] = {
    {"empty", ""},
    {"no_placeholder", "ScreenDPS"},
    {"only_percent_signs", "100%%"},
    {"two_placeholders", "%2.2f and %2.2f"},
    {"integer_conversion", "%d"},
    {"exponent_conversion", "%2.2e"},
    {"missing_conversion", "%2.2"},
    {"lone_percent_at_end", "%2.2f %"},
    {"flag", "%-2.2f"},
    {"absurd_width", "%99999999999.2f"},
};

INSTANTIATE_TEST_SUITE_P(Rows, MalformedPattern, ::testing::ValuesIn(kMalformedCases),
                         testing_support::RowName{});

// ---------------------------------------------------------------------------------------------
// Differential check: the expected text is worked out on glibc's exact decimal digits of the
// value with plain string arithmetic, independently of the formatter's binary scaling.

constexpr int kSignificantDigits = 18;

// value = 0 or d1.d2d3... * 10^exponent, digits without leading or trailing zeros.
struct ExactDecimal {
    bool negative = false;
    std::string digits;
    long exponent = 0;
};

// The exact expansion, from the value's bits rather than the C library's printf.
ExactDecimal exactDigits(long double value)
{
    const extended_reference::ExactFixed fixed = extended_reference::exactFixed(value);
    const std::string all = fixed.integer + fixed.fraction;
    ExactDecimal exact;
    exact.negative = fixed.negative;
    const auto first = all.find_first_not_of('0');
    if (first == std::string::npos)
        return exact;
    exact.digits = all.substr(first, all.find_last_not_of('0') - first + 1);
    exact.exponent = static_cast<long>(fixed.integer.size()) - 1 - static_cast<long>(first);
    return exact;
}

// Adds one to a digit string; returns true when it grew a digit ("99" -> "100").
bool incrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
    return true;
}

std::string expectedText(ExactDecimal exact, int decimals)
{
    if (exact.digits.empty())
        return "0." + std::string(static_cast<std::size_t>(decimals), '0');

    // 18 significant digits, ties to even.
    if (exact.digits.size() > kSignificantDigits) {
        const std::string rest = exact.digits.substr(kSignificantDigits);
        exact.digits.resize(kSignificantDigits);
        const bool restIsHalf =
            rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
        const bool up = rest[0] > '5' || (rest[0] == '5' && !restIsHalf) ||
                        (restIsHalf && (exact.digits.back() - '0') % 2 == 1);
        if (up && incrementDigits(exact.digits)) {
            exact.digits.pop_back();
            ++exact.exponent;
        }
        exact.digits.erase(exact.digits.find_last_not_of('0') + 1);
    }
    const std::string sign = exact.negative ? "-" : "";

    if (exact.exponent >= kSignificantDigits) {
        std::string exponent = std::to_string(exact.exponent);
        if (exponent.size() < 2)
            exponent.insert(0, "0");
        return sign + exact.digits.substr(0, 1) +
               (exact.digits.size() > 1 ? "." + exact.digits.substr(1) : "") + "E" + exponent;
    }

    // Digit at place p (10^p), then the kept places down to 10^-decimals, halves up.
    const auto digitAt = [&](long place) {
        const long index = exact.exponent - place;
        return index >= 0 && index < static_cast<long>(exact.digits.size())
                   ? exact.digits[static_cast<std::size_t>(index)]
                   : '0';
    };
    std::string kept;
    for (long place = std::max(exact.exponent, 0L); place >= -decimals; --place)
        kept += digitAt(place);
    if (digitAt(-decimals - 1) >= '5')
        incrementDigits(kept);
    const bool allZero = kept.find_first_not_of('0') == std::string::npos;
    const std::size_t integerDigits = kept.size() - static_cast<std::size_t>(decimals);
    std::string integerPart = kept.substr(0, integerDigits);
    integerPart.erase(0, std::min(integerPart.find_first_not_of('0'), integerPart.size() - 1));
    return (allZero ? "" : sign) + integerPart +
           (decimals > 0 ? "." + kept.substr(integerDigits) : "");
}

struct Sample {
    long double value;
    int decimals;
};

struct DifferentialCase {
    const char *name;
    std::function<std::vector<Sample>(std::mt19937_64 &)> samples;
};

void PrintTo(const DifferentialCase &row, std::ostream *out)
{
    printRow(row, out);
}

class FormatFixedAgainstExactDigits : public ::testing::TestWithParam<DifferentialCase>
{
};

TEST_P(FormatFixedAgainstExactDigits, AgreesOnEverySample)
{
    constexpr std::uint64_t kSeed = 20240611;
    constexpr int kReportedMismatches = 10;
    std::mt19937_64 random(kSeed);
    const DifferentialCase &row = GetParam();
    int mismatches = 0;
    for (const Sample &sample : row.samples(random)) {
        const ExactDecimal exact = exactDigits(sample.value);
        const std::string expected = expectedText(exact, sample.decimals);
        const std::string actual = formatFixed(extended(sample.value), 0, sample.decimals);
        if (actual != expected && ++mismatches <= kReportedMismatches) {
            char hex[64];
            std::snprintf(hex, sizeof hex, "%La", sample.value);
            ADD_FAILURE() << hex << " with " << sample.decimals << " decimals: expected "
                          << expected << ", got " << actual;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

int randomInt(std::mt19937_64 &random, int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random);
}

long double randomSign(std::mt19937_64 &random, long double magnitude)
{
    return (random() & 1U) != 0 ? -magnitude : magnitude;
}

// Any 64-bit significand with its integer bit, times 2^(binaryExponent - 63).
long double randomExtended(std::mt19937_64 &random, int lowExponent, int highExponent)
{
    constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
    const auto significand = static_cast<long double>(random() | kIntegerBit);
    return randomSign(random,
                      std::ldexp(significand, randomInt(random, lowExponent, highExponent) - 63));
}

std::vector<Sample> figureSingles(std::mt19937_64 &random)
{
    // The figures of the program: singles from about 10^-3 to 10^7 with two decimals.
    std::vector<Sample> samples;
    std::uniform_real_distribution<float> logMagnitude(-3.5F, 7.5F);
    for (int i = 0; i < 20000; ++i)
        samples.push_back({randomSign(random, std::pow(10.0F, logMagnitude(random))), 2});
    return samples;
}

std::vector<Sample> singleBitPatterns(std::mt19937_64 &random)
{
    // Every significand pattern, magnitudes 2^-20 to 2^70 (some in scientific form), 0-6 decimals.
    std::vector<Sample> samples;
    for (int i = 0; i < 20000; ++i) {
        const auto significand = static_cast<float>(randomInt(random, 1 << 23, (1 << 24) - 1));
        const float value = std::ldexp(significand, randomInt(random, -20, 70) - 23);
        samples.push_back({randomSign(random, value), randomInt(random, 0, 6)});
    }
    return samples;
}

std::vector<Sample> extendedBitPatterns(std::mt19937_64 &random)
{
    std::vector<Sample> samples;
    for (int i = 0; i < 20000; ++i)
        samples.push_back({randomExtended(random, -17, 70), randomInt(random, 0, 25)});
    return samples;
}

std::vector<Sample> thirdDecimalTies(std::mt19937_64 &random)
{
    // Multiples of 1/8 are exact singles; every other one is a tie at the third decimal.
    std::vector<Sample> samples;
    for (int i = 0; i < 5000; ++i) {
        const auto eighths = static_cast<float>(randomInt(random, 0, 8 * 1000000));
        samples.push_back({randomSign(random, eighths / 8.0F), 2});
    }
    return samples;
}

std::vector<Sample> eighteenDigitTies(std::mt19937_64 &random)
{
    std::vector<Sample> samples;
    std::uniform_int_distribution<std::uint64_t> seventeenDigits(10000000000000000ULL,
                                                                 99999999999999999ULL);
    std::uniform_int_distribution<std::uint64_t> nineteenDigits(100000000000000000ULL,
                                                                1844674407370955161ULL);
    for (int i = 0; i < 5000; ++i) {
        // n.25 and n.75 with 17 integer digits: the 19th digit is an exact half.
        const long double quarter = (random() & 1U) != 0 ? 0.25L : 0.75L;
        samples.push_back(
            {randomSign(random, static_cast<long double>(seventeenDigits(random)) + quarter), 2});
        // 19-digit integers ending in 5: the tie lies in the scientific form.
        const std::uint64_t endsInFive = nineteenDigits(random) * 10 + 5;
        samples.push_back({randomSign(random, static_cast<long double>(endsInFive)), 2});
    }
    return samples;
}

std::vector<Sample> hugeAndTinyExtended(std::mt19937_64 &random)
{
    // The slow path: far outside the figures, with enough decimals to reach the tiny digits.
    std::vector<Sample> samples;
    for (int i = 0; i < 150; ++i)
        samples.push_back({randomExtended(random, 60, 16383), 2});
    for (int i = 0; i < 150; ++i) {
        // Below 2^-16382 the extended format keeps fewer than 64 bits: the sample is rounded to
        // it, as the x87 rounds it when the value is made (a wider long double would not).
        const long double value = extended_reference::toLongDouble(
            *extended_reference::nearest(randomExtended(random, -16440, -40)));
        // -floor(log10 |value|), read off the exact digits: not every C library's log10l
        // reaches below double's range.
        const auto leadingZeros = static_cast<int>(-exactDigits(value).exponent);
        samples.push_back({value, leadingZeros + randomInt(random, -2, 20)});
    }
    samples.push_back({extended_reference::kSmallestSubnormal, 4968});
    samples.push_back({-extended_reference::kSmallestNormal, 4950});
    return samples;
}

const DifferentialCase kDifferentialCases[] = {
    {"figure_singles", figureSingles},
    {"single_bit_patterns", singleBitPatterns},
    {"extended_bit_patterns", extendedBitPatterns},
    {"third_decimal_ties", thirdDecimalTies},
    {"eighteen_digit_ties", eighteenDigitTies},
    {"huge_and_tiny_extended", hugeAndTinyExtended},
};

INSTANTIATE_TEST_SUITE_P(Sets, FormatFixedAgainstExactDigits,
                         ::testing::ValuesIn(kDifferentialCases), testing_support::RowName{});

} // namespace
