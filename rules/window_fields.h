// The window's two kinds of field as FormModel keeps them: each holds what it shows and answers
// the model's events by its own rules.
//
// An answer is computed from what the field shows and changes nothing; FormModel applies it
// answer by answer (show), running the change event after each change of text, so that each
// typed character raises its own. The masked field's remembered entry text is the one state an
// answer keeps (enter, and the checks).
#pragma once

#include "rules/field_state.h"
#include "rules/form_event.h"
#include "rules/mask_field.h"
#include "rules/spin_field.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rules
{

// What a field answers an event with: the states it shows in turn, then the input error of a
// failed check, when one failed.
struct FieldOutcome {
    std::vector<FieldAnswer> answers;
    std::optional<InputErrorReport> inputError;
};

class SpinWindowField
{
public:
    SpinWindowField(const SpinSettings &settings, std::int32_t value);

    const FieldState &state() const { return m_state; }
    void show(const FieldState &state, bool changed);
    // Value: the text read as an integer, or MinValue when it is not one.
    std::int32_t value() const { return m_reading.Value(m_settings); }

    FieldOutcome enter(Entry entry) const;
    FieldOutcome leave() const;
    FieldOutcome key(FieldKey key) const;
    FieldOutcome type(std::u16string_view text) const;
    FieldOutcome paste(std::u16string_view text) const;
    FieldOutcome cut() const;

private:
    SpinSettings m_settings;
    FieldState m_state;
    SpinReading m_reading;
};

class MaskWindowField
{
public:
    MaskWindowField(std::u16string_view editMask, std::u16string_view text);

    const FieldState &state() const { return m_state; }
    void show(const FieldState &state, bool) { m_state = state; }
    // Text: the blanks as spaces, the fixed characters in place.
    Text text() const { return m_field.mask().Text(m_state.text); }

    FieldOutcome enter(Entry entry);
    FieldOutcome leave();
    FieldOutcome key(FieldKey key);
    FieldOutcome type(std::u16string_view text) const;
    FieldOutcome paste(std::u16string_view text) const;
    FieldOutcome cut() const;

private:
    MaskField m_field;
    FieldState m_state;
};

} // namespace rules
