// The error box: its caption, the real box's form, the release of a held button, and the
// window's errors shown one box at a time.
#include "field_test_support.h"
#include "rules/step_repeat.h"
#include "ui/Unit1.h"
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

// Types 0 over both damage figures, which makes every recalculation after it fail: one error box.
// The focus stays in the maximum, with its text selected.
void noWeaponDamage(TQorGemwrightMainForm &window)
{
    for (TSpinEdit *field : {window.seCurrentMin, window.seCurrentMax}) {
        QLineEdit *editor = field->editor();
        editor->setFocus(Qt::OtherFocusReason);
        waiting::until([editor] { return editor->hasFocus(); });
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_0);
    }
    window.seCurrentMax->editor()->selectAll();
}

// Repeats that a held step button would make after its first step, had it not been let up.
constexpr int kRepeatsToWaitFor = 4;
} // namespace

class ErrorBoxTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void title_is_the_program_file_name_data();
    void title_is_the_program_file_name();
    void real_box_is_modal_critical_with_one_ok_button();
    void held_step_button_stops_repeating_when_the_box_opens();
    void errors_of_one_event_show_one_box_at_a_time();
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

    showErrorBox(&owner, applicationTitle(),
                 QStringLiteral("'x' ist kein gültiger Gleitkommawert."));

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
    TQorGemwrightMainForm window;
    window.show();
    window.activateWindow();
    waiting::untilActive(&window);
    // No weapon damage: every recalculation from now on ends in an error box.
    noWeaponDamage(window);
    QCOMPARE(boxes.count(), 1);
    const QString before = window.seCurrentDex->Text();
    QToolButton *up = window.seCurrentDex->upButton();

    QTest::mousePress(up, Qt::LeftButton);
    // The press steps and opens the box at once. The wait gives the repeats that must not come
    // time to show; a slow run gives fewer, which cannot make it fail.
    QTest::qWait(rules::kStepRepeatDelayMs + kRepeatsToWaitFor * rules::kStepRepeatIntervalMs);
    QTest::mouseRelease(up, Qt::LeftButton);

    QCOMPARE(boxes.count(), 2);
    QCOMPARE(window.seCurrentDex->Text(), QString::number(before.toInt() + 1));
    QVERIFY(!up->isDown());
}

void ErrorBoxTest::errors_of_one_event_show_one_box_at_a_time()
{
    TQorGemwrightMainForm window;
    window.show();
    window.activateWindow();
    waiting::untilActive(&window);
    {
        ErrorBoxRecorder first;
        noWeaponDamage(window);
    }
    QLineEdit *dexterity = window.seCurrentDex->editor();
    dexterity->setFocus(Qt::OtherFocusReason);
    waiting::until([dexterity] { return dexterity->hasFocus(); });
    dexterity->selectAll();
    QStringList shown;
    int mostOpenAtOnce = 0;
    QTimer answerer;
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        const auto open = window.findChildren<QMessageBox *>();
        mostOpenAtOnce = std::max(mostOpenAtOnce, static_cast<int>(open.size()));
        shown << box->text();
        box->buttons().front()->click();
    });
    answerer.start(kBoxPollMilliseconds);

    // A soft keyboard's "12": each character its own key, each recalculation failing on no
    // weapon damage.
    commitText(dexterity, QStringLiteral("12"));
    waiting::until([&shown] { return shown.size() >= 2; });
    answerer.stop();

    QCOMPARE(mostOpenAtOnce, 1);
    const QString invalidOperation = QStringLiteral("Ungültige Gleitkommaoperation.");
    QCOMPARE(shown, (QStringList{invalidOperation, invalidOperation}));
    QCOMPARE(window.seCurrentDex->Text(), QStringLiteral("12"));
}

GEMWRIGHT_QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
