// The page's one window for JavaScript (embind): each DOM event's call and the writes it causes.
//
// How data flows: the page's script turns a DOM event into one call of PageWindow (create,
// focus, tab, boxClosed, wheel, pressKey, type, paste, cut, select, click, choose, and a step
// button's stepPress, stepTick and stepRelease), naming the control by its name in the window's
// definition ("seCurrentDex"). The call becomes one event of
// rules::FormModel, and the writes the model answers with come back as small JavaScript objects
// ({op: 'field', id, text, caret, start, end}, ...), in order, for the script to apply to the
// page (PageWrites). The build's first rendering of the page runs a module of its own, built with
// GEMWRIGHT_FIRST_RENDERING, which also offers the window's definition and a snapshot of the
// whole window as plain objects; the page's module leaves them out.
#include "core/options.h"
#include "rules/form_model.h"
#include "rules/item_controls.h"
#include "rules/window_definition.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace
{

using emscripten::val;
using rules::ControlId;

// The page runs as the program it is a page of: the error box's caption is that program's title,
// as on the desktop.
constexpr std::string_view kProgramFile = "gemwright";

// The page's names of the keys a field answers to, as FieldKey has them.
constexpr std::array<std::pair<std::string_view, rules::FieldKey>, 6> kKeyNames = {{
    {"Up", rules::FieldKey::Up},
    {"Down", rules::FieldKey::Down},
    {"Enter", rules::FieldKey::Enter},
    {"Escape", rules::FieldKey::Escape},
    {"Backspace", rules::FieldKey::Backspace},
    {"Delete", rules::FieldKey::Delete},
}};

// The page's names of the kinds of control, for the first rendering.
constexpr std::array<std::string_view, 9> kKindNames = {
    "window", "group", "label", "picture", "spin", "mask", "list", "box", "memo"};

std::string nameOf(ControlId id)
{
    return std::string(rules::controlName(id));
}

val textOf(std::string_view utf8)
{
    return val(std::string(utf8));
}

val textOf(const rules::Text &utf16)
{
    return val(utf16);
}

val numberOf(std::size_t position)
{
    return val(static_cast<double>(position));
}

val opFor(const char *op)
{
    val write = val::object();
    write.set("op", val(op));
    return write;
}

val opFor(const char *op, ControlId id)
{
    val write = opFor(op);
    write.set("id", val(nameOf(id)));
    return write;
}

// A write that turns something of a control on or off.
val switchOf(const char *op, ControlId id, bool on)
{
    val write = opFor(op, id);
    write.set("on", on);
    return write;
}

// The model's writes as the page's script applies them: one small object each ({op: 'field',
// id, text, caret, start, end}, ...), in order. The report goes to the page whole: one write
// per event that touched it, with every line the report holds once the event is done, so a
// report cut short by an error shows just the lines written before.
class PageWrites
{
public:
    val operator()(const rules::Writes &writes, const std::vector<std::string> &report)
    {
        m_writes = val::array();
        m_report = &report;
        m_reportWritten = false;
        for (const rules::Write &write : writes)
            std::visit([this](const auto &w) { add(w); }, write);
        return m_writes;
    }

private:
    void push(const val &write) { m_writes.call<void>("push", write); }

    void add(const rules::write::Field &w)
    {
        val write = opFor("field", w.id);
        write.set("text", textOf(w.state.text));
        write.set("caret", numberOf(w.state.caret));
        write.set("start", numberOf(w.state.selectionStart));
        write.set("end", numberOf(w.state.selectionEnd));
        push(write);
    }
    void add(const rules::write::Enabled &w) { push(switchOf("enabled", w.id, w.on)); }
    void add(const rules::write::Visible &w) { push(switchOf("visible", w.id, w.on)); }
    void add(const rules::write::ReportCleared &) { addReport(); }
    void add(const rules::write::ReportLine &) { addReport(); }
    void add(const rules::write::Caption &w)
    {
        val write = opFor("caption", w.id);
        write.set("text", textOf(w.text));
        push(write);
    }
    void add(const rules::write::Checked &w) { push(switchOf("checked", w.id, w.on)); }
    void add(const rules::write::Chosen &w)
    {
        val write = opFor("chosen", w.id);
        write.set("index", w.index);
        push(write);
    }
    void add(const rules::write::Focus &w) { push(opFor("focus", w.id)); }
    void add(const rules::write::ErrorBox &w)
    {
        val write = opFor("error");
        write.set("caption", textOf(w.caption));
        write.set("text", textOf(w.text));
        push(write);
    }
    void add(const rules::write::Beep &) { push(opFor("beep")); }
    void add(const rules::write::StepRepeat &w)
    {
        val write = opFor("repeat");
        write.set("after", w.afterMs);
        push(write);
    }
    void add(const rules::write::Recalculated &w)
    {
        val write = opFor("summary");
        write.set("text", textOf(w.bestChoice));
        push(write);
    }

    // The event's one report write, where the report was first touched.
    void addReport()
    {
        if (m_reportWritten)
            return;
        m_reportWritten = true;
        val lines = val::array();
        for (const std::string &line : *m_report)
            lines.call<void>("push", textOf(line));
        val write = opFor("report");
        write.set("lines", lines);
        push(write);
    }

    val m_writes = val::array();
    const std::vector<std::string> *m_report = nullptr;
    bool m_reportWritten = false;
};

// The page's one window: each DOM event's call becomes the model's event, and its writes come
// back for the script to apply.
class PageWindow
{
public:
    PageWindow() = default;
    PageWindow(const PageWindow &) = delete;
    PageWindow &operator=(const PageWindow &) = delete;

    val create() { return play(rules::event::Create{}); }

    // The page's focus came to a control, by a press on it or otherwise.
    val focus(const std::string &control, bool byMouse)
    {
        const rules::Entry entry = byMouse ? rules::Entry::ByMouse : rules::Entry::Otherwise;
        return play<rules::event::Focus>(control, entry);
    }

    val tab(bool backward) { return play(rules::event::Tab{backward}); }

    val boxClosed() { return play(rules::event::BoxClosed{}); }

    val pressKey(const std::string &field, const std::string &key)
    {
        for (const auto &[name, fieldKey] : kKeyNames) {
            if (name == key)
                return play<rules::event::Key>(field, fieldKey);
        }
        return val::array();
    }

    val type(const std::string &field, const std::u16string &text)
    {
        return play<rules::event::Typed>(field, text);
    }

    val paste(const std::string &field, const std::u16string &text)
    {
        return play<rules::event::Pasted>(field, text);
    }

    val cut(const std::string &field) { return play<rules::event::Cut>(field); }

    // Positions in UTF-16 units, as an input element counts them.
    val select(const std::string &field, double start, double end, double caret)
    {
        if (!isPosition(start) || !isPosition(end) || !isPosition(caret))
            return val::array();
        return play<rules::event::Caret>(field, static_cast<std::size_t>(start),
                                         static_cast<std::size_t>(end),
                                         static_cast<std::size_t>(caret));
    }

    val click(const std::string &box) { return play<rules::event::Click>(box); }

    val choose(const std::string &list, int index)
    {
        return play<rules::event::Choice>(list, index);
    }

    // The wheel turned over a control by whole notches, up for more than 0.
    val wheel(const std::string &control, int notchesUp)
    {
        return play<rules::event::Wheel>(control, notchesUp);
    }

    // A step button pressed ("Up" or "Down"), a held one's wait passed, and the button let go.
    val stepPress(const std::string &field, const std::string &direction)
    {
        if (direction != "Up" && direction != "Down")
            return val::array();
        return play<rules::event::StepPress>(field, direction == "Up" ? rules::StepDirection::Up
                                                                      : rules::StepDirection::Down);
    }

    val stepTick() { return play(rules::event::StepTick{}); }

    val stepRelease() { return play(rules::event::StepRelease{}); }

#ifdef GEMWRIGHT_FIRST_RENDERING
    // The whole window as it stands: each control by name with its text, caption, flags and
    // chosen entry, the report's lines and the best choice.
    val snapshot() const
    {
        const rules::WindowSnapshot shown = m_model.snapshot();
        val controls = val::object();
        for (const rules::ControlDefinition &definition : rules::windowDefinition()) {
            const rules::ControlSnapshot &control = shown[definition.id];
            val entry = val::object();
            entry.set("text", textOf(control.field.text));
            entry.set("caption", textOf(control.caption));
            entry.set("enabled", control.enabled);
            entry.set("visible", control.visible);
            entry.set("checked", control.checked);
            entry.set("index", control.itemIndex);
            controls.set(nameOf(definition.id), entry);
        }
        val report = val::array();
        for (const std::string &line : shown.report)
            report.call<void>("push", textOf(line));
        val snapshot = val::object();
        snapshot.set("controls", controls);
        snapshot.set("report", report);
        snapshot.set("summary", textOf(shown.bestChoice));
        return snapshot;
    }
#endif

private:
    // JavaScript numbers: a position is a whole number that is not negative.
    static bool isPosition(double value)
    {
        return value >= 0 && value == static_cast<double>(static_cast<std::size_t>(value));
    }

    val play(const rules::Event &event)
    {
        const rules::Writes writes = m_model.handle(event);
        return m_writes(writes, m_model.report());
    }

    // The event for the control of that name, with the rest of its values; nothing for a name
    // the window does not know.
    template <typename Event, typename... Values>
    val play(const std::string &name, Values &&...values)
    {
        const ControlId id = rules::controlNamed(name);
        if (id == ControlId::None)
            return val::array();
        return play(Event{id, std::forward<Values>(values)...});
    }

    rules::FormModel m_model{kProgramFile};
    PageWrites m_writes;
};

#ifdef GEMWRIGHT_FIRST_RENDERING
// The window's definition as plain objects: each control with its name, kind, parent, caption,
// accessible name and description, the field a caption names (its buddy, or null), bounds and
// default, mask, list entries and check.
val windowDefinition()
{
    val controls = val::array();
    for (const rules::ControlDefinition &definition : rules::windowDefinition()) {
        val control = val::object();
        control.set("name", val(nameOf(definition.id)));
        control.set("kind", textOf(kKindNames[static_cast<std::size_t>(definition.kind)]));
        control.set("parent", definition.parent == ControlId::None
                                  ? val::null()
                                  : val(nameOf(definition.parent)));
        control.set("caption", textOf(definition.caption));
        control.set("accessibleName", textOf(definition.accessibleName));
        control.set("accessibleDescription", textOf(definition.accessibleDescription));
        control.set("buddy", definition.buddy == ControlId::None ? val::null()
                                                                 : val(nameOf(definition.buddy)));
        control.set("minValue", definition.minValue);
        control.set("maxValue", definition.maxValue);
        control.set("value", definition.value);
        control.set("editMask", textOf(definition.editMask));
        control.set("text", textOf(definition.text));
        val items = val::array();
        for (const std::string_view item : definition.items)
            items.call<void>("push", textOf(item));
        control.set("items", items);
        control.set("itemIndex", definition.itemIndex);
        control.set("checked", definition.checked);
        controls.call<void>("push", control);
    }
    return controls;
}

// Each jewelry item's controls by name, in the order of the items: its group, its socket box and
// its rolls, each roll with its box, its fields (Min-Max has two) and its loss label.
val itemControls()
{
    val items = val::array();
    for (const core::ItemSlot slot : core::kItemSlots) {
        const rules::ItemControlIds &ids = rules::itemControlIds(slot);
        const std::array<std::vector<ControlId>, rules::kRollCount> fields = {{
            {ids.dexterity},
            {ids.critChance},
            {ids.critDamage},
            {ids.elemental},
            {ids.weaponMin, ids.weaponMax},
        }};
        val rolls = val::array();
        for (std::size_t roll = 0; roll < rules::kRollCount; ++roll) {
            val names = val::array();
            for (const ControlId field : fields[roll])
                names.call<void>("push", val(nameOf(field)));
            val entry = val::object();
            entry.set("box", val(nameOf(ids.rollBoxes[roll])));
            entry.set("fields", names);
            entry.set("loss", val(nameOf(ids.lossLabels[roll])));
            rolls.call<void>("push", entry);
        }
        val item = val::object();
        item.set("group", val(nameOf(rules::definitionOf(ids.socket).parent)));
        item.set("socket", val(nameOf(ids.socket)));
        item.set("rolls", rolls);
        items.call<void>("push", item);
    }
    return items;
}
#endif

} // namespace

EMSCRIPTEN_BINDINGS(gemwright_page)
{
    emscripten::class_<PageWindow>("PageWindow")
        .constructor<>()
        .function("create", &PageWindow::create)
        .function("focus", &PageWindow::focus)
        .function("tab", &PageWindow::tab)
        .function("boxClosed", &PageWindow::boxClosed)
        .function("pressKey", &PageWindow::pressKey)
        .function("type", &PageWindow::type)
        .function("paste", &PageWindow::paste)
        .function("cut", &PageWindow::cut)
        .function("select", &PageWindow::select)
        .function("click", &PageWindow::click)
        .function("choose", &PageWindow::choose)
        .function("wheel", &PageWindow::wheel)
        .function("stepPress", &PageWindow::stepPress)
        .function("stepTick", &PageWindow::stepTick)
        .function("stepRelease", &PageWindow::stepRelease)
#ifdef GEMWRIGHT_FIRST_RENDERING
        .function("snapshot", &PageWindow::snapshot)
#endif
        ;
#ifdef GEMWRIGHT_FIRST_RENDERING
    emscripten::function("windowDefinition", &windowDefinition);
    emscripten::function("itemControls", &itemControls);
#endif
}
