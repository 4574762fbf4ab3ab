// The window's event scripts (tests/scripts/window_scripts.txt), played against the model: each
// user step becomes the events a face would send, and what the user would see is checked.
#include "rules/form_model.h"
#include "rules/text_utf8.h"
#include "rules/typed_text.h"
#include "rules/window_definition.h"
#include "support/window_scripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace
{

using rules::ControlId;
using rules::ControlKind;
namespace event = rules::event;

constexpr std::string_view kScripts =
#include "window_scripts.inc"
    ;
constexpr std::string_view kProgramFile = "gemwright";

// The window as a user meets it through a face: the model, and what its writes showed.
class Player
{
public:
    Player() { send(event::Create{}); }

    void play(const testing_support::ScriptLine &line)
    {
        const std::vector<std::string> &w = line.words;
        const std::string &verb = w.at(0);
        if (verb == "click")
            click(control(w.at(1)));
        else if (verb == "key")
            key(w.at(1));
        else if (verb == "type")
            type(line.rest(1));
        else if (verb == "paste")
            send(event::Pasted{m_window.focused(), rules::utf16Of(line.rest(1))});
        else if (verb == "step" || verb == "hold")
            hold(control(w.at(1)), w.at(2) == "up", verb == "step");
        else if (verb == "release")
            send(event::StepRelease{});
        else if (verb == "wheel")
            send(event::Wheel{control(w.at(1)), std::stoi(w.at(2))});
        else if (verb == "ok")
            send(event::BoxClosed{});
        else if (verb == "expect")
            expect(line);
        else
            ADD_FAILURE() << "line " << line.number << ": no step " << verb;
    }

private:
    static ControlId control(const std::string &name)
    {
        const ControlId id = rules::controlNamed(name);
        EXPECT_NE(id, ControlId::None) << "no control " << name;
        return id;
    }

    static ControlKind kindOf(ControlId id) { return rules::definitionOf(id).kind; }

    void send(const rules::Event &happened)
    {
        for (const rules::Write &write : m_window.handle(happened)) {
            if (std::holds_alternative<rules::write::Beep>(write))
                ++m_beeps;
            else if (const auto *box = std::get_if<rules::write::ErrorBox>(&write))
                m_box = box->text;
        }
        if (!m_window.boxOpen())
            m_box.reset();
    }

    // A click into a field puts the caret after its text, as in a field wider than its text.
    void click(ControlId id)
    {
        switch (kindOf(id)) {
        case ControlKind::CheckBox:
            send(event::Click{id});
            return;
        case ControlKind::SpinEdit:
        case ControlKind::MaskEdit: {
            send(event::Focus{id, rules::Entry::ByMouse});
            const std::size_t end = m_window.field(id).text.size();
            if (m_window.focused() == id && !m_window.boxOpen())
                send(event::Caret{id, end, end, end});
            return;
        }
        default:
            send(event::Focus{id, rules::Entry::ByMouse});
        }
    }

    void key(const std::string &name)
    {
        // The open box has the keys: Enter on its OK and Escape close it.
        if (m_window.boxOpen()) {
            if (name == "Enter" || name == "Escape")
                send(event::BoxClosed{});
            return;
        }
        const ControlId focused = m_window.focused();
        if (name == "Tab") {
            send(event::Tab{});
            return;
        }
        if (kindOf(focused) == ControlKind::ComboBox) {
            // A list's own arrow keys choose the entry above or below.
            const int step = name == "Up" ? -1 : name == "Down" ? 1 : 0;
            const auto last = static_cast<int>(rules::definitionOf(focused).items.size()) - 1;
            const int index = std::clamp(m_window.itemIndex(focused) + step, 0, last);
            if (step != 0)
                send(event::Choice{focused, index});
            return;
        }
        const std::size_t length = m_window.field(focused).text.size();
        if (name == "Home")
            send(event::Caret{focused, 0, 0, 0});
        else if (name == "End")
            send(event::Caret{focused, length, length, length});
        else if (name == "SelectAll")
            send(event::Caret{focused, 0, length, length});
        else
            send(event::Key{focused, fieldKey(name)});
    }

    static rules::FieldKey fieldKey(const std::string &name)
    {
        static const std::vector<std::pair<std::string, rules::FieldKey>> kKeys = {
            {"Up", rules::FieldKey::Up},
            {"Down", rules::FieldKey::Down},
            {"Enter", rules::FieldKey::Enter},
            {"Escape", rules::FieldKey::Escape},
            {"Backspace", rules::FieldKey::Backspace},
            {"Delete", rules::FieldKey::Delete}};
        for (const auto &[known, key] : kKeys) {
            if (known == name)
                return key;
        }
        ADD_FAILURE() << "no key " << name;
        return rules::FieldKey::Escape;
    }

    // Each character its own key: one that opens the box leaves the next ones to the box.
    void type(const std::string &text)
    {
        for (const rules::Text &character : rules::typedCharacters(rules::utf16Of(text))) {
            if (!m_window.boxOpen())
                send(event::Typed{m_window.focused(), character});
        }
    }

    void hold(ControlId field, bool up, bool letGo)
    {
        send(event::StepPress{field, up ? rules::StepDirection::Up : rules::StepDirection::Down});
        if (letGo)
            send(event::StepRelease{});
    }

    void expect(const testing_support::ScriptLine &line)
    {
        const std::vector<std::string> &w = line.words;
        const std::string &what = w.at(1);
        SCOPED_TRACE("line " + std::to_string(line.number));
        if (what == "box") {
            const std::string text = line.rest(2);
            if (text == "none")
                EXPECT_FALSE(m_box.has_value()) << *m_box;
            else
                EXPECT_EQ(m_box.value_or("(no box)"), text);
            return;
        }
        if (what == "beeps") {
            EXPECT_EQ(m_beeps, std::stoi(w.at(2)));
            return;
        }
        const ControlId id = control(w.at(2));
        const rules::WindowSnapshot shown = m_window.snapshot();
        if (what == "field") {
            EXPECT_EQ(rules::utf8Of(shown[id].field.text), line.rest(3));
        } else if (what == "focus") {
            EXPECT_FALSE(m_window.boxOpen()) << "the box has the focus";
            EXPECT_EQ(rules::controlName(m_window.focused()), w.at(2));
        } else if (what == "caption") {
            EXPECT_EQ(shown[id].caption, line.rest(3));
        } else if (what == "chosen") {
            EXPECT_EQ(shown[id].itemIndex, std::stoi(w.at(3)));
        } else if (what == "checked") {
            EXPECT_EQ(shown[id].checked, w.at(3) == "yes");
        } else {
            ADD_FAILURE() << "nothing to expect of " << what;
        }
    }

    rules::FormModel m_window{kProgramFile};
    int m_beeps = 0;
    std::optional<std::string> m_box;
};

TEST(WindowScripts, every_script_plays_as_written)
{
    const std::vector<testing_support::Script> scripts = testing_support::readScripts(kScripts);
    ASSERT_FALSE(scripts.empty());
    for (const testing_support::Script &script : scripts) {
        SCOPED_TRACE(script.name);
        Player player;
        for (const testing_support::ScriptLine &line : script.lines)
            player.play(line);
    }
}

} // namespace
