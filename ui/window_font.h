// The window's font: Tahoma at a character height of 11 pixels, with the layout's own metrics.
//
// Data flow: the window asks for windowFont() once when it is created and sets it on itself, so
// every control inherits it. On Windows Tahoma is a system font. Elsewhere the Tahoma that Wine
// ships (Debian package fonts-wine) is registered with Qt from its folder, which fontconfig does
// not scan. Without either, the window falls back to DejaVu Sans at 10 pixels, in which every
// caption still stays clear of the control to its right.
#pragma once

#include <QFont>
#include <QString>

namespace ui
{

inline constexpr int kWindowFontPixelSize = 11;
inline constexpr int kFallbackFontPixelSize = 10;

QString windowFontFamily();
QString fallbackFontFamily();

// Where Debian's fonts-wine puts tahoma.ttf.
QString defaultTahomaDirectory();

// The window's font, registering Tahoma from defaultTahomaDirectory() on the first call.
QFont windowFont();

// The same, looking for the Tahoma files in `tahomaDirectory` instead; tests point it at a folder
// of their own to see the fallback. Each folder is registered once per run.
QFont windowFont(const QString &tahomaDirectory);

} // namespace ui
