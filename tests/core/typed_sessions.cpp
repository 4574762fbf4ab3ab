// Sessions of clicks, keys, typed and pasted text through the window's rules, and what the
// window shows after each.
#include "typed_sessions.h"

#include "rules/form_model.h"
#include "rules/text_utf8.h"
#include "rules/window_definition.h"
#include "support/form_writes.h"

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

// Hands the event to the window and writes every write it causes as one line; a user who closes
// each error box at once.
void play(rules::FormModel &window, const rules::Event &event)
{
    rules::Writes writes = window.handle(event);
    for (;;) {
        for (const rules::Write &write : writes)
            std::printf("typed %s\n", describe(write).c_str());
        if (!window.boxOpen())
            return;
        std::printf("typed - close the box\n");
        writes = window.handle(rules::event::BoxClosed{});
    }
}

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
            play(window, rules::event::Click{boxes[draw.below(boxes.size())]});
            std::printf("typed - click\n");
            // The box has the focus now: the next edit goes to a field clicked first.
            focused = ControlId::None;
            continue;
        }
        if (kind < 15) {
            // One draw a statement: the order in which a call's arguments are evaluated is the
            // compiler's, and differs between targets.
            const ControlId list = lists[draw.below(lists.size())];
            play(window, rules::event::Choice{list, static_cast<int>(draw.below(5))});
            std::printf("typed - choose\n");
            focused = ControlId::None;
            continue;
        }
        if (focused == ControlId::None || kind < 25) {
            const ControlId next = fields[draw.below(fields.size())];
            const rules::Entry entry =
                draw.chance(30) ? rules::Entry::ByMouse : rules::Entry::Otherwise;
            play(window, rules::event::Focus{next, entry});
            // A failed check keeps the focus where it was.
            focused = window.focused();
            std::printf("typed - enter %s\n", std::string(rules::controlName(focused)).c_str());
            continue;
        }
        if (kind < 60) {
            play(window, rules::event::Typed{focused, someText(draw)});
        } else if (kind < 66) {
            play(window, rules::event::Pasted{focused, someText(draw)});
        } else if (kind < 70) {
            play(window, rules::event::Cut{focused});
        } else if (kind < 80) {
            const std::size_t length = window.field(focused).text.size() + 1;
            const std::size_t from = draw.below(length);
            const std::size_t to = draw.below(length);
            const std::size_t caret = draw.chance(50) ? from : to;
            play(window, rules::event::Caret{focused, from, to, caret});
        } else {
            static constexpr std::array kKeys = {
                rules::FieldKey::Up,     rules::FieldKey::Down,      rules::FieldKey::Enter,
                rules::FieldKey::Escape, rules::FieldKey::Backspace, rules::FieldKey::Delete};
            play(window, rules::event::Key{focused, kKeys[draw.below(kKeys.size())]});
        }
        std::printf("typed - edit\n");
    }
    // The focus leaves the last field for a box, which applies the field's rule.
    play(window, rules::event::Focus{boxes.front(), rules::Entry::ByMouse});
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
        rules::FormModel window("gemwright");
        play(window, rules::event::Create{});
        session(draw, window, fields, boxes, lists);
    }
}

} // namespace testing_support
