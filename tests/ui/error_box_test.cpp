// The error box: its caption, its text, the real box's form, and the release of a held button.
#include "field_test_support.h"
#include "runtime/errors.h"
#include "ui/error_box.h"
#include "ui/spin_edit.h"
#include "waiting.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include <memory>

namespace
{
constexpr int kBoxPollMilliseconds = 20;
// Repeats that a held step button would make after its first step, had it not been let up.
constexpr int kRepeatsToWaitFor = 4;
} // namespace

class ErrorBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void title_is_the_program_file_name_data();
    void title_is_the_program_file_name();
    void text_gets_its_closing_point_data();
    void text_gets_its_closing_point();
    void real_box_is_modal_critical_with_one_ok_button();
    void held_step_button_stops_repeating_when_the_box_opens();
    void an_error_while_a_box_is_open_waits_for_it_to_close();
};

void ErrorBoxTest::title_is_the_program_file_name_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("cut at the first point")
        << QStringLiteral("/usr/bin/Gemwright.bin.x") << QStringLiteral("Gemwright");
    QTest::newRow("upper case after the first character")
        << QStringLiteral("/opt/GEMWRIGHT.EXE") << QStringLiteral("Gemwright");
    QTest::newRow("first character kept in lower case")
        << QStringLiteral("/usr/bin/gemwright") << QStringLiteral("gemwright");
    QTest::newRow("point in a folder name does not count")
        << QStringLiteral("/home/user/my.apps/QorGemwright") << QStringLiteral("Qorgemwright");
    QTest::newRow("no folder") << QStringLiteral("Gemwright") << QStringLiteral("Gemwright");
}

void ErrorBoxTest::title_is_the_program_file_name()
{
    QFETCH(QString, path);
    QFETCH(QString, title);

    QCOMPARE(applicationTitleFor(path), title);
}

void ErrorBoxTest::text_gets_its_closing_point_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");

    QTest::newRow("input error")
        << QString::fromUtf8(runtime::EInputError().message())
        << QStringLiteral(
               "Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig.");
    QTest::newRow("conversion error ending in a non-ASCII letter")
        << QString::fromUtf8(runtime::EConvertError("5 .0").message())
        << QStringLiteral("'5 .0' ist kein gültiger Gleitkommawert.");
    QTest::newRow("ending in a point already")
        << QStringLiteral("Fertig.") << QStringLiteral("Fertig.");
    QTest::newRow("ending below the point")
        << QStringLiteral("Fertig!") << QStringLiteral("Fertig!");
}

void ErrorBoxTest::text_gets_its_closing_point()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    ErrorBoxRecorder boxes;
    QWidget owner;

    showErrorBox(&owner, runtime::Exception(message.toStdString()));

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.last().owner, &owner);
    QCOMPARE(boxes.last().caption, applicationTitle());
    QCOMPARE(boxes.last().text, text);
}

void ErrorBoxTest::real_box_is_modal_critical_with_one_ok_button()
{
    QWidget owner;
    owner.show();
    waiting::untilExposed(&owner);
    // What the box showed, noted and compared once it is closed: a comparison that failed inside
    // the box's own loop would leave the box open and the test hanging.
    struct Seen {
        QWidget *owner;
        QMessageBox::Icon icon;
        QString caption;
        QString text;
        QList<QMessageBox::StandardButton> buttons;
        bool closedByItsButton;
    };
    QList<Seen> seen;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        Seen shown{box->parentWidget(), box->icon(), box->windowTitle(), box->text(), {}, false};
        for (QAbstractButton *button : box->buttons())
            shown.buttons << box->standardButton(button);
        if (!box->buttons().isEmpty())
            box->buttons().front()->click();
        shown.closedByItsButton = !box->isVisible();
        seen << shown;
        if (box->isVisible())
            box->done(QMessageBox::Ok);
    });
    closer.start(kBoxPollMilliseconds);

    showErrorBox(&owner, runtime::EConvertError("x"));

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.front().owner, &owner);
    QCOMPARE(seen.front().icon, QMessageBox::Critical);
    QCOMPARE(seen.front().caption, applicationTitle());
    QCOMPARE(seen.front().text, QStringLiteral("'x' ist kein gültiger Gleitkommawert."));
    QCOMPARE(seen.front().buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(seen.front().closedByItsButton);
}

void ErrorBoxTest::held_step_button_stops_repeating_when_the_box_opens()
{
    ErrorBoxRecorder boxes;
    QWidget window;
    auto *field = new TSpinEdit(&window);
    field->setText(QStringLiteral("0"));
    // Like a recalculation that keeps failing: every change shows the box.
    connect(field, &TSpinEdit::changed, this,
            [&window] { showErrorBox(&window, runtime::EInputError()); });
    window.show();
    waiting::untilExposed(&window);
    QToolButton *up = field->upButton();

    QTest::mousePress(up, Qt::LeftButton);
    // The press steps and opens the box at once. The wait gives the repeats that must not come
    // time to show; a slow run gives fewer, which cannot make it fail.
    QTest::qWait(up->autoRepeatDelay() + kRepeatsToWaitFor * up->autoRepeatInterval());
    QTest::mouseRelease(up, Qt::LeftButton);

    QCOMPARE(boxes.count(), 1);
    QCOMPARE(field->Text(), QStringLiteral("1"));
    QVERIFY(!up->isDown());
}

void ErrorBoxTest::an_error_while_a_box_is_open_waits_for_it_to_close()
{
    QWidget owner;
    owner.show();
    waiting::untilExposed(&owner);
    QStringList shown;
    int mostOpenAtOnce = 0;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        const auto open = owner.findChildren<QMessageBox *>();
        mostOpenAtOnce = std::max(mostOpenAtOnce, static_cast<int>(open.size()));
        shown << box->text();
        // The first box is still open when the second error arises, as when a masked field's
        // check runs because the first box took the focus.
        if (shown.size() == 1)
            showErrorBox(&owner, runtime::EInputError());
        box->buttons().front()->click();
    });
    answerer.start(kBoxPollMilliseconds);

    showErrorBox(&owner, runtime::EConvertError("1. 60"));

    QCOMPARE(mostOpenAtOnce, 1);
    QCOMPARE(shown, (QStringList{QStringLiteral("'1. 60' ist kein gültiger Gleitkommawert."),
                                 QStringLiteral("Ungültiger Eingabewert. Mit der Taste ESC machen "
                                                "Sie die Änderungen rückgängig.")}));
}

GEMWRIGHT_QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
