// The window's definition as plain data: every control with its kind, place, caption, bounds,
// default, mask and list entries, and the tab order, read from the window's Designer file when
// the rules are built (window_definition.cmake), so nothing of it is written twice.
#pragma once

#include "rules/control_id.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace rules
{

enum class ControlKind {
    Window,
    GroupBox,
    Label,
    Picture,
    SpinEdit,
    MaskEdit,
    ComboBox,
    CheckBox,
    Memo
};

// In pixels from the top-left corner of the parent, at 96 pixels per inch.
struct Geometry {
    int left;
    int top;
    int width;
    int height;
};

// Texts in UTF-8, as the Designer file holds them. Fields that a kind does not have stay empty.
struct ControlDefinition {
    ControlId id;
    ControlKind kind;
    // ControlId::None for the window itself.
    ControlId parent;
    Geometry geometry;
    // A window's title, a group's or a box's caption, a label's text, the memo's first line.
    std::string_view caption;
    std::string_view accessibleName;
    std::string_view accessibleDescription;
    // A label's field, which its caption names; ControlId::None for a label of its own.
    ControlId buddy;
    // Spin fields: the bounds and the default, which the bounds apply to when it is set.
    std::int32_t minValue;
    std::int32_t maxValue;
    std::int32_t value;
    // Masked fields.
    std::string_view editMask;
    std::string_view text;
    // CC lists: the entries and the chosen one.
    std::span<const std::string_view> items;
    int itemIndex;
    // Check boxes.
    bool checked;
};

// The window first, then every control in the order of the definition.
std::span<const ControlDefinition> windowDefinition();
const ControlDefinition &definitionOf(ControlId id);
// The control's name as the definition spells it ("seCurrentDex").
std::string_view controlName(ControlId id);
// ControlId::None when no control has that name.
ControlId controlNamed(std::string_view name);
// The controls the Tab key visits, in its order.
std::span<const ControlId> tabOrder();

} // namespace rules
