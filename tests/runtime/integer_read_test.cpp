// The integer read of a spin field's text: decimal and hexadecimal forms, limits and refusals.
#include "runtime/integer_read.h"

#include "support/row_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>

namespace
{

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// Converts to an empty optional in a row's expected value, which keeps a refusal distinct from a
// successful read of 0.
constexpr std::nullopt_t kFails = std::nullopt;

struct IntegerCase {
    const char *name;
    // Views a string literal, which outlives every copy of the row that the test framework makes.
    std::string_view text;
    std::optional<std::int32_t> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IntegerCase; without it a failing row would be printed as raw bytes.
void PrintTo(const IntegerCase &row, std::ostream *out)
{
    *out << '\'' << row.text << '\'';
}

class IntegerRead : public ::testing::TestWithParam<IntegerCase>
{
};

TEST_P(IntegerRead, ReadsOrRefuses)
{
    const IntegerCase &row = GetParam();
    // Two optionals are equal when both are empty or both hold the same number, so one comparison
    // covers reads and refusals alike.
    EXPECT_EQ(runtime::tryReadInteger(row.text), row.expected) << "'" << row.text << "'";
}

// The negative range reaches one further than the positive: 2147483648 is refused without a sign
// but read with a minus. Leading zeros do not count towards the size, and the 23-digit row exceeds
// even 64 bits, so an accumulator that wrapped could not be relied on to refuse it.
INSTANTIATE_TEST_SUITE_P(
    Decimal, IntegerRead,
    ::testing::Values(IntegerCase{"plain", "12", 12}, IntegerCase{"zero", "0", 0},
                      IntegerCase{"plus", "+12", 12}, IntegerCase{"minus", "-12", -12},
                      IntegerCase{"minus_zero", "-0", 0}, IntegerCase{"leading_spaces", "  12", 12},
                      IntegerCase{"spaces_then_sign", "  -5", -5},
                      IntegerCase{"leading_zeros", "0000000000000000042", 42},
                      IntegerCase{"largest", "2147483647", kMax},
                      IntegerCase{"smallest", "-2147483648", kMin},
                      IntegerCase{"one_past_largest_fails", "2147483648", kFails},
                      IntegerCase{"one_past_smallest_fails", "-2147483649", kFails},
                      IntegerCase{"plus_one_past_largest_fails", "+2147483648", kFails},
                      IntegerCase{"far_too_large_fails", "99999999999999999999999", kFails},
                      IntegerCase{"outside_field_bounds_still_reads", "100000", 100000}),
    testing_support::RowName{});

// Up to eight significant digits are taken as a 32-bit pattern, not as a magnitude, so $FFFFFFFF
// reads as -1 where the same value in decimal would be refused. A minus then negates modulo 2^32:
// for $80000000 that gives 2^32 - 2^31 = 2^31, the same pattern, hence kMin again. A prefix needs
// at least one digit after it, and at most one zero may stand before the x.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, IntegerRead,
    ::testing::Values(IntegerCase{"dollar", "$1F", 31}, IntegerCase{"lower_x", "x1f", 31},
                      IntegerCase{"upper_x", "X1F", 31}, IntegerCase{"zero_x", "0x10", 16},
                      IntegerCase{"zero_upper_x", "0XaB", 171},
                      IntegerCase{"all_ones_is_minus_one", "$FFFFFFFF", -1},
                      IntegerCase{"top_bit_is_smallest", "$80000000", kMin},
                      IntegerCase{"largest", "$7FFFFFFF", kMax},
                      IntegerCase{"leading_zeros_do_not_count", "0x000000001", 1},
                      IntegerCase{"leading_zeros_then_eight_digits", "$00000000FFFFFFFE", -2},
                      IntegerCase{"nine_digits_fail", "$100000000", kFails},
                      IntegerCase{"minus_negates", "-$10", -16},
                      IntegerCase{"minus_of_minus_one", "-$FFFFFFFF", 1},
                      IntegerCase{"minus_of_smallest_wraps", "-$80000000", kMin},
                      IntegerCase{"plus_and_spaces", "  +0x7f", 127},
                      IntegerCase{"dollar_alone_fails", "$", kFails},
                      IntegerCase{"zero_x_alone_fails", "0x", kFails},
                      IntegerCase{"x_alone_fails", "x", kFails},
                      IntegerCase{"letter_past_f_fails", "$1G", kFails},
                      IntegerCase{"two_zeros_before_x_fail", "00x1", kFails},
                      IntegerCase{"space_after_prefix_fails", "$ 1", kFails},
                      IntegerCase{"trailing_space_fails", "$1 ", kFails}),
    testing_support::RowName{});

// Only spaces at the front are skipped; a tab there, or a space after the sign, between digits or
// at the end, makes the read fail. The whole text must be used up, so "12a" and "1e3" do not yield
// the number they begin with.
INSTANTIATE_TEST_SUITE_P(
    NotIntegers, IntegerRead,
    ::testing::Values(
        IntegerCase{"empty", "", kFails}, IntegerCase{"only_spaces", " ", kFails},
        IntegerCase{"lone_plus", "+", kFails}, IntegerCase{"lone_minus", "-", kFails},
        IntegerCase{"spaces_and_sign", "  -", kFails}, IntegerCase{"trailing_space", "12 ", kFails},
        IntegerCase{"decimal_point", "1.5", kFails}, IntegerCase{"lone_point", ".", kFails},
        IntegerCase{"trailing_point", "12.", kFails},
        IntegerCase{"space_after_sign", "- 5", kFails}, IntegerCase{"two_signs", "+-5", kFails},
        IntegerCase{"leading_tab", "\t5", kFails}, IntegerCase{"letter", "12a", kFails},
        IntegerCase{"exponent", "1e3", kFails}, IntegerCase{"digit_grouping", "1 000", kFails}),
    testing_support::RowName{});

} // namespace
