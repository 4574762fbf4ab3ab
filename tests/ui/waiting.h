// Waiting in the window tests: for a condition, for a window to be shown or active, for the
// window system to take a frame, with no limit of time. How long a step takes says nothing about
// whether the window is right: a slow, loaded or sanitized run only takes longer. A step that
// never comes is a hang, and CTest's timeout for the test ends it.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include "ui/program_end.h"

namespace waiting
{

// Offscreen unless the test command chose a platform (a real X server under Xvfb).
inline void useOffscreenUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Most conditions hold after a turn or two of the event loop (activation on the offscreen
// platform comes with the next one), so the first looks come without a pause.
inline constexpr int kQuickTurns = 3;
// After those, the pause between two looks while the event loop runs.
inline constexpr int kPollMilliseconds = 10;
// Qt Test's limit for one test function once lifted: a day, far beyond any CTest timeout.
inline constexpr int kLiftedFunctionLimitMilliseconds = 24 * 60 * 60 * 1000;

// Runs the event loop until `condition` holds, however long that takes.
template <typename Condition> void until(Condition condition)
{
    for (int turn = 0; !condition(); ++turn) {
        if (turn < kQuickTurns)
            QCoreApplication::processEvents();
        else
            QTest::qWait(kPollMilliseconds);
    }
}

// Until the window of `widget` is exposed, as QTest::qWaitForWindowExposed waits.
inline void untilExposed(const QWidget *widget)
{
    until([widget] {
        const QWindow *window = widget->window()->windowHandle();
        return window != nullptr && window->isExposed();
    });
}

// Until the window of `widget` is active, as QTest::qWaitForWindowActive waits.
inline void untilActive(const QWidget *widget)
{
    until([widget] {
        const QWindow *window = widget->window()->windowHandle();
        return window != nullptr && window->isActive();
    });
}

// Counts the update requests that reach one window.
class UpdateRequests : public QObject
{
public:
    explicit UpdateRequests(QWindow *window) : m_window(window)
    {
        window->installEventFilter(this);
    }

    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::UpdateRequest)
            ++m_count;
        return false;
    }

private:
    QWindow *m_window;
    int m_count = 0;
};

// Until the window system has taken a frame of the window of `widget` drawn as it is now. The
// window is drawn and handed over at once; the update asked for after it comes only once the
// window system took that frame (on Wayland, with the frame callback that the compositor sends
// only for a commit it accepted; one it refuses ends the connection, and the run, first).
inline void untilFrameShown(QWidget *widget)
{
    QWidget *window = widget->window();
    QWindow *handle = window->windowHandle();
    UpdateRequests requests(handle);
    window->repaint();
    handle->requestUpdate();
    until([&requests] { return requests.count() > 0; });
}

// Qt Test ends a test function that runs longer than five minutes, and a long one (the soak
// under the sanitizers on a busy machine) can; CTest's timeout is the one limit that counts. A
// limit the user sets in QTEST_FUNCTION_TIMEOUT is kept. Called before QTest::qExec, which
// reads the variable.
inline void liftFunctionTimeLimit()
{
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(kLiftedFunctionLimitMilliseconds));
}

// Runs the cases of `TestObject` in the application the caller made, then ends the process as
// the program does, without the toolkit's teardown (ui/program_end.h); the test object goes
// first.
template <typename TestObject> [[noreturn]] void runTests(int argc, char *argv[])
{
    int status = 0;
    {
        TestObject test;
        status = QTest::qExec(&test, argc, argv);
    }
    ui::endProgram(status);
}

} // namespace waiting

// QTEST_MAIN with Qt Test's function time limit lifted first; the rest as QTEST_MAIN has it for
// a widgets test: a QApplication at 96 DPI, then the run.
#define GEMWRIGHT_QTEST_MAIN(TestObject)                                                           \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        waiting::liftFunctionTimeLimit();                                                          \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        QTEST_DISABLE_KEYPAD_NAVIGATION                                                            \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        waiting::runTests<TestObject>(argc, argv);                                                 \
    }
