// The masked field's rules: its EditMask, editing position by position, Escape and the check.
//
// A toolkit turns each event of a masked field into one call here: it hands over what the field
// shows (text, caret, selection), gets back what to show now, whether the text changed and how
// often to beep, and applies that. The text never changes length and the fixed characters never
// move. MaskField also remembers the text of the last entry into the field, for Escape and for
// the check on leaving or Enter, which may call for the input error to be reported.
#pragma once

#include "rules/field_state.h"
#include "runtime/errors.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rules
{

// "positions;literal;blank": in the positions '9' is a digit or blank, '0' a required digit and
// any other character is fixed. The literal flag is read but Text always keeps the fixed
// characters (every mask here uses "1"). The blank character defaults to '_'. An empty mask
// masks nothing: texts are shown as they are and every check passes.
class EditMask
{
public:
    static constexpr char16_t kDefaultBlank = u'_';

    EditMask() = default;
    explicit EditMask(std::u16string_view mask);

    bool isMasked() const { return !m_positions.empty(); }
    std::size_t length() const { return m_positions.size(); }
    // Past the mask's end nothing can be edited, as on a fixed character.
    bool isFixed(std::size_t position) const;
    bool isRequired(std::size_t position) const;
    // The mask's character at a position: for a fixed one, what the field shows there.
    char16_t at(std::size_t position) const { return m_positions.at(position); }
    char16_t blank() const { return m_blank; }

    // What the field shows for a text, position by position: a digit stays, anything else in a
    // digit position is a blank, and fixed positions keep their character whatever the text
    // holds there.
    rules::Text shownText(const rules::Text &text) const;
    // The shown text with every blank as a space, the fixed characters in their places.
    rules::Text Text(const rules::Text &shown) const;
    // The first required position that holds no digit, if any.
    std::optional<std::size_t> firstBlankRequired(const rules::Text &shown) const;

private:
    rules::Text m_positions;
    char16_t m_blank = kDefaultBlank;
};

// The input error of a failed check, and where the caret goes with it: the first blank
// required position.
struct InputErrorReport {
    runtime::EInputError error;
    std::size_t caret = 0;
};

// The answer of the check on leaving the field or pressing Enter in it.
struct CheckAnswer {
    int beeps = 0;
    // Set when the check failed.
    std::optional<InputErrorReport> inputError;

    bool passed() const { return !inputError.has_value(); }
};

// One masked field. The editing calls change no state of their own; undo and redo have no call,
// as the field keeps no history that could bring back a text breaking the mask.
class MaskField
{
public:
    MaskField() = default;
    explicit MaskField(EditMask mask) : m_mask(std::move(mask)) {}

    const EditMask &mask() const { return m_mask; }
    void setMask(const EditMask &mask) { m_mask = mask; }

    // The focus comes into the field: its text is remembered for Escape, unless a failed check
    // holds on to the text from before that attempt. Entering other than by mouse selects all.
    FieldAnswer enter(const FieldState &state, Entry entry);

    // One character typed at the caret, overwriting the position there; a digit typed over a
    // selection blanks the selection first. A refused character that equals the next fixed
    // character after the caret moves the caret past it, without a beep; any other refused
    // character beeps and changes nothing, the selection included.
    FieldAnswer type(const FieldState &state, char16_t character) const;
    // One key's text, its characters typed in turn: the first refused one beeps and ends the key.
    // One answer per character tried, to be applied in turn, so that each character entered
    // raises its own change event.
    std::vector<FieldAnswer> typeKey(const FieldState &state, std::u16string_view keyText) const;
    // The selection blanked first, then every character entered as if typed; each refused one
    // beeps and the ones after it are still entered. An empty text changes nothing.
    FieldAnswer paste(const FieldState &state, std::u16string_view text) const;
    // Deleting blanks positions instead of removing them; nothing shifts. Backspace blanks the
    // selection, or else the digit position before the caret, skipping fixed characters.
    FieldAnswer backspace(const FieldState &state) const;
    // Delete blanks the selection, or else the position at the caret.
    FieldAnswer deleteForward(const FieldState &state) const;
    // Cut, and Delete in the field's menu: the selection blanked; the copy is the toolkit's.
    FieldAnswer cut(const FieldState &state) const;

    // Escape restores the text remembered on entry when the text has changed since (a change,
    // with the caret at the start); otherwise the key is not the field's, and the answer says
    // nothing changed.
    FieldAnswer escape(const FieldState &state) const;

    // The check, run only when the text changed since entry: every required position must hold
    // a digit. A failure beeps and keeps the remembered text, so that Escape goes back to the
    // text from before the failed attempt. Enter checks without leaving: a pass keeps the
    // remembered text, as the field is still being edited.
    CheckAnswer confirm(const FieldState &state);
    // Leaving checks as Enter does; a pass forgets the remembered text.
    CheckAnswer leave(const FieldState &state);

private:
    EditMask m_mask;
    // The text at the last entry; kept through a failed check so Escape still returns to it.
    std::optional<rules::Text> m_focusText;
    bool m_keepFocusText = false;
};

} // namespace rules
