// The window as plain values: each event through its field's rule, then the window's handler.
#include "rules/form_model.h"

#include "rules/text_utf8.h"
#include "rules/window_definition.h"
#include "runtime/errors.h"

#include <algorithm>

namespace rules
{

namespace
{

// A text box's own removal of the selection, or of the character before (Backspace) or at
// (Delete) the caret, for the spin fields of a toolkit without a text box of its own.
FieldAnswer removeText(const FieldState &state, bool backward)
{
    FieldState next = state;
    std::size_t from = state.selectionStart;
    std::size_t to = state.selectionEnd;
    if (!state.hasSelection()) {
        from = state.caret;
        to = state.caret;
        if (backward && from > 0)
            --from;
        else if (!backward && to < state.text.size())
            ++to;
    }
    next.text.erase(from, to - from);
    next.caret = from;
    next.selectionStart = from;
    next.selectionEnd = from;
    return {next, next.text != state.text, 0};
}

} // namespace

FormModel::FormModel(FieldView &view) : m_view(view), m_form(*this, *this)
{
    for (const ControlDefinition &definition : windowDefinition()) {
        Control &control = at(definition.id);
        switch (definition.kind) {
        case ControlKind::SpinEdit:
            control.spin.MinValue = definition.minValue;
            control.spin.MaxValue = definition.maxValue;
            // The default is written through the bounds, as setting Value writes it.
            control.state = setValue({}, control.spin, definition.value).state;
            control.reading = SpinReading(control.state.text);
            break;
        case ControlKind::MaskEdit:
            control.mask = MaskField(EditMask(utf16Of(definition.editMask)));
            control.state.text = control.mask.mask().shownText(utf16Of(definition.text));
            break;
        case ControlKind::ComboBox:
            control.itemIndex = definition.itemIndex;
            break;
        case ControlKind::CheckBox:
            control.checked = definition.checked;
            break;
        default:
            break;
        }
    }
}

void FormModel::create()
{
    m_form.FormCreate();
    for (const ControlDefinition &definition : windowDefinition()) {
        const Control &control = at(definition.id);
        if (isSpin(definition.id) || isMask(definition.id))
            m_view.showField(definition.id, control.state);
    }
}

bool FormModel::takesInput(ControlId field) const
{
    return (isSpin(field) || isMask(field)) && at(field).enabled;
}

bool FormModel::isSpin(ControlId id) const
{
    return definitionOf(id).kind == ControlKind::SpinEdit;
}

bool FormModel::isMask(ControlId id) const
{
    return definitionOf(id).kind == ControlKind::MaskEdit;
}

void FormModel::apply(ControlId field, const FieldAnswer &answer)
{
    for (int beep = 0; beep < answer.beeps; ++beep)
        m_view.beep();
    Control &control = at(field);
    if (answer.state == control.state)
        return;
    control.state = answer.state;
    if (answer.changed && isSpin(field))
        control.reading = SpinReading(control.state.text);
    m_view.showField(field, control.state);
    if (answer.changed)
        m_form.seInputChange();
}

void FormModel::check(ControlId field, const CheckAnswer &answer)
{
    for (int beep = 0; beep < answer.beeps; ++beep)
        m_view.beep();
    if (answer.passed())
        return;
    // The focus goes back to the field with the caret on the first blank required position.
    Control &control = at(field);
    control.state.caret = answer.inputError->caret;
    control.state.selectionStart = control.state.caret;
    control.state.selectionEnd = control.state.caret;
    m_view.focusField(field);
    m_view.showField(field, control.state);
    m_view.showError(answer.inputError->error);
}

void FormModel::enter(ControlId field, bool byMouse)
{
    if (!takesInput(field))
        return;
    Control &control = at(field);
    const Entry entry = byMouse ? Entry::ByMouse : Entry::Otherwise;
    if (isSpin(field))
        apply(field, rules::enter(control.state, control.spin, entry));
    else if (isMask(field))
        apply(field, control.mask.enter(control.state, entry));
}

void FormModel::leave(ControlId field)
{
    Control &control = at(field);
    if (isSpin(field))
        apply(field, rules::leave(control.state, control.spin));
    else if (isMask(field))
        check(field, control.mask.leave(control.state));
}

void FormModel::pressKey(ControlId field, FieldKey key)
{
    if (!takesInput(field))
        return;
    Control &control = at(field);
    if (isSpin(field)) {
        switch (key) {
        case FieldKey::Up:
        case FieldKey::Down:
        case FieldKey::Enter: {
            const SpinKey spinKey = key == FieldKey::Up     ? SpinKey::Up
                                    : key == FieldKey::Down ? SpinKey::Down
                                                            : SpinKey::Enter;
            if (const auto answer = rules::pressKey(control.state, control.spin, spinKey, u""))
                apply(field, *answer);
            return;
        }
        case FieldKey::Backspace:
        case FieldKey::Delete:
            if (control.spin.EditorEnabled)
                apply(field, removeText(control.state, key == FieldKey::Backspace));
            return;
        case FieldKey::Escape:
            return;
        }
    }
    if (!isMask(field))
        return;
    switch (key) {
    case FieldKey::Enter:
        check(field, control.mask.confirm(control.state));
        return;
    case FieldKey::Escape:
        apply(field, control.mask.escape(control.state));
        return;
    case FieldKey::Backspace:
        apply(field, control.mask.backspace(control.state));
        return;
    case FieldKey::Delete:
        apply(field, control.mask.deleteForward(control.state));
        return;
    case FieldKey::Up:
    case FieldKey::Down:
        return;
    }
}

void FormModel::type(ControlId field, std::u16string_view text)
{
    if (!takesInput(field))
        return;
    Control &control = at(field);
    // Each character as its own key, so each one entered raises its own change event.
    for (const Text &character : typedCharacters(text)) {
        if (isSpin(field)) {
            apply(field, rules::type(control.state, control.spin, character));
            continue;
        }
        for (const FieldAnswer &answer : control.mask.typeKey(control.state, character))
            apply(field, answer);
    }
}

void FormModel::paste(ControlId field, std::u16string_view text)
{
    if (!takesInput(field))
        return;
    Control &control = at(field);
    if (isSpin(field))
        apply(field, rules::paste(control.state, control.spin, text));
    else if (isMask(field))
        apply(field, control.mask.paste(control.state, text));
}

void FormModel::cut(ControlId field)
{
    if (!takesInput(field))
        return;
    Control &control = at(field);
    if (isSpin(field) && control.spin.EditorEnabled && control.state.hasSelection())
        apply(field, removeText(control.state, true));
    else if (isMask(field))
        apply(field, control.mask.cut(control.state));
}

void FormModel::select(ControlId field, std::size_t selectionStart, std::size_t selectionEnd,
                       std::size_t caret)
{
    Control &control = at(field);
    const std::size_t length = control.state.text.size();
    FieldState next = control.state;
    next.selectionStart = std::min(std::min(selectionStart, selectionEnd), length);
    next.selectionEnd = std::min(std::max(selectionStart, selectionEnd), length);
    next.caret = std::min(caret, length);
    apply(field, {next, false, 0});
}

void FormModel::click(ControlId box)
{
    Control &control = at(box);
    if (definitionOf(box).kind != ControlKind::CheckBox || !control.enabled)
        return;
    control.checked = !control.checked;
    m_view.showChecked(box, control.checked);
    m_form.cbChangeSelectionClick();
}

void FormModel::choose(ControlId list, int index)
{
    Control &control = at(list);
    const auto entries = static_cast<int>(definitionOf(list).items.size());
    if (definitionOf(list).kind != ControlKind::ComboBox || !control.enabled || index < 0 ||
        index >= entries || index == control.itemIndex)
        return;
    control.itemIndex = index;
    m_view.showChosen(list, index);
    m_form.seInputChange();
}

std::int32_t FormModel::spinValue(ControlId field) const
{
    const Control &control = at(field);
    return control.reading.Value(control.spin);
}

bool FormModel::spinTextEmpty(ControlId field) const
{
    return at(field).state.text.empty();
}

std::string FormModel::maskText(ControlId field) const
{
    const Control &control = at(field);
    return utf8Of(control.mask.mask().Text(control.state.text));
}

bool FormModel::isChecked(ControlId box) const
{
    return at(box).checked;
}

int FormModel::itemIndex(ControlId list) const
{
    return at(list).itemIndex;
}

bool FormModel::isEnabled(ControlId control) const
{
    return at(control).enabled;
}

void FormModel::setEnabled(ControlId control, bool enabled)
{
    at(control).enabled = enabled;
    m_view.setEnabled(control, enabled);
}

void FormModel::setVisible(ControlId control, bool visible)
{
    at(control).visible = visible;
    m_view.setVisible(control, visible);
}

void FormModel::clearReport()
{
    m_view.clearReport();
}

void FormModel::appendReportLine(std::string_view line)
{
    m_view.appendReportLine(line);
}

void FormModel::setCaption(ControlId label, std::string_view caption)
{
    m_view.setCaption(label, caption);
}

void FormModel::showError(const runtime::Exception &error)
{
    m_view.showError(error);
}

void FormModel::recalculationStarted()
{
    m_view.recalculationStarted();
}

void FormModel::recalculationEnded()
{
    m_view.recalculationEnded();
}

} // namespace rules
