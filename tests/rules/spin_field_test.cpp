// The spin field's rules: Value from the text, the key filter, typing and pasting, steps, leaving,
// setValue and what entering the field selects.
#include "rules/spin_field.h"

#include "runtime/decimal_separator.h"

#include "support/row_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace
{

using rules::FieldAnswer;
using rules::FieldState;
using rules::SpinKey;
using rules::SpinSettings;
using rules::StepDirection;
using rules::Text;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
// Bounds whose MinValue, the fallback of a failed read, differs from 0.
constexpr std::int32_t kFallbackMin = 7;
constexpr std::int32_t kFallbackMax = 900;
// Past the texts the read narrows without an allocation.
constexpr std::size_t kLongPadding = 70;

SpinSettings bounds(std::int32_t minValue, std::int32_t maxValue)
{
    SpinSettings settings;
    settings.MinValue = minValue;
    settings.MaxValue = maxValue;
    return settings;
}

FieldState caretAt(Text text, std::size_t caret)
{
    return {std::move(text), caret, caret, caret};
}

FieldState caretAtEnd(Text text)
{
    const std::size_t end = text.size();
    return caretAt(std::move(text), end);
}

// The caret at the selection's end, as selecting with the mouse or Shift+Right leaves it.
FieldState selecting(Text text, std::size_t start, std::size_t end)
{
    return {std::move(text), end, start, end};
}

// Sets the decimal separator for one test and puts the point back afterwards.
class SeparatorScope
{
public:
    explicit SeparatorScope(char separator) { runtime::setDecimalSeparator(separator); }
    ~SeparatorScope() { runtime::setDecimalSeparator('.'); }
    SeparatorScope(const SeparatorScope &) = delete;
    SeparatorScope &operator=(const SeparatorScope &) = delete;
};

// A rule that writes a text leaves the caret after it; one that keeps the text keeps the field as
// it was, caret and selection included.
void expectWritten(const FieldAnswer &answer, const FieldState &before, const Text &after,
                   bool changed)
{
    EXPECT_EQ(answer.changed, changed);
    EXPECT_EQ(answer.state, changed ? caretAtEnd(after) : before)
        << "text " << ::testing::PrintToString(answer.state.text);
    EXPECT_EQ(answer.beeps, 0);
}

// Value --------------------------------------------------------------------------------------

struct ValueRow {
    std::string name;
    Text text;
    std::int32_t minValue;
    std::int32_t maxValue;
    std::int32_t value;
};

class SpinValue : public ::testing::TestWithParam<ValueRow>
{
};

TEST_P(SpinValue, ReadsTheTextOrFallsBackToMinValue)
{
    const ValueRow &row = GetParam();
    const SpinSettings settings = bounds(row.minValue, row.maxValue);

    EXPECT_EQ(rules::Value(row.text, settings), row.value);
    EXPECT_EQ(rules::SpinReading(row.text).Value(settings), row.value);
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, SpinValue,
    ::testing::Values(
        ValueRow{"in_range", u"300", 100, 500, 300},
        ValueRow{"above_the_bounds_reads_unbounded", u"600", 100, 500, 600},
        ValueRow{"below_the_bounds_reads_unbounded", u"5", 100, 500, 5},
        ValueRow{"negative_without_bounds", u"-50", 0, 0, -50},
        ValueRow{"leading_spaces", u"  12", kFallbackMin, kFallbackMax, 12},
        ValueRow{"plus_sign", u"+12", kFallbackMin, kFallbackMax, 12},
        ValueRow{"spaces_then_minus", u"  -12", kFallbackMin, kFallbackMax, -12},
        ValueRow{"leading_zeros", u"0042", kFallbackMin, kFallbackMax, 42},
        ValueRow{"largest_32_bit", u"2147483647", kFallbackMin, kFallbackMax, kInt32Max},
        ValueRow{"smallest_32_bit", u"-2147483648", kFallbackMin, kFallbackMax, kInt32Min},
        ValueRow{"long_run_of_leading_spaces", Text(kLongPadding, u' ') + u"12", kFallbackMin,
                 kFallbackMax, 12},
        ValueRow{"long_run_of_leading_zeros", Text(kLongPadding, u'0') + u"12", kFallbackMin,
                 kFallbackMax, 12}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, SpinValue,
    ::testing::Values(ValueRow{"dollar", u"$1F", kFallbackMin, kFallbackMax, 31},
                      ValueRow{"dollar_lower_case_digits", u"$1f", kFallbackMin, kFallbackMax, 31},
                      ValueRow{"zero_x", u"0x10", kFallbackMin, kFallbackMax, 16},
                      ValueRow{"zero_capital_x", u"0X10", kFallbackMin, kFallbackMax, 16},
                      ValueRow{"lone_x", u"x1a", kFallbackMin, kFallbackMax, 26},
                      ValueRow{"lone_capital_x", u"X1A", kFallbackMin, kFallbackMax, 26},
                      ValueRow{"spaces_and_minus_before_the_prefix", u" -$10", kFallbackMin,
                               kFallbackMax, -16},
                      ValueRow{"top_bit_set_is_negative", u"$FFFFFFFF", 0, 0, -1},
                      ValueRow{"top_bit_alone_is_the_smallest", u"$80000000", 0, 0, kInt32Min},
                      ValueRow{"leading_zero_digits_are_not_significant", u"$000000001",
                               kFallbackMin, kFallbackMax, 1}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(
    NoIntegerGivesMinValue, SpinValue,
    ::testing::Values(
        ValueRow{"empty", u"", 50, 1000, 50},
        ValueRow{"empty_without_bounds_gives_0", u"", 0, 0, 0},
        ValueRow{"only_spaces", u"   ", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"trailing_space", u"12 ", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"space_after_the_sign", u"- 12", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"leading_tab", u"\t12", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"decimal_point", u"1.5", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"lone_plus", u"+", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"lone_minus", u"-", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"two_signs", u"+-5", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"letter", u"12a", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"one_above_32_bit", u"2147483648", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"one_below_32_bit", u"-2147483649", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"far_beyond_32_bit", u"99999999999", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"hexadecimal_prefix_alone", u"$", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"nine_significant_hexadecimal_digits", u"$100000000", kFallbackMin, kFallbackMax,
                 kFallbackMin},
        ValueRow{"hexadecimal_digit_beyond_f", u"$1G", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"full_width_digits", u"\uFF11\uFF12", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"arabic_indic_digits", u"\u0661\u0662", kFallbackMin, kFallbackMax, kFallbackMin},
        ValueRow{"character_whose_low_byte_is_a_digit", u"\u0131", kFallbackMin, kFallbackMax,
                 kFallbackMin},
        ValueRow{"long_text_ending_in_a_character_whose_low_byte_is_a_digit",
                 Text(kLongPadding, u' ') + u"1\u0132", kFallbackMin, kFallbackMax, kFallbackMin}),
    testing_support::RowName{});

TEST(SpinReading, OfNoTextFallsBackToMinValue)
{
    EXPECT_EQ(rules::SpinReading().Value(bounds(kFallbackMin, kFallbackMax)), kFallbackMin);
}

// Keys ---------------------------------------------------------------------------------------

// What a key does to the field "5" with the caret at its end, without bounds.
struct KeyRow {
    std::string name;
    char separator;
    bool editorEnabled;
    SpinKey key;
    Text typed;
    // Nothing: the key goes on to the text box. Otherwise the text it leaves and the beeps.
    std::optional<Text> after;
    bool changed = false;
    int beeps = 0;
};

class SpinKeys : public ::testing::TestWithParam<KeyRow>
{
};

TEST_P(SpinKeys, AreTheTextBoxsRefusedOrStepped)
{
    const KeyRow &row = GetParam();
    const SeparatorScope separator(row.separator);
    SpinSettings settings = bounds(0, 0);
    settings.EditorEnabled = row.editorEnabled;
    const FieldState before = caretAtEnd(u"5");

    const std::optional<FieldAnswer> answer = rules::pressKey(before, settings, row.key, row.typed);

    ASSERT_EQ(answer.has_value(), row.after.has_value());
    if (!answer)
        return;
    EXPECT_EQ(answer->state.text, *row.after);
    EXPECT_EQ(answer->changed, row.changed);
    EXPECT_EQ(answer->beeps, row.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    TypedCharacters, SpinKeys,
    ::testing::Values(
        KeyRow{"digit", '.', true, SpinKey::Other, u"7", std::nullopt},
        KeyRow{"plus_sign", '.', true, SpinKey::Other, u"+", std::nullopt},
        KeyRow{"minus_sign", '.', true, SpinKey::Other, u"-", std::nullopt},
        KeyRow{"point_as_separator", '.', true, SpinKey::Other, u".", std::nullopt},
        KeyRow{"comma_as_separator", ',', true, SpinKey::Other, u",", std::nullopt},
        KeyRow{"several_characters_all_taken", '.', true, SpinKey::Other, u"12", std::nullopt},
        KeyRow{"comma_refused_while_the_point_is_the_separator", '.', true, SpinKey::Other, u",",
               u"5", false, 1},
        KeyRow{"point_refused_while_the_comma_is_the_separator", ',', true, SpinKey::Other, u".",
               u"5", false, 1},
        KeyRow{"letter_refused", '.', true, SpinKey::Other, u"a", u"5", false, 1},
        KeyRow{"space_refused", '.', true, SpinKey::Other, u" ", u"5", false, 1},
        KeyRow{"hexadecimal_prefix_cannot_be_typed", '.', true, SpinKey::Other, u"$", u"5", false,
               1},
        KeyRow{"full_width_digit_refused", '.', true, SpinKey::Other, u"\uFF17", u"5", false, 1},
        KeyRow{"character_outside_the_basic_plane_beeps_once", '.', true, SpinKey::Other,
               u"\U0001F600", u"5", false, 1},
        KeyRow{"several_characters_one_refused", '.', true, SpinKey::Other, u"1a", u"5", false, 1},
        KeyRow{"digit_refused_without_editor", '.', false, SpinKey::Other, u"7", u"5", false, 1}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(
    OtherKeys, SpinKeys,
    ::testing::Values(
        KeyRow{"enter_refused", '.', true, SpinKey::Enter, u"\r", u"5", false, 1},
        KeyRow{"enter_refused_without_editor", '.', false, SpinKey::Enter, u"\r", u"5", false, 1},
        KeyRow{"up_steps", '.', true, SpinKey::Up, u"", u"6", true, 0},
        KeyRow{"down_steps", '.', true, SpinKey::Down, u"", u"4", true, 0},
        KeyRow{"up_steps_without_editor", '.', false, SpinKey::Up, u"", u"6", true, 0},
        KeyRow{"backspace_is_the_text_box_s", '.', true, SpinKey::Other, u"\b", std::nullopt},
        KeyRow{"delete_is_the_text_box_s", '.', true, SpinKey::Other, u"\x7f", std::nullopt},
        KeyRow{"shortcut_or_caret_key_is_the_text_box_s", '.', true, SpinKey::Other, u"",
               std::nullopt},
        KeyRow{"backspace_without_editor_is_the_text_box_s", '.', false, SpinKey::Other, u"\b",
               std::nullopt}),
    testing_support::RowName{});

// Typing and pasting, for a toolkit without a text box of its own -----------------------------

enum class Insertion { TypedKey, InputMethod, Paste };

struct InsertRow {
    std::string name;
    Insertion insertion;
    FieldState before;
    Text input;
    FieldState after;
    bool changed;
    int beeps = 0;
    bool editorEnabled = true;
    char separator = '.';
};

class SpinInsertion : public ::testing::TestWithParam<InsertRow>
{
};

TEST_P(SpinInsertion, ReplacesTheSelectionOrBeeps)
{
    const InsertRow &row = GetParam();
    const SeparatorScope separator(row.separator);
    SpinSettings settings = bounds(0, 0);
    settings.EditorEnabled = row.editorEnabled;

    FieldAnswer answer;
    switch (row.insertion) {
    case Insertion::TypedKey:
        answer = rules::type(row.before, settings, row.input);
        break;
    case Insertion::InputMethod:
        answer = rules::typeText(row.before, settings, row.input);
        break;
    case Insertion::Paste:
        answer = rules::paste(row.before, settings, row.input);
        break;
    }

    EXPECT_EQ(answer.state, row.after) << "text " << ::testing::PrintToString(answer.state.text);
    EXPECT_EQ(answer.changed, row.changed);
    EXPECT_EQ(answer.beeps, row.beeps);
}

INSTANTIATE_TEST_SUITE_P(
    TypedKeys, SpinInsertion,
    ::testing::Values(InsertRow{"digit_goes_in_at_the_caret", Insertion::TypedKey,
                                caretAt(u"12", 1), u"7", caretAt(u"172", 2), true},
                      InsertRow{"digit_replaces_the_selection", Insertion::TypedKey,
                                selecting(u"1234", 1, 3), u"5", caretAt(u"154", 2), true},
                      InsertRow{"caret_at_the_selection_s_start", Insertion::TypedKey,
                                FieldState{u"1234", 1, 1, 3}, u"5", caretAt(u"154", 2), true},
                      InsertRow{"same_digit_over_its_selection_changes_no_text",
                                Insertion::TypedKey, selecting(u"5", 0, 1), u"5", caretAt(u"5", 1),
                                false},
                      InsertRow{"letter_refused", Insertion::TypedKey, selecting(u"12", 0, 2), u"a",
                                selecting(u"12", 0, 2), false, 1},
                      InsertRow{"digit_refused_without_editor", Insertion::TypedKey,
                                caretAt(u"5", 1), u"7", caretAt(u"5", 1), false, 1, false},
                      InsertRow{"comma_as_separator", Insertion::TypedKey, caretAt(u"1", 1), u",",
                                caretAt(u"1,", 2), true, 0, true, ','}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(
    InputMethodText, SpinInsertion,
    ::testing::Values(
        InsertRow{"digits", Insertion::InputMethod, caretAt(u"", 0), u"123", caretAt(u"123", 3),
                  true},
        InsertRow{"signs_and_the_separator", Insertion::InputMethod, caretAt(u"", 0), u"-1.5",
                  caretAt(u"-1.5", 4), true},
        InsertRow{"refused_letter_beeps_and_the_digits_after_it_are_typed", Insertion::InputMethod,
                  caretAt(u"", 0), u"1a2", caretAt(u"12", 2), true, 1},
        InsertRow{"comma_refused_while_the_point_is_the_separator", Insertion::InputMethod,
                  caretAt(u"", 0), u"1,5", caretAt(u"15", 2), true, 1},
        InsertRow{"comma_as_separator", Insertion::InputMethod, caretAt(u"", 0), u"1,5",
                  caretAt(u"1,5", 3), true, 0, true, ','},
        InsertRow{"digit_replaces_the_selected_text", Insertion::InputMethod,
                  selecting(u"99", 0, 2), u"7", caretAt(u"7", 1), true},
        InsertRow{"only_refused_characters_keep_the_selected_text", Insertion::InputMethod,
                  selecting(u"99", 0, 2), u"x ", selecting(u"99", 0, 2), false, 2},
        InsertRow{"field_without_editor_refuses_every_character", Insertion::InputMethod,
                  selecting(u"5", 0, 1), u"12", selecting(u"5", 0, 1), false, 2, false},
        InsertRow{"surrogate_pair_is_one_refused_character", Insertion::InputMethod,
                  caretAt(u"", 0), u"1\U0001F6002", caretAt(u"12", 2), true, 1},
        InsertRow{"control_characters_are_left_out", Insertion::InputMethod, caretAt(u"", 0),
                  u"1\n2", caretAt(u"12", 2), true}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(
    Pasted, SpinInsertion,
    ::testing::Values(InsertRow{"hexadecimal_unfiltered", Insertion::Paste, caretAt(u"", 0), u"$1F",
                                caretAt(u"$1F", 3), true},
                      InsertRow{"letters_and_spaces_over_the_selection", Insertion::Paste,
                                selecting(u"1234", 1, 3), u"a b", caretAt(u"1a b4", 4), true},
                      InsertRow{"empty_text_changes_nothing", Insertion::Paste, caretAt(u"12", 1),
                                u"", caretAt(u"12", 1), false},
                      InsertRow{"empty_text_over_a_selection_deletes_it", Insertion::Paste,
                                selecting(u"1234", 1, 3), u"", caretAt(u"14", 1), true},
                      InsertRow{"field_without_editor_takes_nothing_silently", Insertion::Paste,
                                caretAt(u"5", 1), u"12", caretAt(u"5", 1), false, 0, false}),
    testing_support::RowName{});

// Steps --------------------------------------------------------------------------------------

struct StepRow {
    std::string name;
    std::int32_t minValue;
    std::int32_t maxValue;
    Text text;
    StepDirection direction;
    Text after;
    bool changed;
    std::int32_t increment = 1;
};

class SpinStep : public ::testing::TestWithParam<StepRow>
{
};

TEST_P(SpinStep, WritesTheBoundedValueAsPlainDecimal)
{
    const StepRow &row = GetParam();
    SpinSettings settings = bounds(row.minValue, row.maxValue);
    settings.Increment = row.increment;
    const FieldState before = caretAt(row.text, 0);

    expectWritten(rules::step(before, settings, row.direction), before, row.after, row.changed);
}

INSTANTIATE_TEST_SUITE_P(
    Bounded, SpinStep,
    ::testing::Values(StepRow{"up_at_the_upper_bound_leaves_the_text", 10, 50, u"50",
                              StepDirection::Up, u"50", false},
                      StepRow{"up_at_the_upper_bound_rewrites_another_form", 10, 50, u"+50",
                              StepDirection::Up, u"50", true},
                      StepRow{"up_in_range", 10, 50, u"20", StepDirection::Up, u"21", true},
                      StepRow{"down_below_the_lower_bound_is_bounded", 10, 50, u"5",
                              StepDirection::Down, u"10", true},
                      StepRow{"up_from_above_the_bounds_is_bounded", 10, 50, u"600",
                              StepDirection::Up, u"50", true},
                      StepRow{"up_on_a_text_that_is_no_integer_starts_from_MinValue", 100, 500,
                              u"abc", StepDirection::Up, u"101", true},
                      StepRow{"down_from_an_empty_field_gives_MinValue", 50, 1000, u"",
                              StepDirection::Down, u"50", true},
                      StepRow{"increment_larger_than_one", 10, 50, u"20", StepDirection::Down,
                              u"15", true, 5},
                      StepRow{"increment_past_the_bound_is_bounded", 10, 50, u"48",
                              StepDirection::Up, u"50", true, 5},
                      StepRow{"up_at_the_32_bit_top_stays_when_that_is_the_bound", -5, kInt32Max,
                              u"2147483647", StepDirection::Up, u"2147483647", false},
                      StepRow{"down_at_the_32_bit_bottom_stays_when_that_is_the_bound", kInt32Min,
                              5, u"-2147483648", StepDirection::Down, u"-2147483648", false}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(
    WithoutBounds, SpinStep,
    ::testing::Values(
        StepRow{"down_at_0_goes_negative", 0, 0, u"0", StepDirection::Down, u"-1", true},
        StepRow{"the_result_is_plain_decimal", 0, 0, u"  +007", StepDirection::Up, u"8", true},
        StepRow{"hexadecimal_steps_from_its_value", 0, 0, u"$10", StepDirection::Up, u"17", true},
        StepRow{"up_at_the_32_bit_top_wraps", 0, 0, u"2147483647", StepDirection::Up,
                u"-2147483648", true},
        StepRow{"down_at_the_32_bit_bottom_wraps", 0, 0, u"-2147483648", StepDirection::Down,
                u"2147483647", true},
        StepRow{"bounds_equal_but_not_0_are_no_bounds", 5, 5, u"9", StepDirection::Up, u"10",
                true}),
    testing_support::RowName{});

// Leaving and setValue -----------------------------------------------------------------------

struct LeaveRow {
    std::string name;
    std::int32_t minValue;
    std::int32_t maxValue;
    Text text;
    Text after;
    bool changed;
};

class SpinLeave : public ::testing::TestWithParam<LeaveRow>
{
};

TEST_P(SpinLeave, WritesTheBoundedValueOnlyWhenItDiffers)
{
    const LeaveRow &row = GetParam();
    const FieldState before = caretAt(row.text, 0);

    expectWritten(rules::leave(before, bounds(row.minValue, row.maxValue)), before, row.after,
                  row.changed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SpinLeave,
    ::testing::Values(
        LeaveRow{"above_the_bounds_becomes_the_upper_bound", 100, 500, u"600", u"500", true},
        LeaveRow{"below_the_bounds_becomes_the_lower_bound", 100, 500, u"50", u"100", true},
        LeaveRow{"hexadecimal_above_the_bounds", 100, 500, u"$FFFF", u"500", true},
        LeaveRow{"in_range_stays", 100, 500, u"250", u"250", false},
        LeaveRow{"not_plain_decimal_but_in_range_stays", 100, 500, u"+0250", u"+0250", false},
        LeaveRow{"negative_without_bounds_stays", 0, 0, u"-50", u"-50", false},
        LeaveRow{"32_bit_bottom_without_bounds_stays", 0, 0, u"-2147483648", u"-2147483648", false},
        LeaveRow{"empty_stays_empty", 50, 1000, u"", u"", false},
        LeaveRow{"no_integer_stays", 100, 500, u"1.5", u"1.5", false},
        LeaveRow{"integer_beyond_32_bit_stays", 100, 500, u"99999999999", u"99999999999", false}),
    testing_support::RowName{});

struct SetValueRow {
    std::string name;
    std::int32_t minValue;
    std::int32_t maxValue;
    Text text;
    std::int32_t value;
    Text after;
    bool changed;
};

class SpinSetValue : public ::testing::TestWithParam<SetValueRow>
{
};

TEST_P(SpinSetValue, WritesTheBoundedValue)
{
    const SetValueRow &row = GetParam();
    const FieldState before = caretAt(row.text, 0);

    expectWritten(rules::setValue(before, bounds(row.minValue, row.maxValue), row.value), before,
                  row.after, row.changed);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SpinSetValue,
    ::testing::Values(
        SetValueRow{"above_the_bounds", 100, 500, u"300", 600, u"500", true},
        SetValueRow{"below_the_bounds", 100, 500, u"300", 7, u"100", true},
        SetValueRow{"negative_without_bounds", 0, 0, u"1", -7, u"-7", true},
        SetValueRow{"32_bit_bottom_without_bounds", 0, 0, u"", kInt32Min, u"-2147483648", true},
        SetValueRow{"the_same_text_raises_nothing", 100, 500, u"500", 500, u"500", false},
        SetValueRow{"the_same_value_in_another_form_is_rewritten", 0, 0, u"+5", 5, u"5", true}),
    testing_support::RowName{});

// Entering -----------------------------------------------------------------------------------

struct EntryRow {
    std::string name;
    bool autoSelect;
    bool byMouse;
    FieldState before;
    FieldState after;
};

class SpinEntry : public ::testing::TestWithParam<EntryRow>
{
};

TEST_P(SpinEntry, SelectsTheWholeTextUnlessByMouse)
{
    const EntryRow &row = GetParam();
    SpinSettings settings = bounds(0, 0);
    settings.AutoSelect = row.autoSelect;

    const FieldAnswer answer = rules::enter(
        row.before, settings, row.byMouse ? rules::Entry::ByMouse : rules::Entry::Otherwise);

    EXPECT_EQ(answer.state, row.after);
    EXPECT_FALSE(answer.changed);
    EXPECT_EQ(answer.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SpinEntry,
    ::testing::Values(EntryRow{"by_keyboard_selects_the_whole_text", true, false,
                               caretAt(u"1234", 1), selecting(u"1234", 0, 4)},
                      EntryRow{"by_keyboard_over_part_of_the_text_selects_all", true, false,
                               selecting(u"1234", 1, 2), selecting(u"1234", 0, 4)},
                      EntryRow{"by_keyboard_into_an_empty_field_selects_nothing", true, false,
                               caretAt(u"", 0), caretAt(u"", 0)},
                      EntryRow{"mouse_click_keeps_the_caret", true, true, caretAt(u"1234", 2),
                               caretAt(u"1234", 2)},
                      EntryRow{"without_AutoSelect_the_text_box_s_selection_goes", false, false,
                               selecting(u"1234", 0, 4), caretAt(u"1234", 4)},
                      EntryRow{"without_AutoSelect_the_caret_stays", false, false,
                               caretAt(u"1234", 2), caretAt(u"1234", 2)},
                      EntryRow{"mouse_click_without_AutoSelect_keeps_the_selection", false, true,
                               selecting(u"1234", 1, 3), selecting(u"1234", 1, 3)}),
    testing_support::RowName{});

} // namespace
