// What the core reads of the window: each figure, check and text from its own control of the
// model, after the user's edits.
#include "core/options.h"
#include "rules/form_input_view.h"
#include "rules/form_model.h"
#include "rules/window_definition.h"
#include "runtime/errors.h"
#include "runtime/extended.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{

using rules::ControlId;
using enum rules::ControlId;
using core::ItemSlot;
namespace event = rules::event;

using IntegerRead = std::function<std::int32_t(const core::InputView &)>;

std::u16string utf16(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The window after its creation, edited as a user would, every error box closed with its OK.
class Window
{
public:
    Window() { send(event::Create{}); }

    void send(const rules::Event &happened)
    {
        m_model.handle(happened);
        while (m_model.boxOpen())
            m_model.handle(event::BoxClosed{});
    }

    // The field entered, its whole text selected and the text pasted over it.
    void pasteOver(ControlId field, std::string_view text)
    {
        send(event::Focus{field, rules::Entry::ByMouse});
        const std::size_t length = m_model.field(field).text.size();
        send(event::Caret{field, 0, length, length});
        send(event::Pasted{field, utf16(text)});
    }

    // The masked field's whole text blanked, then the figures of shown typed at their places;
    // '_' stands for a blank.
    void showMasked(ControlId field, std::string_view shown)
    {
        send(event::Focus{field, rules::Entry::ByMouse});
        const std::size_t length = m_model.field(field).text.size();
        send(event::Caret{field, 0, length, length});
        send(event::Cut{field});
        for (std::size_t at = 0; at < shown.size(); ++at) {
            if (shown[at] < '0' || shown[at] > '9')
                continue;
            send(event::Caret{field, at, at, at});
            send(event::Typed{field, utf16(shown.substr(at, 1))});
        }
    }

    const rules::FormModel &model() const { return m_model; }
    rules::FormInputView view() const { return rules::FormInputView(m_model); }

private:
    rules::FormModel m_model{"/usr/bin/gemwright"};
};

// The three socket boxes, then each item's five roll boxes.
const ControlId kBoxes[] = {cbSocketRing1, cbSocketRing2,    cbSocketRing3, cbDexRing1, cbCCRing1,
                            cbCDRing1,     cbElementalRing1, cbMinMaxRing1, cbDexRing2, cbCCRing2,
                            cbCDRing2,     cbElementalRing2, cbMinMaxRing2, cbDexRing3, cbCCRing3,
                            cbCDRing3,     cbElementalRing3, cbMinMaxRing3};

struct IntegerField {
    ControlId field;
    IntegerRead read;
};

std::vector<IntegerField> integerFields()
{
    std::vector<IntegerField> fields = {
        {seCurrentDex, [](auto &v) { return v.CurrentDexterity(); }},
        {seCurrentCD, [](auto &v) { return v.CurrentCritDamage(); }},
        {seCurrentElemental, [](auto &v) { return v.CurrentElemental(); }},
        {seCurrentMin, [](auto &v) { return v.CurrentWeaponMin(); }},
        {seCurrentMax, [](auto &v) { return v.CurrentWeaponMax(); }},
    };
    const ControlId itemFields[3][5] = {
        {seDexRing1, seCDRing1, seElementalRing1, seMinRing1, seMaxRing1},
        {seDexRing2, seCDRing2, seElementalRing2, seMinRing2, seMaxRing2},
        {seDexRing3, seCDRing3, seElementalRing3, seMinRing3, seMaxRing3}};
    for (const ItemSlot slot : core::kItemSlots) {
        const ControlId *ids = itemFields[core::slotIndex(slot)];
        fields.push_back({ids[0], [slot](auto &v) { return v.RollDexterity(slot); }});
        fields.push_back({ids[1], [slot](auto &v) { return v.RollCritDamage(slot); }});
        fields.push_back({ids[2], [slot](auto &v) { return v.RollElemental(slot); }});
        fields.push_back({ids[3], [slot](auto &v) { return v.RollWeaponMin(slot); }});
        fields.push_back({ids[4], [slot](auto &v) { return v.RollWeaponMax(slot); }});
    }
    return fields;
}

TEST(FormInputs, each_integer_read_follows_its_own_field)
{
    Window window;
    const std::vector<IntegerField> fields = integerFields();
    ASSERT_EQ(fields.size(), 20U);
    for (const IntegerField &field : fields)
        EXPECT_EQ(field.read(window.view()), rules::definitionOf(field.field).value)
            << rules::controlName(field.field);

    // Every field enabled and given its own figure within its bounds, which leaving it keeps:
    // each read must find its field's, and no other's.
    for (const ControlId box : kBoxes) {
        if (!window.model().isChecked(box))
            window.send(event::Click{box});
    }
    // Within every field's bounds, and different for each item's fields of one kind.
    const auto figureFor = [](std::size_t index, ControlId field) {
        constexpr std::size_t kSpread = 8;
        return rules::definitionOf(field).minValue + 1 + static_cast<std::int32_t>(index % kSpread);
    };
    for (std::size_t index = 0; index < fields.size(); ++index)
        window.pasteOver(fields[index].field,
                         std::to_string(figureFor(index, fields[index].field)));
    for (std::size_t index = 0; index < fields.size(); ++index)
        EXPECT_EQ(fields[index].read(window.view()), figureFor(index, fields[index].field))
            << rules::controlName(fields[index].field);
}

struct EditedRow {
    const char *name;
    ControlId field;
    std::string typed;
    // The check box that disables the field afterwards, or None.
    ControlId disabledBy;
    IntegerRead read;
    std::int32_t expected;
};

class EditedInteger : public ::testing::TestWithParam<EditedRow>
{
};

TEST_P(EditedInteger, reads_the_text_as_it_stands)
{
    const EditedRow &row = GetParam();
    Window window;
    // A field its box has closed by default is opened first, as the user would.
    if (!window.model().isEnabled(row.field))
        window.send(event::Click{row.disabledBy});
    ASSERT_TRUE(window.model().isEnabled(row.field));
    window.pasteOver(row.field, row.typed);
    ASSERT_EQ(window.model().field(row.field).text, utf16(row.typed));
    if (row.disabledBy != None) {
        window.send(event::Click{row.disabledBy});
        ASSERT_FALSE(window.model().isEnabled(row.field));
    }
    EXPECT_EQ(row.read(window.view()), row.expected);
}

const IntegerRead kDexRing1 = [](auto &v) { return v.RollDexterity(ItemSlot::Ring1); };
const IntegerRead kDexRing2 = [](auto &v) { return v.RollDexterity(ItemSlot::Ring2); };
const IntegerRead kCdRing1 = [](auto &v) { return v.RollCritDamage(ItemSlot::Ring1); };
const IntegerRead kCdAmulet = [](auto &v) { return v.RollCritDamage(ItemSlot::Amulet); };
const IntegerRead kElementalRing2 = [](auto &v) { return v.RollElemental(ItemSlot::Ring2); };
const IntegerRead kDex = [](auto &v) { return v.CurrentDexterity(); };
const IntegerRead kMax = [](auto &v) { return v.CurrentWeaponMax(); };

INSTANTIATE_TEST_SUITE_P(
    Rows, EditedInteger,
    ::testing::Values(
        EditedRow{"above_the_bound_reads_unbounded_before_leaving", seDexRing1, "600", None,
                  kDexRing1, 600},
        EditedRow{"negative_in_a_field_without_bounds", seCurrentDex, "-50", None, kDex, -50},
        EditedRow{"empty_reads_its_MinValue_50", seCDRing3, "", None, kCdAmulet, 50},
        EditedRow{"empty_reads_its_MinValue_10", seCDRing1, "", None, kCdRing1, 10},
        EditedRow{"empty_reads_its_MinValue_0", seCurrentMax, "", None, kMax, 0},
        EditedRow{"no_integer_reads_its_MinValue", seDexRing2, "1.5", None, kDexRing2, 100},
        EditedRow{"a_lone_minus_reads_its_MinValue", seCurrentDex, "-", None, kDex, 0},
        EditedRow{"disabled_still_reads_its_text", seDexRing1, "321", cbDexRing1, kDexRing1, 321},
        EditedRow{"disabled_and_empty_reads_its_MinValue", seElementalRing2, "", cbElementalRing2,
                  kElementalRing2, 10}),
    testing_support::RowName());

struct DecimalRow {
    const char *name;
    ControlId field;
    // '_' a blank; empty keeps the default.
    std::string shown;
    // The check box that disables the field afterwards, or None.
    ControlId disabledBy;
    // The expected value as an exact quotient: one correctly rounded extended division.
    std::int32_t numerator;
    std::int32_t denominator;
    // The read's error, or empty when it reads.
    std::string error;
};

class DecimalRead : public ::testing::TestWithParam<DecimalRow>
{
};

runtime::Extended quotient(std::int32_t numerator, std::int32_t denominator)
{
    return runtime::Extended::fromInt(numerator) / runtime::Extended::fromInt(denominator);
}

TEST_P(DecimalRead, parses_the_masked_text)
{
    const DecimalRow &row = GetParam();
    Window window;
    if (!row.shown.empty())
        window.showMasked(row.field, row.shown);
    const rules::FormInputView view = window.view();
    const bool cc = row.field == edtCurrentCC;
    // The other decimal read keeps its default whatever this one holds.
    const runtime::Extended other = cc ? view.CurrentAttacksPerSecond() : view.CurrentCritChance();
    EXPECT_EQ(other.bits(), (cc ? quotient(146, 100) : quotient(50, 1)).bits());
    try {
        const runtime::Extended value =
            cc ? view.CurrentCritChance() : view.CurrentAttacksPerSecond();
        EXPECT_TRUE(row.error.empty()) << "the read should have failed";
        EXPECT_EQ(value.bits(), quotient(row.numerator, row.denominator).bits());
    } catch (const runtime::EConvertError &e) {
        EXPECT_EQ(e.message(), row.error);
    }
}

std::string failure(const char *text)
{
    return std::string("'") + text + "' ist kein gültiger Gleitkommawert";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DecimalRead,
    ::testing::Values(
        DecimalRow{"cc_default", edtCurrentCC, "", None, 50, 1, ""},
        DecimalRow{"aps_default", edtCurrentAPS, "", None, 146, 100, ""},
        DecimalRow{"cc_a_blank_last_digit_adds_nothing", edtCurrentCC, "50._", None, 50, 1, ""},
        DecimalRow{"cc_a_leading_blank_is_skipped", edtCurrentCC, "_5.0", None, 5, 1, ""},
        DecimalRow{"cc_only_the_decimal", edtCurrentCC, "__.5", None, 5, 10, ""},
        DecimalRow{"cc_all_blank_reads_zero", edtCurrentCC, "__._", None, 0, 1, ""},
        DecimalRow{"cc_a_blank_inside_fails_quoted_as_a_space", edtCurrentCC, "5_.0", None, 0, 1,
                   failure("5 .0")},
        DecimalRow{"cc_blanks_inside_and_last_fail", edtCurrentCC, "5_._", None, 0, 1,
                   failure("5 . ")},
        DecimalRow{"aps_a_leading_blank_is_skipped", edtCurrentAPS, "_.460", None, 46, 100, ""},
        DecimalRow{"aps_trailing_blanks_add_nothing", edtCurrentAPS, "1.4__", None, 14, 10, ""},
        DecimalRow{"aps_all_blank_reads_zero", edtCurrentAPS, "_.___", None, 0, 1, ""},
        DecimalRow{"aps_a_blank_before_a_digit_fails", edtCurrentAPS, "1._60", None, 0, 1,
                   failure("1. 60")},
        DecimalRow{"aps_two_blanks_before_a_digit_fail", edtCurrentAPS, "1.__5", None, 0, 1,
                   failure("1.  5")}),
    testing_support::RowName());

// The 18 check-box reads in one list: the three socket reads, then the 15 roll reads.
std::vector<bool> allCheckReads(const core::InputView &view)
{
    std::vector<bool> reads;
    for (const ItemSlot slot : core::kItemSlots)
        reads.push_back(view.SocketWanted(slot));
    for (const ItemSlot slot : core::kItemSlots) {
        for (const core::ReplaceOption option : core::kRollOptions)
            reads.push_back(view.RollSelected(slot, option));
    }
    return reads;
}

TEST(FormInputs, each_check_read_follows_its_own_box)
{
    const auto &boxes = kBoxes;
    for (std::size_t at = 0; at < std::size(boxes); ++at) {
        Window window;
        std::vector<bool> expected = allCheckReads(window.view());
        ASSERT_EQ(expected.size(), std::size(boxes));
        EXPECT_EQ(expected[at], rules::definitionOf(boxes[at]).checked);
        // A box that its socket box disables still reads its check.
        window.send(event::Click{boxes[at]});
        expected[at] = !expected[at];
        if (at >= 3) {
            const std::size_t socket = (at - 3) / 5;
            window.send(event::Click{boxes[socket]});
            expected[socket] = !expected[socket];
            ASSERT_FALSE(window.model().isEnabled(boxes[at]));
        }
        EXPECT_EQ(allCheckReads(window.view()), expected) << rules::controlName(boxes[at]);
    }
}

} // namespace
