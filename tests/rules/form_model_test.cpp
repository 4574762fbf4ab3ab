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
    // Every field once, as it stands after FormCreate, at the end.
    const Lines fields = linesOf(writes, "field ");
    EXPECT_EQ(fields.front(), "field seCurrentDex '8000' 4 4-4");
    EXPECT_EQ(describe(writes.back()), fields.back());
}

TEST_F(FormModelTest, every_keystroke_recalculates_and_a_refused_one_beeps)
{
    const rules::Writes writes =
        play({event::FocusIn{seCurrentDex}, event::Typed{seCurrentDex, u"9x1"}});
    EXPECT_EQ(shown(writes),
              (Lines{"field seCurrentDex '8000' 4 0-4", "field seCurrentDex '9' 1 1-1", "beep",
                     "field seCurrentDex '91' 2 2-2"}));
    EXPECT_EQ(recalculations(writes), 2U);
    EXPECT_EQ(m_window.spinValue(seCurrentDex), 91);
}

TEST_F(FormModelTest, an_emptied_field_holds_back_and_leaving_applies_the_bounds)
{
    EXPECT_EQ(recalculations(play({event::FocusIn{seDexRing1},
                                   event::Key{seDexRing1, rules::FieldKey::Backspace}})),
              0U);
    EXPECT_EQ(m_window.field(seDexRing1).text, u"");
    EXPECT_EQ(recalculations(play({event::Typed{seDexRing1, u"600"}})), 3U);
    EXPECT_EQ(m_window.spinValue(seDexRing1), 600);
    EXPECT_EQ(recalculations(play({event::FocusOut{seDexRing1}})), 1U);
    EXPECT_EQ(m_window.field(seDexRing1).text, u"500");
}

TEST_F(FormModelTest, a_disabled_field_takes_nothing_but_leaving_still_applies_its_rule)
{
    EXPECT_TRUE(play({event::FocusIn{seMinRing1}, event::Typed{seMinRing1, u"7"},
                      event::Pasted{seMinRing1, u"7"}, event::Key{seMinRing1, rules::FieldKey::Up},
                      event::Cut{seMinRing1}})
                    .empty());
    EXPECT_EQ(m_window.field(seMinRing1).text, u"50");

    play({event::Click{cbMinMaxRing1}, event::FocusIn{seMinRing1},
          event::Key{seMinRing1, rules::FieldKey::Up}});
    EXPECT_EQ(m_window.field(seMinRing1).text, u"51");

    // Typed past the bound, then the item's socket box unticked by a click, which takes the
    // focus from the field: the field is left disabled and still comes back within its bounds.
    play({event::FocusIn{seDexRing2}, event::Typed{seDexRing2, u"9"}});
    EXPECT_EQ(m_window.field(seDexRing2).text, u"9");
    play({event::Click{cbSocketRing2}});
    EXPECT_FALSE(m_window.isEnabled(seDexRing2));
    EXPECT_EQ(shown(play({event::FocusOut{seDexRing2}})), (Lines{"field seDexRing2 '100' 3 3-3"}));
}

TEST_F(FormModelTest, a_failed_check_on_leaving_takes_the_focus_back_with_the_error)
{
    play({event::FocusIn{edtCurrentAPS}, event::Caret{edtCurrentAPS, 3, 3, 3},
          event::Key{edtCurrentAPS, rules::FieldKey::Delete}});
    EXPECT_EQ(shown(play({event::FocusOut{edtCurrentAPS}})),
              (Lines{"beep", "focus edtCurrentAPS", "field edtCurrentAPS '1.4_0' 3 3-3",
                     "box: Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen "
                     "rückgängig."}));
    play({event::Key{edtCurrentAPS, rules::FieldKey::Escape}});
    EXPECT_EQ(m_window.maskText(edtCurrentAPS), "1.460");
}

TEST_F(FormModelTest, an_unreadable_aps_shows_the_conversion_error_once_per_event)
{
    const rules::Writes writes =
        play({event::FocusIn{edtCurrentAPS}, event::Caret{edtCurrentAPS, 3, 3, 3},
              event::Key{edtCurrentAPS, rules::FieldKey::Delete}});
    EXPECT_EQ(linesOf(writes, "box"), (Lines{"box: '1.4 0' ist kein gültiger Gleitkommawert."}));
    // The recalculation ended at the error; its best choice is still the one found before it.
    EXPECT_EQ(linesOf(writes, "recalculated").size(), 1U);
}

TEST_F(FormModelTest, clicks_and_choices_run_their_handlers)
{
    const rules::Writes click = play({event::Click{cbSocketRing2}});
    EXPECT_EQ(describe(click.front()), "checked cbSocketRing2 0");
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
        event::FocusIn{seCurrentDex},
        event::Typed{seCurrentDex, u"12x"},
        event::FocusOut{seCurrentDex},
        event::Click{cbSocketRing2},
        event::Click{cbMinMaxRing1},
        event::Choice{seCCRing3, 0},
        event::FocusIn{edtCurrentCC, rules::Entry::ByMouse},
        event::Caret{edtCurrentCC, 0, 4, 4},
        event::Cut{edtCurrentCC},
        event::FocusOut{edtCurrentCC},
        event::Key{edtCurrentCC, rules::FieldKey::Escape},
        event::FocusIn{seDexRing1},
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
    // A blank inside APS, which the next recalculation cannot read: every step ends in the box.
    play({event::FocusIn{edtCurrentAPS}, event::Caret{edtCurrentAPS, 3, 3, 3},
          event::Key{edtCurrentAPS, rules::FieldKey::Delete}});
    const rules::Writes press = play({event::StepPress{seDexRing1, rules::StepDirection::Down}});
    const Lines boxes = linesOf(press, "box");
    ASSERT_EQ(boxes.size(), 1U);
    EXPECT_TRUE(linesOf(press, "repeat").empty());
    EXPECT_TRUE(play({event::StepTick{}}).empty()) << "the box took the press";
}

TEST(FormModel, the_error_box_has_the_program_files_title_as_caption)
{
    for (const auto &[file, caption] : {std::pair{"/usr/bin/gemwright", "gemwright"},
                                        std::pair{"C:/Programs/GEMWRIGHT.EXE", "Gemwright"}}) {
        rules::FormModel window(file);
        window.handle(event::Create{});
        window.handle(event::FocusIn{edtCurrentAPS});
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
                      event::Caret{grpRing1, 0, 1, 1}, event::FocusOut{MemoResult}})
                    .empty());
}

} // namespace
