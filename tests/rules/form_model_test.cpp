// The window as plain values: events through the field rules into the window's handlers.
#include "rules/form_model.h"
#include "rules/window_definition.h"
#include "support/form_writes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace
{

using rules::ControlId;
using enum rules::ControlId;
using testing_support::describe;
namespace event = rules::event;
using Lines = std::vector<std::string>;

constexpr std::string_view kProgramFile = "/usr/bin/gemwright";

// The lines of the writes that start with what.
Lines linesOf(const rules::Writes &writes, std::string_view what)
{
    Lines lines;
    for (const std::string &line : describe(writes)) {
        if (line.rfind(what, 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Recalculations run, as the report is emptied once by each.
std::size_t recalculations(const rules::Writes &writes)
{
    return linesOf(writes, "clear").size();
}

// The lines that say what the user sees change in fields, boxes, lists, the focus and the error
// box, and hears as beeps.
Lines shown(const rules::Writes &writes)
{
    Lines lines;
    for (const std::string &line : describe(writes)) {
        for (const std::string_view what :
             {"field ", "checked ", "chosen ", "focus ", "box", "beep"}) {
            if (line.rfind(what, 0) == 0)
                lines.push_back(line);
        }
    }
    return lines;
}

class FormModelTest : public ::testing::Test
{
protected:
    void SetUp() override { m_window.handle(event::Create{}); }

    // Every write of the events, in order.
    rules::Writes play(std::initializer_list<rules::Event> events)
    {
        rules::Writes all;
        for (const rules::Event &happened : events) {
            const rules::Writes writes = m_window.handle(happened);
            all.insert(all.end(), writes.begin(), writes.end());
        }
        return all;
    }

    rules::FormModel m_window{kProgramFile};
};

TEST(FormModel, starts_from_the_definition_with_its_first_results)
{
    rules::FormModel window(kProgramFile);
    const rules::Writes writes = window.handle(event::Create{});
    EXPECT_EQ(recalculations(writes), 1U);
    const Lines dps = linesOf(writes, "caption lblSreenDPS ScreenDPS: ");
    EXPECT_EQ(dps.size(), 1U);
    EXPECT_EQ(window.field(seCurrentDex).text, u"8000");
    EXPECT_EQ(window.field(edtCurrentAPS).text, u"1.460");
    EXPECT_EQ(window.maskText(edtCurrentCC), "50.0");
    EXPECT_EQ(window.spinValue(seDexRing3), 750);
    EXPECT_EQ(window.itemIndex(seCCRing2), 4);
    Lines hidden = linesOf(writes, "visible");
    std::erase_if(hidden, [](const std::string &line) { return !line.ends_with(" 0"); });
    EXPECT_EQ(hidden, (Lines{"visible lblChangeMinMax1 0", "visible lblChangeElemental2 0",
                             "visible lblChangeMinMax2 0", "visible lblChangeMinMax3 0"}));
    // The best choice, in the window's own captions, once the search has run.
    EXPECT_EQ(linesOf(writes, "recalculated"),
              (Lines{"recalculated: Ring 1: Dexterity, Ring 2: CC, Amulet: Dexterity"}));
    // Every field once, as it stands after FormCreate; then the first activation enters the
    // first control of the tab order, its text selected.
    const Lines fields = linesOf(writes, "field ");
    EXPECT_EQ(fields.front(), "field seCurrentDex '8000' 4 4-4");
    EXPECT_EQ(shown(rules::Writes(writes.end() - 2, writes.end())),
              (Lines{"focus seCurrentDex", "field seCurrentDex '8000' 4 0-4"}));
    EXPECT_EQ(window.focused(), seCurrentDex);
}

TEST_F(FormModelTest, every_keystroke_recalculates_and_a_refused_one_beeps)
{
    // The first activation left Dexterity's text selected: the first figure replaces it.
    const rules::Writes writes = play({event::Typed{seCurrentDex, u"9x1"}});
    EXPECT_EQ(shown(writes),
              (Lines{"field seCurrentDex '9' 1 1-1", "beep", "field seCurrentDex '91' 2 2-2"}));
    EXPECT_EQ(recalculations(writes), 2U);
    EXPECT_EQ(m_window.spinValue(seCurrentDex), 91);
}

TEST_F(FormModelTest, an_emptied_field_holds_back_and_leaving_applies_the_bounds)
{
    EXPECT_EQ(recalculations(play(
                  {event::Focus{seDexRing1}, event::Key{seDexRing1, rules::FieldKey::Backspace}})),
              0U);
    EXPECT_EQ(m_window.field(seDexRing1).text, u"");
    EXPECT_EQ(recalculations(play({event::Typed{seDexRing1, u"600"}})), 3U);
    EXPECT_EQ(m_window.spinValue(seDexRing1), 600);
    EXPECT_EQ(recalculations(play({event::Focus{seCurrentDex}})), 1U);
    EXPECT_EQ(m_window.field(seDexRing1).text, u"500");
}

TEST_F(FormModelTest, editing_goes_only_to_the_enabled_field_that_has_the_focus)
{
    // A disabled field takes no focus: the focus stays, and the face is told where.
    EXPECT_EQ(
        describe(play({event::Focus{seMinRing1}, event::Typed{seMinRing1, u"7"},
                       event::Pasted{seMinRing1, u"7"}, event::Key{seMinRing1, rules::FieldKey::Up},
                       event::Cut{seMinRing1}, event::Caret{seMinRing1, 0, 0, 0}})),
        (Lines{"focus seCurrentDex"}));
    EXPECT_EQ(m_window.field(seMinRing1).text, u"50");
    EXPECT_EQ(m_window.focused(), seCurrentDex);
    // Nor does an event for an enabled field that has not got the focus do anything.
    EXPECT_TRUE(
        play({event::Typed{seDexRing1, u"7"}, event::Key{edtCurrentCC, rules::FieldKey::Delete}})
            .empty());

    play({event::Click{cbMinMaxRing1}, event::Focus{seMinRing1},
          event::Key{seMinRing1, rules::FieldKey::Up}});
    EXPECT_EQ(m_window.field(seMinRing1).text, u"51");
}

TEST_F(FormModelTest, a_click_on_a_box_leaves_the_field_before_the_box_toggles)
{
    play({event::Focus{seDexRing2}, event::Typed{seDexRing2, u"9"}});
    EXPECT_EQ(m_window.field(seDexRing2).text, u"9");
    const Lines click = shown(play({event::Click{cbSocketRing2}}));
    EXPECT_EQ(click, (Lines{"field seDexRing2 '100' 3 3-3", "focus cbSocketRing2",
                            "checked cbSocketRing2 0"}));
    EXPECT_FALSE(m_window.isEnabled(seDexRing2));
}

TEST_F(FormModelTest, a_failed_check_on_leaving_keeps_the_focus_and_opens_the_box)
{
    play({event::Focus{edtCurrentAPS}, event::Caret{edtCurrentAPS, 3, 3, 3},
          event::Key{edtCurrentAPS, rules::FieldKey::Delete}, event::BoxClosed{}});
    EXPECT_EQ(shown(play({event::Focus{seCurrentDex}})),
              (Lines{"beep", "focus edtCurrentAPS", "field edtCurrentAPS '1.4_0' 3 3-3",
                     "box: Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen "
                     "rückgängig."}));
    EXPECT_EQ(m_window.focused(), edtCurrentAPS);
    // The box takes all input until it is closed; then the focus and caret are the field's.
    EXPECT_TRUE(play({event::Key{edtCurrentAPS, rules::FieldKey::Escape}, event::Tab{},
                      event::Click{cbDexRing1}, event::StepPress{seCurrentDex}})
                    .empty());
    EXPECT_EQ(shown(play({event::BoxClosed{}})),
              (Lines{"focus edtCurrentAPS", "field edtCurrentAPS '1.4_0' 3 3-3"}));
    play({event::Key{edtCurrentAPS, rules::FieldKey::Escape}});
    EXPECT_EQ(m_window.maskText(edtCurrentAPS), "1.460");
}

TEST_F(FormModelTest, a_press_that_a_failed_check_answers_does_nothing_else)
{
    play({event::Focus{edtCurrentCC}, event::Caret{edtCurrentCC, 4, 4, 4},
          event::Key{edtCurrentCC, rules::FieldKey::Backspace}});
    ASSERT_EQ(m_window.maskText(edtCurrentCC), "50. ");
    const std::string dexterity = rules::utf8Of(m_window.field(seCurrentDex).text);
    for (const rules::Event &press :
         {rules::Event{event::StepPress{seCurrentDex}}, rules::Event{event::Click{cbDexRing1}},
          rules::Event{event::Choice{seCCRing1, 0}}}) {
        const rules::Writes writes = play({press});
        EXPECT_EQ(linesOf(writes, "box").size(), 1U) << describe(writes).front();
        EXPECT_TRUE(linesOf(writes, "repeat").empty());
        EXPECT_TRUE(linesOf(writes, "checked").empty());
        EXPECT_TRUE(linesOf(writes, "chosen").empty());
        play({event::BoxClosed{}});
    }
    EXPECT_EQ(rules::utf8Of(m_window.field(seCurrentDex).text), dexterity);
    EXPECT_TRUE(m_window.isChecked(cbDexRing1));
    EXPECT_EQ(m_window.focused(), edtCurrentCC);
}

TEST_F(FormModelTest, errors_wait_their_turn_behind_the_open_box)
{
    // Weapon damage 0-0 cannot be computed: each recalculation ends in its own error.
    play(
        {event::Focus{seCurrentMin}, event::Typed{seCurrentMin, u"0"}, event::Focus{seCurrentMax}});
    const rules::Writes writes = play({event::Typed{seCurrentMax, u"00"}});
    EXPECT_EQ(recalculations(writes), 2U);
    EXPECT_EQ(linesOf(writes, "box"), (Lines{"box: Ungültige Gleitkommaoperation."}));
    EXPECT_EQ(linesOf(play({event::BoxClosed{}}), "box"),
              (Lines{"box: Ungültige Gleitkommaoperation."}));
    EXPECT_TRUE(m_window.boxOpen());
    EXPECT_EQ(shown(play({event::BoxClosed{}})),
              (Lines{"focus seCurrentMax", "field seCurrentMax '00' 2 2-2"}));
    EXPECT_FALSE(m_window.boxOpen());
    EXPECT_TRUE(play({event::BoxClosed{}}).empty());
}

TEST_F(FormModelTest, tab_visits_the_enabled_controls_in_order_round_from_the_last)
{
    const auto order = rules::tabOrder();
    play({event::Tab{}});
    EXPECT_EQ(m_window.focused(), order[1]);
    play({event::Tab{true}, event::Tab{true}});
    // The last stops, the Min-Max rolls of the amulet, are disabled by default.
    const ControlId lastEnabled =
        *std::find_if(order.rbegin(), order.rend(),
                      [this](ControlId control) { return m_window.isEnabled(control); });
    EXPECT_EQ(m_window.focused(), lastEnabled) << "Shift+Tab from the first goes to the last";
    play({event::Tab{}});
    EXPECT_EQ(m_window.focused(), order.front()) << "Tab from the last goes to the first";
    // The disabled fields of the default (the Min-Max rolls) are passed over.
    play({event::Focus{cbMinMaxRing1}});
    play({event::Tab{}});
    EXPECT_EQ(m_window.focused(), cbSocketRing2);
    // The report box takes a click's focus but is no stop of Tab's; Tab goes on from the start.
    play({event::Focus{MemoResult, rules::Entry::ByMouse}});
    EXPECT_EQ(m_window.focused(), MemoResult);
    play({event::Tab{}});
    EXPECT_EQ(m_window.focused(), order.front());
    // Captions, groups and the picture take no focus.
    for (const ControlId control : {lblSreenDPS, grpRing1, Image1})
        EXPECT_EQ(describe(play({event::Focus{control, rules::Entry::ByMouse}})),
                  (Lines{"focus seCurrentDex"}));
}

TEST_F(FormModelTest, clicks_and_choices_run_their_handlers)
{
    const rules::Writes click = play({event::Click{cbSocketRing2}});
    EXPECT_EQ(linesOf(click, "checked"), (Lines{"checked cbSocketRing2 0"}));
    EXPECT_FALSE(m_window.isEnabled(seDexRing2));
    EXPECT_FALSE(m_window.isEnabled(cbDexRing2));
    EXPECT_EQ(recalculations(click), 1U);
    EXPECT_EQ(linesOf(click, "recalculated"),
              (Lines{"recalculated: Ring 1: Dexterity, Ring 2: no socket, Amulet: Dexterity"}));

    const rules::Writes choices = play(
        {event::Choice{seCCRing1, 1}, event::Choice{seCCRing1, 1}, event::Choice{seCCRing1, 5}});
    EXPECT_EQ(m_window.itemIndex(seCCRing1), 1);
    EXPECT_EQ(recalculations(choices), 1U) << "only another entry is a change";
}

// A face that draws every write into a snapshot, as the page does into its elements.
void draw(rules::WindowSnapshot &shown, const rules::Writes &writes)
{
    for (const rules::Write &write : writes) {
        std::visit(
            [&shown](const auto &w) {
                using W = std::decay_t<decltype(w)>;
                namespace write = rules::write;
                if constexpr (std::is_same_v<W, write::Field>)
                    shown[w.id].field = w.state;
                else if constexpr (std::is_same_v<W, write::Enabled>)
                    shown[w.id].enabled = w.on;
                else if constexpr (std::is_same_v<W, write::Visible>)
                    shown[w.id].visible = w.on;
                else if constexpr (std::is_same_v<W, write::ReportCleared>)
                    shown.report.clear();
                else if constexpr (std::is_same_v<W, write::ReportLine>)
                    shown.report.push_back(w.text);
                else if constexpr (std::is_same_v<W, write::Caption>)
                    shown[w.id].caption = w.text;
                else if constexpr (std::is_same_v<W, write::Checked>)
                    shown[w.id].checked = w.on;
                else if constexpr (std::is_same_v<W, write::Chosen>)
                    shown[w.id].itemIndex = w.index;
                else if constexpr (std::is_same_v<W, write::Recalculated>)
                    shown.bestChoice = w.bestChoice;
            },
            write);
    }
}

TEST(FormModel, its_snapshot_is_what_the_writes_drew_from_the_definition)
{
    rules::FormModel window(kProgramFile);
    rules::WindowSnapshot shown = window.snapshot();
    EXPECT_EQ(shown[grpRing1].caption, rules::definitionOf(grpRing1).caption);
    EXPECT_TRUE(shown.report.empty());

    const std::vector<rules::Event> events = {
        event::Create{},
        event::Typed{seCurrentDex, u"12x"},
        event::Click{cbSocketRing2},
        event::Click{cbMinMaxRing1},
        event::Choice{seCCRing3, 0},
        event::Focus{edtCurrentCC, rules::Entry::ByMouse},
        event::Caret{edtCurrentCC, 0, 4, 4},
        event::Cut{edtCurrentCC},
        event::Focus{seDexRing1},
        event::BoxClosed{},
        event::Key{edtCurrentCC, rules::FieldKey::Escape},
        event::Tab{true},
        event::Focus{seDexRing1},
        event::Pasted{seDexRing1, u"77"},
        event::Key{seDexRing1, rules::FieldKey::Up},
    };
    for (const rules::Event &happened : events) {
        draw(shown, window.handle(happened));
        ASSERT_EQ(shown, window.snapshot()) << "after event " << happened.index();
    }
    EXPECT_FALSE(shown.report.empty());
    EXPECT_EQ(shown.bestChoice.rfind("Ring 1: ", 0), 0U);
}

TEST_F(FormModelTest, the_wheel_turns_the_focused_list_a_notch_an_entry)
{
    EXPECT_TRUE(play({event::Wheel{seCCRing1, 1}}).empty()) << "a list without the focus";
    play({event::Focus{seCCRing1, rules::Entry::ByMouse}});
    const int start = m_window.itemIndex(seCCRing1);
    EXPECT_EQ(linesOf(play({event::Wheel{seCCRing1, 1}}), "chosen"),
              (Lines{"chosen seCCRing1 " + std::to_string(start - 1)}));
    EXPECT_EQ(recalculations(play({event::Wheel{seCCRing1, -1}})), 1U);
    EXPECT_EQ(m_window.itemIndex(seCCRing1), start);
    // Past either end it stops there, and a turn that chooses nothing new recalculates nothing.
    play({event::Wheel{seCCRing1, 100}});
    EXPECT_EQ(m_window.itemIndex(seCCRing1), 0);
    EXPECT_TRUE(play({event::Wheel{seCCRing1, 1}}).empty());
    play({event::Wheel{seCCRing1, -100}});
    EXPECT_EQ(m_window.itemIndex(seCCRing1),
              static_cast<int>(rules::definitionOf(seCCRing1).items.size()) - 1);
    EXPECT_TRUE(play({event::Wheel{seCurrentDex, 1}, event::Wheel{ControlId::None, 1}}).empty());
}

TEST_F(FormModelTest, a_held_step_button_steps_then_asks_for_each_next_wait_until_let_go)
{
    EXPECT_EQ(describe(play({event::StepPress{seCurrentDex, rules::StepDirection::Up}}).back()),
              "repeat after 300 ms");
    EXPECT_EQ(m_window.field(seCurrentDex).text, u"8001");
    const rules::Writes tick = play({event::StepTick{}});
    EXPECT_EQ(m_window.field(seCurrentDex).text, u"8002");
    EXPECT_EQ(describe(tick.back()), "repeat after 100 ms");
    EXPECT_EQ(recalculations(tick), 1U);
    EXPECT_TRUE(play({event::StepRelease{}, event::StepTick{}}).empty());
    EXPECT_EQ(m_window.field(seCurrentDex).text, u"8002");
    // A step of the lower button, and a press on what has no step buttons.
    play({event::StepPress{seCurrentDex, rules::StepDirection::Down}, event::StepRelease{}});
    EXPECT_EQ(m_window.field(seCurrentDex).text, u"8001");
    EXPECT_TRUE(play({event::StepPress{edtCurrentCC, rules::StepDirection::Up}, event::StepTick{},
                      event::StepPress{seMinRing1, rules::StepDirection::Up}, event::StepTick{}})
                    .empty())
        << "a masked field and a disabled spin field";
}

TEST_F(FormModelTest, a_held_step_button_stops_at_the_error_box_its_step_opens)
{
    // Weapon damage 0-0 cannot be computed: every step ends in the box.
    play({event::Focus{seCurrentMin}, event::Typed{seCurrentMin, u"0"}, event::Focus{seCurrentMax},
          event::Typed{seCurrentMax, u"0"}, event::BoxClosed{}});
    ASSERT_FALSE(m_window.boxOpen());
    const rules::Writes press = play({event::StepPress{seDexRing1, rules::StepDirection::Down}});
    const Lines boxes = linesOf(press, "box");
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(linesOf(press, "repeat").empty());
    play({event::BoxClosed{}});
    EXPECT_TRUE(linesOf(play({event::StepTick{}}), "field").empty()) << "the box took the press";
}

TEST(FormModel, the_error_box_has_the_program_files_title_as_caption)
{
    for (const auto &[file, caption] : {std::pair{"/usr/bin/gemwright", "gemwright"},
                                        std::pair{"C:/Programs/GEMWRIGHT.EXE", "Gemwright"}}) {
        rules::FormModel window(file);
        window.handle(event::Create{});
        window.handle(event::Focus{edtCurrentAPS});
        window.handle(event::Caret{edtCurrentAPS, 3, 3, 3});
        const rules::Writes writes =
            window.handle(event::Key{edtCurrentAPS, rules::FieldKey::Delete});
        const auto box = std::find_if(writes.begin(), writes.end(), [](const rules::Write &write) {
            return std::holds_alternative<rules::write::ErrorBox>(write);
        });
        ASSERT_NE(box, writes.end());
        EXPECT_EQ(std::get<rules::write::ErrorBox>(*box).caption, caption) << file;
    }
}

TEST_F(FormModelTest, events_for_controls_that_do_not_take_them_change_nothing)
{
    EXPECT_TRUE(play({event::Click{seCurrentDex}, event::Choice{cbDexRing1, 1},
                      event::Typed{lblSreenDPS, u"1"}, event::Key{seCCRing1, rules::FieldKey::Up},
                      event::Caret{grpRing1, 0, 1, 1}, event::StepPress{lblSreenDPS}})
                    .empty());
}

} // namespace
