// The spin field's rules: the integer read, the bounds, the written texts and the key filter.
#include "rules/spin_field.h"

#include "rules/typed_text.h"
#include "runtime/decimal_separator.h"
#include "runtime/integer_read.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace rules
{

namespace
{

// Texts up to this length are narrowed to ASCII on the stack.
constexpr std::size_t kShortTextLength = 64;
constexpr char16_t kLastAsciiCode = 0x7f;

// The text as a 32-bit integer, or nothing. Only ASCII can form an integer, so no other character
// needs converting; texts of ordinary length are narrowed without an allocation.
std::optional<std::int32_t> integerOf(std::u16string_view text)
{
    std::array<char, kShortTextLength> shortText{};
    std::string longText;
    char *narrow = shortText.data();
    if (text.size() > shortText.size()) {
        longText.resize(text.size());
        narrow = longText.data();
    }
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] > kLastAsciiCode)
            return std::nullopt;
        narrow[at] = static_cast<char>(text[at]);
    }
    return runtime::tryReadInteger(std::string_view(narrow, text.size()));
}

std::int32_t bounded(const SpinSettings &settings, std::int64_t value)
{
    if (settings.MinValue == settings.MaxValue) {
        // Unbounded steps past the 32-bit range wrap around, as the field's 32-bit figures do
        // everywhere else: INT32_MAX + 1 gives INT32_MIN.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    if (value < settings.MinValue)
        return settings.MinValue;
    if (value > settings.MaxValue)
        return settings.MaxValue;
    return static_cast<std::int32_t>(value);
}

// A minus sign for negative numbers, no plus sign, no leading 0 digits.
Text decimalText(std::int32_t value)
{
    const std::string digits = std::to_string(value);
    return Text(digits.begin(), digits.end());
}

FieldAnswer unchanged(const FieldState &state)
{
    return {state, false, 0};
}

FieldAnswer refused(const FieldState &state)
{
    return {state, false, 1};
}

// Writing the same text again changes nothing, not even the caret or the selection.
FieldAnswer written(const FieldState &state, Text text)
{
    if (text == state.text)
        return unchanged(state);
    const std::size_t end = text.size();
    return {{std::move(text), end, end, end}, true, 0};
}

// The insertion replaces the selection, or goes in at the caret, and leaves the caret after it.
FieldAnswer inserted(const FieldState &state, std::u16string_view insertion)
{
    const std::size_t size = state.text.size();
    std::size_t from = std::min(state.caret, size);
    std::size_t to = from;
    if (state.hasSelection()) {
        from = std::min({state.selectionStart, state.selectionEnd, size});
        to = std::min(std::max(state.selectionStart, state.selectionEnd), size);
    }
    Text text = state.text.substr(0, from);
    text += insertion;
    text += std::u16string_view(state.text).substr(to);
    const bool changed = text != state.text;
    const std::size_t caret = from + insertion.size();
    return {{std::move(text), caret, caret, caret}, changed, 0};
}

// Only what can begin or continue an integer or a decimal can be typed; the other integer forms
// arrive by pasting.
bool takesTyped(const SpinSettings &settings, std::u16string_view typed)
{
    // The separator is a Latin-1 character, whatever the sign of char.
    const auto separator =
        static_cast<char16_t>(static_cast<unsigned char>(runtime::decimalSeparator()));
    return settings.EditorEnabled &&
           std::all_of(typed.begin(), typed.end(), [separator](char16_t c) {
               return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == separator;
           });
}

} // namespace

SpinReading::SpinReading(std::u16string_view text) : m_integer(integerOf(text)) {}

std::int32_t Value(std::u16string_view text, const SpinSettings &settings)
{
    return SpinReading(text).Value(settings);
}

FieldAnswer setValue(const FieldState &state, const SpinSettings &settings, std::int32_t value)
{
    return written(state, decimalText(bounded(settings, value)));
}

FieldAnswer step(const FieldState &state, const SpinSettings &settings, StepDirection direction)
{
    // 64 bits so that a step from either end of the 32-bit range cannot overflow.
    const std::int64_t increment =
        direction == StepDirection::Up ? settings.Increment : -std::int64_t{settings.Increment};
    const std::int64_t next = std::int64_t{Value(state.text, settings)} + increment;
    return written(state, decimalText(bounded(settings, next)));
}

FieldAnswer leave(const FieldState &state, const SpinSettings &settings)
{
    // A text that is no integer reads as MinValue, which the bounds leave alone, so it stays.
    const std::int32_t value = Value(state.text, settings);
    const std::int32_t boundedValue = bounded(settings, value);
    if (boundedValue == value)
        return unchanged(state);
    return written(state, decimalText(boundedValue));
}

FieldAnswer enter(const FieldState &state, const SpinSettings &settings, Entry entry)
{
    if (entry == Entry::ByMouse)
        return unchanged(state);
    FieldState entered = state;
    const std::size_t size = entered.text.size();
    if (settings.AutoSelect) {
        entered.caret = size;
        entered.selectionStart = 0;
        entered.selectionEnd = size;
    } else {
        // A text box may select all on entry by itself; the caret stays where it put it.
        entered.caret = std::min(entered.caret, size);
        entered.selectionStart = entered.caret;
        entered.selectionEnd = entered.caret;
    }
    return unchanged(entered);
}

std::optional<FieldAnswer> pressKey(const FieldState &state, const SpinSettings &settings,
                                    SpinKey key, std::u16string_view typed)
{
    switch (key) {
    case SpinKey::Up:
        return step(state, settings, StepDirection::Up);
    case SpinKey::Down:
        return step(state, settings, StepDirection::Down);
    case SpinKey::Enter:
        return refused(state);
    case SpinKey::Other:
        break;
    }
    // A character the field takes is inserted by the text box itself, so that its undo and
    // caret work as in every other text box.
    if (!isPrintable(typed) || takesTyped(settings, typed))
        return std::nullopt;
    return refused(state);
}

FieldAnswer type(const FieldState &state, const SpinSettings &settings, std::u16string_view typed)
{
    if (!isPrintable(typed) || !takesTyped(settings, typed))
        return refused(state);
    return inserted(state, typed);
}

FieldAnswer typeText(const FieldState &state, const SpinSettings &settings,
                     std::u16string_view text)
{
    FieldAnswer answer = unchanged(state);
    for (const Text &character : typedCharacters(text)) {
        FieldAnswer next = type(answer.state, settings, character);
        answer.state = std::move(next.state);
        answer.beeps += next.beeps;
    }
    answer.changed = answer.state.text != state.text;
    return answer;
}

FieldAnswer paste(const FieldState &state, const SpinSettings &settings, std::u16string_view text)
{
    // A field without editor is read-only, and a read-only text box ignores a paste silently.
    if (!settings.EditorEnabled)
        return unchanged(state);
    return inserted(state, text);
}

} // namespace rules
