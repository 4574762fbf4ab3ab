// What the fields take as typed characters, from a key or from text an input method commits.
#pragma once

#include <QString>
#include <QStringList>

namespace ui
{

// True for text of printable characters only: no control characters, no Delete.
bool isPrintable(const QString &text);

// The printable characters of text, each as one key would type it (a surrogate pair together),
// in order; anything else is left out.
QStringList typedCharacters(const QString &text);

} // namespace ui
