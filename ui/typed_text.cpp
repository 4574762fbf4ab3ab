// What the fields take as typed characters, from a key or from text an input method commits.
#include "ui/typed_text.h"

#include <algorithm>

namespace
{

constexpr char16_t kFirstPrintable = u' ';
constexpr char16_t kDeleteCharacter = u'\x7f';

// The UTF-16 units of the character at `at`: two for a surrogate pair, as one key gives them.
qsizetype characterLength(const QString &text, qsizetype at)
{
    return text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()
               ? 2
               : 1;
}

} // namespace

namespace ui
{

bool isPrintable(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        return c.unicode() >= kFirstPrintable && c.unicode() != kDeleteCharacter;
    });
}

QStringList typedCharacters(const QString &text)
{
    QStringList characters;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype length = characterLength(text, at);
        QString character = text.sliced(at, length);
        if (isPrintable(character))
            characters.append(std::move(character));
        at += length;
    }
    return characters;
}

} // namespace ui
