// The running window's mouse and wheel: a press that leaves a masked field whose check on leaving
// fails does nothing but show the input error, and the wheel acts only on the focused control.
//
// Every test gets a freshly built, shown and active window. The error box and the beep are
// replaced by recorders; a box or a beep that the test does not take fails it. Presses go either
// straight to the control, as Qt Test sends them, or to the window at the control's position, as
// the window system sends them, which lets the window find the control itself. Wheel turns go to
// the control the window finds at the pointer, marked as coming from the user as the mouse's do.
#include "ui/Unit1.h"
#include "ui/beep.h"
#include "ui/error_box.h"
#include "ui/mask_edit.h"
#include "ui/spin_edit.h"
#include "waiting.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>
#include <utility>

namespace
{

const QString kInputErrorBox =
    QStringLiteral("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen "
                   "rückgängig.");
const QString kApsConversionErrorBox = QStringLiteral("'1. 60' ist kein gültiger Gleitkommawert.");

// One wheel notch.
constexpr int kNotch = 120;

// How a press reaches the control: as Qt Test sends it, or through the window as the window
// system does.
enum class Route { ToControl, ThroughWindow };

QString routeName(Route route)
{
    return route == Route::ToControl ? QStringLiteral(", sent to the control")
                                     : QStringLiteral(", through the window");
}

} // namespace

Q_DECLARE_METATYPE(Route)
Q_DECLARE_METATYPE(QContextMenuEvent::Reason)

class FocusAndWheelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TQorGemwrightMainForm> m_form;
    std::unique_ptr<window_test_support::QuietPlatform> m_quiet;
    QStringList m_errorBoxes;
    int m_beeps = 0;

    template <typename T> T *control(const QString &name) const
    {
        return window_test_support::findControl<T>(*m_form, name);
    }
    QPlainTextEdit *report() const { return control<QPlainTextEdit>(QStringLiteral("MemoResult")); }

    QStringList takeErrorBoxes() { return std::exchange(m_errorBoxes, {}); }
    int takeBeeps() { return std::exchange(m_beeps, 0); }

    // Every input and output of the window, one entry per control, so that a failed comparison
    // names the control that changed.
    QStringList everything() const
    {
        QStringList entries;
        for (const TSpinEdit *field : m_form->findChildren<TSpinEdit *>())
            entries << field->objectName() + QStringLiteral(": ") + field->Text();
        for (const TMaskEdit *field : m_form->findChildren<TMaskEdit *>())
            entries << field->objectName() + QStringLiteral(": ") + field->text();
        for (const QComboBox *list : m_form->findChildren<QComboBox *>())
            entries << list->objectName() + QStringLiteral(": ") + list->currentText();
        for (const QCheckBox *box : m_form->findChildren<QCheckBox *>()) {
            entries << box->objectName() + (box->isChecked() ? QStringLiteral(": checked")
                                                             : QStringLiteral(": unchecked"));
        }
        for (const QLabel *label : m_form->findChildren<QLabel *>())
            entries << label->objectName() + QStringLiteral(": ") + label->text();
        entries << QStringLiteral("MemoResult: ") + report()->toPlainText();
        return entries;
    }

    // The control that has the window's focus, a spin field rather than its line edit. An open
    // list keeps it while its entries show in a window of their own.
    QString focusedControl() const
    {
        return window_test_support::controlName(m_form->focusWidget());
    }

    static void focusOn(QWidget *widget)
    {
        widget->setFocus(Qt::TabFocusReason);
        waiting::until([widget] { return widget->hasFocus(); });
    }

    // Selects count positions of a masked field from position on and presses Delete, as a user
    // blanks them.
    void blankPositions(const QString &maskName, int position, int count) const
    {
        auto *field = control<TMaskEdit>(maskName);
        focusOn(field);
        field->setSelection(position, count);
        QTest::keyClick(field, Qt::Key_Delete);
    }

    std::pair<QWidget *, QPoint> aimAt(const QString &name, const QString &part) const
    {
        return window_test_support::aimAt(*m_form, name, part);
    }

    void click(const QString &name, const QString &part, Route route) const
    {
        const auto [widget, point] = aimAt(name, part);
        if (route == Route::ToControl) {
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
        } else {
            QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                              widget->mapTo(m_form.get(), point));
        }
    }

    void turnWheel(const QString &name, const QString &part, int angle) const
    {
        window_test_support::turnWheel(*m_form, name, part, angle);
    }

    // Runs the work queued by the events so far: a masked field reports its input error once
    // the focus change that left it has settled.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        setErrorBoxHookForTesting([this](QWidget *owner, const QString &, const QString &text) {
            m_errorBoxes << (owner == m_form.get() ? text : QStringLiteral("(not owned) ") + text);
        });
        ui::setBeepHookForTesting([this] { ++m_beeps; });
        // After Qt Test's own handler, which it puts in place when the run starts.
        m_quiet = std::make_unique<window_test_support::QuietPlatform>();
    }
    void cleanupTestCase()
    {
        m_quiet.reset();
        setErrorBoxHookForTesting({});
        ui::setBeepHookForTesting({});
    }

    void init()
    {
        m_errorBoxes.clear();
        m_beeps = 0;
        m_form = std::make_unique<TQorGemwrightMainForm>();
        m_form->show();
        m_form->activateWindow();
        waiting::untilActive(m_form.get());
    }
    void cleanup()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        m_form.reset();
        const QStringList unexpected = takeErrorBoxes();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
        QCOMPARE(takeBeeps(), 0);
    }

    // ---- Tab ----

    // The window's Tab goes round its enabled controls: from the last one (the Amulet's Min-Max
    // box, whose fields its unticked box closes) to the first and back.
    void tab_goes_round_the_enabled_controls()
    {
        focusOn(control<QWidget>(QStringLiteral("cbMinMaxRing3")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusedControl(), QStringLiteral("seCurrentDex"));
        QCOMPARE(m_form->model().focused(), rules::ControlId::seCurrentDex);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focusedControl(), QStringLiteral("cbMinMaxRing3"));
        QCOMPARE(m_form->model().focused(), rules::ControlId::cbMinMaxRing3);
    }

    // ---- A press that leaves a masked field ----

    void press_on_another_control_after_a_failed_check_shows_only_the_input_error_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<int>("blankFrom");
        QTest::addColumn<int>("blankCount");
        QTest::addColumn<QString>("shown");             // the masked field's text, blanks as '_'
        QTest::addColumn<QStringList>("boxesOnTyping"); // the blanking's own recalculation errors
        QTest::addColumn<int>("caret");                 // the first blank required position
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("part");
        QTest::addColumn<Route>("route");

        struct MaskState {
            const char *name;
            int from;
            int count;
            const char *shown;
            QStringList boxes;
            int caret;
        };
        // A blank that still reads, one that fails the APS read, one that fails the CC gate.
        const MaskState states[] = {
            {"edtCurrentAPS", 3, 2, "1.4__", {}, 3},
            {"edtCurrentAPS", 2, 1, "1._60", {kApsConversionErrorBox}, 2},
            {"edtCurrentCC", 3, 1, "50._", {}, 3},
            {"edtCurrentCC", 1, 1, "5_.0", {}, 1},
        };
        struct Target {
            const char *name;
            const char *part;
            const char *description;
        };
        const Target targets[] = {
            {"seCurrentCD", "up", "the up button of seCurrentCD"},
            {"seDexRing1", "down", "the down button of seDexRing1"},
            {"seCurrentElemental", "", "into the spin field seCurrentElemental"},
            {"seCCRing1", "", "on the CC list seCCRing1"},
            {"cbCDRing2", "", "on the box cbCDRing2"},
        };
        for (const MaskState &state : states) {
            for (const Target &target : targets) {
                for (const Route route : {Route::ToControl, Route::ThroughWindow}) {
                    QTest::newRow(qPrintable(
                        QStringLiteral("%1 at %2, click %3%4")
                            .arg(QString::fromLatin1(state.name), QString::fromLatin1(state.shown),
                                 QString::fromLatin1(target.description), routeName(route))))
                        << QString::fromLatin1(state.name) << state.from << state.count
                        << QString::fromLatin1(state.shown) << state.boxes << state.caret
                        << QString::fromLatin1(target.name) << QString::fromLatin1(target.part)
                        << route;
                }
            }
        }
    }
    void press_on_another_control_after_a_failed_check_shows_only_the_input_error()
    {
        QFETCH(QString, mask);
        QFETCH(int, blankFrom);
        QFETCH(int, blankCount);
        QFETCH(QString, shown);
        QFETCH(QStringList, boxesOnTyping);
        QFETCH(int, caret);
        QFETCH(QString, target);
        QFETCH(QString, part);
        QFETCH(Route, route);

        auto *field = control<TMaskEdit>(mask);
        blankPositions(mask, blankFrom, blankCount);
        QCOMPARE(field->text(), shown);
        QCOMPARE(takeErrorBoxes(), boxesOnTyping);
        const QStringList before = everything();
        const window_test_support::ReportRewrites rewrites(report());

        click(target, part, route);
        settle();

        // The check beeps once and its box is the only one; the press stepped, toggled and
        // chose nothing, and opened no list.
        QCOMPARE(takeErrorBoxes(), QStringList{kInputErrorBox});
        QCOMPARE(takeBeeps(), 1);
        QCOMPARE(everything(), before);
        QCOMPARE(rewrites.count(), 0);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        for (const QAbstractButton *button : m_form->findChildren<QAbstractButton *>())
            QVERIFY2(!button->isDown(), qPrintable(button->objectName()));
        // The focus is back in the field, on the blank that is missing.
        QCOMPARE(focusedControl(), mask);
        QCOMPARE(field->cursorPosition(), caret);

        // The window goes on: once the field holds every digit, the same click acts.
        field->setCursorPosition(caret);
        QTest::keyClicks(field, QStringLiteral("55").left(blankCount));
        QCOMPARE(takeErrorBoxes(), QStringList());
        click(target, part, route);
        settle();
        QCOMPARE(takeErrorBoxes(), QStringList());
        QCOMPARE(focusedControl(), target);
    }

    // When the window is not active, Qt moves its focus without telling the field that had it;
    // the window system delivers the press before it activates the window. The check runs all
    // the same before the press acts.
    void press_on_the_inactive_window_runs_the_check_first_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("part");
        QTest::addColumn<Route>("route");

        for (const Route route : {Route::ToControl, Route::ThroughWindow}) {
            QTest::newRow(
                qPrintable(QStringLiteral("the down button of seDexRing1") + routeName(route)))
                << QStringLiteral("seDexRing1") << QStringLiteral("down") << route;
            QTest::newRow(
                qPrintable(QStringLiteral("the spin field seCurrentElemental") + routeName(route)))
                << QStringLiteral("seCurrentElemental") << QString() << route;
            QTest::newRow(qPrintable(QStringLiteral("the CC list seCCRing1") + routeName(route)))
                << QStringLiteral("seCCRing1") << QString() << route;
            QTest::newRow(qPrintable(QStringLiteral("the box cbCDRing2") + routeName(route)))
                << QStringLiteral("cbCDRing2") << QString() << route;
        }
    }
    void press_on_the_inactive_window_runs_the_check_first()
    {
        QFETCH(QString, target);
        QFETCH(QString, part);
        QFETCH(Route, route);

        const QString mask = QStringLiteral("edtCurrentAPS");
        blankPositions(mask, 2, 1);
        QCOMPARE(takeErrorBoxes(), QStringList{kApsConversionErrorBox});
        // Another window has the activation, as the error box had a moment ago.
        QWidget other;
        other.setWindowTitle(QStringLiteral("another window"));
        other.show();
        other.activateWindow();
        waiting::untilActive(&other);
        QVERIFY(!m_form->isActiveWindow());
        const QStringList before = everything();

        click(target, part, route);
        settle();

        QCOMPARE(takeErrorBoxes(), QStringList{kInputErrorBox});
        QCOMPARE(takeBeeps(), 1);
        QCOMPARE(everything(), before);
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(focusedControl(), mask);

        // Once active again, the window goes on in the field, which still fails its check.
        m_form->activateWindow();
        waiting::untilActive(m_form.get());
        QCOMPARE(focusedControl(), mask);
        click(target, part, route);
        settle();
        QCOMPARE(takeErrorBoxes(), QStringList{kInputErrorBox});
        QCOMPARE(takeBeeps(), 1);
        QCOMPARE(everything(), before);
    }

    // The counterpart: with every required digit in place the masked field lets the focus go,
    // and the press does what it always does.
    void press_on_another_control_after_a_passing_check_acts_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("part");
        QTest::addColumn<Route>("route");
        QTest::addColumn<QString>("changed"); // the one entry of everything() that changes
        QTest::addColumn<bool>("listOpens");

        for (const Route route : {Route::ToControl, Route::ThroughWindow}) {
            QTest::newRow(
                qPrintable(QStringLiteral("the up button steps seCurrentCD") + routeName(route)))
                << QStringLiteral("seCurrentCD") << QStringLiteral("up") << route
                << QStringLiteral("seCurrentCD: 301") << false;
            QTest::newRow(qPrintable(QStringLiteral("the spin field seCurrentElemental takes "
                                                    "the focus") +
                                     routeName(route)))
                << QStringLiteral("seCurrentElemental") << QString() << route << QString() << false;
            QTest::newRow(
                qPrintable(QStringLiteral("the CC list seCCRing1 opens") + routeName(route)))
                << QStringLiteral("seCCRing1") << QString() << route << QString() << true;
            QTest::newRow(
                qPrintable(QStringLiteral("the box cbCDRing2 toggles") + routeName(route)))
                << QStringLiteral("cbCDRing2") << QString() << route
                << QStringLiteral("cbCDRing2: unchecked") << false;
        }
    }
    void press_on_another_control_after_a_passing_check_acts()
    {
        QFETCH(QString, target);
        QFETCH(QString, part);
        QFETCH(Route, route);
        QFETCH(QString, changed);
        QFETCH(bool, listOpens);

        // A changed APS that holds every digit: 1.560.
        auto *aps = control<TMaskEdit>(QStringLiteral("edtCurrentAPS"));
        focusOn(aps);
        aps->setCursorPosition(2);
        QTest::keyClick(aps, Qt::Key_5);
        QCOMPARE(aps->text(), QStringLiteral("1.560"));
        const QStringList before = everything();

        click(target, part, route);
        settle();

        QCOMPARE(takeErrorBoxes(), QStringList());
        QCOMPARE(takeBeeps(), 0);
        QCOMPARE(focusedControl(), target);
        QCOMPARE(QApplication::activePopupWidget() != nullptr, listOpens);
        QStringList differences;
        const QStringList after = everything();
        for (const QString &entry : after) {
            if (!before.contains(entry) && !entry.startsWith(QStringLiteral("lbl")) &&
                !entry.startsWith(QStringLiteral("MemoResult")))
                differences << entry;
        }
        QCOMPARE(differences, changed.isEmpty() ? QStringList() : QStringList{changed});
    }

    // ---- The wheel ----

    void wheel_acts_only_on_the_focused_control_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("over");
        QTest::addColumn<QString>("part");
        QTest::addColumn<QList<int>>("turns"); // one wheel event per entry
        QTest::addColumn<QString>("chosen");   // seCCRing1's entry afterwards
        QTest::addColumn<int>("recalculations");

        const QString ring1 = QStringLiteral("seCCRing1");
        const QString six = QStringLiteral("6.0");
        QTest::newRow("over the unfocused list seCCRing1 while seCurrentDex has the focus")
            << QStringLiteral("seCurrentDex") << ring1 << QString() << QList<int>{kNotch, kNotch}
            << six << 0;
        QTest::newRow("over the unfocused list seCCRing1 while the list seCCRing2 has the focus")
            << QStringLiteral("seCCRing2") << ring1 << QString() << QList<int>{kNotch} << six << 0;
        QTest::newRow("over the unfocused spin field seCurrentCD")
            << QStringLiteral("seCurrentDex") << QStringLiteral("seCurrentCD") << QString()
            << QList<int>{kNotch, -kNotch} << six << 0;
        QTest::newRow("over the focused spin field seCurrentCD")
            << QStringLiteral("seCurrentCD") << QStringLiteral("seCurrentCD") << QString()
            << QList<int>{kNotch, -kNotch} << six << 0;
        QTest::newRow("over the up button of the focused spin field seDexRing1")
            << QStringLiteral("seDexRing1") << QStringLiteral("seDexRing1") << QStringLiteral("up")
            << QList<int>{kNotch, -kNotch} << six << 0;
        QTest::newRow("over the report box while the list seCCRing1 has the focus")
            << ring1 << QStringLiteral("MemoResult") << QString() << QList<int>{kNotch} << six << 0;
        QTest::newRow("over the box cbCCRing1 while the list seCCRing1 has the focus")
            << ring1 << QStringLiteral("cbCCRing1") << QString() << QList<int>{kNotch} << six << 0;
        QTest::newRow("one notch up over the focused list seCCRing1")
            << ring1 << ring1 << QString() << QList<int>{kNotch} << QStringLiteral("5.5") << 1;
        QTest::newRow("two notches up in one turn over the focused list")
            << ring1 << ring1 << QString() << QList<int>{2 * kNotch} << QStringLiteral("5.0") << 2;
        QTest::newRow("two half notches up over the focused list make one step")
            << ring1 << ring1 << QString() << QList<int>{kNotch / 2, kNotch / 2}
            << QStringLiteral("5.5") << 1;
        QTest::newRow("a notch down over the focused list at its last entry")
            << ring1 << ring1 << QString() << QList<int>{-kNotch} << six << 0;
        QTest::newRow("up two notches and down one over the focused list")
            << ring1 << ring1 << QString() << QList<int>{kNotch, kNotch, -kNotch}
            << QStringLiteral("5.5") << 3;
    }
    void wheel_acts_only_on_the_focused_control()
    {
        QFETCH(QString, focused);
        QFETCH(QString, over);
        QFETCH(QString, part);
        QFETCH(QList<int>, turns);
        QFETCH(QString, chosen);
        QFETCH(int, recalculations);

        QWidget *focusTarget = control<QWidget>(focused);
        if (auto *spin = qobject_cast<TSpinEdit *>(focusTarget))
            focusTarget = spin->editor();
        focusOn(focusTarget);
        auto *list = control<QComboBox>(QStringLiteral("seCCRing1"));
        QSignalSpy changes(list, &QComboBox::currentIndexChanged);
        QStringList expected = everything();
        const window_test_support::ReportRewrites rewrites(report());

        for (const int angle : turns)
            turnWheel(over, part, angle);
        settle();

        // Only the focused list moves, one change event per entry passed, each recalculating;
        // no control takes the focus.
        QCOMPARE(focusedControl(), focused);
        QCOMPARE(list->currentText(), chosen);
        QCOMPARE(changes.count(), recalculations);
        QCOMPARE(rewrites.count(), recalculations);
        // Apart from the list and the outputs, nothing changed.
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^seCCRing1: .*")),
                                  QStringLiteral("seCCRing1: ") + chosen);
        QStringList after = everything();
        if (recalculations == 0) {
            QCOMPARE(after, expected);
        } else {
            const auto inputsOnly = [](QStringList entries) {
                entries.removeIf([](const QString &entry) {
                    return entry.startsWith(QStringLiteral("lbl")) ||
                           entry.startsWith(QStringLiteral("MemoResult"));
                });
                return entries;
            };
            QCOMPARE(inputsOnly(after), inputsOnly(expected));
        }
    }

    // ---- The context menu ----

    // A right press answered by the input error is dropped, and the error box may keep its
    // release from ever arriving. A menu asked for from the keyboard afterwards still opens, in
    // every kind of field, while one the mouse opens without a new press stays dropped.
    void keyboard_context_menu_opens_after_a_dropped_right_press_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QContextMenuEvent::Reason>("reason");
        QTest::addColumn<bool>("opens");

        for (const char *field : {"edtCurrentAPS", "edtCurrentCC", "seCurrentDex", "MemoResult"}) {
            const QString name = QString::fromLatin1(field);
            QTest::newRow(qPrintable(name + QStringLiteral(", from the keyboard")))
                << name << QContextMenuEvent::Keyboard << true;
            QTest::newRow(qPrintable(name + QStringLiteral(", from the mouse with no new press")))
                << name << QContextMenuEvent::Mouse << false;
        }
    }
    void keyboard_context_menu_opens_after_a_dropped_right_press()
    {
        QFETCH(QString, field);
        QFETCH(QContextMenuEvent::Reason, reason);
        QFETCH(bool, opens);

        // CC at 50._ fails its check on leaving; the right press on the spin field is dropped
        // and its release never comes.
        auto *cc = control<TMaskEdit>(QStringLiteral("edtCurrentCC"));
        blankPositions(QStringLiteral("edtCurrentCC"), 3, 1);
        const auto [pressed, point] = aimAt(QStringLiteral("seCurrentCD"), QString());
        QTest::mousePress(pressed, Qt::RightButton, Qt::NoModifier, point);
        settle();
        QCOMPARE(takeErrorBoxes(), QStringList{kInputErrorBox});
        QCOMPARE(takeBeeps(), 1);
        QVERIFY(cc->hasFocus());
        cc->setCursorPosition(3);
        QTest::keyClick(cc, Qt::Key_5);

        // The menu's event goes where the window system sends it: the line edit inside a spin
        // field, the report's viewport.
        QWidget *focused = control<QWidget>(field);
        QWidget *target = focused;
        if (auto *spin = qobject_cast<TSpinEdit *>(focused))
            target = spin->editor();
        else if (auto *report = qobject_cast<QPlainTextEdit *>(focused))
            target = report->viewport();
        focusOn(focused);
        QCOMPARE(takeErrorBoxes(), QStringList());

        // The menu runs a loop of its own; it is looked for and closed from inside that loop.
        bool menuShown = false;
        QTimer::singleShot(0, this, [&menuShown] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                menuShown = true;
                popup->close();
            }
        });
        const QPoint inside = target->rect().center();
        QContextMenuEvent menu(reason, inside, target->mapToGlobal(inside));
        QSpontaneKeyEvent::setSpontaneous(&menu);
        QApplication::instance()->notify(target, &menu);
        settle();

        QCOMPARE(menuShown, opens);
    }

    // The wheel moves no focus, so it leaves a masked field that fails its check alone: no
    // check, no box, and the list under the pointer keeps its entry.
    void wheel_over_a_list_leaves_a_failing_masked_field_alone()
    {
        auto *aps = control<TMaskEdit>(QStringLiteral("edtCurrentAPS"));
        blankPositions(QStringLiteral("edtCurrentAPS"), 2, 1);
        QCOMPARE(takeErrorBoxes(), QStringList{kApsConversionErrorBox});
        const QStringList before = everything();
        const window_test_support::ReportRewrites rewrites(report());

        turnWheel(QStringLiteral("seCCRing1"), {}, -kNotch);
        turnWheel(QStringLiteral("seCCRing1"), {}, kNotch);
        settle();

        QCOMPARE(everything(), before);
        QCOMPARE(rewrites.count(), 0);
        QCOMPARE(takeBeeps(), 0);
        QVERIFY(aps->hasFocus());
    }
};

int main(int argc, char *argv[])
{
    waiting::liftFunctionTimeLimit();
    waiting::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    waiting::runTests<FocusAndWheelTest>(argc, argv);
}

#include "focus_and_wheel_test.moc"
