// The window's single border: a client area of one size that the frame's edges cannot change,
// and a maximize button that still maximizes where the window system allows it.
//
// X11 window managers tie maximizing to resizing, so there the size is simply fixed, which also
// turns maximize off. Windows and Wayland compositors maximize a window whose frame refuses to
// be dragged, so there the window keeps only its minimum size and takes the maximized size with
// every control where it was; restoring gives the client size back. On Windows the frame's
// edges answer as plain border and the system menu's Size does nothing. On Wayland, where a
// compositor may maximize even a window of one size (Weston does) and the size it configures
// must then be obeyed to the pixel, the native window has no bounds at all, and a size that a
// drag of the edges offers in the normal state is answered with the client size.
#pragma once

#include <QtGlobal>

class QByteArray;
class QSize;
class QWidget;

namespace ui
{

void keepSingleBorder(QWidget &window, const QSize &clientSize);

// For the window's nativeEvent: true when the message was a resize the border refuses, with
// `result` set to the answer for the system. Elsewhere than on Windows, always false.
bool handleSingleBorderMessage(const QByteArray &eventType, void *message, qintptr *result);

} // namespace ui
