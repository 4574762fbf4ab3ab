// The window's logic: the enabling passes, the gate, the handlers' order and their errors.
#include "rules/fake_form.h"
#include "rules/item_controls.h"
#include "rules/main_form.h"
#include "runtime/decimal_separator.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{

using rules::ControlId;
using testing_support::FakeForm;
using enum rules::ControlId;

// The report's lines, ScreenDPS and the fifteen loss labels are what a recalculation writes.
constexpr std::size_t kReportLines = 8;

std::vector<std::string> namesOf(const FakeForm &form, bool (*pick)(const FakeForm::Control &),
                                 const std::vector<ControlId> &among)
{
    std::vector<std::string> names;
    for (const ControlId id : among) {
        if (pick(form.at(id)))
            names.emplace_back(rules::controlName(id));
    }
    return names;
}

std::vector<ControlId> itemValueFields()
{
    std::vector<ControlId> fields;
    for (const core::ItemSlot slot : core::kItemSlots) {
        const rules::ItemControlIds &item = rules::itemControlIds(slot);
        fields.insert(fields.end(), {item.dexterity, item.critChance, item.critDamage,
                                     item.elemental, item.weaponMin, item.weaponMax});
    }
    return fields;
}

std::vector<ControlId> rollBoxes()
{
    std::vector<ControlId> boxes;
    for (const core::ItemSlot slot : core::kItemSlots) {
        const auto &item = rules::itemControlIds(slot);
        boxes.insert(boxes.end(), item.rollBoxes.begin(), item.rollBoxes.end());
    }
    return boxes;
}

std::vector<ControlId> lossLabels()
{
    std::vector<ControlId> labels;
    for (const core::ItemSlot slot : core::kItemSlots) {
        const auto &item = rules::itemControlIds(slot);
        labels.insert(labels.end(), item.lossLabels.begin(), item.lossLabels.end());
    }
    return labels;
}

bool isDisabled(const FakeForm::Control &control)
{
    return !control.enabled;
}

bool isHidden(const FakeForm::Control &control)
{
    return !control.visible;
}

// ---- UpdateControlStates

struct EnablingRow {
    std::string name;
    // Boxes clicked from the defaults, in order.
    std::vector<ControlId> toggled;
    std::vector<std::string> disabledFields;
    std::vector<std::string> disabledBoxes;
    std::vector<std::string> hiddenLabels;
};

class Enabling : public ::testing::TestWithParam<EnablingRow>
{
};

TEST_P(Enabling, follows_the_socket_and_roll_boxes)
{
    const EnablingRow &row = GetParam();
    FakeForm form;
    rules::MainForm logic(form, form);
    for (const ControlId box : row.toggled) {
        form.at(box).checked = !form.at(box).checked;
        logic.cbChangeSelectionClick();
    }
    EXPECT_EQ(namesOf(form, isDisabled, itemValueFields()), row.disabledFields);
    EXPECT_EQ(namesOf(form, isDisabled, rollBoxes()), row.disabledBoxes);
    EXPECT_EQ(namesOf(form, isHidden, lossLabels()), row.hiddenLabels);
}

const std::vector<std::string> kDefaultDisabledFields = {
    "seMinRing1", "seMaxRing1", "seElementalRing2", "seMinRing2",
    "seMaxRing2", "seMinRing3", "seMaxRing3"};
const std::vector<std::string> kDefaultHiddenLabels = {"lblChangeMinMax1", "lblChangeElemental2",
                                                       "lblChangeMinMax2", "lblChangeMinMax3"};

INSTANTIATE_TEST_SUITE_P(
    UpdateControlStates, Enabling,
    ::testing::Values(
        EnablingRow{"defaults",
                    {cbSocketRing1, cbSocketRing1},
                    kDefaultDisabledFields,
                    {},
                    kDefaultHiddenLabels},
        EnablingRow{"socket_unchecked_closes_the_item_and_keeps_its_checks",
                    {cbSocketRing2},
                    {"seMinRing1", "seMaxRing1", "seDexRing2", "seCCRing2", "seCDRing2",
                     "seElementalRing2", "seMinRing2", "seMaxRing2", "seMinRing3", "seMaxRing3"},
                    {"cbDexRing2", "cbCCRing2", "cbCDRing2", "cbElementalRing2", "cbMinMaxRing2"},
                    {"lblChangeMinMax1", "lblChangeDex2", "lblChangeCC2", "lblChangeCD2",
                     "lblChangeElemental2", "lblChangeMinMax2", "lblChangeMinMax3"}},
        EnablingRow{"socket_checked_again_restores_every_state",
                    {cbSocketRing2, cbSocketRing2},
                    kDefaultDisabledFields,
                    {},
                    kDefaultHiddenLabels},
        EnablingRow{"roll_box_closes_only_its_field_and_label",
                    {cbCDRing1},
                    {"seCDRing1", "seMinRing1", "seMaxRing1", "seElementalRing2", "seMinRing2",
                     "seMaxRing2", "seMinRing3", "seMaxRing3"},
                    {},
                    {"lblChangeCD1", "lblChangeMinMax1", "lblChangeElemental2", "lblChangeMinMax2",
                     "lblChangeMinMax3"}},
        EnablingRow{"min_max_box_opens_both_fields_and_one_label",
                    {cbMinMaxRing1},
                    {"seElementalRing2", "seMinRing2", "seMaxRing2", "seMinRing3", "seMaxRing3"},
                    {},
                    {"lblChangeElemental2", "lblChangeMinMax2", "lblChangeMinMax3"}},
        EnablingRow{"a_box_unchecked_while_disabled_still_counts",
                    {cbSocketRing3, cbDexRing3, cbSocketRing3},
                    {"seMinRing1", "seMaxRing1", "seElementalRing2", "seMinRing2", "seMaxRing2",
                     "seDexRing3", "seMinRing3", "seMaxRing3"},
                    {},
                    {"lblChangeMinMax1", "lblChangeElemental2", "lblChangeMinMax2", "lblChangeDex3",
                     "lblChangeMinMax3"}}),
    testing_support::RowName());

TEST(UpdateControlStates, makes_its_three_passes_in_order)
{
    FakeForm form;
    rules::MainForm logic(form, form);
    logic.UpdateControlStates();

    std::vector<std::string> expected;
    for (const ControlId field : itemValueFields())
        expected.push_back("enable " + std::string(rules::controlName(field)));
    for (const ControlId box : rollBoxes())
        expected.push_back("enable " + std::string(rules::controlName(box)));
    for (const ControlId label : lossLabels())
        expected.push_back("show " + std::string(rules::controlName(label)));
    std::vector<std::string> seen;
    for (const std::string &write : form.writes)
        seen.push_back(write.substr(0, write.rfind(' ')));
    EXPECT_EQ(seen, expected);
}

TEST(UpdateControlStates, reads_the_labels_state_back_from_the_fields)
{
    // A toolkit that refuses to enable a field (its own reasons) hides the field's label too.
    class StubbornForm final : public rules::FormView
    {
    public:
        explicit StubbornForm(FakeForm &inner) : m_inner(inner) {}
        void setEnabled(ControlId control, bool enabled) override
        {
            m_inner.setEnabled(control, enabled && control != seCDRing1);
        }
        void setVisible(ControlId control, bool visible) override
        {
            m_inner.setVisible(control, visible);
        }
        void clearReport() override {}
        void appendReportLine(std::string_view) override {}
        void setCaption(ControlId, std::string_view) override {}
        void showError(const runtime::Exception &) override {}

    private:
        FakeForm &m_inner;
    };
    FakeForm form;
    StubbornForm view(form);
    rules::MainForm logic(form, view);
    logic.UpdateControlStates();
    EXPECT_FALSE(form.at(lblChangeCD1).visible);
    EXPECT_TRUE(form.at(lblChangeDex1).visible);
}

// ---- InputsComplete

struct GateRow {
    std::string name;
    ControlId emptied;
    std::string critChanceText;
    std::string attacksPerSecondText;
    bool complete;
};

class Gate : public ::testing::TestWithParam<GateRow>
{
};

TEST_P(Gate, holds_back_while_a_read_field_is_empty_or_the_cc_does_not_read)
{
    const GateRow &row = GetParam();
    FakeForm form;
    rules::MainForm logic(form, form);
    logic.UpdateControlStates();
    if (row.emptied != None)
        form.at(row.emptied).empty = true;
    form.at(edtCurrentCC).maskText = row.critChanceText;
    form.at(edtCurrentAPS).maskText = row.attacksPerSecondText;
    form.writes.clear();
    EXPECT_EQ(logic.InputsComplete(), row.complete);
    EXPECT_TRUE(form.writes.empty()) << "the gate changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    InputsComplete, Gate,
    ::testing::Values(GateRow{"defaults", None, "50.0", "1.460", true},
                      GateRow{"empty_current_dexterity", seCurrentDex, "50.0", "1.460", false},
                      GateRow{"empty_current_max", seCurrentMax, "50.0", "1.460", false},
                      GateRow{"empty_field_while_disabled", seMinRing1, "50.0", "1.460", false},
                      GateRow{"empty_amulet_field", seMaxRing3, "50.0", "1.460", false},
                      GateRow{"cc_with_a_blank_inside_the_figure", None, "5 .0", "1.460", false},
                      GateRow{"cc_with_a_blank_leading_position", None, " 5.0", "1.460", true},
                      GateRow{"cc_all_blank_reads_zero", None, "  . ", "1.460", true},
                      GateRow{"aps_is_not_read_here", None, "50.0", "1. 60", true},
                      GateRow{"aps_only_has_to_hold_a_character", None, "50.0", "", false}),
    testing_support::RowName());

// ---- The handlers

std::size_t countOf(const std::vector<std::string> &writes, const std::string &write)
{
    return static_cast<std::size_t>(std::count(writes.begin(), writes.end(), write));
}

TEST(Handlers, form_create_sets_the_point_then_the_states_then_the_first_results)
{
    runtime::setDecimalSeparator(',');
    FakeForm form;
    rules::MainForm logic(form, form);
    logic.FormCreate();
    EXPECT_EQ(runtime::decimalSeparator(), '.');
    ASSERT_FALSE(form.writes.empty());
    EXPECT_EQ(form.writes.front(), "enable seDexRing1 on");
    EXPECT_EQ(form.report.size(), kReportLines);
    EXPECT_EQ(form.at(lblSreenDPS).caption.rfind("ScreenDPS: ", 0), 0U);
    for (const ControlId label : lossLabels())
        EXPECT_NE(form.at(label).caption, "N/A") << rules::controlName(label);
    EXPECT_TRUE(form.errors.empty());
}

TEST(Handlers, a_change_recalculates_only_through_the_gate)
{
    FakeForm form;
    rules::MainForm logic(form, form);
    logic.FormCreate();
    form.writes.clear();

    form.at(seCurrentDex).empty = true;
    logic.seInputChange();
    EXPECT_TRUE(form.writes.empty()) << "held back: no message, nothing written";

    form.at(seCurrentDex).empty = false;
    form.at(seCurrentDex).value = 9000;
    logic.seInputChange();
    EXPECT_EQ(countOf(form.writes, "clear report"), 1U);
    EXPECT_EQ(countOf(form.writes, "caption lblSreenDPS"), 1U);
    EXPECT_EQ(form.writes.front(), "started");
    EXPECT_EQ(form.writes.back(), "ended");
}

TEST(Handlers, a_click_updates_the_states_even_when_the_gate_holds_back)
{
    FakeForm form;
    rules::MainForm logic(form, form);
    logic.FormCreate();
    form.at(seDexRing1).empty = true;
    form.at(cbDexRing1).checked = false;
    form.writes.clear();
    logic.cbChangeSelectionClick();
    EXPECT_FALSE(form.at(seDexRing1).enabled);
    EXPECT_EQ(countOf(form.writes, "clear report"), 0U);
}

TEST(Handlers, an_unreadable_aps_keeps_the_new_report_and_the_old_labels)
{
    FakeForm form;
    rules::MainForm logic(form, form);
    logic.FormCreate();
    const std::string screenDps = form.at(lblSreenDPS).caption;
    const std::string loss = form.at(lblChangeDex1).caption;

    form.at(edtCurrentAPS).maskText = "1. 60";
    form.at(seCurrentDex).value = 9000;
    form.writes.clear();
    logic.seInputChange();
    EXPECT_EQ(form.report.size(), kReportLines);
    EXPECT_EQ(form.at(lblSreenDPS).caption, screenDps);
    EXPECT_EQ(form.at(lblChangeDex1).caption, loss);
    EXPECT_EQ(form.errors, std::vector<std::string>{"'1. 60' ist kein gültiger Gleitkommawert"});
    EXPECT_EQ(form.writes.back(), "error box");
    EXPECT_EQ(countOf(form.writes, "ended"), 1U) << "the writes end also when a step throws";

    form.at(edtCurrentAPS).maskText = "1.460";
    logic.seInputChange();
    EXPECT_NE(form.at(lblSreenDPS).caption, screenDps);
    EXPECT_EQ(form.errors.size(), 1U);
}

TEST(Handlers, weapon_damage_zero_stops_after_two_report_lines_each_time)
{
    FakeForm form;
    rules::MainForm logic(form, form);
    logic.FormCreate();
    form.at(seCurrentMin).value = 0;
    form.at(seCurrentMax).value = 0;
    for (int event = 0; event < 2; ++event)
        logic.seInputChange();
    EXPECT_EQ(form.report.size(), 2U);
    EXPECT_EQ(form.errors, (std::vector<std::string>{"Ungültige Gleitkommaoperation",
                                                     "Ungültige Gleitkommaoperation"}));
}

TEST(Handlers, compute_runs_without_the_gate)
{
    FakeForm form;
    rules::MainForm logic(form, form);
    form.at(seCurrentDex).empty = true;
    logic.BtnComputeClick();
    EXPECT_EQ(form.report.size(), kReportLines);
    EXPECT_TRUE(logic.results().bestFound);
}

} // namespace
