// The whole window as it stands, for a face that draws it at once instead of write by write
// (the page's first rendering at build time).
#pragma once

#include "rules/control_id.h"
#include "rules/field_state.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace rules
{

// What a control shows besides a field's text, as the model keeps it for every control.
struct ControlState {
    // What a label, group or check box says.
    std::string caption;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    // A CC list's chosen entry; -1 for other controls.
    int itemIndex = -1;

    bool operator==(const ControlState &) const = default;
};

struct ControlSnapshot : ControlState {
    // A field's text, caret and selection; empty for other controls.
    FieldState field;

    bool operator==(const ControlSnapshot &) const = default;
};

struct WindowSnapshot {
    std::array<ControlSnapshot, kControlCount> controls{};
    std::vector<std::string> report;
    // The best choice in one line, as the last recalculation left it.
    std::string bestChoice;

    const ControlSnapshot &operator[](ControlId id) const
    {
        return controls[static_cast<std::size_t>(id)];
    }
    ControlSnapshot &operator[](ControlId id) { return controls[static_cast<std::size_t>(id)]; }
    bool operator==(const WindowSnapshot &) const = default;
};

} // namespace rules
