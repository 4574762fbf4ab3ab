// The window's single border: a client area of one size that the frame's edges cannot change,
// and a maximize button that still maximizes where the window system allows it.
//
// Where maximizing is tied to resizing (X11 window managers, Wayland compositors), the size is
// simply fixed, which also turns maximize off. On Windows a frame can refuse to be dragged yet
// still maximize: there the window keeps only its minimum size, the frame's edges answer as
// plain border, the system menu's Size does nothing, and maximizing shows the window over the
// whole screen with every control where it was; restoring gives the client size back.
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
