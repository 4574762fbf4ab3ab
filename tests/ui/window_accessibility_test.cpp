// What a screen reader reads of the window through QAccessible: the result labels with their
// current figures, the CC lists by name with their chosen entry, the step buttons by the field
// they step.
//
// Every test gets a freshly built window; an error box that the test does not expect fails it.
// The events that tell a listening screen reader of a change are caught by Qt Test's recorder in
// place of a reader, where the accessibility bus is there for Qt to be active.
#include "field_test_support.h"
#include "ui/Unit1.h"
#include "ui/spin_edit.h"
#include "waiting.h"
#include "window_design.h"
#include "window_test_support.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QtTest/qtestaccessible.h>

#include <algorithm>
#include <memory>

namespace
{

QString spokenName(QObject *object)
{
    QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(object);
    return spoken != nullptr ? spoken->text(QAccessible::Name) : QString();
}

} // namespace

class WindowAccessibilityTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TQorGemwrightMainForm> m_form;
    std::unique_ptr<ErrorBoxRecorder> m_errorBoxes;

    template <typename T> T *control(const QString &name) const
    {
        return window_test_support::findControl<T>(*m_form, name);
    }

    // Edits that change every loss figure and the screen DPS: the Dexterity and the crit damage
    // move the Dexterity, CC and CD losses, the elemental bonus and the weapon damage their own.
    void changeEveryFigure()
    {
        using window_test_support::pasteOver;
        pasteOver(*m_form, QStringLiteral("seCurrentDex"), QStringLiteral("4000"));
        pasteOver(*m_form, QStringLiteral("seCurrentCD"), QStringLiteral("200"));
        pasteOver(*m_form, QStringLiteral("seCurrentElemental"), QStringLiteral("20"));
        pasteOver(*m_form, QStringLiteral("seCurrentMin"), QStringLiteral("1000"));
    }

private Q_SLOTS:
    void init()
    {
        m_errorBoxes = std::make_unique<ErrorBoxRecorder>();
        m_form = std::make_unique<TQorGemwrightMainForm>();
    }

    void cleanup()
    {
        m_form.reset();
        QCOMPARE(m_errorBoxes->count(), 0);
        m_errorBoxes.reset();
    }

    void result_labels_speak_their_name_and_current_figure_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("startupFigure");

        // The start-up figures of the default inputs, as the window shows them.
        const char *const items[] = {"Ring 1", "Ring 2", "Amulet"};
        const char *const rolls[] = {"Dex", "CC", "CD", "Elemental", "MinMax"};
        const char *const spokenRolls[] = {"Dexterity", "CC", "CD", "Elemental", "weapon damage"};
        const char *const startup[3][5] = {{"-6.17%", "-7.20%", "-10.00%", "-14.29%", "-3.26%"},
                                           {"-6.17%", "-7.20%", "-10.00%", "-14.29%", "-3.26%"},
                                           {"-9.26%", "-12.00%", "-20.00%", "-14.29%", "-3.26%"}};
        for (int item = 0; item < 3; ++item) {
            for (int roll = 0; roll < 5; ++roll) {
                const QString label = QStringLiteral("lblChange%1%2")
                                          .arg(QLatin1StringView(rolls[roll]))
                                          .arg(item + 1);
                QTest::addRow("%s", qPrintable(label))
                    << label
                    << QStringLiteral("%1 %2 loss")
                           .arg(QLatin1StringView(items[item]),
                                QLatin1StringView(spokenRolls[roll]))
                    << QString::fromLatin1(startup[item][roll]);
            }
        }
        QTest::newRow("lblSreenDPS") << QStringLiteral("lblSreenDPS")
                                     << QStringLiteral("Screen DPS") << QStringLiteral("679995.00");
    }

    void result_labels_speak_their_name_and_current_figure()
    {
        QFETCH(QString, label);
        QFETCH(QString, name);
        QFETCH(QString, startupFigure);

        auto *shown = control<QLabel>(label);
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(shown);
        QVERIFY(spoken != nullptr);
        QCOMPARE(spoken->text(QAccessible::Name), name);
        QCOMPARE(spoken->text(QAccessible::Description), startupFigure);

        changeEveryFigure();
        // The screen DPS caption carries its name before the figure; a loss caption is the figure.
        const QString figure = shown->text().section(QStringLiteral(": "), -1);
        QVERIFY2(figure != startupFigure, qPrintable(figure));
        QCOMPARE(spoken->text(QAccessible::Name), name);
        QCOMPARE(spoken->text(QAccessible::Description), figure);
    }

    void cc_lists_speak_their_name_and_chosen_entry_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("defaultEntry");
        QTest::addColumn<QString>("entryTwoUp");

        const auto row = [](const char *item, const char *list, const char *name) {
            const auto &design = window_design::control(QString::fromLatin1(list));
            QTest::newRow(item) << design.name << QString::fromLatin1(name)
                                << design.entries.at(design.chosenEntry)
                                << design.entries.at(design.chosenEntry - 2);
        };
        row("Ring 1", "seCCRing1", "Ring 1 CC roll");
        row("Ring 2", "seCCRing2", "Ring 2 CC roll");
        row("Amulet", "seCCRing3", "Amulet CC roll");
    }

    void cc_lists_speak_their_name_and_chosen_entry()
    {
        QFETCH(QString, list);
        QFETCH(QString, name);
        QFETCH(QString, defaultEntry);
        QFETCH(QString, entryTwoUp);

        auto *closedList = control<QComboBox>(list);
        QAccessibleInterface *spoken = QAccessible::queryAccessibleInterface(closedList);
        QVERIFY(spoken != nullptr);
        QCOMPARE(spoken->role(), QAccessible::ComboBox);
        QCOMPARE(spoken->text(QAccessible::Name), name);
        QAccessibleTextInterface *entry = spoken->textInterface();
        QVERIFY(entry != nullptr);
        QCOMPARE(entry->text(0, entry->characterCount()), defaultEntry);
        QCOMPARE(spoken->text(QAccessible::Value), defaultEntry);

        // Chosen from the keyboard, as a user of a screen reader would.
        m_form->show();
        waiting::untilExposed(m_form.get());
        closedList->setFocus();
        QTest::keyClick(closedList, Qt::Key_Up);
        QTest::keyClick(closedList, Qt::Key_Up);
        QCOMPARE(spoken->text(QAccessible::Name), name);
        QCOMPARE(entry->text(0, entry->characterCount()), entryTwoUp);
        QCOMPARE(spoken->text(QAccessible::Value), entryTwoUp);

        // The entries are still there to walk, in the popup list that is the list's one child.
        QCOMPARE(spoken->childCount(), 1);
        QAccessibleInterface *entries = spoken->child(0);
        QVERIFY(entries != nullptr);
        QCOMPARE(entries->object(), closedList->view());
        QCOMPARE(spoken->indexOfChild(entries), 0);
    }

    void cc_list_opens_and_closes_by_its_accessible_action()
    {
        auto *closedList = control<QComboBox>(QStringLiteral("seCCRing1"));
        m_form->show();
        waiting::untilExposed(m_form.get());
        QAccessibleActionInterface *actions =
            QAccessible::queryAccessibleInterface(closedList)->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));

        actions->doAction(QAccessibleActionInterface::showMenuAction());
        waiting::until([closedList] { return closedList->view()->isVisible(); });
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        waiting::until([closedList] { return !closedList->view()->isVisible(); });
        QCOMPARE(closedList->currentIndex(),
                 window_design::control(closedList->objectName()).chosenEntry);
    }

    // A reader hears of a changed figure once, by the change of the label's description, and
    // of a figure written again unchanged not at all.
    void result_labels_announce_changed_figures_only_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");

        QTest::newRow("Dexterity") << QStringLiteral("seCurrentDex") << QStringLiteral("4000");
        QTest::newRow("a Ring 1 roll") << QStringLiteral("seDexRing1") << QStringLiteral("100");
        QTest::newRow("the same recalculation again changes none") << QString() << QString();
    }
    void result_labels_announce_changed_figures_only()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);

        QList<QLabel *> results{control<QLabel>(QStringLiteral("lblSreenDPS"))};
        for (QLabel *label : m_form->findChildren<QLabel *>()) {
            if (label->objectName().startsWith(QLatin1StringView("lblChange")))
                results << label;
        }
        QCOMPARE(results.size(), 16);
        QStringList before;
        for (const QLabel *label : results)
            before << label->text();

        // Qt sends the events only while accessibility is active, which on Linux means while the
        // accessibility bus is there; the test command provides one (on_accessibility_bus.sh).
        if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            QSKIP("no accessibility bus: run through on_accessibility_bus.sh");
        // Nor does the offscreen platform have the bridge to the bus: Qt's accessibility would
        // never become active there.
        if (QGuiApplication::platformName() == QLatin1StringView("offscreen"))
            QSKIP("the offscreen platform has no accessibility bridge: run on a display");
        waiting::until([] { return QAccessible::isActive(); });
        QTestAccessibility::initialize();
        // The recorder keeps copies of the events, which are the test's to delete.
        qDeleteAll(QTestAccessibility::events());
        QTestAccessibility::clearEvents();
        if (field.isEmpty())
            m_form->Recalculate();
        else
            window_test_support::pasteOver(*m_form, field, text);
        const EventList events = QTestAccessibility::events();
        QTestAccessibility::clearEvents();
        QTestAccessibility::cleanup();
        const auto deleteEvents = qScopeGuard([&events] { qDeleteAll(events); });

        int changedFigures = 0;
        for (qsizetype i = 0; i < results.size(); ++i) {
            const QLabel *label = results.at(i);
            const auto announcements = std::count_if(
                events.cbegin(), events.cend(), [label](const QAccessibleEvent *event) {
                    return event->object() == label &&
                           event->type() == QAccessible::DescriptionChanged;
                });
            const bool changed = label->text() != before.at(i);
            changedFigures += changed ? 1 : 0;
            QVERIFY2(announcements == (changed ? 1 : 0),
                     qPrintable(QStringLiteral("%1 (%2 to %3): %4 announcements")
                                    .arg(label->objectName(), before.at(i), label->text())
                                    .arg(announcements)));
        }
        // The edits change some figures and leave others; the second recalculation none.
        if (field.isEmpty())
            QCOMPARE(changedFigures, 0);
        else
            QVERIFY(changedFigures > 0 && changedFigures < results.size());
    }

    void step_buttons_say_which_field_they_step_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("increase");
        QTest::addColumn<QString>("decrease");

        QTest::newRow("current value")
            << QStringLiteral("seCurrentDex") << QStringLiteral("Increase Current dexterity")
            << QStringLiteral("Decrease Current dexterity");
        QTest::newRow("Ring 1 roll")
            << QStringLiteral("seDexRing1") << QStringLiteral("Increase Ring 1 Dexterity roll")
            << QStringLiteral("Decrease Ring 1 Dexterity roll");
        QTest::newRow("Amulet weapon damage maximum")
            << QStringLiteral("seMaxRing3")
            << QStringLiteral("Increase Amulet maximum weapon damage roll")
            << QStringLiteral("Decrease Amulet maximum weapon damage roll");
    }

    void step_buttons_say_which_field_they_step()
    {
        QFETCH(QString, field);
        QFETCH(QString, increase);
        QFETCH(QString, decrease);

        auto *spin = control<TSpinEdit>(field);
        QCOMPARE(spokenName(spin->upButton()), increase);
        QCOMPARE(spokenName(spin->downButton()), decrease);
    }

    void every_step_button_has_a_name_of_its_own()
    {
        QSet<QString> names;
        const QList<TSpinEdit *> fields = m_form->findChildren<TSpinEdit *>();
        QCOMPARE(fields.size(), 20);
        for (const TSpinEdit *field : fields) {
            for (QToolButton *button : {field->upButton(), field->downButton()}) {
                const QString name = spokenName(button);
                QVERIFY2(name.endsWith(field->accessibleName()), qPrintable(name));
                QVERIFY2(!names.contains(name), qPrintable(name));
                names << name;
            }
        }
    }
};

int main(int argc, char *argv[])
{
    waiting::liftFunctionTimeLimit();
    waiting::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    waiting::runTests<WindowAccessibilityTest>(argc, argv);
}

#include "window_accessibility_test.moc"
