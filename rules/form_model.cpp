// The window as plain values: each event through its field's rules, then the window's handler.
#include "rules/form_model.h"

#include "rules/best_choice.h"
#include "rules/error_texts.h"
#include "rules/step_repeat.h"
#include "rules/text_utf8.h"
#include "rules/window_definition.h"

#include <algorithm>
#include <iterator>
#include <span>
#include <type_traits>
#include <utility>

namespace rules
{

namespace
{

SpinSettings spinSettingsOf(const ControlDefinition &definition)
{
    SpinSettings settings;
    settings.MinValue = definition.minValue;
    settings.MaxValue = definition.maxValue;
    return settings;
}

} // namespace

FormModel::FormModel(std::string_view programFile)
    : m_form(*this, *this), m_errorBoxCaption(applicationTitleFor(programFile))
{
    for (const ControlDefinition &definition : windowDefinition()) {
        Control &control = at(definition.id);
        control.caption = std::string(definition.caption);
        switch (definition.kind) {
        case ControlKind::SpinEdit:
            control.field.emplace<SpinWindowField>(spinSettingsOf(definition), definition.value);
            break;
        case ControlKind::MaskEdit:
            control.field.emplace<MaskWindowField>(utf16Of(definition.editMask),
                                                   utf16Of(definition.text));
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

Writes FormModel::handle(const Event &event)
{
    m_writes.clear();
    // While the error box is open it takes all input; only its closing is the window's.
    if (!m_boxOpen || std::holds_alternative<event::BoxClosed>(event))
        std::visit([this](const auto &happened) { on(happened); }, event);
    return std::exchange(m_writes, {});
}

Writes FormModel::run(void (MainForm::*handler)())
{
    m_writes.clear();
    (m_form.*handler)();
    return std::exchange(m_writes, {});
}

WindowSnapshot FormModel::snapshot() const
{
    WindowSnapshot snapshot;
    for (const ControlDefinition &definition : windowDefinition()) {
        const ControlState &control = at(definition.id);
        ControlSnapshot &shown = snapshot[definition.id];
        static_cast<ControlState &>(shown) = control;
        shown.field = field(definition.id);
    }
    snapshot.report = m_report;
    snapshot.bestChoice = m_bestChoice;
    return snapshot;
}

const FieldState &FormModel::field(ControlId id) const
{
    static const FieldState kNoField;
    if (const auto *spin = std::get_if<SpinWindowField>(&at(id).field))
        return spin->state();
    if (const auto *mask = std::get_if<MaskWindowField>(&at(id).field))
        return mask->state();
    return kNoField;
}

template <typename Act> auto FormModel::withField(ControlId id, Act act)
{
    if (auto *spin = std::get_if<SpinWindowField>(&at(id).field))
        return act(*spin);
    if (auto *mask = std::get_if<MaskWindowField>(&at(id).field))
        return act(*mask);
    using Answer = decltype(act(std::declval<SpinWindowField &>()));
    if constexpr (!std::is_void_v<Answer>)
        return Answer{};
}

bool FormModel::isField(ControlId id) const
{
    return id != ControlId::None && !std::holds_alternative<std::monostate>(at(id).field);
}

bool FormModel::takesInput(ControlId field) const
{
    return isField(field) && at(field).enabled;
}

bool FormModel::isEditing(ControlId field) const
{
    return field == m_focus && takesInput(field);
}

bool FormModel::takesFocus(ControlId control) const
{
    if (control == ControlId::None || !at(control).enabled)
        return false;
    switch (definitionOf(control).kind) {
    case ControlKind::SpinEdit:
    case ControlKind::MaskEdit:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
    case ControlKind::Memo:
        return true;
    default:
        return false;
    }
}

bool FormModel::moveFocus(ControlId control, Entry entry)
{
    if (control == m_focus)
        return true;
    if (!takesFocus(control)) {
        // The focus stays where it is; a face that moved its own puts it back.
        if (m_focus != ControlId::None)
            m_writes.emplace_back(write::Focus{m_focus});
        return false;
    }
    const ControlId leaving = m_focus;
    if (isField(leaving)) {
        // Leaving applies the field's rule even when a click elsewhere has just disabled it.
        const FieldOutcome left = withField(leaving, [](auto &field) { return field.leave(); });
        apply(leaving, left);
        // A failed check keeps the focus in its field (report() took it back).
        if (left.inputError)
            return false;
    }
    m_focus = control;
    m_writes.emplace_back(write::Focus{control});
    if (takesInput(control))
        answer(control, [entry](auto &field) { return field.enter(entry); });
    return true;
}

bool FormModel::pressTakesFocus(ControlId control, Entry entry)
{
    return moveFocus(control, entry) && !m_boxOpen;
}

void FormModel::openBox(write::ErrorBox box)
{
    if (m_boxOpen) {
        m_waitingBoxes.push_back(std::move(box));
        return;
    }
    m_boxOpen = true;
    m_writes.emplace_back(std::move(box));
}

template <typename Answer> void FormModel::answer(ControlId field, Answer ask)
{
    apply(field, withField(field, ask));
}

void FormModel::apply(ControlId field, const FieldOutcome &outcome)
{
    for (const FieldAnswer &answer : outcome.answers)
        apply(field, answer);
    if (outcome.inputError)
        report(field, *outcome.inputError);
}

void FormModel::apply(ControlId field, const FieldAnswer &answer)
{
    for (int beep = 0; beep < answer.beeps; ++beep)
        m_writes.emplace_back(write::Beep{});
    if (answer.state == this->field(field))
        return;
    withField(field, [&answer](auto &kind) { kind.show(answer.state, answer.changed); });
    m_writes.emplace_back(write::Field{field, answer.state});
    if (answer.changed)
        m_form.seInputChange();
}

void FormModel::report(ControlId field, const InputErrorReport &inputError)
{
    FieldState shown = this->field(field);
    shown.caret = inputError.caret;
    shown.selectionStart = shown.caret;
    shown.selectionEnd = shown.caret;
    withField(field, [&shown](auto &kind) { kind.show(shown, false); });
    m_writes.emplace_back(write::Focus{field});
    m_writes.emplace_back(write::Field{field, shown});
    openBox({m_errorBoxCaption, errorBoxText(inputError.error)});
}

void FormModel::on(const event::Create &)
{
    m_form.FormCreate();
    for (const ControlDefinition &definition : windowDefinition()) {
        if (isField(definition.id))
            m_writes.emplace_back(write::Field{definition.id, field(definition.id)});
    }
    // The first activation enters the first control of the tab order.
    for (const ControlId control : tabOrder()) {
        if (takesFocus(control)) {
            moveFocus(control, Entry::Otherwise);
            break;
        }
    }
}

void FormModel::on(const event::Focus &event)
{
    moveFocus(event.control, event.entry);
}

void FormModel::on(const event::Tab &event)
{
    const std::span<const ControlId> order = tabOrder();
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    const auto found = std::find(order.begin(), order.end(), m_focus);
    // From a control outside the order (the report box) Tab starts at its start or end.
    std::ptrdiff_t at =
        found == order.end() ? (event.backward ? count : -1) : std::distance(order.begin(), found);
    for (std::ptrdiff_t tried = 0; tried < count; ++tried) {
        at = ((event.backward ? at - 1 : at + 1) % count + count) % count;
        const ControlId next = order[static_cast<std::size_t>(at)];
        if (takesFocus(next)) {
            moveFocus(next, Entry::Otherwise);
            return;
        }
    }
}

void FormModel::on(const event::BoxClosed &)
{
    if (!m_boxOpen)
        return;
    if (!m_waitingBoxes.empty()) {
        m_writes.emplace_back(std::move(m_waitingBoxes.front()));
        m_waitingBoxes.erase(m_waitingBoxes.begin());
        return;
    }
    m_boxOpen = false;
    // The focus goes back where the window keeps it, with the field's own caret.
    if (m_focus == ControlId::None)
        return;
    m_writes.emplace_back(write::Focus{m_focus});
    if (isField(m_focus))
        m_writes.emplace_back(write::Field{m_focus, field(m_focus)});
}

void FormModel::on(const event::Key &event)
{
    if (isEditing(event.field))
        answer(event.field, [&event](auto &field) { return field.key(event.key); });
}

void FormModel::on(const event::Typed &event)
{
    if (isEditing(event.field))
        answer(event.field, [&event](auto &field) { return field.type(event.text); });
}

void FormModel::on(const event::Pasted &event)
{
    if (isEditing(event.field))
        answer(event.field, [&event](auto &field) { return field.paste(event.text); });
}

void FormModel::on(const event::Cut &event)
{
    if (isEditing(event.field))
        answer(event.field, [](auto &field) { return field.cut(); });
}

void FormModel::on(const event::Caret &event)
{
    if (!isField(event.field) || event.field != m_focus)
        return;
    const FieldState &now = field(event.field);
    const std::size_t length = now.text.size();
    FieldState next = now;
    next.selectionStart = std::min(std::min(event.selectionStart, event.selectionEnd), length);
    next.selectionEnd = std::min(std::max(event.selectionStart, event.selectionEnd), length);
    next.caret = std::min(event.caret, length);
    apply(event.field, FieldAnswer{next, false, 0});
}

void FormModel::on(const event::Click &event)
{
    // A click gives the box the focus first; a check that fails there takes the click.
    Control &control = at(event.box);
    if (definitionOf(event.box).kind != ControlKind::CheckBox || !control.enabled ||
        !pressTakesFocus(event.box, Entry::ByMouse))
        return;
    control.checked = !control.checked;
    m_writes.emplace_back(write::Checked{event.box, control.checked});
    m_form.cbChangeSelectionClick();
}

void FormModel::on(const event::Choice &event)
{
    Control &control = at(event.list);
    const auto entries = static_cast<int>(definitionOf(event.list).items.size());
    if (definitionOf(event.list).kind != ControlKind::ComboBox || !control.enabled ||
        event.index < 0 || event.index >= entries || event.index == control.itemIndex ||
        !pressTakesFocus(event.list, Entry::ByMouse))
        return;
    choose(event.list, event.index);
}

void FormModel::on(const event::Wheel &event)
{
    if (event.control == ControlId::None || event.control != m_focus ||
        definitionOf(event.control).kind != ControlKind::ComboBox || !at(event.control).enabled)
        return;
    const auto last = static_cast<int>(definitionOf(event.control).items.size()) - 1;
    const int index = std::clamp(at(event.control).itemIndex - event.notchesUp, 0, last);
    if (index != at(event.control).itemIndex)
        choose(event.control, index);
}

void FormModel::choose(ControlId list, int index)
{
    at(list).itemIndex = index;
    m_writes.emplace_back(write::Chosen{list, index});
    m_form.seInputChange();
}

void FormModel::on(const event::StepPress &event)
{
    // The button gives its field the focus first; a check that fails there takes the press.
    if (!takesInput(event.field) ||
        !std::holds_alternative<SpinWindowField>(at(event.field).field) ||
        !pressTakesFocus(event.field, Entry::Otherwise))
        return;
    m_held = HeldStep{event.field, event.direction};
    stepHeld(kStepRepeatDelayMs);
}

void FormModel::on(const event::StepTick &)
{
    if (m_held)
        stepHeld(kStepRepeatIntervalMs);
}

void FormModel::on(const event::StepRelease &)
{
    m_held.reset();
}

void FormModel::stepHeld(int nextWaitMs)
{
    const HeldStep held = *m_held;
    // A field that a step of its own has disabled, or that the focus has left, steps no more.
    if (!isEditing(held.field)) {
        m_held.reset();
        return;
    }
    const FieldKey key = held.direction == StepDirection::Up ? FieldKey::Up : FieldKey::Down;
    answer(held.field, [key](auto &field) { return field.key(key); });
    // The box takes the mouse: the button is let go.
    if (m_boxOpen)
        m_held.reset();
    else
        m_writes.emplace_back(write::StepRepeat{nextWaitMs});
}

std::int32_t FormModel::spinValue(ControlId field) const
{
    const auto *spin = std::get_if<SpinWindowField>(&at(field).field);
    return spin != nullptr ? spin->value() : 0;
}

bool FormModel::spinTextEmpty(ControlId field) const
{
    return this->field(field).text.empty();
}

std::string FormModel::maskText(ControlId field) const
{
    const auto *mask = std::get_if<MaskWindowField>(&at(field).field);
    return mask != nullptr ? utf8Of(mask->text()) : std::string();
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
    m_writes.emplace_back(write::Enabled{control, enabled});
}

void FormModel::setVisible(ControlId control, bool visible)
{
    at(control).visible = visible;
    m_writes.emplace_back(write::Visible{control, visible});
}

void FormModel::clearReport()
{
    m_report.clear();
    m_writes.emplace_back(write::ReportCleared{});
}

void FormModel::appendReportLine(std::string_view line)
{
    m_report.emplace_back(line);
    m_writes.emplace_back(write::ReportLine{std::string(line)});
}

void FormModel::setCaption(ControlId label, std::string_view caption)
{
    at(label).caption = caption;
    m_writes.emplace_back(write::Caption{label, std::string(caption)});
}

void FormModel::showError(const runtime::Exception &error)
{
    openBox({m_errorBoxCaption, errorBoxText(error)});
}

void FormModel::recalculationEnded()
{
    m_bestChoice = bestChoiceLine(m_form.results());
    m_writes.emplace_back(write::Recalculated{m_bestChoice});
}

} // namespace rules
