// Helpers shared by the tests of the whole main window: finding its controls, counting reports.
#pragma once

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
