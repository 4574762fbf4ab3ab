// One user event of the window, as a face (the Qt window, the page) reports it to FormModel.
//
// A face turns each toolkit event into one of these, naming the control by its id; FormModel
// answers with the writes it causes (form_write.h). The events of editing (keys, text, the caret)
// are for the control that has the window's focus; while the error box is open, every event but
// its closing is refused, as the box takes all input. Positions count UTF-16 units, as a line edit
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

// The window's creation: FormCreate, every control's state once, and its first activation,
// which puts the focus on the first control of the tab order.
struct Create {
    bool operator==(const Create &) const = default;
};

// The user puts the focus on a control: a click or tap into it (ByMouse), or the toolkit's own
// move. The control the focus leaves applies its rule first (a spin field its bounds, a masked
// field its check); a failed check keeps the focus there and opens the error box. A control that
// takes no focus (a disabled one, a caption, a group) leaves it where it is; so does the control
// that has it, which a return from another window hands it again.
struct Focus {
    ControlId control = ControlId::None;
    Entry entry = Entry::Otherwise;
    bool operator==(const Focus &) const = default;
};

// Tab, or Shift+Tab (backward): the focus moves to the next enabled control of the tab order,
// from the last round to the first.
struct Tab {
    bool backward = false;
    bool operator==(const Tab &) const = default;
};

// The error box closed, by its button or Escape: the next waiting error opens, or the focus goes
// back to the control that has the window's focus.
struct BoxClosed {
    bool operator==(const BoxClosed &) const = default;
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

// The wheel turned over a control by whole notches, up (away from the user) for more than 0. Over
// the CC list that has the focus each notch chooses the entry above or below, as its arrow keys
// do; over anything else it does nothing.
struct Wheel {
    ControlId control = ControlId::None;
    int notchesUp = 0;
    bool operator==(const Wheel &) const = default;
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

using Event =
    std::variant<event::Create, event::Focus, event::Tab, event::BoxClosed, event::Key,
                 event::Typed, event::Pasted, event::Cut, event::Caret, event::Click, event::Choice,
                 event::Wheel, event::StepPress, event::StepTick, event::StepRelease>;

} // namespace rules
