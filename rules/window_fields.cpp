// The spin and masked fields answering the model's events by their rules.
#include "rules/window_fields.h"

#include "rules/typed_text.h"

namespace rules
{

namespace
{

FieldOutcome only(const FieldAnswer &answer)
{
    return {{answer}, std::nullopt};
}

FieldOutcome nothing()
{
    return {};
}

// A check's beeps come first, then, when it failed, its input error.
FieldOutcome checked(const FieldState &state, const CheckAnswer &answer)
{
    FieldOutcome outcome;
    if (answer.beeps > 0)
        outcome.answers.push_back({state, false, answer.beeps});
    outcome.inputError = answer.inputError;
    return outcome;
}

// Each character of the text as its own key, from what the key before it left, so that each one
// entered raises its own change event: every key's answers in turn.
template <typename TypeKey>
FieldOutcome typedOneByOne(FieldState state, std::u16string_view text, TypeKey typeKey)
{
    FieldOutcome outcome;
    for (const Text &character : typedCharacters(text)) {
        for (const FieldAnswer &answer : typeKey(state, character)) {
            outcome.answers.push_back(answer);
            state = answer.state;
        }
    }
    return outcome;
}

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

SpinWindowField::SpinWindowField(const SpinSettings &settings, std::int32_t value)
    : m_settings(settings)
{
    // The default is written through the bounds, as setting Value writes it.
    show(setValue({}, m_settings, value).state, true);
}

void SpinWindowField::show(const FieldState &state, bool changed)
{
    m_state = state;
    if (changed)
        m_reading = SpinReading(m_state.text);
}

FieldOutcome SpinWindowField::enter(Entry entry) const
{
    return only(rules::enter(m_state, m_settings, entry));
}

FieldOutcome SpinWindowField::leave() const
{
    return only(rules::leave(m_state, m_settings));
}

FieldOutcome SpinWindowField::key(FieldKey key) const
{
    switch (key) {
    case FieldKey::Up:
    case FieldKey::Down:
    case FieldKey::Enter: {
        const SpinKey spinKey = key == FieldKey::Up     ? SpinKey::Up
                                : key == FieldKey::Down ? SpinKey::Down
                                                        : SpinKey::Enter;
        if (const auto answer = rules::pressKey(m_state, m_settings, spinKey, u""))
            return only(*answer);
        return nothing();
    }
    case FieldKey::Backspace:
    case FieldKey::Delete:
        if (m_settings.EditorEnabled)
            return only(removeText(m_state, key == FieldKey::Backspace));
        return nothing();
    case FieldKey::Escape:
        break;
    }
    return nothing();
}

FieldOutcome SpinWindowField::type(std::u16string_view text) const
{
    return typedOneByOne(m_state, text, [this](const FieldState &state, const Text &character) {
        return std::vector<FieldAnswer>{rules::type(state, m_settings, character)};
    });
}

FieldOutcome SpinWindowField::paste(std::u16string_view text) const
{
    return only(rules::paste(m_state, m_settings, text));
}

FieldOutcome SpinWindowField::cut() const
{
    if (m_settings.EditorEnabled && m_state.hasSelection())
        return only(removeText(m_state, true));
    return nothing();
}

MaskWindowField::MaskWindowField(std::u16string_view editMask, std::u16string_view text)
    : m_field(EditMask(editMask))
{
    m_state.text = m_field.mask().shownText(Text(text));
}

FieldOutcome MaskWindowField::enter(Entry entry)
{
    return only(m_field.enter(m_state, entry));
}

FieldOutcome MaskWindowField::leave()
{
    return checked(m_state, m_field.leave(m_state));
}

FieldOutcome MaskWindowField::key(FieldKey key)
{
    switch (key) {
    case FieldKey::Enter:
        return checked(m_state, m_field.confirm(m_state));
    case FieldKey::Escape:
        return only(m_field.escape(m_state));
    case FieldKey::Backspace:
        return only(m_field.backspace(m_state));
    case FieldKey::Delete:
        return only(m_field.deleteForward(m_state));
    case FieldKey::Up:
    case FieldKey::Down:
        break;
    }
    return nothing();
}

FieldOutcome MaskWindowField::type(std::u16string_view text) const
{
    // A refused character beeps and ends its key, not the keys after it.
    return typedOneByOne(m_state, text, [this](const FieldState &state, const Text &character) {
        return m_field.typeKey(state, character);
    });
}

FieldOutcome MaskWindowField::paste(std::u16string_view text) const
{
    return only(m_field.paste(m_state, text));
}

FieldOutcome MaskWindowField::cut() const
{
    return only(m_field.cut(m_state));
}

} // namespace rules
