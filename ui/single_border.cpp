// Fixes the window's size; on Windows, refuses resizing by the frame while keeping maximize.
#include "ui/single_border.h"

#include <QByteArray>
#include <QSize>
#include <QWidget>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace ui
{

#ifdef Q_OS_WIN

void keepSingleBorder(QWidget &window, const QSize &clientSize)
{
    // No maximum: Qt gives a window whose minimum equals its maximum no maximize button, and
    // the system would cap the maximized size at the maximum.
    window.setMinimumSize(clientSize);
    window.resize(clientSize);
}

namespace
{

bool isSizingEdge(LRESULT hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        return true;
    default:
        return false;
    }
}

// The low four bits of a system command are the system's own.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

} // namespace

bool handleSingleBorderMessage(const QByteArray &eventType, void *message, qintptr *result)
{
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG *msg = static_cast<const MSG *>(message);
    switch (msg->message) {
    case WM_NCHITTEST: {
        // The edges are border, so the pointer shows no resize arrows and a drag does nothing.
        const LRESULT hit = DefWindowProcW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
        if (!isSizingEdge(hit))
            return false;
        *result = HTBORDER;
        return true;
    }
    case WM_SYSCOMMAND:
        // Size from the system menu (Alt+Space) would let the arrow keys resize the window.
        if ((msg->wParam & kSystemCommandMask) != SC_SIZE)
            return false;
        *result = 0;
        return true;
    default:
        return false;
    }
}

#else

void keepSingleBorder(QWidget &window, const QSize &clientSize)
{
    window.setFixedSize(clientSize);
}

bool handleSingleBorderMessage(const QByteArray &, void *, qintptr *)
{
    return false;
}

#endif

} // namespace ui
