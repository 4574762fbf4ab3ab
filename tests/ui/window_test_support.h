// Helpers shared by the tests of the whole main window: finding its controls, naming the control
// a widget belongs to, counting reports.
#pragma once

#include "window_design.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QString>
#include <QTextDocument>
#include <QWidget>
#include <QtGlobal>

namespace window_test_support
{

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
