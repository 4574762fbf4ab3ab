// The window moved between two screens of different device pixel ratios, as on a laptop at 200 %
// beside a monitor at 100 %: on each it keeps its 667 x 483 layout pixels, shows whole, and is
// drawn for that screen's ratio, the same to the pixel as a window started on that screen.
//
// Run by window_screens_test.sh on one X server split into the monitors LEFT (ratio 1) and
// RIGHT (ratio 2).
#include "ui/Unit1.h"
#include "waiting.h"
#include "window_design.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>

#include <memory>
#include <utility>

namespace
{

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    qFatal("no screen %s: run this test through window_screens_test.sh", qPrintable(name));
}

// What the X server shows of the window, in device pixels.
QImage shown(QWidget *window)
{
    return window->screen()
        ->grabWindow(window->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Pixels that differ between two pictures of one size.
qsizetype differingPixels(const QImage &a, const QImage &b)
{
    qsizetype count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

} // namespace

class WindowScreensTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TQorGemwrightMainForm> m_form;

    // Waits until `window` is on `screen` at its fixed size in layout pixels, and shows the same
    // picture twice in a row; returns that picture.
    static QImage settledOn(QWidget *window, QScreen *screen)
    {
        QWindow *handle = window->windowHandle();
        waiting::until([&] {
            return handle->screen() == screen && handle->size() == window_design::kClientSize &&
                   handle->isExposed();
        });
        QImage previous;
        QImage now;
        waiting::until([&] {
            QTest::qWait(kSettleMilliseconds);
            now = shown(window);
            return std::exchange(previous, now) == now;
        });
        return now;
    }

    // What a window started on `screen` shows there.
    static QImage startedOn(QScreen *screen)
    {
        TQorGemwrightMainForm fresh;
        fresh.move(screen->geometry().topLeft() + QPoint(kMargin, kMargin));
        fresh.show();
        return settledOn(&fresh, screen);
    }

    // Moves the window as the user or a window manager does, from outside the program: Qt
    // learns of the move, and of the new screen, from the X server.
    void moveByWindowSystem(QScreen *screen)
    {
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11 != nullptr);
        const QPoint to = screen->geometry().topLeft() + QPoint(kMargin, kMargin);
        const std::uint32_t position[] = {static_cast<std::uint32_t>(to.x()),
                                          static_cast<std::uint32_t>(to.y())};
        xcb_configure_window(x11->connection(), static_cast<xcb_window_t>(m_form->winId()),
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
        xcb_flush(x11->connection());
    }

    void verifyOn(const QString &screenName)
    {
        QScreen *screen = screenNamed(screenName);
        moveByWindowSystem(screen);
        const QImage picture = settledOn(m_form.get(), screen);
        const qreal ratio = screen->devicePixelRatio();
        QCOMPARE(m_form->size(), window_design::kClientSize);
        QCOMPARE(m_form->windowHandle()->size(), window_design::kClientSize);
        QCOMPARE(m_form->devicePixelRatioF(), ratio);
        // The whole window lies inside the screen it is on, all its device pixels drawn.
        QVERIFY(screen->geometry().contains(m_form->frameGeometry()));
        QCOMPARE(picture.size(), window_design::kClientSize * ratio);
        const QImage expected = startedOn(screen);
        QCOMPARE(picture.size(), expected.size());
        const qsizetype differing = differingPixels(picture, expected);
        QVERIFY2(differing == 0, qPrintable(QStringLiteral("moved onto %1, the window differs from "
                                                           "one started there in %2 pixels")
                                                .arg(screenName)
                                                .arg(differing)));
    }

    static constexpr int kMargin = 40;
    // The pause between two pictures while a window settles.
    static constexpr int kSettleMilliseconds = 50;

private Q_SLOTS:
    void init()
    {
        m_form = std::make_unique<TQorGemwrightMainForm>();
        m_form->move(screenNamed(QStringLiteral("LEFT"))->geometry().topLeft() +
                     QPoint(kMargin, kMargin));
        m_form->show();
        waiting::untilExposed(m_form.get());
    }
    void cleanup() { m_form.reset(); }

    void moved_there_and_back_the_window_is_whole_and_sharp_on_each_screen()
    {
        for (const char *screen : {"RIGHT", "LEFT", "RIGHT", "LEFT"}) {
            verifyOn(QString::fromLatin1(screen));
            if (QTest::currentTestFailed())
                return;
        }
    }
};

int main(int argc, char *argv[])
{
    waiting::liftFunctionTimeLimit();
    QApplication app(argc, argv);
    waiting::runTests<WindowScreensTest>(argc, argv);
}

#include "window_screens_test.moc"
