// The spin field's rules without a toolkit: Value, the bounds, steps, leaving, entry, the keys.
//
// The text is the field's state and Value follows it: SpinReading reads the text as an integer
// once per change, and Value is that integer, or MinValue when the text is not one. The toolkit
// hands each event over with the field's FieldState and its SpinSettings, and shows the
// FieldAnswer it gets back: the text when it changed (the change event fires then), the caret and
// selection, the beeps. Bounds apply at setValue, at a step and on leaving, nowhere else; typing is
// filtered by character only, never by value. A toolkit with a text box of its own keeps that
// box's insertion, caret keys, undo and clipboard for the keys pressKey leaves to it; type,
// typeText and paste do the plain insertion for a toolkit without one.
#pragma once

#include "rules/field_state.h"
#include "rules/typed_text.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace rules
{

struct SpinSettings {
    // MinValue == MaxValue means no bounds: every value is taken, and a step past either end of
    // the 32-bit range wraps around, as 32-bit arithmetic does.
    std::int32_t MinValue = 0;
    std::int32_t MaxValue = 0;
    std::int32_t Increment = 1;
    // Off: every typed character is refused, while the steps still work.
    bool EditorEnabled = true;
    bool AutoSelect = true;
};

// A spin field's text read as an integer once, so that Value, read hundreds of times per
// recalculation, does not read the text again.
class SpinReading
{
public:
    // The empty text, which is no integer.
    SpinReading() = default;
    // Leading spaces, an optional sign, then decimal digits in the signed 32-bit range or a
    // hexadecimal number ('$', 'x', 'X', '0x', '0X'), with nothing after it.
    explicit SpinReading(std::u16string_view text);

    // The text's integer, unbounded, or MinValue when the text is not one.
    std::int32_t Value(const SpinSettings &settings) const
    {
        return m_integer.value_or(settings.MinValue);
    }

private:
    std::optional<std::int32_t> m_integer;
};

// Value of the text, read afresh.
std::int32_t Value(std::u16string_view text, const SpinSettings &settings);

// Every answer that writes a text leaves the caret after it with nothing selected, as a text box
// does when its text is set; an answer that keeps the text keeps the caret and the selection.

// Writes the bounded value as plain decimal text.
FieldAnswer setValue(const FieldState &state, const SpinSettings &settings, std::int32_t value);

enum class StepDirection { Up, Down };

// Value plus or minus Increment, bounded, as plain decimal text; a text that is no integer steps
// from MinValue.
FieldAnswer step(const FieldState &state, const SpinSettings &settings, StepDirection direction);

// The bounded Value, written only when it differs from Value: a text that is no integer, or an
// empty one, stays as it is.
FieldAnswer leave(const FieldState &state, const SpinSettings &settings);

// Entering other than by a mouse click selects the whole text when AutoSelect is on, and selects
// nothing when it is off; a click places the caret itself.
FieldAnswer enter(const FieldState &state, const SpinSettings &settings, Entry entry);

// A key press, as much of it as the rules tell apart. Other is any other key, given by the text
// it types: empty for a shortcut or a key that types nothing.
enum class SpinKey { Up, Down, Enter, Other };

// Nothing when the key is the text box's own (a character the field takes, Backspace, caret keys,
// shortcuts); otherwise the answer to show, and the key goes no further: a step, or a refusal with
// a beep (Enter, and every other typed character).
std::optional<FieldAnswer> pressKey(const FieldState &state, const SpinSettings &settings,
                                    SpinKey key, std::u16string_view typed);

// One key's text typed: it replaces the selection, or is refused with a beep.
FieldAnswer type(const FieldState &state, const SpinSettings &settings, std::u16string_view typed);

// An input method's text: each character as its own typed key, so a refused one beeps and the
// ones after it are still typed.
FieldAnswer typeText(const FieldState &state, const SpinSettings &settings,
                     std::u16string_view text);

// Pasted text is taken unfiltered, except by a field without editor, which takes none.
FieldAnswer paste(const FieldState &state, const SpinSettings &settings, std::u16string_view text);

} // namespace rules
