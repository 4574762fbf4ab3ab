// One user event of the window, as a face (the Qt window, the page) reports it to FormModel.
//
// A face turns each toolkit event into one of these, naming the control by its id; FormModel
// answers with the writes it causes (form_write.h). Positions count UTF-16 units, as a line edit
// and an input element do.
#pragma once

#include "rules/control_id.h"
#include "rules/field_state.h"
#include "rules/spin_field.h"

#include <cstddef>
#include <variant>

namespace rules
{

// The keys the fields answer to beyond typed text; the toolkit keeps every other key.
enum class FieldKey { Up, Down, Enter, Escape, Backspace, Delete };

namespace event
{

// The window's creation: FormCreate, then every control's state once.
struct Create {
    bool operator==(const Create &) const = default;
};

// The focus comes into a field, by a click into its text or otherwise (Tab, a program). A
// disabled field takes no focus and no edit.
struct FocusIn {
    ControlId field = ControlId::None;
    Entry entry = Entry::Otherwise;
    bool operator==(const FocusIn &) const = default;
};

// The focus leaves a field: a spin field applies its bounds, a masked field runs its check.
// Leaving a field that a click elsewhere has just disabled still applies its rule.
struct FocusOut {
    ControlId field = ControlId::None;
    bool operator==(const FocusOut &) const = default;
};

struct Key {
    ControlId field = ControlId::None;
    FieldKey key = FieldKey::Enter;
    bool operator==(const Key &) const = default;
};

// Text typed or sent by a soft keyboard: each character as its own key.
struct Typed {
    ControlId field = ControlId::None;
    Text text;
    bool operator==(const Typed &) const = default;
};

struct Pasted {
    ControlId field = ControlId::None;
    Text text;
    bool operator==(const Pasted &) const = default;
};

// The selection removed (spin fields) or blanked (masked fields); the copy is the toolkit's.
struct Cut {
    ControlId field = ControlId::None;
    bool operator==(const Cut &) const = default;
};

// The caret or the selection moved by the toolkit's own keys or a click.
struct Caret {
    ControlId field = ControlId::None;
    std::size_t selectionStart = 0;
    std::size_t selectionEnd = 0;
    std::size_t caret = 0;
    bool operator==(const Caret &) const = default;
};

// A spin field's step button pressed: one step at once, and the repeats while it is held.
struct StepPress {
    ControlId field = ControlId::None;
    StepDirection direction = StepDirection::Up;
    bool operator==(const StepPress &) const = default;
};

// The wait the model asked for (write::StepRepeat) has passed with the button still held.
struct StepTick {
    bool operator==(const StepTick &) const = default;
};

// The held step button let go, or the pointer that held it lost.
struct StepRelease {
    bool operator==(const StepRelease &) const = default;
};

// A check box clicked: it toggles, then cbChangeSelectionClick.
struct Click {
    ControlId box = ControlId::None;
    bool operator==(const Click &) const = default;
};

// Another entry of a CC list chosen.
struct Choice {
    ControlId list = ControlId::None;
    int index = -1;
    bool operator==(const Choice &) const = default;
};

} // namespace event

using Event = std::variant<event::Create, event::FocusIn, event::FocusOut, event::Key, event::Typed,
                           event::Pasted, event::Cut, event::Caret, event::Click, event::Choice,
                           event::StepPress, event::StepTick, event::StepRelease>;

} // namespace rules
