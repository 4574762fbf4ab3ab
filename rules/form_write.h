// What FormModel tells a face to show, as plain values: one event's writes, in order.
//
// A face applies each write to its control and raises no change or click event for it. Texts of
// captions, the report and the boxes are UTF-8; a field's text is UTF-16 (field_state.h).
#pragma once

#include "rules/control_id.h"
#include "rules/field_state.h"

#include <string>
#include <variant>
#include <vector>

namespace rules
{

namespace write
{

// A field's text, caret and selection, after every change of any of them.
struct Field {
    ControlId id = ControlId::None;
    FieldState state;
    bool operator==(const Field &) const = default;
};

struct Enabled {
    ControlId id = ControlId::None;
    bool on = true;
    bool operator==(const Enabled &) const = default;
};

struct Visible {
    ControlId id = ControlId::None;
    bool on = true;
    bool operator==(const Visible &) const = default;
};

// The report box emptied; the lines that follow are appended one at a time.
struct ReportCleared {
    bool operator==(const ReportCleared &) const = default;
};

struct ReportLine {
    std::string text;
    bool operator==(const ReportLine &) const = default;
};

// A label's caption.
struct Caption {
    ControlId id = ControlId::None;
    std::string text;
    bool operator==(const Caption &) const = default;
};

struct Checked {
    ControlId id = ControlId::None;
    bool on = false;
    bool operator==(const Checked &) const = default;
};

// The chosen entry of a CC list.
struct Chosen {
    ControlId id = ControlId::None;
    int index = -1;
    bool operator==(const Chosen &) const = default;
};

// The control that has the window's focus now, for the face to move its own focus there: the
// first activation, Tab, a failed check taking the focus back, a refused move, a closed box.
struct Focus {
    ControlId id = ControlId::None;
    bool operator==(const Focus &) const = default;
};

// An error that ended a handler, for the one error box: its caption (the program's title) and
// text (errorBoxText).
struct ErrorBox {
    std::string caption;
    std::string text;
    bool operator==(const ErrorBox &) const = default;
};

// The system's default beep, for a refused key or a failed check.
struct Beep {
    bool operator==(const Beep &) const = default;
};

// A held step button steps again after this wait unless it is let go first (event::StepTick).
// None follows a step that opened the error box: the box takes the mouse.
struct StepRepeat {
    int afterMs = 0;
    bool operator==(const StepRepeat &) const = default;
};

// The end of a recalculation, however it ended, with the best choice in one line ("Ring 1:
// Dexterity, Ring 2: CC, Amulet: Dexterity"), new once the search has run.
struct Recalculated {
    std::string bestChoice;
    bool operator==(const Recalculated &) const = default;
};

} // namespace write

using Write =
    std::variant<write::Field, write::Enabled, write::Visible, write::ReportCleared,
                 write::ReportLine, write::Caption, write::Checked, write::Chosen, write::Focus,
                 write::ErrorBox, write::Beep, write::StepRepeat, write::Recalculated>;
using Writes = std::vector<Write>;

} // namespace rules
