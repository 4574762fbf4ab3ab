// The window as plain values: events through the field rules into the window's handlers.
#include "rules/error_texts.h"
#include "rules/form_model.h"
#include "rules/text_utf8.h"
#include "rules/window_definition.h"
#include "runtime/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using rules::ControlId;
using enum rules::ControlId;

// What the toolkit was told, as short lines.
class RecordingView final : public rules::FieldView
{
public:
    void setEnabled(ControlId, bool) override {}
    void setVisible(ControlId control, bool visible) override
    {
        if (!visible)
            hidden.emplace_back(rules::controlName(control));
    }
    void clearReport() override { ++recalculations; }
    void appendReportLine(std::string_view) override {}
    void setCaption(ControlId label, std::string_view caption) override
    {
        if (label == lblSreenDPS)
            screenDps = std::string(caption);
    }
    void showError(const runtime::Exception &error) override
    {
        events.push_back("box " + rules::errorBoxText(error));
    }
    void showField(ControlId field, const rules::FieldState &state) override
    {
        events.push_back(std::string(rules::controlName(field)) + " '" + rules::utf8Of(state.text) +
                         "' " + std::to_string(state.caret));
    }
    void showChecked(ControlId box, bool checked) override
    {
        events.push_back(std::string(rules::controlName(box)) + (checked ? " on" : " off"));
    }
    void showChosen(ControlId list, int index) override
    {
        events.push_back(std::string(rules::controlName(list)) + " " + std::to_string(index));
    }
    void focusField(ControlId field) override
    {
        events.push_back("focus " + std::string(rules::controlName(field)));
    }
    void beep() override { events.emplace_back("beep"); }

    std::vector<std::string> events;
    std::vector<std::string> hidden;
    std::string screenDps;
    int recalculations = 0;
};

class FormModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.create();
        m_view.events.clear();
        m_view.recalculations = 0;
    }

    RecordingView m_view;
    rules::FormModel m_window{m_view};
};

TEST_F(FormModelTest, starts_from_the_definition_with_its_first_results)
{
    RecordingView view;
    rules::FormModel window(view);
    window.create();
    EXPECT_EQ(view.recalculations, 1);
    EXPECT_EQ(view.screenDps.rfind("ScreenDPS: ", 0), 0U);
    EXPECT_EQ(window.field(seCurrentDex).text, u"8000");
    EXPECT_EQ(window.field(edtCurrentAPS).text, u"1.460");
    EXPECT_EQ(window.maskText(edtCurrentCC), "50.0");
    EXPECT_EQ(window.spinValue(seDexRing3), 750);
    EXPECT_EQ(window.itemIndex(seCCRing2), 4);
    EXPECT_EQ(view.hidden, (std::vector<std::string>{"lblChangeMinMax1", "lblChangeElemental2",
                                                     "lblChangeMinMax2", "lblChangeMinMax3"}));
    const auto best = window.form().results().best;
    EXPECT_EQ(core::optionIndex(best.ring1), 1U);
    EXPECT_EQ(core::optionIndex(best.ring2), 2U);
    EXPECT_EQ(core::optionIndex(best.amulet), 1U);
}

TEST_F(FormModelTest, every_keystroke_recalculates_and_a_refused_one_beeps)
{
    m_window.enter(seCurrentDex, false);
    m_window.type(seCurrentDex, u"9x1");
    EXPECT_EQ(m_view.events,
              (std::vector<std::string>{"seCurrentDex '8000' 4", "seCurrentDex '9' 1", "beep",
                                        "seCurrentDex '91' 2"}));
    EXPECT_EQ(m_view.recalculations, 2);
    EXPECT_EQ(m_window.spinValue(seCurrentDex), 91);
}

TEST_F(FormModelTest, an_emptied_field_holds_back_and_leaving_applies_the_bounds)
{
    m_window.enter(seDexRing1, false);
    m_window.pressKey(seDexRing1, rules::FieldKey::Backspace);
    EXPECT_EQ(m_window.field(seDexRing1).text, u"");
    EXPECT_EQ(m_view.recalculations, 0);
    m_window.type(seDexRing1, u"600");
    EXPECT_EQ(m_window.spinValue(seDexRing1), 600);
    m_window.leave(seDexRing1);
    EXPECT_EQ(m_window.field(seDexRing1).text, u"500");
    EXPECT_EQ(m_view.recalculations, 4);
}

TEST_F(FormModelTest, a_disabled_field_takes_nothing)
{
    m_window.enter(seMinRing1, false);
    m_window.type(seMinRing1, u"7");
    m_window.paste(seMinRing1, u"7");
    m_window.pressKey(seMinRing1, rules::FieldKey::Up);
    EXPECT_EQ(m_window.field(seMinRing1).text, u"50");
    EXPECT_TRUE(m_view.events.empty());

    m_window.click(cbMinMaxRing1);
    m_window.enter(seMinRing1, false);
    m_window.pressKey(seMinRing1, rules::FieldKey::Up);
    EXPECT_EQ(m_window.field(seMinRing1).text, u"51");
}

TEST_F(FormModelTest, a_failed_check_on_leaving_takes_the_focus_back_with_the_error)
{
    m_window.enter(edtCurrentAPS, false);
    m_window.select(edtCurrentAPS, 3, 3, 3);
    m_window.pressKey(edtCurrentAPS, rules::FieldKey::Delete);
    m_view.events.clear();
    m_window.leave(edtCurrentAPS);
    EXPECT_EQ(m_view.events,
              (std::vector<std::string>{
                  "beep", "focus edtCurrentAPS", "edtCurrentAPS '1.4_0' 3",
                  "box Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen "
                  "rückgängig."}));
    m_window.pressKey(edtCurrentAPS, rules::FieldKey::Escape);
    EXPECT_EQ(m_window.maskText(edtCurrentAPS), "1.460");
}

TEST_F(FormModelTest, an_unreadable_aps_shows_the_conversion_error_once_per_event)
{
    m_window.enter(edtCurrentAPS, false);
    m_window.select(edtCurrentAPS, 3, 3, 3);
    m_window.pressKey(edtCurrentAPS, rules::FieldKey::Delete);
    EXPECT_EQ(m_view.events.back(), "box '1.4 0' ist kein gültiger Gleitkommawert.");
}

TEST_F(FormModelTest, clicks_and_choices_run_their_handlers)
{
    m_window.click(cbSocketRing2);
    EXPECT_EQ(m_view.events.front(), "cbSocketRing2 off");
    EXPECT_FALSE(m_window.isEnabled(seDexRing2));
    EXPECT_FALSE(m_window.isEnabled(cbDexRing2));
    EXPECT_EQ(m_view.recalculations, 1);

    m_window.choose(seCCRing1, 1);
    m_window.choose(seCCRing1, 1);
    m_window.choose(seCCRing1, 5);
    EXPECT_EQ(m_window.itemIndex(seCCRing1), 1);
    EXPECT_EQ(m_view.recalculations, 2) << "only another entry is a change";
}

} // namespace
