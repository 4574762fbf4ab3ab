// The window's font: Tahoma at a character height of 11 pixels, with the layout's own metrics.
//
// Data flow: the window sets its font on itself so every control inherits it. Tahoma needs no
// measuring: the window asks tahomaFont() for it before its controls are made, so each control is
// laid out once, in it. Only without Tahoma does the built window ask windowFont() to measure. On
// Windows Tahoma is a system font. Elsewhere the Tahoma that Wine ships (Debian package
// fonts-wine) is registered with Qt from its folder, which fontconfig does not scan. Without
// either, the fallback face and size are chosen by measuring: the largest that keeps every caption
// within the room its layout gives it (captionRooms). fontForDevicePixelRatio() then adapts the
// chosen font to the screen: Tahoma's unsmoothed bitmaps at a ratio of 1, smooth unhinted outlines
// above it.
#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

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

// Tahoma as the window draws it at a ratio of 1, where the system has it or it registers from
// `tahomaDirectory` (on the first call for that folder); else nothing, and the fallback is for
// windowFont() to measure.
std::optional<QFont> tahomaFont(const QString &tahomaDirectory = defaultTahomaDirectory());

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
