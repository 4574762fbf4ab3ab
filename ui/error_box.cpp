// The error box, its caption, and the release of a held mouse button before it opens.
#include "ui/error_box.h"

#include "rules/error_texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace
{

ErrorBoxHook &errorBoxHook()
{
    static ErrorBoxHook hook;
    return hook;
}

// The modal box would keep a held button's release from ever reaching it, and the button would
// stay down under the box. So every held button is let up and told the press is over first.
void releaseMouseCapture()
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();

    const auto widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets) {
        auto *button = qobject_cast<QAbstractButton *>(widget);
        if (button == nullptr || !button->isDown())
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

QString programFile()
{
    const QString file = QCoreApplication::applicationFilePath();
    return file.isEmpty() ? QCoreApplication::applicationName() : file;
}

QString applicationTitle()
{
    return applicationTitleFor(programFile());
}

void showErrorBox(QWidget *owner, const QString &caption, const QString &text)
{
    releaseMouseCapture();
    if (errorBoxHook()) {
        errorBoxHook()(owner, caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

void setErrorBoxHookForTesting(ErrorBoxHook hook)
{
    errorBoxHook() = std::move(hook);
}
