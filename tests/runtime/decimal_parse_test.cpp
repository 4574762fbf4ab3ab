// The decimal parse: grammar, separator setting, exact rounding, and a comparison with the C
// library's strtold.
#include "runtime/decimal_parse.h"
#include "runtime/decimal_separator.h"
#include "runtime/extended_format.h"

#include "extended_reference.h"

#include "support/row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using extended_reference::kLargest;
using extended_reference::kSmallestNormal;
using extended_reference::kSmallestSubnormal;
using extended_reference::nextAbove;
using extended_reference::toLongDouble;
using runtime::Extended;

std::string describe(bool reads, long double value)
{
    if (!reads)
        return "fails";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La (%.21Lg)", value, value);
    return buffer;
}

// Equal as extended numbers, the sign of zero included. An expected long double stands for the
// extended number nearest to it: a literal such as 17.3L is that number on x87, and the nearest
// quad to the same decimal where long double is a quad.
::testing::AssertionResult sameValue(std::string_view text, const std::optional<Extended> &actual,
                                     const std::optional<long double> &expected)
{
    const bool actualReads = actual.has_value();
    const long double actualValue = actualReads ? toLongDouble(*actual) : 0.0L;
    const bool expectedReads = expected.has_value();
    const long double expectedValue =
        expectedReads ? toLongDouble(*extended_reference::nearest(*expected)) : 0.0L;
    if (actualReads == expectedReads && actualValue == expectedValue &&
        std::signbit(actualValue) == std::signbit(expectedValue))
        return ::testing::AssertionSuccess();
    const std::string shown =
        text.size() > 200 ? std::string(text.substr(0, 200)) + "..." : std::string(text);
    return ::testing::AssertionFailure()
           << "'" << shown << "' reads " << describe(actualReads, actualValue) << ", expected "
           << describe(expectedReads, expectedValue);
}

// The strict parse and the parse with a default must say the same as tryParseDecimal.
void expectEntryPointsAgree(std::string_view text, std::optional<Extended> value)
{
    const Extended fallback = Extended::fromInt(-12345);
    if (value) {
        EXPECT_TRUE(sameValue(text, runtime::parseDecimal(text), toLongDouble(*value)));
        EXPECT_TRUE(sameValue(text, runtime::parseDecimalOr(text, fallback), toLongDouble(*value)));
    } else {
        try {
            runtime::parseDecimal(text);
            ADD_FAILURE() << "strict parse of '" << text << "' did not throw";
        } catch (const runtime::EConvertError &error) {
            // Built by appending: GCC 12 warns falsely (-Wrestrict) on "'" + std::string
            // where size_t is 32 bits.
            std::string expected = "'";
            expected.append(text).append("' ist kein gültiger Gleitkommawert");
            EXPECT_EQ(error.message(), expected);
        }
        EXPECT_TRUE(
            sameValue(text, runtime::parseDecimalOr(text, fallback), toLongDouble(fallback)));
    }
}

struct ParseCase {
    const char *name;
    std::string_view text;
    std::optional<long double> expected;
};

void PrintTo(const ParseCase &row, std::ostream *out)
{
    *out << '\'' << row.text << '\'';
}

constexpr std::nullopt_t kFails = std::nullopt;

class DecimalGrammar : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(DecimalGrammar, ReadsOrRefusesTheText)
{
    const ParseCase &row = GetParam();
    const auto value = runtime::tryParseDecimal(row.text);
    EXPECT_TRUE(sameValue(row.text, value, row.expected));
    expectEntryPointsAgree(row.text, value);
}

INSTANTIATE_TEST_SUITE_P(
    PlainNumbers, DecimalGrammar,
    ::testing::Values(ParseCase{"cc_default", "50.0", 50.0L},
                      ParseCase{"cc_fraction", "17.3", 17.3L},
                      ParseCase{"aps_default", "1.460", 1.46L}, ParseCase{"integer", "12", 12.0L},
                      ParseCase{"trailing_point", "5.", 5.0L},
                      ParseCase{"leading_point", ".5", 0.5L}, ParseCase{"lone_point", ".", 0.0L},
                      ParseCase{"leading_zeros", "0000000000000000000000000000001.5", 1.5L},
                      ParseCase{"trailing_zeros_past_19_digits",
                                "0.1000000000000000000000000000000000000", 0.1L},
                      ParseCase{"twenty_digits", "12345678901234567890", 12345678901234567890.0L}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(
    MaskedFieldTexts, DecimalGrammar,
    ::testing::Values(ParseCase{"cc_blank_first", " 5.0", 5.0L},
                      ParseCase{"cc_blank_second_fails", "5 .0", kFails},
                      ParseCase{"cc_blank_second_and_last_fails", "5 . ", kFails},
                      ParseCase{"cc_only_last", "  .5", 0.5L},
                      ParseCase{"cc_blank_last", "50. ", 50.0L},
                      ParseCase{"cc_all_blank", "  . ", 0.0L},
                      ParseCase{"aps_blank_before_digits_fails", "1. 60", kFails},
                      ParseCase{"aps_blank_between_digits_fails", "1.4 0", kFails},
                      ParseCase{"aps_two_blanks_then_digit_fails", "1.  5", kFails},
                      ParseCase{"aps_blank_first", " .460", 0.46L},
                      ParseCase{"aps_trailing_blanks", "1.4  ", 1.4L},
                      ParseCase{"aps_all_blank", " .   ", 0.0L},
                      ParseCase{"point_between_spaces", "  .  ", 0.0L},
                      ParseCase{"digit_after_spaced_point_fails", "  . 5", kFails}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(SignsAndSpaces, DecimalGrammar,
                         ::testing::Values(ParseCase{"plus", "+12", 12.0L},
                                           ParseCase{"minus", "-12.5", -12.5L},
                                           ParseCase{"spaces_then_sign", "   -1.5", -1.5L},
                                           ParseCase{"minus_zero", "-0", -0.0L},
                                           ParseCase{"minus_point", "-.", -0.0L},
                                           ParseCase{"plus_zero", "+0.000", 0.0L},
                                           ParseCase{"minus_zero_with_exponent", "-0e5", -0.0L},
                                           ParseCase{"space_after_sign_fails", "- 1", kFails},
                                           ParseCase{"two_signs_fail", "+-1", kFails},
                                           ParseCase{"lone_plus_fails", "+", kFails},
                                           ParseCase{"lone_minus_fails", "-", kFails},
                                           ParseCase{"empty_fails", "", kFails},
                                           ParseCase{"only_spaces_fail", "   ", kFails},
                                           ParseCase{"sign_and_spaces_fail", " -  ", kFails},
                                           ParseCase{"leading_tab_fails", "\t1", kFails},
                                           ParseCase{"trailing_tab_fails", "1\t", kFails},
                                           ParseCase{"trailing_newline_fails", "1\n", kFails},
                                           ParseCase{"nbsp_fails",
                                                     "\xA0"
                                                     "1",
                                                     kFails}),
                         testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(
    Exponents, DecimalGrammar,
    ::testing::Values(
        ParseCase{"e_without_digits", "1e", 1.0L},
        ParseCase{"e_and_sign_without_digits", "1e+", 1.0L},
        ParseCase{"e_and_minus_without_digits", "2.5E- ", 2.5L},
        ParseCase{"capital_e", "1E5", 1e5L}, ParseCase{"negative", "1e-3", 1e-3L},
        ParseCase{"explicit_plus", "-2.5e+2", -250.0L}, ParseCase{"leading_zeros", "1e0005", 1e5L},
        ParseCase{"after_lone_point", ".e5", 0.0L}, ParseCase{"trailing_space", "1e3 ", 1000.0L},
        ParseCase{"space_before_digits_fails", "1e 3", kFails},
        ParseCase{"space_before_e_fails", "1 e3", kFails},
        ParseCase{"without_number_fails", "e5", kFails},
        ParseCase{"two_exponents_fail", "1e5e5", kFails},
        ParseCase{"two_signs_fail", "1e--5", kFails},
        ParseCase{"fraction_in_exponent_fails", "1e2.5", kFails},
        ParseCase{"many_digits_overflow_fails", "1e99999999999999999999999999999", kFails},
        ParseCase{"many_digits_underflow_to_zero", "1e-99999999999999999999999999999", 0.0L},
        ParseCase{"many_digits_underflow_keeps_sign", "-7e-99999999999999999999999", -0.0L},
        ParseCase{"zero_with_huge_exponent", "0e99999999999999999999999999999", 0.0L},
        ParseCase{"past_largest_fails", "1e4933", kFails},
        ParseCase{"long_text_cancels_exponent", "0.000000000000000000000000000000000000001e39",
                  1.0L}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(LeftOvers, DecimalGrammar,
                         ::testing::Values(ParseCase{"comma_fails", "1,5", kFails},
                                           ParseCase{"second_point_fails", "1.5.2", kFails},
                                           ParseCase{"two_points_fail", "..", kFails},
                                           ParseCase{"digit_grouping_fails", "1 000", kFails},
                                           ParseCase{"letter_fails", "1.5x", kFails},
                                           ParseCase{"word_fails", "abc", kFails},
                                           ParseCase{"infinity_fails", "inf", kFails},
                                           ParseCase{"nan_fails", "nan", kFails},
                                           ParseCase{"hex_fails", "0x10", kFails}),
                         testing_support::RowName{});

// The nearest extended numbers, worked out with exact rational arithmetic and written as
// hexadecimal literals.
INSTANTIATE_TEST_SUITE_P(
    ExactRounding, DecimalGrammar,
    ::testing::Values(
        ParseCase{"seventeen_point_three", "17.3", 0x8a66666666666666p-59L},
        ParseCase{"one_tenth", "0.1", 0xcccccccccccccccdp-67L},
        ParseCase{"one_point_four_six", "1.460", 0xbae147ae147ae148p-63L},
        ParseCase{"a_third_in_40_digits", "0.3333333333333333333333333333333333333333",
                  0xaaaaaaaaaaaaaaabp-65L},
        ParseCase{"largest_in_21_digits", "1.18973149535723176502e4932", kLargest},
        // The overflow threshold, (2^64 - 1/2) * 2^16320, is 1.18973149535723176505351158983e4932.
        ParseCase{"just_below_overflow", "1.18973149535723176505351158e4932", kLargest},
        ParseCase{"just_above_overflow_fails", "1.18973149535723176505351159e4932", kFails},
        ParseCase{"negative_just_above_overflow_fails", "-1.18973149535723176505351159e4932",
                  kFails},
        ParseCase{"smallest_normal", "3.36210314311209350626e-4932", kSmallestNormal},
        ParseCase{"three_smallest_subnormals", "1e-4950", 0x3p-16445L},
        // Half the smallest subnormal is 1.822599765941237301264e-4951.
        ParseCase{"just_above_half_smallest_subnormal", "1.8225997659412373013e-4951",
                  kSmallestSubnormal},
        ParseCase{"just_below_half_smallest_subnormal", "1.8225997659412373012e-4951", 0.0L},
        ParseCase{"negative_below_half_smallest_subnormal", "-1.8225997659412373012e-4951", -0.0L}),
    testing_support::RowName{});

TEST(DecimalText, EndsAtItsLengthNotAtANulCharacter)
{
    EXPECT_FALSE(runtime::tryParseDecimal(std::string_view("1\0", 2)).has_value());
    EXPECT_TRUE(sameValue("1.5", runtime::tryParseDecimal(std::string_view("1.5e2", 3)), 1.5L));
}

// The separator is the setting the formatting shares; the parse follows it wherever it is set.
class DecimalSeparatorSetting : public ::testing::Test
{
protected:
    void SetUp() override { runtime::setDecimalSeparator(','); }
    void TearDown() override { runtime::setDecimalSeparator('.'); }
};

TEST_F(DecimalSeparatorSetting, CommaTakesThePlaceOfThePoint)
{
    EXPECT_TRUE(sameValue("5,0", runtime::tryParseDecimal("5,0"), 5.0L));
    EXPECT_TRUE(sameValue(" ,46", runtime::tryParseDecimal(" ,46"), 0.46L));
    EXPECT_TRUE(sameValue("1,5e1", runtime::tryParseDecimal("1,5e1"), 15.0L));
    EXPECT_TRUE(sameValue(",", runtime::tryParseDecimal(","), 0.0L));
    EXPECT_TRUE(sameValue("5.0", runtime::tryParseDecimal("5.0"), std::nullopt));
    EXPECT_TRUE(sameValue("5,0,0", runtime::tryParseDecimal("5,0,0"), std::nullopt));
}

TEST(DecimalSeparatorSettingRestored, PointReadsAgain)
{
    runtime::setDecimalSeparator(',');
    runtime::setDecimalSeparator('.');
    EXPECT_TRUE(sameValue("5.5", runtime::tryParseDecimal("5.5"), 5.5L));
    EXPECT_TRUE(sameValue("5,5", runtime::tryParseDecimal("5,5"), std::nullopt));
}

// Exact decimal texts of extended numbers (extended_reference::exactFixed) and plain digit-string
// arithmetic.
constexpr int kAllDecimals = 16500; // 2^-16445 has 16445 decimals

// The value in fixed notation with `decimals` decimals, which must hold it exactly.
std::string exactDecimal(long double value, int decimals = kAllDecimals)
{
    const extended_reference::ExactFixed exact = extended_reference::exactFixed(value);
    if (exact.fraction.size() > static_cast<std::size_t>(decimals))
        throw std::logic_error("exactDecimal: more decimals than asked for");
    return (exact.negative ? "-" : "") + exact.integer + "." + exact.fraction +
           std::string(static_cast<std::size_t>(decimals) - exact.fraction.size(), '0');
}

// Sum of two non-negative fixed-point texts with the same number of decimals.
std::string addDecimals(std::string a, std::string b)
{
    const auto integerLength = [](const std::string &s) { return s.find('.'); };
    while (integerLength(a) < integerLength(b))
        a.insert(0, 1, '0');
    while (integerLength(b) < integerLength(a))
        b.insert(0, 1, '0');
    std::string sum = a;
    int carry = 0;
    for (std::size_t i = a.size(); i-- > 0;) {
        if (a[i] == '.')
            continue;
        const int digit = (a[i] - '0') + (b[i] - '0') + carry;
        sum[i] = static_cast<char>('0' + digit % 10);
        carry = digit / 10;
    }
    return carry != 0 ? "1" + sum : sum;
}

std::string halveDecimal(const std::string &text)
{
    std::string half = text + "0";
    int remainder = 0;
    for (char &c : half) {
        if (c == '.')
            continue;
        const int value = remainder * 10 + (c - '0');
        c = static_cast<char>('0' + value / 2);
        remainder = value % 2;
    }
    return half;
}

// Without trailing zeros, so the last character is a non-zero digit.
std::string trimDecimal(std::string text)
{
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string withFractionDigits(const std::string &text, const std::string &more)
{
    return text + (text.find('.') == std::string::npos ? "." : "") + more;
}

// A text above the (trimmed) value by less than one unit of its last digit...
std::string justAbove(const std::string &text, std::size_t zeros)
{
    return withFractionDigits(text, std::string(zeros, '0') + "1");
}

// ...and one below it by less than one unit of its last digit.
std::string justBelow(const std::string &text, std::size_t nines)
{
    std::string lower = text;
    for (std::size_t i = lower.size(); i-- > 0;) {
        if (lower[i] == '.')
            continue;
        if (lower[i] != '0') {
            --lower[i];
            break;
        }
        lower[i] = '9';
    }
    return withFractionDigits(lower, std::string(nines, '9'));
}

// Far past the digits the parse keeps, so these also test how it rounds a cut-off tail.
constexpr std::size_t kFarDigits = 15000;

struct TieCase {
    const char *name;
    long double below;
    std::optional<long double> above; // nothing: above the largest extended number
    bool tieGoesAbove;                // the neighbour with the even significand
};

void PrintTo(const TieCase &row, std::ostream *out)
{
    *out << row.name;
}

class DecimalHalfwayCases : public ::testing::TestWithParam<TieCase>
{
protected:
    // The exact decimal text of the point halfway between the two neighbours.
    static std::string midpoint(const TieCase &row)
    {
        if (row.above)
            return trimDecimal(
                halveDecimal(addDecimals(exactDecimal(row.below), exactDecimal(*row.above))));
        const long double halfGap =
            std::ldexp(1.0L, runtime::extended_format::kMaxLowestBitExponent - 1);
        return trimDecimal(addDecimals(exactDecimal(row.below), exactDecimal(halfGap)));
    }
};

TEST_P(DecimalHalfwayCases, RoundToNearestWithTiesToEven)
{
    const TieCase &row = GetParam();
    const std::string tie = midpoint(row);
    const std::optional<long double> tieResult = row.tieGoesAbove ? row.above : row.below;
    const struct {
        std::string text;
        std::optional<long double> expected;
    } variants[] = {
        {tie, tieResult},
        {justAbove(tie, 3), row.above},
        {justBelow(tie, 3), row.below},
        {justAbove(tie, kFarDigits), row.above},
        {justBelow(tie, kFarDigits), row.below},
    };
    for (const auto &variant : variants) {
        EXPECT_TRUE(
            sameValue(variant.text, runtime::tryParseDecimal(variant.text), variant.expected));
        const std::optional<long double> negated =
            variant.expected ? std::optional(-*variant.expected) : std::nullopt;
        const std::string negative = "-" + variant.text;
        EXPECT_TRUE(sameValue(negative, runtime::tryParseDecimal(negative), negated));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Neighbours, DecimalHalfwayCases,
    ::testing::Values(TieCase{"one_and_the_next", 1.0L, nextAbove(1.0L), false},
                      TieCase{"odd_below_even_above", nextAbove(1.0L), nextAbove(nextAbove(1.0L)),
                              true},
                      TieCase{"near_seventeen_point_three", 0x8a66666666666666p-59L,
                              0x8a66666666666667p-59L, false},
                      TieCase{"two_to_the_64_and_plus_two", 0x1p64L, 0x1p64L + 2.0L, false},
                      TieCase{"large_odd_and_even", 0xffffffffffffffffp+100L, 0x1p164L, true},
                      TieCase{"zero_and_smallest_subnormal", 0.0L, kSmallestSubnormal, false},
                      TieCase{"one_and_two_smallest_subnormals", kSmallestSubnormal,
                              2 * kSmallestSubnormal, true},
                      TieCase{"largest_subnormal_and_smallest_normal",
                              kSmallestNormal - kSmallestSubnormal, kSmallestNormal, true},
                      TieCase{"smallest_normal_and_the_next", kSmallestNormal,
                              kSmallestNormal + kSmallestSubnormal, false},
                      TieCase{"largest_and_beyond", kLargest, std::nullopt, true}),
    testing_support::RowName{});

// Texts far longer than any field holds still read, and quickly: the parse keeps a bounded
// number of digits.
constexpr std::size_t kVeryLongDigits = 200000;
constexpr std::size_t kLongDigits = 5000;

TEST(DecimalLongTexts, ReadTheirRoundedValue)
{
    const std::string thirds = "0." + std::string(kVeryLongDigits, '3');
    EXPECT_TRUE(sameValue("0.333...", runtime::tryParseDecimal(thirds), 0xaaaaaaaaaaaaaaabp-65L));

    const std::string oneThenZeros = "1" + std::string(kLongDigits, '0') + "e-5000";
    EXPECT_TRUE(sameValue(oneThenZeros, runtime::tryParseDecimal(oneThenZeros), 1.0L));

    const std::string zerosThenOne = "0." + std::string(kLongDigits, '0') + "1e5001";
    EXPECT_TRUE(sameValue(zerosThenOne, runtime::tryParseDecimal(zerosThenOne), 1.0L));

    const std::string manyDigitsOverflow = std::string(kLongDigits, '9');
    EXPECT_TRUE(sameValue("9999...", runtime::tryParseDecimal(manyDigitsOverflow), std::nullopt));

    const std::string manyDigitsUnderflow = "0." + std::string(kLongDigits, '0') + "123";
    EXPECT_TRUE(sameValue("0.000...123", runtime::tryParseDecimal(manyDigitsUnderflow), 0.0L));
}

// Random texts compared bit for bit with the C library's strtold (glibc's, mingw-w64's on
// Windows), which rounds correctly to the platform's long double. Where that is the extended format
// itself, its result is the expected value as it stands. A wider long double (a quad) holds every
// extended number and every midpoint between two of them, so rounding its result once more gives
// the same extended number, except when it landed exactly on a midpoint: such texts say nothing and
// are left out (random texts practically never do). Each text is written twice: in the forms our
// grammar takes (spaces, missing digit groups, bare exponent letters) and in a plain form strtold
// reads the same way in the "C" locale.
class DecimalAgainstStrtold : public ::testing::Test
{
protected:
#ifdef _WIN32
    // Windows has no strtold_l; nothing in these tests leaves the "C" locale a program starts in.
    long double readPlain(const std::string &plain)
    {
        return std::strtold(plain.c_str(), nullptr);
    }
#else
    void SetUp() override
    {
        m_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    }
    void TearDown() override
    {
        freelocale(m_locale);
    }
    long double readPlain(const std::string &plain)
    {
        return strtold_l(plain.c_str(), nullptr, m_locale);
    }
#endif

    void compare(const std::string &text, const std::string &plain)
    {
        const long double reference = readPlain(plain);
        if (extended_reference::isMidpoint(reference))
            return;
        std::optional<long double> wanted;
        if (const auto nearest = extended_reference::nearest(reference))
            wanted = toLongDouble(*nearest);
        expectReads(text, wanted, " (strtold read '" + plain + "')");
    }

    void expectReads(const std::string &text, const std::optional<long double> &wanted,
                     const std::string &note = {})
    {
        const auto value = runtime::tryParseDecimal(text);
        const auto check = sameValue(text, value, wanted);
        if (!check && ++m_failures <= kReportedFailures)
            ADD_FAILURE() << check.message() << note;
        const Extended fallback = Extended::fromInt(-1);
        const auto withDefault = runtime::parseDecimalOr(text, fallback);
        if (!sameValue(text, withDefault, toLongDouble(value.value_or(fallback))) &&
            ++m_failures <= kReportedFailures)
            ADD_FAILURE() << "parse with a default disagrees on '" << text << "'";
    }

    static constexpr int kReportedFailures = 20;
#ifndef _WIN32
    locale_t m_locale = nullptr;
#endif
    int m_failures = 0;
};

std::string randomDigits(std::mt19937_64 &random, std::size_t count)
{
    // Some texts run heavy on zeros or nines to reach the carries and the long zero runs.
    std::uniform_int_distribution<int> style(0, 5);
    std::uniform_int_distribution<int> anyDigit(0, 9);
    std::bernoulli_distribution mostly(0.85);
    const int chosen = style(random);
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) {
        int digit = anyDigit(random);
        if (chosen == 0 && mostly(random))
            digit = 0;
        else if (chosen == 1 && mostly(random))
            digit = 9;
        digits += static_cast<char>('0' + digit);
    }
    return digits;
}

TEST_F(DecimalAgainstStrtold, RandomTextsReadAlike)
{
    constexpr int kTexts = 300000;
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> spaces(0, 2);
    for (int i = 0; i < kTexts; ++i) {
        // Lengths: mostly what fits the fast path, some past it, a few very long.
        const int lengthKind = percent(random);
        const std::size_t maxDigits = lengthKind < 80 ? 8 : lengthKind < 98 ? 40 : 1500;
        std::uniform_int_distribution<std::size_t> digitCount(0, maxDigits);
        const std::string integerDigits = randomDigits(random, digitCount(random));
        std::string fractionDigits = randomDigits(random, digitCount(random));
        bool point = !fractionDigits.empty() || percent(random) < 30;
        if (integerDigits.empty() && !point)
            point = true;

        const int exponentKind = percent(random);
        std::string exponent; // as written after the letter
        std::string exponentDigits;
        if (exponentKind < 60) {
            const int maxMagnitude = exponentKind < 35   ? 30
                                     : exponentKind < 53 ? 400
                                     : exponentKind < 58 ? 5000
                                                         : 0;
            if (maxMagnitude > 0) {
                exponentDigits =
                    std::to_string(std::uniform_int_distribution<int>(0, maxMagnitude)(random));
                if (percent(random) < 10)
                    exponentDigits.insert(0, "000");
            } else if (percent(random) < 50) {
                exponentDigits = "123456789012345678901234567890";
            }
            const int signKind = percent(random);
            const std::string exponentSign = signKind < 40 ? "-" : signKind < 60 ? "+" : "";
            exponent = (percent(random) < 50 ? "e" : "E") + exponentSign + exponentDigits;
            if (!exponentDigits.empty())
                exponentDigits.insert(0, exponentSign);
        }
        const int signKind = percent(random);
        const std::string sign = signKind < 30 ? "-" : signKind < 40 ? "+" : "";

        const std::string text = std::string(static_cast<std::size_t>(spaces(random)), ' ') + sign +
                                 integerDigits + (point ? "." : "") + fractionDigits + exponent +
                                 std::string(static_cast<std::size_t>(spaces(random)), ' ');
        const std::string plain = sign + (integerDigits.empty() ? "0" : integerDigits) + "." +
                                  (fractionDigits.empty() ? "0" : fractionDigits) +
                                  (exponentDigits.empty() ? "" : "e" + exponentDigits);
        compare(text, plain);
    }
    EXPECT_EQ(m_failures, 0);
}

// Midpoints of random neighbours and texts a hair either side of them, where a parse that
// rounds twice or cuts digits goes wrong. The expected values are the neighbours themselves: the
// tie goes to the one with the even significand.
TEST_F(DecimalAgainstStrtold, RandomHalfwayTextsReadAlike)
{
    constexpr int kPairs = 3000;
    constexpr int kFullRangeEvery = 20;
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> nearExponent(-200, 200);
    std::uniform_int_distribution<int> anyExponent(runtime::extended_format::kMinLowestBitExponent,
                                                   runtime::extended_format::kMaxLowestBitExponent -
                                                       1);
    for (int i = 0; i < kPairs; ++i) {
        const std::uint64_t significand = random() | (std::uint64_t{1} << 63);
        const int exponent = i % kFullRangeEvery == 0 ? anyExponent(random) : nearExponent(random);
        const long double below = std::ldexp(static_cast<long double>(significand), exponent);
        const long double above = nextAbove(below);
        // Both neighbours are multiples of 2^exponent, so that many decimals hold them exactly.
        const int decimals = std::max(1, -exponent);
        const std::string tie = trimDecimal(halveDecimal(
            addDecimals(exactDecimal(below, decimals), exactDecimal(above, decimals))));
        expectReads(tie, (significand & 1U) != 0 ? above : below);
        expectReads(justAbove(tie, 2), above);
        expectReads(justBelow(tie, 2), below);
    }
    EXPECT_EQ(m_failures, 0);
}

} // namespace
