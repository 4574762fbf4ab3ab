// The window's font: Tahoma at a character height of 11 pixels, with the layout's own metrics.
//
// Data flow: the window, once built from its definition, asks windowFont() for its font, which it
// sets on itself so every control inherits it. On Windows Tahoma is a system font. Elsewhere the
// Tahoma that Wine ships (Debian package fonts-wine) is registered with Qt from its folder, which
// fontconfig does not scan. Without either, the fallback face and size are chosen by measuring:
// the largest that keeps every caption within the room its layout gives it (captionRooms).
// fontForDevicePixelRatio() then adapts the chosen font to
// the screen: Tahoma's unsmoothed bitmaps at a ratio of 1, smooth unhinted outlines above it.
#pragma once

#include <QFont>
#include <QList>
#include <QString>

class QWidget;

namespace ui
{

inline constexpr int kWindowFontPixelSize = 11;
// The fallback goes no smaller than this, even where a caption would still not fit.
inline constexpr int kSmallestFallbackPixelSize = 8;

// One caption of the layout and the box the layout gives it, in pixels.
struct CaptionRoom {
    QString caption;
    int width;
    int height;
};

QString windowFontFamily();
// The faces the fallback is chosen from, most readable first; those not installed are skipped,
// and the system's own face is tried last.
QStringList fallbackFontFamilies();

// Where Debian's fonts-wine puts tahoma.ttf.
QString defaultTahomaDirectory();

// The captions of the labels and check boxes in `window` with the room the layout gives them: a
// label's designed size, so this is read before the labels are sized to their captions; for a
// check box, the part of its designed width that its style leaves for the caption.
QList<CaptionRoom> captionRooms(const QWidget &window);

// Whether every caption fits its room in `font`, drawn at a ratio of 1 and above it.
bool captionsFit(const QFont &font, const QList<CaptionRoom> &captions);

// The window's font as drawn at a device pixel ratio of 1: Tahoma, registered from
// `tahomaDirectory` on the first call, or else the fallback measured against `captions`. Tests
// point the folder at one of their own to see the fallback; each folder is registered once.
QFont windowFont(const QList<CaptionRoom> &captions,
                 const QString &tahomaDirectory = defaultTahomaDirectory());
// The same for `window` as built from its definition: its caption rooms are read only when the
// fallback is needed, so a start with Tahoma measures nothing.
QFont windowFont(const QWidget &window, const QString &tahomaDirectory = defaultTahomaDirectory());

// `font` (one that windowFont() gave) as it should be drawn at `devicePixelRatio`.
QFont fontForDevicePixelRatio(QFont font, qreal devicePixelRatio);

} // namespace ui
