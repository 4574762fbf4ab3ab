// The error box, its caption, and the release of a held mouse button before it opens.
#include "ui/error_box.h"

#include "rules/error_texts.h"
#include "runtime/errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <utility>

namespace
{

ErrorBoxHook &errorBoxHook()
{
    static ErrorBoxHook hook;
    return hook;
}

// A step button repeats from its own timer while it is down, and the modal box would keep the
// button's release from ever reaching it: each repeat would open another box. So every held
// auto-repeating button is let up and told the press is over before the box opens.
void releaseMouseCapture()
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    const auto widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button == nullptr || !button->autoRepeat() || !button->isDown())
            continue;
        QPointer<QAbstractButton> guard(button);
        button->setDown(false);
        // Ends the press while the button is up, which makes it emit nothing; without it a
        // mouse move over the button while still held would press it again.
        const QPointF outside(-1.0, -1.0);
        QMouseEvent release(QEvent::MouseButtonRelease, outside, button->mapToGlobal(outside),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        if (guard)
            QCoreApplication::sendEvent(button, &release);
    }
}

} // namespace

QString applicationTitleFor(const QString &filePath)
{
    return QString::fromStdString(
        rules::applicationTitleFor(QDir::fromNativeSeparators(filePath).toStdString()));
}

QString applicationTitle()
{
    // A program without a file of its own (on a web page) goes by the name it was started as.
    const QString file = QCoreApplication::applicationFilePath();
    return applicationTitleFor(file.isEmpty() ? QCoreApplication::applicationName() : file);
}

void showErrorBox(QWidget *owner, const runtime::Exception &error)
{
    releaseMouseCapture();

    const QString caption = applicationTitle();
    const QString text = QString::fromStdString(rules::errorBoxText(error));
    if (errorBoxHook()) {
        errorBoxHook()(owner, caption, text);
        return;
    }
    // One box at a time: an error that arises while a box is open (a masked field's check that
    // ran when the first box took the focus, say) waits its turn and shows when that box closes.
    struct WaitingError {
        QPointer<QWidget> owner;
        QString text;
    };
    static std::deque<WaitingError> waiting;
    static bool boxOpen = false;
    waiting.push_back({owner, text});
    if (boxOpen)
        return;
    boxOpen = true;
    while (!waiting.empty()) {
        const WaitingError next = waiting.front();
        waiting.pop_front();
        QMessageBox box(QMessageBox::Critical, caption, next.text, QMessageBox::Ok, next.owner);
        box.exec();
    }
    boxOpen = false;
}

void setErrorBoxHookForTesting(ErrorBoxHook hook)
{
    errorBoxHook() = std::move(hook);
}
