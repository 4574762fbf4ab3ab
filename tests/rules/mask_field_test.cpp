// The masked field's rules: the EditMask, editing by positions, entry, Escape and the check.
#include "rules/mask_field.h"

#include "support/row_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

namespace rules
{

// Shows a text as ASCII, anything else as its code, so a failing row reads in the log.
void printText(const Text &text, std::ostream *out)
{
    *out << '"';
    for (const char16_t c : text) {
        constexpr char16_t kFirstPrintable = u' ';
        constexpr char16_t kLastAscii = u'~';
        if (c >= kFirstPrintable && c <= kLastAscii)
            *out << static_cast<char>(c);
        else
            *out << "\\u" << std::hex << static_cast<unsigned>(c) << std::dec;
    }
    *out << '"';
}

void PrintTo(const FieldState &state, std::ostream *out)
{
    printText(state.text, out);
    *out << " caret " << state.caret;
    if (state.hasSelection())
        *out << " selecting " << state.selectionStart << " to " << state.selectionEnd;
}

} // namespace rules

namespace
{

using rules::CheckAnswer;
using rules::EditMask;
using rules::Entry;
using rules::FieldAnswer;
using rules::FieldState;
using rules::MaskField;
using rules::Text;

// The window's two masks.
constexpr std::u16string_view kCcMask = u"90.0;1;_";
constexpr std::u16string_view kApsMask = u"9.000;1;_";

constexpr std::size_t kCcLength = 4;
constexpr std::size_t kApsLength = 5;

FieldState caretAt(const Text &text, std::size_t caret)
{
    return {text, caret, caret, caret};
}

// Selected from start to end with the caret at the end, as a line edit's select-all leaves it.
FieldState selecting(const Text &text, std::size_t start, std::size_t end)
{
    return {text, end, start, end};
}

FieldState allSelected(const Text &text)
{
    return selecting(text, 0, text.size());
}

// ---- Editing: one action on a field, its outcome counted as a toolkit applies the answers.

enum class Action {
    Keys,   // each character its own key, as keys or a soft keyboard's characters arrive
    OneKey, // the whole text as one key's text
    Paste,
    Backspace,
    Delete,
    Cut,
};

struct EditRow {
    const char *name;
    std::u16string_view mask;
    FieldState before;
    Action action;
    std::u16string_view input;
    FieldState after;
    int beeps;
    int changes;
};

void PrintTo(const EditRow &row, std::ostream *out)
{
    *out << row.name;
}

struct Outcome {
    FieldState state;
    int beeps = 0;
    int changes = 0;

    void take(const FieldAnswer &answer)
    {
        state = answer.state;
        beeps += answer.beeps;
        changes += answer.changed ? 1 : 0;
    }
};

Outcome edit(const EditRow &row)
{
    const MaskField field{EditMask(row.mask)};
    Outcome outcome{row.before};
    switch (row.action) {
    case Action::Keys:
        for (const char16_t character : row.input)
            outcome.take(field.type(outcome.state, character));
        break;
    case Action::OneKey:
        for (const FieldAnswer &answer : field.typeKey(outcome.state, row.input))
            outcome.take(answer);
        break;
    case Action::Paste:
        outcome.take(field.paste(outcome.state, row.input));
        break;
    case Action::Backspace:
        outcome.take(field.backspace(outcome.state));
        break;
    case Action::Delete:
        outcome.take(field.deleteForward(outcome.state));
        break;
    case Action::Cut:
        outcome.take(field.cut(outcome.state));
        break;
    }
    return outcome;
}

class Editing : public ::testing::TestWithParam<EditRow>
{
};

TEST_P(Editing, ShowsBeepsAndChangesAsExpected)
{
    const EditRow &row = GetParam();
    const Outcome outcome = edit(row);
    EXPECT_EQ(outcome.state, row.after);
    EXPECT_EQ(outcome.beeps, row.beeps);
    EXPECT_EQ(outcome.changes, row.changes);
    EXPECT_EQ(outcome.state.text.size(), EditMask(row.mask).length()) << "the length never changes";
}

const Text kFifty = u"50.0";
const Text kBlankCc = u"__._";
const Text kBlankAps = u"_.___";

INSTANTIATE_TEST_SUITE_P(
    Typing, Editing,
    ::testing::Values(
        EditRow{"digit_overwrites_at_the_caret", kCcMask, caretAt(kFifty, 0), Action::Keys, u"7",
                caretAt(u"70.0", 1), 0, 1},
        EditRow{"digit_on_the_point_goes_to_the_position_after_it", kCcMask, caretAt(kFifty, 2),
                Action::Keys, u"7", caretAt(u"50.7", 4), 0, 1},
        EditRow{"caret_stops_before_the_point", kCcMask, caretAt(kFifty, 0), Action::Keys, u"12",
                caretAt(u"12.0", 2), 0, 2},
        EditRow{"point_typed_before_the_point_jumps_past_it", kCcMask, caretAt(kBlankCc, 0),
                Action::Keys, u".", caretAt(kBlankCc, 3), 0, 0},
        EditRow{"point_typed_on_the_point_jumps_past_it", kCcMask, caretAt(kFifty, 2), Action::Keys,
                u".", caretAt(kFifty, 3), 0, 0},
        EditRow{"point_over_a_selection_jumps_and_blanks_nothing", kCcMask, allSelected(kFifty),
                Action::Keys, u".", caretAt(kFifty, 3), 0, 0},
        EditRow{"value_typed_with_its_point", kCcMask, caretAt(kBlankCc, 0), Action::Keys, u"50.5",
                caretAt(u"50.5", 4), 0, 3},
        EditRow{"digits_skip_the_point", kCcMask, caretAt(kBlankCc, 0), Action::Keys, u"505",
                caretAt(u"50.5", 4), 0, 3},
        EditRow{"point_typed_early_leaves_the_digit_before_it_blank", kCcMask, caretAt(kBlankCc, 0),
                Action::Keys, u"4.5", caretAt(u"4_.5", 4), 0, 2},
        EditRow{"APS_typed_with_its_point", kApsMask, caretAt(kBlankAps, 0), Action::Keys, u"1.46",
                caretAt(u"1.46_", 4), 0, 3},
        EditRow{"APS_digits_skip_the_point", kApsMask, caretAt(kBlankAps, 0), Action::Keys, u"146",
                caretAt(u"1.46_", 4), 0, 3},
        EditRow{"APS_value_to_the_last_position", kApsMask, caretAt(kBlankAps, 0), Action::Keys,
                u"2.125", caretAt(u"2.125", kApsLength), 0, 4},
        EditRow{"letter_refused", kCcMask, caretAt(kFifty, 1), Action::Keys, u"a",
                caretAt(kFifty, 1), 1, 0},
        EditRow{"point_after_the_point_refused", kCcMask, caretAt(kFifty, 3), Action::Keys, u".",
                caretAt(kFifty, 3), 1, 0},
        EditRow{"space_refused", kCcMask, caretAt(kFifty, 0), Action::Keys, u" ",
                caretAt(kFifty, 0), 1, 0},
        EditRow{"digit_at_the_end_refused", kCcMask, caretAt(kFifty, kCcLength), Action::Keys, u"1",
                caretAt(kFifty, kCcLength), 1, 0},
        EditRow{"refused_letter_beeps_and_the_digits_after_it_are_entered", kCcMask,
                caretAt(kFifty, 0), Action::Keys, u"1x5", caretAt(u"15.0", 2), 1, 2},
        EditRow{"digits_past_the_end_beep", kCcMask, caretAt(kBlankCc, 0), Action::Keys, u"12345",
                caretAt(u"12.3", kCcLength), 2, 3},
        EditRow{"digit_over_a_selection_blanks_it_first", kCcMask,
                allSelected(kFifty), Action::Keys, u"7", caretAt(u"7_._", 1), 0, 1},
        EditRow{"digit_over_a_selection_from_the_point_goes_after_the_point", kCcMask,
                selecting(kFifty, 2, kCcLength), Action::Keys, u"7", caretAt(u"50.7", kCcLength), 0,
                1},
        EditRow{"refused_letter_keeps_a_selection", kCcMask, allSelected(kFifty), Action::Keys,
                u"x", allSelected(kFifty), 1, 0},
        EditRow{"one_key_stops_at_its_first_refused_character", kCcMask, caretAt(kFifty, 0),
                Action::OneKey, u"1x5", caretAt(u"10.0", 1), 1, 1},
        EditRow{"a_key_beyond_the_basic_plane_beeps_once", kCcMask, caretAt(kFifty, 0),
                Action::OneKey, u"\U0001F600", caretAt(kFifty, 0), 1, 0}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(
    DeletingAndCutting, Editing,
    ::testing::Values(EditRow{"backspace_blanks_the_position_before_the_caret",
                              kCcMask,
                              caretAt(kFifty, kCcLength),
                              Action::Backspace,
                              {},
                              caretAt(u"50._", 3),
                              0,
                              1},
                      EditRow{"backspace_over_the_point_blanks_the_digit_before_it",
                              kCcMask,
                              caretAt(kFifty, 3),
                              Action::Backspace,
                              {},
                              caretAt(u"5_.0", 1),
                              0,
                              1},
                      EditRow{"backspace_at_the_start_changes_nothing",
                              kCcMask,
                              caretAt(kFifty, 0),
                              Action::Backspace,
                              {},
                              caretAt(kFifty, 0),
                              0,
                              0},
                      EditRow{"APS_backspace_after_the_point_blanks_the_first_digit",
                              kApsMask,
                              caretAt(u"1.460", 2),
                              Action::Backspace,
                              {},
                              caretAt(u"_.460", 0),
                              0,
                              1},
                      EditRow{"backspace_blanks_a_selection",
                              kCcMask,
                              selecting(kFifty, 1, kCcLength),
                              Action::Backspace,
                              {},
                              caretAt(u"5_._", 1),
                              0,
                              1},
                      EditRow{"delete_blanks_at_the_caret",
                              kCcMask,
                              caretAt(kFifty, 0),
                              Action::Delete,
                              {},
                              caretAt(u"_0.0", 0),
                              0,
                              1},
                      EditRow{"delete_on_the_point_changes_nothing",
                              kCcMask,
                              caretAt(kFifty, 2),
                              Action::Delete,
                              {},
                              caretAt(kFifty, 2),
                              0,
                              0},
                      EditRow{"delete_at_the_end_changes_nothing",
                              kCcMask,
                              caretAt(kFifty, kCcLength),
                              Action::Delete,
                              {},
                              caretAt(kFifty, kCcLength),
                              0,
                              0},
                      EditRow{"delete_blanks_a_selection_the_point_stays",
                              kCcMask,
                              allSelected(kFifty),
                              Action::Delete,
                              {},
                              caretAt(kBlankCc, 0),
                              0,
                              1},
                      EditRow{"cut_blanks_a_selection",
                              kCcMask,
                              allSelected(kFifty),
                              Action::Cut,
                              {},
                              caretAt(kBlankCc, 0),
                              0,
                              1},
                      EditRow{"APS_cut_of_the_digits_after_the_point",
                              kApsMask,
                              selecting(u"1.460", 2, 5),
                              Action::Cut,
                              {},
                              caretAt(u"1.___", 2),
                              0,
                              1},
                      EditRow{"cut_without_a_selection_changes_nothing",
                              kCcMask,
                              caretAt(kFifty, 1),
                              Action::Cut,
                              {},
                              caretAt(kFifty, 1),
                              0,
                              0}),
    testing_support::RowName{});

INSTANTIATE_TEST_SUITE_P(
    Pasting, Editing,
    ::testing::Values(EditRow{"value_over_the_selection", kCcMask, allSelected(kFifty),
                              Action::Paste, u"45.5", caretAt(u"45.5", kCcLength), 0, 1},
                      EditRow{"digits_skip_the_point", kCcMask, caretAt(kBlankCc, 0), Action::Paste,
                              u"455", caretAt(u"45.5", kCcLength), 0, 1},
                      EditRow{"a_refused_character_is_skipped", kCcMask, caretAt(kFifty, 0),
                              Action::Paste, u"1x5", caretAt(u"15.0", 2), 1, 1},
                      EditRow{"each_refused_character_beeps", kCcMask, caretAt(kFifty, 0),
                              Action::Paste, u"x1-y5", caretAt(u"15.0", 2), 3, 1},
                      EditRow{"a_point_among_refused_characters", kCcMask, caretAt(kFifty, 0),
                              Action::Paste, u"1.x5", caretAt(u"10.5", kCcLength), 1, 1},
                      EditRow{"only_refused_characters_change_nothing", kCcMask, caretAt(kFifty, 0),
                              Action::Paste, u"xy", caretAt(kFifty, 0), 2, 0},
                      EditRow{"too_long_stops_at_the_end", kCcMask, caretAt(kBlankCc, 0),
                              Action::Paste, u"12.34", caretAt(u"12.3", kCcLength), 1, 1},
                      EditRow{"refused_first_character_still_blanks_the_selection", kCcMask,
                              allSelected(kFifty), Action::Paste, u"x", caretAt(kBlankCc, 0), 1, 1},
                      EditRow{"empty_text_keeps_the_selection",
                              kCcMask,
                              allSelected(kFifty),
                              Action::Paste,
                              {},
                              allSelected(kFifty),
                              0,
                              0},
                      EditRow{"APS_value_over_the_selection", kApsMask, allSelected(u"1.460"),
                              Action::Paste, u"2.125", caretAt(u"2.125", kApsLength), 0, 1}),
    testing_support::RowName{});

// ---- The shown text for a text (setText) and its Text.

struct TextRow {
    const char *name;
    std::u16string_view mask;
    Text text;
    Text shown;
    Text fieldText;
};

void PrintTo(const TextRow &row, std::ostream *out)
{
    *out << row.name;
}

class ShownText : public ::testing::TestWithParam<TextRow>
{
};

TEST_P(ShownText, TakesTheTextByPositionsAndGivesBlanksAsSpaces)
{
    const TextRow &row = GetParam();
    const EditMask mask(row.mask);
    EXPECT_EQ(mask.shownText(row.text), row.shown);
    EXPECT_EQ(mask.Text(row.shown), row.fieldText);
    EXPECT_EQ(mask.shownText(row.shown), row.shown) << "a shown text is shown as it is";
}

INSTANTIATE_TEST_SUITE_P(
    Masks, ShownText,
    ::testing::Values(
        TextRow{"blank_in_a_digit_position", kCcMask, u"5_.0", u"5_.0", u"5 .0"},
        TextRow{"space_as_a_blank", kCcMask, u"5 .0", u"5_.0", u"5 .0"},
        TextRow{"leading_blank", kCcMask, u"_5.0", u"_5.0", u" 5.0"},
        TextRow{"APS_trailing_blanks", kApsMask, u"1.4__", u"1.4__", u"1.4  "},
        TextRow{"APS_all_blank", kApsMask, u"_.___", u"_.___", u" .   "},
        TextRow{"empty_text_leaves_every_position_blank", kCcMask, u"", u"__._", u"  . "},
        TextRow{"letter_becomes_a_blank", kCcMask, u"5x.0", u"5_.0", u"5 .0"},
        TextRow{"fixed_position_keeps_its_character", kCcMask, u"50,0", u"50.0", u"50.0"},
        TextRow{"longer_text_is_cut_to_the_mask", kCcMask, u"12.345", u"12.3", u"12.3"},
        TextRow{"the_mask_names_its_own_blank", u"90.0;1;*", u"5", u"5*.*", u"5 . "},
        TextRow{"a_mask_without_a_blank_section_blanks_with_underscores", u"90.0", u"", u"__._",
                u"  . "},
        TextRow{"no_mask_shows_the_text_as_it_is", u"", u"ab_ ", u"ab_ ", u"ab_ "}),
    testing_support::RowName{});

// ---- Entering the field.

struct EntryRow {
    const char *name;
    Entry entry;
    FieldState before;
    FieldState after;
};

void PrintTo(const EntryRow &row, std::ostream *out)
{
    *out << row.name;
}

class Entering : public ::testing::TestWithParam<EntryRow>
{
};

TEST_P(Entering, SelectsAllUnlessByMouse)
{
    const EntryRow &row = GetParam();
    MaskField field{EditMask(kCcMask)};
    const FieldAnswer answer = field.enter(row.before, row.entry);
    EXPECT_EQ(answer.state, row.after);
    EXPECT_FALSE(answer.changed);
    EXPECT_EQ(answer.beeps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Focus, Entering,
    ::testing::Values(EntryRow{"by_Tab_the_whole_text_is_selected", Entry::Otherwise,
                               caretAt(kFifty, 0), allSelected(kFifty)},
                      EntryRow{"by_a_click_the_caret_stays_where_the_click_put_it", Entry::ByMouse,
                               caretAt(kFifty, 2), caretAt(kFifty, 2)}),
    testing_support::RowName{});

// ---- The check on leaving or Enter.

enum class Moment { Leaving, Enter };

struct CheckRow {
    const char *name;
    std::u16string_view mask;
    // The text on entry; none when the field was never entered.
    std::optional<Text> entered;
    Text shown;
    Moment moment;
    // The caret of the input error; none when the check passes.
    std::optional<std::size_t> errorCaret;
};

void PrintTo(const CheckRow &row, std::ostream *out)
{
    *out << row.name;
}

class Check : public ::testing::TestWithParam<CheckRow>
{
};

TEST_P(Check, PassesOrGivesTheInputErrorWithItsCaret)
{
    const CheckRow &row = GetParam();
    MaskField field{EditMask(row.mask)};
    if (row.entered)
        field.enter(caretAt(*row.entered, 0), Entry::Otherwise);
    const FieldState state = caretAt(row.shown, 0);

    const CheckAnswer answer =
        row.moment == Moment::Enter ? field.confirm(state) : field.leave(state);

    EXPECT_EQ(answer.passed(), !row.errorCaret.has_value());
    EXPECT_EQ(answer.beeps, row.errorCaret ? 1 : 0);
    if (row.errorCaret && answer.inputError) {
        EXPECT_EQ(answer.inputError->caret, *row.errorCaret);
        EXPECT_EQ(answer.inputError->error.message(), runtime::EInputError().message());
    }
}

constexpr std::nullopt_t kPasses = std::nullopt;
constexpr std::nullopt_t kNeverEntered = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    LeavingOrEnter, Check,
    ::testing::Values(CheckRow{"APS_1_4_left_fails_on_the_fourth_character", kApsMask, u"1.460",
                               u"1.4__", Moment::Leaving, 3},
                      CheckRow{"APS_1_4_confirmed_by_Enter_fails_on_the_fourth_character", kApsMask,
                               u"1.460", u"1.4__", Moment::Enter, 3},
                      CheckRow{"APS_with_the_first_digit_blank_passes", kApsMask, u"1.460",
                               u"_.125", Moment::Leaving, kPasses},
                      CheckRow{"APS_complete_passes_by_Enter", kApsMask, u"1.460", u"2.125",
                               Moment::Enter, kPasses},
                      CheckRow{"APS_all_blank_fails_on_the_first_digit_after_the_point", kApsMask,
                               u"1.460", kBlankAps, Moment::Leaving, 2},
                      CheckRow{"CC_with_the_first_digit_blank_passes", kCcMask, kFifty, u"_5.0",
                               Moment::Leaving, kPasses},
                      CheckRow{"CC_5_blank_0_fails_on_the_second_character", kCcMask, kFifty,
                               u"5_.0", Moment::Leaving, 1},
                      CheckRow{"CC_50_blank_fails_on_the_last_character", kCcMask, kFifty, u"50._",
                               Moment::Leaving, 3},
                      CheckRow{"CC_all_blank_fails_on_the_second_character", kCcMask, kFifty,
                               kBlankCc, Moment::Enter, 1},
                      CheckRow{"unchanged_text_is_not_checked_on_leaving", kApsMask, u"1.4__",
                               u"1.4__", Moment::Leaving, kPasses},
                      CheckRow{"unchanged_text_is_not_checked_by_Enter", kApsMask, u"1.4__",
                               u"1.4__", Moment::Enter, kPasses},
                      CheckRow{"a_field_never_entered_is_not_checked", kApsMask, kNeverEntered,
                               u"1.4__", Moment::Leaving, kPasses}),
    testing_support::RowName{});

// ---- What the field remembers from its entry: Escape, and a failed check keeping it.

enum class Step { Enter, Leave, Confirm, Escape };

struct Event {
    Step step;
    // The text the field shows when the step happens.
    Text shown;
    // For Leave and Confirm: whether the check fails. For Escape: the text restored, if any.
    bool fails = false;
    std::optional<Text> restored = std::nullopt;
};

Event enter(const Text &shown)
{
    return {Step::Enter, shown};
}

Event leavePasses(const Text &shown)
{
    return {Step::Leave, shown};
}

Event leaveFails(const Text &shown)
{
    return {Step::Leave, shown, true};
}

Event enterPasses(const Text &shown)
{
    return {Step::Confirm, shown};
}

Event enterFails(const Text &shown)
{
    return {Step::Confirm, shown, true};
}

Event escapeRestores(const Text &shown, const Text &restored)
{
    return {Step::Escape, shown, false, restored};
}

// Escape is then not the field's key: nothing changes.
Event escapeIgnored(const Text &shown)
{
    return {Step::Escape, shown};
}

struct MemoryRow {
    const char *name;
    std::vector<Event> events;
};

void PrintTo(const MemoryRow &row, std::ostream *out)
{
    *out << row.name;
}

class FocusMemory : public ::testing::TestWithParam<MemoryRow>
{
};

TEST_P(FocusMemory, EscapeAndTheCheckSeeTheRememberedText)
{
    MaskField field{EditMask(kApsMask)};
    int index = 0;
    for (const Event &event : GetParam().events) {
        SCOPED_TRACE(::testing::Message() << "event " << index++);
        const FieldState state = caretAt(event.shown, 1);
        switch (event.step) {
        case Step::Enter:
            field.enter(state, Entry::Otherwise);
            break;
        case Step::Leave:
            EXPECT_EQ(field.leave(state).passed(), !event.fails);
            break;
        case Step::Confirm:
            EXPECT_EQ(field.confirm(state).passed(), !event.fails);
            break;
        case Step::Escape: {
            const FieldAnswer answer = field.escape(state);
            EXPECT_EQ(answer.changed, event.restored.has_value());
            EXPECT_EQ(answer.beeps, 0);
            EXPECT_EQ(answer.state, event.restored ? caretAt(*event.restored, 0) : state);
            break;
        }
        }
    }
}

const Text kApsDefault = u"1.460";

INSTANTIATE_TEST_SUITE_P(
    EscapeAndCheck, FocusMemory,
    ::testing::Values(
        MemoryRow{"escape_after_typing_restores_the_text_from_entry",
                  {enter(kApsDefault), escapeRestores(u"2.460", kApsDefault)}},
        MemoryRow{"escape_after_deleting_restores_the_text_from_entry",
                  {enter(kApsDefault), escapeRestores(u"_.460", kApsDefault)}},
        MemoryRow{"escape_on_an_unchanged_text_is_not_the_fields",
                  {enter(kApsDefault), escapeIgnored(kApsDefault)}},
        MemoryRow{"escape_in_a_field_never_entered_is_not_the_fields", {escapeIgnored(u"2.460")}},
        MemoryRow{
            "escape_after_Enter_passed_still_restores_the_text_from_entry",
            {enter(kApsDefault), enterPasses(u"2.125"), escapeRestores(u"2.125", kApsDefault)}},
        MemoryRow{"a_new_entry_after_a_passing_leave_remembers_the_new_text",
                  {enter(kApsDefault), leavePasses(u"2.125"), enter(u"2.125"),
                   escapeRestores(u"3.125", u"2.125")}},
        MemoryRow{"failed_check_keeps_the_text_from_before_the_attempt",
                  {enter(kApsDefault), leaveFails(u"1.4__"), enter(u"1.4__"), leaveFails(u"1.49_"),
                   enter(u"1.49_"), escapeRestores(u"1.49_", kApsDefault),
                   leavePasses(kApsDefault)}},
        MemoryRow{"failed_Enter_keeps_the_text_through_a_new_entry",
                  {enter(kApsDefault), enterFails(u"1.4__"), leaveFails(u"1.4__"), enter(u"1.4__"),
                   escapeRestores(u"1.4__", kApsDefault)}},
        MemoryRow{
            "after_a_failed_check_the_next_check_compares_with_the_text_from_before",
            {enter(kApsDefault), leaveFails(u"1.4__"), enter(u"1.4__"), leaveFails(u"1.4__")}},
        MemoryRow{"a_pass_after_a_failed_check_lets_the_next_entry_remember_again",
                  {enter(kApsDefault), leaveFails(u"1.4__"), enter(u"1.4__"), leavePasses(u"1.425"),
                   enter(u"1.425"), escapeRestores(u"1.5__", u"1.425")}}),
    testing_support::RowName{});

} // namespace
