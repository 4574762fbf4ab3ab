// The masked field's rules: the EditMask, editing by positions, Escape and the check.
#include "rules/mask_field.h"

#include <algorithm>

namespace rules
{

namespace
{

constexpr char16_t kOptionalDigit = u'9';
constexpr char16_t kRequiredDigit = u'0';
constexpr char16_t kMaskSeparator = u';';
constexpr char16_t kSpace = u' ';
constexpr std::size_t kBlankSection = 2;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The section at index of a mask's ';'-separated sections; empty when the mask has fewer.
std::u16string_view section(std::u16string_view mask, std::size_t index)
{
    for (std::size_t i = 0; i < index; ++i) {
        const std::size_t separator = mask.find(kMaskSeparator);
        if (separator == std::u16string_view::npos)
            return {};
        mask.remove_prefix(separator + 1);
    }
    return mask.substr(0, mask.find(kMaskSeparator));
}

// An edit in progress on a copy of the shown text. With a selection, editing starts at its
// start, whichever end the caret is at.
struct Edit {
    Text text;
    std::size_t caret;
    std::size_t selectionStart;
    std::size_t selectionEnd;

    explicit Edit(const FieldState &state) : text(state.text)
    {
        // A page may hand over positions past the end; a line edit never does.
        const std::size_t size = text.size();
        selectionStart = std::min(std::min(state.selectionStart, state.selectionEnd), size);
        selectionEnd = std::min(std::max(state.selectionStart, state.selectionEnd), size);
        caret = selectionStart != selectionEnd ? selectionStart : std::min(state.caret, size);
    }

    bool hasSelection() const { return selectionStart != selectionEnd; }

    // What the field shows after the edit: the caret, nothing selected.
    FieldAnswer answer(const FieldState &before, int beeps) const
    {
        return {FieldState{text, caret, caret, caret}, text != before.text, beeps};
    }
};

FieldAnswer unchanged(const FieldState &state, int beeps)
{
    return {state, false, beeps};
}

std::size_t nextEditable(const EditMask &mask, std::size_t from)
{
    std::size_t position = from;
    while (position < mask.length() && mask.isFixed(position))
        ++position;
    return position;
}

void blank(const EditMask &mask, Edit &edit, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < std::min({to, mask.length(), edit.text.size()}); ++i) {
        if (!mask.isFixed(i))
            edit.text[i] = mask.blank();
    }
}

void blankSelection(const EditMask &mask, Edit &edit)
{
    blank(mask, edit, edit.selectionStart, edit.selectionEnd);
}

// One character entered at the caret; false when it is refused.
bool enterCharacter(const EditMask &mask, Edit &edit, char16_t character)
{
    if (isDigit(character)) {
        const std::size_t position = nextEditable(mask, edit.caret);
        if (position >= mask.length() || position >= edit.text.size())
            return false;
        edit.text[position] = character;
        // The caret stops before a following fixed character, so typing that character (the
        // point in "50.0") is taken as well; the next digit skips it.
        edit.caret = position + 1;
        return true;
    }
    std::size_t fixed = edit.caret;
    while (fixed < mask.length() && !mask.isFixed(fixed))
        ++fixed;
    if (fixed < mask.length() && mask.at(fixed) == character) {
        edit.caret = fixed + 1;
        return true;
    }
    return false;
}

} // namespace

EditMask::EditMask(std::u16string_view mask) : m_positions(section(mask, 0))
{
    const std::u16string_view blankSection = section(mask, kBlankSection);
    m_blank = blankSection.empty() ? kDefaultBlank : blankSection.front();
}

bool EditMask::isFixed(std::size_t position) const
{
    if (position >= length())
        return true;
    const char16_t c = m_positions[position];
    return c != kOptionalDigit && c != kRequiredDigit;
}

bool EditMask::isRequired(std::size_t position) const
{
    return position < length() && m_positions[position] == kRequiredDigit;
}

rules::Text EditMask::shownText(const rules::Text &text) const
{
    if (!isMasked())
        return text;
    rules::Text shown(length(), m_blank);
    for (std::size_t i = 0; i < length(); ++i) {
        if (isFixed(i))
            shown[i] = m_positions[i];
        else if (i < text.size() && isDigit(text[i]))
            shown[i] = text[i];
    }
    return shown;
}

rules::Text EditMask::Text(const rules::Text &shown) const
{
    rules::Text text = shown;
    for (std::size_t i = 0; i < std::min(text.size(), length()); ++i) {
        if (!isFixed(i) && text[i] == m_blank)
            text[i] = kSpace;
    }
    return text;
}

std::optional<std::size_t> EditMask::firstBlankRequired(const rules::Text &shown) const
{
    for (std::size_t i = 0; i < length(); ++i) {
        if (isRequired(i) && (i >= shown.size() || !isDigit(shown[i])))
            return i;
    }
    return std::nullopt;
}

FieldAnswer MaskField::enter(const FieldState &state, Entry entry)
{
    if (!m_keepFocusText)
        m_focusText = state.text;
    if (entry == Entry::ByMouse)
        return unchanged(state, 0);
    const std::size_t end = state.text.size();
    return {FieldState{state.text, end, 0, end}, false, 0};
}

FieldAnswer MaskField::type(const FieldState &state, char16_t character) const
{
    Edit edit(state);
    // A digit typed over a selection blanks it first; a refused key leaves it alone.
    if (isDigit(character))
        blankSelection(m_mask, edit);
    if (!enterCharacter(m_mask, edit, character))
        return unchanged(state, 1);
    return edit.answer(state, 0);
}

std::vector<FieldAnswer> MaskField::typeKey(const FieldState &state,
                                            std::u16string_view keyText) const
{
    std::vector<FieldAnswer> answers;
    FieldState current = state;
    for (const char16_t character : keyText) {
        answers.push_back(type(current, character));
        if (answers.back().beeps > 0)
            break;
        current = answers.back().state;
    }
    return answers;
}

FieldAnswer MaskField::paste(const FieldState &state, std::u16string_view text) const
{
    if (text.empty())
        return unchanged(state, 0);
    Edit edit(state);
    blankSelection(m_mask, edit);
    int beeps = 0;
    for (const char16_t character : text) {
        if (!enterCharacter(m_mask, edit, character))
            ++beeps;
    }
    return edit.answer(state, beeps);
}

FieldAnswer MaskField::backspace(const FieldState &state) const
{
    Edit edit(state);
    if (edit.hasSelection())
        return cut(state);
    std::size_t position = edit.caret;
    do {
        if (position == 0)
            return unchanged(state, 0);
        --position;
    } while (m_mask.isFixed(position));
    blank(m_mask, edit, position, position + 1);
    edit.caret = position;
    return edit.answer(state, 0);
}

FieldAnswer MaskField::deleteForward(const FieldState &state) const
{
    Edit edit(state);
    if (edit.hasSelection())
        return cut(state);
    blank(m_mask, edit, edit.caret, edit.caret + 1);
    return edit.answer(state, 0);
}

FieldAnswer MaskField::cut(const FieldState &state) const
{
    Edit edit(state);
    blankSelection(m_mask, edit);
    return edit.answer(state, 0);
}

FieldAnswer MaskField::escape(const FieldState &state) const
{
    if (!m_focusText || *m_focusText == state.text)
        return unchanged(state, 0);
    return {FieldState{*m_focusText, 0, 0, 0}, true, 0};
}

CheckAnswer MaskField::confirm(const FieldState &state)
{
    if (!m_focusText || *m_focusText == state.text)
        return {};
    const std::optional<std::size_t> blankPosition = m_mask.firstBlankRequired(state.text);
    if (!blankPosition)
        return {};
    m_keepFocusText = true;
    return {1, InputErrorReport{runtime::EInputError(), *blankPosition}};
}

CheckAnswer MaskField::leave(const FieldState &state)
{
    CheckAnswer answer = confirm(state);
    if (answer.passed()) {
        m_focusText.reset();
        m_keepFocusText = false;
    }
    return answer;
}

} // namespace rules
