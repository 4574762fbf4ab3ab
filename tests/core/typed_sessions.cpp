// Sessions of clicks, keys, typed and pasted text through the window's rules, and what the
// window shows after each.
#include "typed_sessions.h"

#include "rules/error_texts.h"
#include "rules/form_model.h"
#include "rules/text_utf8.h"
#include "rules/window_definition.h"
#include "runtime/errors.h"

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support
{

namespace
{

using rules::ControlId;
using rules::ControlKind;

constexpr int kEventsPerSession = 24;

// Writes every message the window gets as one line.
class PrintingView final : public rules::FieldView
{
public:
    void setEnabled(ControlId control, bool enabled) override
    {
        line("enabled", control, enabled ? "1" : "0");
    }
    void setVisible(ControlId control, bool visible) override
    {
        line("visible", control, visible ? "1" : "0");
    }
    void clearReport() override { std::printf("typed clear\n"); }
    void appendReportLine(std::string_view text) override
    {
        std::printf("typed report: %.*s\n", static_cast<int>(text.size()), text.data());
    }
    void setCaption(ControlId label, std::string_view caption) override
    {
        line("caption", label, std::string(caption));
    }
    void showError(const runtime::Exception &error) override
    {
        std::printf("typed box: %s\n", rules::errorBoxText(error).c_str());
    }
    void showField(ControlId field, const rules::FieldState &state) override
    {
        // Appended piece by piece: GCC 12 at -O3 warns, wrongly, of an overlap in a chain of +.
        std::string value = "'";
        value += rules::utf8Of(state.text);
        value += "' ";
        value += std::to_string(state.caret);
        value += ' ';
        value += std::to_string(state.selectionStart);
        value += '-';
        value += std::to_string(state.selectionEnd);
        line("field", field, value);
    }
    void showChecked(ControlId box, bool checked) override
    {
        line("checked", box, checked ? "1" : "0");
    }
    void showChosen(ControlId list, int index) override
    {
        line("chosen", list, std::to_string(index));
    }
    void focusField(ControlId field) override { line("focus", field, ""); }
    void beep() override { std::printf("typed beep\n"); }

private:
    static void line(const char *what, ControlId id, const std::string &value)
    {
        const std::string_view name = rules::controlName(id);
        std::printf("typed %s %.*s %s\n", what, static_cast<int>(name.size()), name.data(),
                    value.c_str());
    }
};

class Draw
{
public:
    explicit Draw(std::uint64_t seed) : m_random(seed) {}
    // 0 to count - 1; the tiny bias of the remainder does not matter here.
    std::size_t below(std::size_t count)
    {
        return static_cast<std::size_t>(m_random() % static_cast<std::uint64_t>(count));
    }
    bool chance(std::size_t percent) { return below(100) < percent; }

private:
    std::mt19937_64 m_random;
};

// Mostly digits; now and then what a key or a paste may also bring.
std::u16string someText(Draw &draw)
{
    static constexpr std::u16string_view kOthers = u".,+- ax$\u00e4";
    std::u16string text;
    const std::size_t length = 1 + draw.below(draw.chance(20) ? 6 : 2);
    for (std::size_t i = 0; i < length; ++i) {
        if (draw.chance(75))
            text.push_back(static_cast<char16_t>(u'0' + draw.below(10)));
        else
            text.push_back(kOthers[draw.below(kOthers.size())]);
    }
    return text;
}

void session(Draw &draw, rules::FormModel &window, const std::vector<ControlId> &fields,
             const std::vector<ControlId> &boxes, const std::vector<ControlId> &lists)
{
    ControlId focused = ControlId::None;
    for (int event = 0; event < kEventsPerSession; ++event) {
        const std::size_t kind = draw.below(100);
        if (kind < 10) {
            window.click(boxes[draw.below(boxes.size())]);
            std::printf("typed - click\n");
            continue;
        }
        if (kind < 15) {
            // One draw a statement: the order in which a call's arguments are evaluated is the
            // compiler's, and differs between targets.
            const ControlId list = lists[draw.below(lists.size())];
            window.choose(list, static_cast<int>(draw.below(5)));
            std::printf("typed - choose\n");
            continue;
        }
        if (focused == ControlId::None || kind < 25) {
            if (focused != ControlId::None)
                window.leave(focused);
            focused = fields[draw.below(fields.size())];
            window.enter(focused, draw.chance(30));
            std::printf("typed - enter %s\n", std::string(rules::controlName(focused)).c_str());
            continue;
        }
        if (kind < 60) {
            window.type(focused, someText(draw));
        } else if (kind < 66) {
            window.paste(focused, someText(draw));
        } else if (kind < 70) {
            window.cut(focused);
        } else if (kind < 80) {
            const std::size_t length = window.field(focused).text.size() + 1;
            const std::size_t from = draw.below(length);
            const std::size_t to = draw.below(length);
            window.select(focused, from, to, draw.chance(50) ? from : to);
        } else {
            static constexpr std::array kKeys = {
                rules::FieldKey::Up,     rules::FieldKey::Down,      rules::FieldKey::Enter,
                rules::FieldKey::Escape, rules::FieldKey::Backspace, rules::FieldKey::Delete};
            window.pressKey(focused, kKeys[draw.below(kKeys.size())]);
        }
        std::printf("typed - edit\n");
    }
    if (focused != ControlId::None)
        window.leave(focused);
}

} // namespace

void writeTypedSessions(int count, std::uint64_t seed)
{
    std::vector<ControlId> fields;
    std::vector<ControlId> boxes;
    std::vector<ControlId> lists;
    for (const rules::ControlDefinition &control : rules::windowDefinition()) {
        if (control.kind == ControlKind::SpinEdit || control.kind == ControlKind::MaskEdit)
            fields.push_back(control.id);
        else if (control.kind == ControlKind::CheckBox)
            boxes.push_back(control.id);
        else if (control.kind == ControlKind::ComboBox)
            lists.push_back(control.id);
    }
    Draw draw(seed);
    for (int number = 0; number < count; ++number) {
        std::printf("typed session %d\n", number);
        PrintingView view;
        rules::FormModel window(view);
        window.create();
        session(draw, window, fields, boxes, lists);
    }
}

} // namespace testing_support
