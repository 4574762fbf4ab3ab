// The window's definition as the rules read it from the Designer file.
#include "rules/window_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

using rules::ControlId;
using rules::ControlKind;

std::size_t countOf(ControlKind kind)
{
    const auto definition = rules::windowDefinition();
    return static_cast<std::size_t>(std::count_if(
        definition.begin(), definition.end(),
        [kind](const rules::ControlDefinition &control) { return control.kind == kind; }));
}

TEST(WindowDefinition, holds_the_window_and_its_71_controls_by_kind)
{
    EXPECT_EQ(rules::windowDefinition().size(), 72U);
    EXPECT_EQ(countOf(ControlKind::Window), 1U);
    EXPECT_EQ(countOf(ControlKind::GroupBox), 4U);
    EXPECT_EQ(countOf(ControlKind::SpinEdit), 20U);
    EXPECT_EQ(countOf(ControlKind::MaskEdit), 2U);
    EXPECT_EQ(countOf(ControlKind::ComboBox), 3U);
    EXPECT_EQ(countOf(ControlKind::CheckBox), 18U);
    EXPECT_EQ(countOf(ControlKind::Label), 22U);
    EXPECT_EQ(countOf(ControlKind::Memo), 1U);
    EXPECT_EQ(countOf(ControlKind::Picture), 1U);
}

TEST(WindowDefinition, names_find_their_controls_and_parents_come_first)
{
    for (const rules::ControlDefinition &control : rules::windowDefinition()) {
        const std::string_view name = rules::controlName(control.id);
        EXPECT_EQ(rules::controlNamed(name), control.id) << name;
        if (control.kind == ControlKind::Window) {
            EXPECT_EQ(control.parent, ControlId::None);
            continue;
        }
        ASSERT_NE(control.parent, ControlId::None) << name;
        EXPECT_LT(static_cast<int>(control.parent), static_cast<int>(control.id)) << name;
        const ControlKind parentKind = rules::definitionOf(control.parent).kind;
        EXPECT_TRUE(parentKind == ControlKind::Window || parentKind == ControlKind::GroupBox)
            << name;
    }
    EXPECT_EQ(rules::controlNamed("seCurrentdex"), ControlId::None);
    EXPECT_EQ(rules::controlNamed(""), ControlId::None);
}

TEST(WindowDefinition, the_window_keeps_its_title_and_client_size)
{
    const rules::ControlDefinition &window = rules::definitionOf(ControlId::QorGemwrightMainForm);
    EXPECT_EQ(window.caption, "Demon Hunter Gemwright");
    EXPECT_EQ(window.geometry.width, 667);
    EXPECT_EQ(window.geometry.height, 483);
}

TEST(WindowDefinition, captions_name_their_fields_and_the_report_says_what_it_holds)
{
    std::map<std::string_view, std::string_view> buddies;
    for (const rules::ControlDefinition &control : rules::windowDefinition()) {
        if (control.buddy != ControlId::None)
            buddies[rules::controlName(control.id)] = rules::controlName(control.buddy);
    }
    EXPECT_EQ(buddies, (std::map<std::string_view, std::string_view>{
                           {"LblCurrentCD", "seCurrentCD"},
                           {"lblCurrentAPS", "edtCurrentAPS"},
                           {"lblCurrentCC", "edtCurrentCC"},
                           {"lblCurrentDex", "seCurrentDex"},
                           {"lblCurrentElemental", "seCurrentElemental"},
                           {"lblcurrentWeapon", "seCurrentMin"}}));
    EXPECT_EQ(rules::definitionOf(ControlId::MemoResult).accessibleDescription,
              "Which roll each item should give up for its socket, and what it costs");
    EXPECT_EQ(rules::definitionOf(ControlId::seCurrentDex).accessibleName, "Current dexterity");
}

TEST(WindowDefinition, spin_defaults_lie_within_their_bounds)
{
    for (const rules::ControlDefinition &control : rules::windowDefinition()) {
        if (control.kind != ControlKind::SpinEdit)
            continue;
        if (control.minValue == control.maxValue)
            continue;
        EXPECT_LE(control.minValue, control.value) << rules::controlName(control.id);
        EXPECT_LE(control.value, control.maxValue) << rules::controlName(control.id);
    }
}

TEST(WindowDefinition, the_masked_and_list_defaults_are_read_whole)
{
    const rules::ControlDefinition &cc = rules::definitionOf(ControlId::edtCurrentCC);
    EXPECT_EQ(cc.editMask, "90.0;1;_");
    EXPECT_EQ(cc.text, "50.0");
    const rules::ControlDefinition &aps = rules::definitionOf(ControlId::edtCurrentAPS);
    EXPECT_EQ(aps.editMask, "9.000;1;_");
    EXPECT_EQ(aps.text, "1.460");
    const std::vector<std::string_view> ring(
        rules::definitionOf(ControlId::seCCRing2).items.begin(),
        rules::definitionOf(ControlId::seCCRing2).items.end());
    EXPECT_EQ(ring, (std::vector<std::string_view>{"4.0", "4.5", "5.0", "5.5", "6.0"}));
    const auto amuletItems = rules::definitionOf(ControlId::seCCRing3).items;
    const std::vector<std::string_view> amulet(amuletItems.begin(), amuletItems.end());
    EXPECT_EQ(amulet, (std::vector<std::string_view>{"8", "8.5", "9.0", "9.5", "10"}));
    for (const ControlId list : {ControlId::seCCRing1, ControlId::seCCRing2, ControlId::seCCRing3})
        EXPECT_EQ(rules::definitionOf(list).itemIndex, 4);
}

TEST(WindowDefinition, tab_order_visits_every_value_field_and_box_once)
{
    const auto order = rules::tabOrder();
    std::map<ControlId, int> visits;
    for (const ControlId id : order)
        ++visits[id];
    std::size_t expected = 0;
    for (const rules::ControlDefinition &control : rules::windowDefinition()) {
        const bool stop =
            control.kind == ControlKind::SpinEdit || control.kind == ControlKind::MaskEdit ||
            control.kind == ControlKind::ComboBox || control.kind == ControlKind::CheckBox;
        EXPECT_EQ(visits[control.id], stop ? 1 : 0) << rules::controlName(control.id);
        expected += stop ? 1U : 0U;
    }
    EXPECT_EQ(order.size(), expected);
    EXPECT_EQ(order.front(), ControlId::seCurrentDex);
    EXPECT_EQ(order[7], ControlId::cbSocketRing1);
    EXPECT_EQ(order.back(), ControlId::seMaxRing3);
}

} // namespace
