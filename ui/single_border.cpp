// Fixes the window's size; on Windows and Wayland, refuses resizing by the frame while keeping
// maximize.
#include "ui/single_border.h"

#include <QByteArray>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QSize>
#include <QWidget>
#include <QWindow>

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

namespace
{

// Qt's Wayland platforms are named "wayland" and "wayland-" followed by a buffer integration.
constexpr QLatin1String kWaylandPlatformPrefix("wayland");

constexpr Qt::WindowStates kSizedByCompositor = Qt::WindowMaximized | Qt::WindowFullScreen;

// The window's border on Wayland. A compositor's configure for the maximized or full-screen
// state must be obeyed to the pixel, and Qt 6.4 bounds the configured size by the native
// window's minimum and maximum yet acknowledges the configure all the same: the next frame is
// then of another size than configured, and the compositor ends the connection for that
// protocol error. So the native window has no bounds, however small or large the screen, while
// the widget keeps its minimum, which the program reads as its fixed size. In the normal state
// a client may answer a configure's size with a smaller one, and the window answers every size
// that a drag of its edges offers with the client size.
class WaylandBorder : public QObject
{
public:
    WaylandBorder(QWidget &window, const QSize &clientSize)
        : QObject(&window), m_window(window), m_clientSize(clientSize)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_window)
            return false;
        if (event->type() == QEvent::Show) {
            // The widget hands its bounds to its native window as it makes it, and the
            // compositor learns them as the window shows, right after this event.
            if (QWindow *native = m_window.windowHandle())
                native->setMinimumSize(QSize(0, 0));
        } else if (event->type() == QEvent::Resize) {
            // Qt reports a configure's state before its size, so a maximize is known here by
            // the time its size arrives, and so is the restore before the client size returns.
            if (!(m_window.windowState() & kSizedByCompositor) && m_window.size() != m_clientSize)
                m_window.resize(m_clientSize);
        }
        return false;
    }

private:
    QWidget &m_window;
    QSize m_clientSize;
};

} // namespace

void keepSingleBorder(QWidget &window, const QSize &clientSize)
{
    if (!QGuiApplication::platformName().startsWith(kWaylandPlatformPrefix)) {
        window.setFixedSize(clientSize);
        return;
    }
    // Weston maximizes a window whose minimum equals its maximum all the same, at the program's
    // request or at its own (Super+Shift+M).
    window.setMinimumSize(clientSize);
    window.resize(clientSize);
    new WaylandBorder(window, clientSize);
}

bool handleSingleBorderMessage(const QByteArray &, void *, qintptr *)
{
    return false;
}

#endif

} // namespace ui
