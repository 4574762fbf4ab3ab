// What a field shows and what a rule tells the toolkit after an edit.
#pragma once

#include <cstddef>
#include <string>

namespace rules
{

// Texts are UTF-16, as a line edit and a page's input element count them, so positions need no
// conversion on either side.
using Text = std::u16string;

// A field's text with its caret and selection. Nothing is selected when selectionStart equals
// selectionEnd; the caret then stands at caret.
struct FieldState {
    Text text;
    std::size_t caret = 0;
    std::size_t selectionStart = 0;
    std::size_t selectionEnd = 0;

    bool hasSelection() const { return selectionStart != selectionEnd; }
    bool operator==(const FieldState &) const = default;
};

// How the focus came into a field: a click into its text places the caret itself.
enum class Entry { ByMouse, Otherwise };

// A rule's answer: what the field shows now, whether its text changed (the change event fires
// exactly then) and how often to beep (once for each refused character of a paste).
struct FieldAnswer {
    FieldState state;
    bool changed = false;
    int beeps = 0;
};

} // namespace rules
