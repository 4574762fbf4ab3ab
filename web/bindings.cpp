// The page's one window for JavaScript (embind): each DOM event's call and the writes it causes.
//
// How data flows: the page's script turns a DOM event into one call of PageWindow (create,
// enter, leave, pressKey, type, paste, cut, select, click, choose), naming the control by its
// name in the window's definition ("seCurrentDex"). The call goes to rules::FormModel, which
// reports everything the window would show to this class as its FieldView; each report becomes
// one small JavaScript object ({op: 'field', id, text, caret, start, end}, ...), kept in order,
// and the call returns them all for the script to apply to the page. The window's definition is
// offered as plain objects too, for the build's first rendering of the page.
#include "core/options.h"
#include "rules/error_texts.h"
#include "rules/form_model.h"
#include "rules/window_definition.h"
#include "runtime/errors.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

using emscripten::val;
using rules::ControlId;

// A page has no program file whose name would give the error box its caption
// (applicationTitleFor); the page's own short name stands in for it.
constexpr std::string_view kErrorBoxCaption = "Gemwright";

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

// The short summary of the best choice names each item by its group's caption and each roll by
// its box's caption (Ring 1's boxes, whose captions all three items share), in ReplaceOption
// order after the untouched option, which only an item without a socket keeps.
constexpr std::array<ControlId, 3> kItemGroups = {ControlId::grpRing1, ControlId::grpRing2,
                                                  ControlId::grpAmulet};
constexpr std::array<ControlId, core::kOptionCount - 1> kRollBoxes = {
    ControlId::cbDexRing1, ControlId::cbCCRing1, ControlId::cbCDRing1, ControlId::cbElementalRing1,
    ControlId::cbMinMaxRing1};
constexpr std::string_view kUntouchedWords = "no socket";
constexpr std::string_view kNoChoiceWords = "no usable choice";
constexpr std::string_view kSummarySeparator = ", ";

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

std::string rollWords(core::ReplaceOption option)
{
    if (option == core::kUntouched)
        return std::string(kUntouchedWords);
    return std::string(rules::definitionOf(kRollBoxes[core::optionIndex(option) - 1]).caption);
}

// "Ring 1: Dexterity, Ring 2: CC, Amulet: Dexterity".
std::string summaryOf(const core::CalculationState &results)
{
    if (!results.bestFound)
        return std::string(kNoChoiceWords);
    std::string summary;
    for (const core::ItemSlot slot : core::kItemSlots) {
        if (!summary.empty())
            summary += kSummarySeparator;
        summary += rules::definitionOf(kItemGroups[static_cast<std::size_t>(core::slotIndex(slot))])
                       .caption;
        summary += ": ";
        summary += rollWords(results.best.of(slot));
    }
    return summary;
}

class PageWindow final : public rules::FieldView
{
public:
    PageWindow() = default;
    PageWindow(const PageWindow &) = delete;
    PageWindow &operator=(const PageWindow &) = delete;

    val create()
    {
        m_model.create();
        return take();
    }

    val enter(const std::string &field, bool byMouse)
    {
        if (const auto id = controlOf(field))
            m_model.enter(*id, byMouse);
        return take();
    }

    val leave(const std::string &field)
    {
        if (const auto id = controlOf(field))
            m_model.leave(*id);
        return take();
    }

    val pressKey(const std::string &field, const std::string &key)
    {
        const auto id = controlOf(field);
        for (const auto &[name, fieldKey] : kKeyNames) {
            if (id && name == key)
                m_model.pressKey(*id, fieldKey);
        }
        return take();
    }

    val type(const std::string &field, const std::u16string &text)
    {
        if (const auto id = controlOf(field))
            m_model.type(*id, text);
        return take();
    }

    val paste(const std::string &field, const std::u16string &text)
    {
        if (const auto id = controlOf(field))
            m_model.paste(*id, text);
        return take();
    }

    val cut(const std::string &field)
    {
        if (const auto id = controlOf(field))
            m_model.cut(*id);
        return take();
    }

    // Positions in UTF-16 units, as an input element counts them.
    val select(const std::string &field, double start, double end, double caret)
    {
        const auto id = controlOf(field);
        if (id && isPosition(start) && isPosition(end) && isPosition(caret))
            m_model.select(*id, static_cast<std::size_t>(start), static_cast<std::size_t>(end),
                           static_cast<std::size_t>(caret));
        return take();
    }

    val click(const std::string &box)
    {
        if (const auto id = controlOf(box))
            m_model.click(*id);
        return take();
    }

    val choose(const std::string &list, int index)
    {
        if (const auto id = controlOf(list))
            m_model.choose(*id, index);
        return take();
    }

    // FormView.
    void setEnabled(ControlId control, bool enabled) override
    {
        addSwitch("enabled", control, enabled);
    }

    void setVisible(ControlId control, bool visible) override
    {
        addSwitch("visible", control, visible);
    }

    // The report goes to the page whole: one write per event that touched it, with every line
    // it holds by then, so a report cut short by an error shows just the lines written before.
    void clearReport() override
    {
        m_reportLines.clear();
        reportWrite();
    }

    void appendReportLine(std::string_view line) override
    {
        m_reportLines.emplace_back(line);
        reportWrite().call<void>("push", textOf(line));
    }

    void setCaption(ControlId label, std::string_view caption) override
    {
        val write = opFor("caption", label);
        write.set("text", textOf(caption));
        add(write);
    }

    void showError(const runtime::Exception &error) override
    {
        val write = val::object();
        write.set("op", val("error"));
        write.set("caption", textOf(kErrorBoxCaption));
        write.set("text", textOf(rules::errorBoxText(error)));
        add(write);
    }

    // The best choice is new once the search has run, even when a later step failed.
    void recalculationEnded() override
    {
        val write = val::object();
        write.set("op", val("summary"));
        write.set("text", textOf(summaryOf(m_model.form().results())));
        add(write);
    }

    // FieldView.
    void showField(ControlId field, const rules::FieldState &state) override
    {
        val write = opFor("field", field);
        write.set("text", textOf(state.text));
        write.set("caret", numberOf(state.caret));
        write.set("start", numberOf(state.selectionStart));
        write.set("end", numberOf(state.selectionEnd));
        add(write);
    }

    void showChecked(ControlId box, bool checked) override { addSwitch("checked", box, checked); }

    void showChosen(ControlId list, int index) override
    {
        val write = opFor("chosen", list);
        write.set("index", index);
        add(write);
    }

    void focusField(ControlId field) override { add(opFor("focus", field)); }

    void beep() override
    {
        val write = val::object();
        write.set("op", val("beep"));
        add(write);
    }

private:
    static std::optional<ControlId> controlOf(const std::string &name)
    {
        const ControlId id = rules::controlNamed(name);
        if (id == ControlId::None)
            return std::nullopt;
        return id;
    }

    // JavaScript numbers: a position is a whole number that is not negative.
    static bool isPosition(double value)
    {
        return value >= 0 && value == static_cast<double>(static_cast<std::size_t>(value));
    }

    static val opFor(const char *op, ControlId id)
    {
        val write = val::object();
        write.set("op", val(op));
        write.set("id", val(nameOf(id)));
        return write;
    }

    void add(const val &write) { m_writes.call<void>("push", write); }

    // A write that turns something of a control on or off.
    void addSwitch(const char *op, ControlId id, bool on)
    {
        val write = opFor(op, id);
        write.set("on", on);
        add(write);
    }

    // The lines of this event's report write, made with the lines the report holds so far.
    val reportWrite()
    {
        if (!m_reportOpen) {
            val lines = val::array();
            for (const std::string &line : m_reportLines)
                lines.call<void>("push", textOf(line));
            val write = val::object();
            write.set("op", val("report"));
            write.set("lines", lines);
            add(write);
            m_report = lines;
            m_reportOpen = true;
            return lines;
        }
        return m_report;
    }

    val take()
    {
        val writes = m_writes;
        m_writes = val::array();
        m_report = val::undefined();
        m_reportOpen = false;
        return writes;
    }

    val m_writes = val::array();
    val m_report = val::undefined();
    bool m_reportOpen = false;
    std::vector<std::string> m_reportLines;
    rules::FormModel m_model{*this};
};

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

// The names of the controls the Tab key visits, in its order.
val tabOrder()
{
    val names = val::array();
    for (const ControlId id : rules::tabOrder())
        names.call<void>("push", val(nameOf(id)));
    return names;
}

} // namespace

EMSCRIPTEN_BINDINGS(gemwright_page)
{
    emscripten::class_<PageWindow>("PageWindow")
        .constructor<>()
        .function("create", &PageWindow::create)
        .function("enter", &PageWindow::enter)
        .function("leave", &PageWindow::leave)
        .function("pressKey", &PageWindow::pressKey)
        .function("type", &PageWindow::type)
        .function("paste", &PageWindow::paste)
        .function("cut", &PageWindow::cut)
        .function("select", &PageWindow::select)
        .function("click", &PageWindow::click)
        .function("choose", &PageWindow::choose);
    emscripten::function("windowDefinition", &windowDefinition);
    emscripten::function("tabOrder", &tabOrder);
}
