// What the fields take as typed characters, from a key or from text an input method commits.
#include "rules/typed_text.h"

#include <algorithm>

namespace rules
{

namespace
{

constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kDeleteCharacter = u'\x7f';
// UTF-16 code units of a character beyond the basic plane: a high one, then a low one.
constexpr char16_t kFirstHighSurrogate = 0xd800;
constexpr char16_t kLastHighSurrogate = 0xdbff;
constexpr char16_t kFirstLowSurrogate = 0xdc00;
constexpr char16_t kLastLowSurrogate = 0xdfff;

bool isHighSurrogate(char16_t c)
{
    return c >= kFirstHighSurrogate && c <= kLastHighSurrogate;
}

bool isLowSurrogate(char16_t c)
{
    return c >= kFirstLowSurrogate && c <= kLastLowSurrogate;
}

} // namespace

bool isPrintable(std::u16string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char16_t c) {
        return c >= kFirstPrintable && c != kDeleteCharacter;
    });
}

std::vector<Text> typedCharacters(std::u16string_view text)
{
    std::vector<Text> characters;
    for (std::size_t at = 0; at < text.size();) {
        const bool pair =
            isHighSurrogate(text[at]) && at + 1 < text.size() && isLowSurrogate(text[at + 1]);
        const std::u16string_view character = text.substr(at, pair ? 2 : 1);
        if (isPrintable(character))
            characters.emplace_back(character);
        at += character.size();
    }
    return characters;
}

} // namespace rules
