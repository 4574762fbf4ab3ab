// Helpers shared by the tests of the whole main window: finding its controls, naming the control
// a widget belongs to, counting reports.
#pragma once

#include "waiting.h"
#include "window_design.h"

#include <QApplication>
#include <QCheckBox>
#include <QObject>
#include <QPlainTextEdit>
#include <QPoint>
#include <QString>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidget>
#include <QtGlobal>

#include "rules/window_definition.h"
#include "ui/Unit1.h"
#include "ui/spin_edit.h"

#include <utility>

namespace window_test_support
{

// The widget has the focus, given as a program gives it.
inline void focusOn(QWidget *widget)
{
    widget->setFocus(Qt::OtherFocusReason);
    waiting::until([widget] { return widget->hasFocus(); });
}

// The field's whole text replaced as a paste over it replaces it, through the window's model
// as the field's own events reach it, without the window having to be shown or active.
inline void pasteOver(TQorGemwrightMainForm &form, const QString &field, const QString &text)
{
    const QByteArray name = field.toUtf8();
    const rules::ControlId id =
        rules::controlNamed(std::string_view(name.data(), static_cast<std::size_t>(name.size())));
    const std::size_t length = form.model().field(id).text.size();
    form.face().send(rules::event::Focus{id, rules::Entry::Otherwise});
    form.face().send(rules::event::Caret{id, 0, length, length});
    form.face().send(rules::event::Pasted{id, text.toStdU16String()});
}

// The window's control of that name and kind; a missing one ends the test run, since every
// later step would only report the same cause.
template <typename T> T *findControl(const QWidget &form, const QString &name)
{
    auto *widget = form.findChild<T *>(name);
    if (widget == nullptr)
        qFatal("no control %s of the expected kind", qPrintable(name));
    return widget;
}

// The name of the designed control that `widget` is or lies in: a spin field's inner editor and
// step buttons, and a list's open popup, count as their control. A widget outside every designed
// control gives its own object name, or its class where it has none; no widget gives "(none)".
inline QString controlName(const QWidget *widget)
{
    if (widget == nullptr)
        return QStringLiteral("(none)");
    for (const QWidget *owner = widget; owner != nullptr; owner = owner->parentWidget()) {
        if (window_design::find(owner->objectName()) != nullptr)
            return owner->objectName();
    }
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// The widget a user aims at for a part of the named control ("up" and "down" for a spin field's
// step buttons, anything else for its text), and the point in it: a check box's indicator, the
// middle of anything else (the middle of a wide box may lie beyond its caption).
inline std::pair<QWidget *, QPoint> aimAt(const QWidget &form, const QString &name,
                                          const QString &part)
{
    QWidget *widget = findControl<QWidget>(form, name);
    if (auto *spin = qobject_cast<TSpinEdit *>(widget)) {
        widget = part == QLatin1String("up")     ? static_cast<QWidget *>(spin->upButton())
                 : part == QLatin1String("down") ? static_cast<QWidget *>(spin->downButton())
                                                 : static_cast<QWidget *>(spin->editor());
    }
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        return {box,
                box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center()};
    }
    return {widget, widget->rect().center()};
}

// A turn of the wheel by angle (eighths of a degree; 120 a notch, positive away from the user)
// with the pointer on the named part of a control, delivered to whatever the window has at that
// point and marked as coming from the user, as a mouse's turn is. A browser's turn comes with its
// distance in pixels as the angle too.
inline void turnWheel(QWidget &form, const QString &name, const QString &part, int angle,
                      QPoint pixels = QPoint())
{
    const auto [aimed, point] = aimAt(form, name, part);
    const QPoint inWindow = aimed->mapTo(&form, point);
    QWidget *receiver = form.childAt(inWindow);
    QVERIFY(receiver != nullptr);
    const QPoint local = receiver->mapFrom(&form, inWindow);
    QWheelEvent wheel(local, receiver->mapToGlobal(local), pixels, QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(receiver, &wheel);
}

// While it lives, what the offscreen platform says every time it cannot raise a window, grab the
// keyboard for an open list or pass on a box's size hints is dropped, so that it does not bury
// the test's own output.
class QuietPlatform
{
public:
    QuietPlatform() { previous() = qInstallMessageHandler(drop); }
    ~QuietPlatform() { qInstallMessageHandler(previous()); }
    QuietPlatform(const QuietPlatform &) = delete;
    QuietPlatform &operator=(const QuietPlatform &) = delete;

private:
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void drop(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (message == QLatin1String("This plugin does not support raise()") ||
            message == QLatin1String("This plugin does not support grabbing the keyboard") ||
            message == QLatin1String("This plugin does not support propagateSizeHints()"))
            return;
        previous()(type, context, message);
    }
};

// Counts the recalculations that reached the report: each begins by emptying the box.
class ReportRewrites
{
public:
    explicit ReportRewrites(QPlainTextEdit *report)
    {
        m_connection = QObject::connect(report, &QPlainTextEdit::textChanged, [this, report] {
            if (report->document()->isEmpty())
                ++m_count;
        });
    }
    ~ReportRewrites() { QObject::disconnect(m_connection); }
    ReportRewrites(const ReportRewrites &) = delete;
    ReportRewrites &operator=(const ReportRewrites &) = delete;

    int count() const { return m_count; }

private:
    QMetaObject::Connection m_connection;
    int m_count = 0;
};

} // namespace window_test_support
