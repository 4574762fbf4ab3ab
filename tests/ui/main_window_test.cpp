// End-to-end tests of the running main window: the start-up results, the boxes that open and
// close fields and labels, the gate, the errors a recalculation meets and the decimal separator.
//
// Every test gets a freshly built, shown and active window. The error box and the beep are
// replaced by recorders; a box or a beep that the test does not take fails it. Whether an event
// recalculated is seen on the report box, which every recalculation empties before it writes.
#include "core/calculator.h"
#include "runtime/decimal_separator.h"
#include "runtime/errors.h"
#include "support/recording_writer.h"
#include "ui/Unit1.h"
#include "ui/beep.h"
#include "ui/error_box.h"
#include "ui/mask_edit.h"
#include "ui/spin_edit.h"
#include "ui/window_controls.h"
#include "waiting.h"
#include "window_design.h"
#include "window_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

#include <clocale>
#include <memory>
#include <string>
#include <utility>

namespace
{

using core::ItemSlot;

// The error box's caption: the program file's name, this test binary's.
const QString kTitle = QStringLiteral("main_window_test");

// What the window shows for its default inputs, written out in full so that the start-up is
// checked against fixed texts rather than against another run of the core.
const QStringList kStartupReport = {
    QStringLiteral("Best choice for maximum \"Gemwright-DPS\" is:"),
    QStringLiteral("-----------------------------------------------------"),
    QStringLiteral("Ring 1: Replace Dexterity (losing 6.17% damage)"),
    QStringLiteral("Ring 2: Replace CC (losing 7.20% damage)"),
    QStringLiteral("Amulet: Replace Dexterity (losing 9.26% damage)"),
    QStringLiteral("-----------------------------------------------------"),
    QStringLiteral("Damage loss overall is 21.52%."),
    QStringLiteral("Your legendary gems should increase your damage by at least 27.42% to "
                   "compensate this loss.")};
const QString kStartupScreenDps = QStringLiteral("ScreenDPS: 679995.00");

// Per item in the order Dexterity, CC, CD, Elemental, Min-Max.
const QStringList kStartupLosses = {
    QStringLiteral("-6.17%"),  QStringLiteral("-7.20%"),  QStringLiteral("-10.00%"),
    QStringLiteral("-14.29%"), QStringLiteral("-3.26%"),  QStringLiteral("-6.17%"),
    QStringLiteral("-7.20%"),  QStringLiteral("-10.00%"), QStringLiteral("-14.29%"),
    QStringLiteral("-3.26%"),  QStringLiteral("-9.26%"),  QStringLiteral("-12.00%"),
    QStringLiteral("-20.00%"), QStringLiteral("-14.29%"), QStringLiteral("-3.26%")};

const char *const kLossStems[] = {"lblChangeDex", "lblChangeCC", "lblChangeCD",
                                  "lblChangeElemental", "lblChangeMinMax"};

QString itemName(const char *stem, int item)
{
    return QString::fromLatin1(stem) + QString::number(item);
}

// The fifteen loss labels in the order the recalculation writes them.
QStringList lossLabelNames()
{
    QStringList names;
    for (int item = 1; item <= 3; ++item) {
        for (const char *stem : kLossStems)
            names << itemName(stem, item);
    }
    return names;
}

// The controls whose enabled, visible or checked state the handlers may touch, the current
// values (never touched) included, in the window's order: the input controls and the loss labels.
QStringList switchableControls()
{
    QStringList names;
    for (const window_design::ControlDesign &d : window_design::controls()) {
        if (window_design::isInput(d) || d.name.startsWith(QStringLiteral("lblChange")))
            names << d.name;
    }
    return names;
}

// One entry per control that is disabled, hidden or unchecked, in the window's order, so that a
// failed comparison names the first control in the wrong state.
QStringList statesOf(const QStringList &disabled, const QStringList &hidden,
                     const QStringList &unchecked)
{
    QStringList states;
    for (const QString &name : switchableControls()) {
        if (disabled.contains(name))
            states << name + QStringLiteral(" disabled");
        if (hidden.contains(name))
            states << name + QStringLiteral(" hidden");
        if (unchecked.contains(name))
            states << name + QStringLiteral(" unchecked");
    }
    return states;
}

// The boxes the design leaves unchecked (the Min-Max rolls and Ring 2's Elemental roll), and the
// fields and labels they close.
QStringList designedUnchecked()
{
    QStringList names;
    for (const window_design::ControlDesign &d : window_design::controls()) {
        if (d.kind == QLatin1String("QCheckBox") && !d.checked)
            names << d.name;
    }
    return names;
}
const QStringList kDefaultUnchecked = designedUnchecked();
const QStringList kDefaultDisabled = {
    QStringLiteral("seMinRing1"), QStringLiteral("seMaxRing1"), QStringLiteral("seElementalRing2"),
    QStringLiteral("seMinRing2"), QStringLiteral("seMaxRing2"), QStringLiteral("seMinRing3"),
    QStringLiteral("seMaxRing3")};
const QStringList kDefaultHidden = {
    QStringLiteral("lblChangeMinMax1"), QStringLiteral("lblChangeElemental2"),
    QStringLiteral("lblChangeMinMax2"), QStringLiteral("lblChangeMinMax3")};

// What the report box, lblSreenDPS and the fifteen loss labels show.
struct Results {
    QStringList report;
    QString screenDps;
    QStringList losses; // in the order of lossLabelNames()

    // One entry per line or label, so that a failed comparison names the first that differs.
    QStringList entries() const
    {
        QStringList entries;
        for (const QString &line : report)
            entries << QStringLiteral("MemoResult: ") + line;
        entries << QStringLiteral("lblSreenDPS: ") + screenDps;
        const QStringList labels = lossLabelNames();
        for (qsizetype i = 0; i < labels.size(); ++i)
            entries << labels.at(i) + QStringLiteral(": ") + losses.value(i);
        return entries;
    }
};

const Results kStartupResults{kStartupReport, kStartupScreenDps, kStartupLosses};

QString errorBox(const QString &text)
{
    return QStringLiteral("[%1, owned by the window] %2").arg(kTitle, text);
}

enum class Toggle { ByMouse, BySpace };

// Qt's locale, the C library's locale and the run-time separator as a system whose regional
// settings write "," would have them, for one scope.
class CommaLocale
{
public:
    CommaLocale() : m_qtLocale(QLocale()), m_cLocale(std::setlocale(LC_ALL, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_cLocaleSet = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr ||
                       std::setlocale(LC_ALL, "de_DE.utf8") != nullptr;
        runtime::setDecimalSeparator(',');
    }
    ~CommaLocale()
    {
        QLocale::setDefault(m_qtLocale);
        std::setlocale(LC_ALL, m_cLocale.c_str());
        runtime::setDecimalSeparator('.');
    }
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    bool cLocaleSet() const { return m_cLocaleSet; }

private:
    QLocale m_qtLocale;
    std::string m_cLocale;
    bool m_cLocaleSet = false;
};

} // namespace

Q_DECLARE_METATYPE(Toggle)

class MainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TQorGemwrightMainForm> m_form;
    QStringList m_errorBoxes;
    int m_beeps = 0;

    template <typename T> T *control(const QString &name) const
    {
        return window_test_support::findControl<T>(*m_form, name);
    }
    QPlainTextEdit *report() const { return control<QPlainTextEdit>(QStringLiteral("MemoResult")); }
    QStringList reportLines() const { return report()->toPlainText().split(u'\n'); }
    QString screenDps() const { return control<QLabel>(QStringLiteral("lblSreenDPS"))->text(); }

    QStringList takeErrorBoxes() { return std::exchange(m_errorBoxes, {}); }
    int takeBeeps() { return std::exchange(m_beeps, 0); }

    void buildWindow()
    {
        m_form = std::make_unique<TQorGemwrightMainForm>();
        m_form->show();
        m_form->activateWindow();
        waiting::untilActive(m_form.get());
    }

    Results shown() const
    {
        Results results{reportLines(), screenDps(), {}};
        for (const QString &name : lossLabelNames())
            results.losses << control<QLabel>(name)->text();
        return results;
    }

    // What one recalculation over the window's inputs as they are now leaves in the outputs: a
    // fresh run of the core into a recording writer. An output that the run does not reach
    // before an error keeps its text from `earlier`.
    Results resultsOfOneRecalculation(const Results &earlier = {}) const
    {
        testing_support::RecordingWriter fresh;
        core::CalculationState state = m_form->results();
        try {
            core::Recalculate(WindowInputView(*m_form), fresh, state);
        } catch (const runtime::Exception &) {
            // The window met the same error, and its box says which.
        }
        const testing_support::RecordingWriter unwritten;
        Results results;
        for (const std::string &line : fresh.report)
            results.report << QString::fromStdString(line);
        results.screenDps = fresh.screenDps == unwritten.screenDps
                                ? earlier.screenDps
                                : QString::fromStdString(fresh.screenDps);
        for (ItemSlot slot : core::kItemSlots) {
            for (const core::ReplaceOption option : core::kRollOptions) {
                const std::string &loss = fresh.loss(slot, option);
                results.losses << (loss == unwritten.loss(slot, option)
                                       ? earlier.losses.value(results.losses.size())
                                       : QString::fromStdString(loss));
            }
        }
        return results;
    }

    QStringList controlStates() const
    {
        QStringList disabled;
        QStringList hidden;
        QStringList unchecked;
        for (const QString &name : switchableControls()) {
            auto *widget = control<QWidget>(name);
            if (!widget->isEnabled())
                disabled << name;
            if (!widget->isVisibleTo(m_form.get()))
                hidden << name;
            if (auto *box = qobject_cast<QCheckBox *>(widget); box != nullptr && !box->isChecked())
                unchecked << name;
        }
        return statesOf(disabled, hidden, unchecked);
    }

    // Enters the spin field, selects its whole text and types over it; no keys deletes it.
    void typeInto(const QString &spinName, const QString &keys) const
    {
        QLineEdit *editor = control<TSpinEdit>(spinName)->editor();
        window_test_support::focusOn(editor);
        editor->selectAll();
        if (keys.isEmpty())
            QTest::keyClick(editor, Qt::Key_Backspace);
        else
            QTest::keyClicks(editor, keys);
    }

    // Blanks one position of a masked field, the way a user selects it and presses Delete.
    void blankPosition(const QString &maskName, int position) const
    {
        auto *field = control<TMaskEdit>(maskName);
        window_test_support::focusOn(field);
        field->setSelection(position, 1);
        QTest::keyClick(field, Qt::Key_Delete);
    }

    void toggle(const QString &boxName, Toggle how) const
    {
        auto *box = control<QCheckBox>(boxName);
        if (how == Toggle::ByMouse) {
            // On the indicator: the middle of a wide box may lie beyond its caption.
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect indicator =
                box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, indicator.center());
            return;
        }
        window_test_support::focusOn(box);
        QTest::keyClick(box, Qt::Key_Space);
    }

    // Until the window system has answered a maximize: maximized the window, or left it alone.
    void untilMaximizeAnswered() const
    {
        const auto maximizedToItsSize = [this] {
            return (m_form->windowState() & Qt::WindowMaximized) &&
                   m_form->size() != window_design::kClientSize;
        };
#ifdef Q_OS_WIN
        // Windows maximizes the window over the screen although its frame cannot be dragged.
        waiting::until(maximizedToItsSize);
#else
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            // A compositor answers with a configure in its own time, and Qt acknowledges it as it
            // takes its state and size. Weston, the compositor of the Wayland runs, maximizes a
            // window whatever sizes the window asks for.
            waiting::until(maximizedToItsSize);
        } else {
            // The X server has handled the request once a round trip with it is back; on the
            // tests' own X server no window manager answers after that, and an X11 window
            // manager leaves a fixed size alone. The offscreen platform and a page answer at
            // once, with events that the sync delivers as well.
            QGuiApplication::sync();
        }
#endif
    }

private Q_SLOTS:
    void initTestCase()
    {
        setErrorBoxHookForTesting([this](QWidget *owner, const QString &caption,
                                         const QString &text) {
            m_errorBoxes << QStringLiteral("[%1, %2] %3")
                                .arg(caption,
                                     owner == m_form.get() ? QStringLiteral("owned by the window")
                                                           : QStringLiteral("another owner"),
                                     text);
        });
        ui::setBeepHookForTesting([this] { ++m_beeps; });
    }
    void cleanupTestCase()
    {
        setErrorBoxHookForTesting({});
        ui::setBeepHookForTesting({});
    }

    void init()
    {
        m_errorBoxes.clear();
        m_beeps = 0;
        buildWindow();
    }
    void cleanup()
    {
        m_form.reset();
        const QStringList unexpected = takeErrorBoxes();
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
        QCOMPARE(takeBeeps(), 0);
    }

    // ---- Start-up ----

    void startup_shows_the_results_of_the_default_inputs()
    {
        QCOMPARE(shown().entries(), kStartupResults.entries());
        const core::BestCombination expectedBest{core::kDexterity, core::kCritChance,
                                                 core::kDexterity};
        QVERIFY(m_form->results().best == expectedBest);
    }

    void startup_opens_the_fields_and_labels_the_default_boxes_allow()
    {
        QCOMPARE(controlStates(), statesOf(kDefaultDisabled, kDefaultHidden, kDefaultUnchecked));
    }

    // ---- Socket and roll boxes ----

    void box_click_switches_fields_and_labels_and_recalculates_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<Toggle>("how");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QStringList>("disabled");
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("unchecked");
        QTest::addColumn<int>("reportLine"); // counted from 0
        QTest::addColumn<QString>("reportText");

        const auto rows = [](const char *name, const char *box, int clicks,
                             const QStringList &disabled, const QStringList &hidden,
                             const QStringList &unchecked, int line, const char *text) {
            for (const auto &[how, suffix] : {std::pair{Toggle::ByMouse, " by mouse"},
                                              std::pair{Toggle::BySpace, " by Space"}}) {
                QTest::newRow(qPrintable(QString::fromLatin1(name) + QString::fromLatin1(suffix)))
                    << QString::fromLatin1(box) << how << clicks << disabled << hidden << unchecked
                    << line << QString::fromUtf8(text);
            }
        };
        const auto with = [](QStringList list, const QStringList &more) { return list << more; };
        const auto without = [](QStringList list, const QStringList &less) {
            for (const QString &name : less)
                list.removeAll(name);
            return list;
        };

        // The roll boxes keep their checks while their socket box is unchecked.
        rows("unchecking cbSocketRing2 closes Ring 2's boxes, fields and labels", "cbSocketRing2",
             1,
             with(kDefaultDisabled,
                  {QStringLiteral("cbDexRing2"), QStringLiteral("seDexRing2"),
                   QStringLiteral("cbCCRing2"), QStringLiteral("seCCRing2"),
                   QStringLiteral("cbCDRing2"), QStringLiteral("seCDRing2"),
                   QStringLiteral("cbElementalRing2"), QStringLiteral("cbMinMaxRing2")}),
             with(kDefaultHidden, {QStringLiteral("lblChangeDex2"), QStringLiteral("lblChangeCC2"),
                                   QStringLiteral("lblChangeCD2")}),
             with(kDefaultUnchecked, {QStringLiteral("cbSocketRing2")}), 3, "Ring 2: untouched");
        rows("unchecking and checking cbSocketRing2 again restores every state", "cbSocketRing2", 2,
             kDefaultDisabled, kDefaultHidden, kDefaultUnchecked, 3,
             "Ring 2: Replace CC (losing 7.20% damage)");
        rows("unchecking cbCDRing1 closes only seCDRing1 and lblChangeCD1", "cbCDRing1", 1,
             with(kDefaultDisabled, {QStringLiteral("seCDRing1")}),
             with(kDefaultHidden, {QStringLiteral("lblChangeCD1")}),
             with(kDefaultUnchecked, {QStringLiteral("cbCDRing1")}), 2,
             "Ring 1: Replace Dexterity (losing 6.17% damage)");
        rows(
            "checking cbMinMaxRing1 opens seMinRing1, seMaxRing1 and lblChangeMinMax1",
            "cbMinMaxRing1", 1,
            without(kDefaultDisabled, {QStringLiteral("seMinRing1"), QStringLiteral("seMaxRing1")}),
            without(kDefaultHidden, {QStringLiteral("lblChangeMinMax1")}),
            without(kDefaultUnchecked, {QStringLiteral("cbMinMaxRing1")}), 2,
            "Ring 1: Replace Min-Max (losing 3.26% damage)");
    }
    void box_click_switches_fields_and_labels_and_recalculates()
    {
        QFETCH(QString, box);
        QFETCH(Toggle, how);
        QFETCH(int, clicks);
        QFETCH(QStringList, disabled);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, unchecked);
        QFETCH(int, reportLine);
        QFETCH(QString, reportText);

        QSignalSpy clicked(control<QCheckBox>(box), &QCheckBox::clicked);
        const window_test_support::ReportRewrites rewrites(report());
        for (int i = 0; i < clicks; ++i)
            toggle(box, how);
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(controlStates(), statesOf(disabled, hidden, unchecked));
        // Every click passes the gate, so each recalculates and everything shown is current.
        QCOMPARE(rewrites.count(), clicks);
        QCOMPARE(shown().entries(), resultsOfOneRecalculation().entries());
        QCOMPARE(reportLines().value(reportLine), reportText);
    }

    // ---- Value fields ----

    // Every one of the 25 value fields is wired: one change, one recalculation.
    void value_field_change_recalculates_once_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("openingBox"); // checked first where the defaults close it
        const auto row = [](const QString &field, const QString &openingBox = {}) {
            const QString change = field.startsWith(QStringLiteral("edt"))
                                       ? QStringLiteral(" with a 2 typed over its first digit")
                                   : field.startsWith(QStringLiteral("seCC"))
                                       ? QStringLiteral(" moved one entry up")
                                       : QStringLiteral(" stepped down");
            const QString opened = openingBox.isEmpty() ? QString()
                                                        : QStringLiteral(" once ") + openingBox +
                                                              QStringLiteral(" opened it");
            QTest::newRow(qPrintable(field + change + opened)) << field << openingBox;
        };
        for (const char *current :
             {"seCurrentDex", "edtCurrentCC", "seCurrentCD", "seCurrentElemental", "seCurrentMin",
              "seCurrentMax", "edtCurrentAPS"})
            row(QString::fromLatin1(current));
        for (int item = 1; item <= 3; ++item) {
            const QString minMaxBox = itemName("cbMinMaxRing", item);
            row(itemName("seDexRing", item));
            row(itemName("seCCRing", item));
            row(itemName("seCDRing", item));
            row(itemName("seElementalRing", item),
                item == 2 ? itemName("cbElementalRing", item) : QString());
            row(itemName("seMinRing", item), minMaxBox);
            row(itemName("seMaxRing", item), minMaxBox);
        }
    }
    void value_field_change_recalculates_once()
    {
        QFETCH(QString, field);
        QFETCH(QString, openingBox);
        if (!openingBox.isEmpty())
            toggle(openingBox, Toggle::ByMouse);

        auto *widget = control<QWidget>(field);
        QVERIFY(widget->isEnabled());
        std::unique_ptr<QSignalSpy> changes;
        QWidget *keyTarget = widget;
        int key = Qt::Key_Down;
        if (auto *spin = qobject_cast<TSpinEdit *>(widget)) {
            changes = std::make_unique<QSignalSpy>(spin, &TSpinEdit::changed);
            keyTarget = spin->editor();
        } else if (auto *mask = qobject_cast<TMaskEdit *>(widget)) {
            changes = std::make_unique<QSignalSpy>(mask, &TMaskEdit::changed);
            key = Qt::Key_2;
        } else {
            changes = std::make_unique<QSignalSpy>(qobject_cast<QComboBox *>(widget),
                                                   &QComboBox::currentIndexChanged);
            key = Qt::Key_Up;
        }
        window_test_support::focusOn(keyTarget);
        if (auto *mask = qobject_cast<TMaskEdit *>(widget))
            mask->setCursorPosition(0);

        const window_test_support::ReportRewrites rewrites(report());
        QTest::keyClick(keyTarget, static_cast<Qt::Key>(key));
        QCOMPARE(changes->count(), 1);
        QCOMPARE(rewrites.count(), 1);
        QCOMPARE(shown().entries(), resultsOfOneRecalculation().entries());
    }

    void no_roll_left_on_ring_2_is_named_in_the_report()
    {
        for (const char *unchecked : {"cbElementalRing2", "cbMinMaxRing2"})
            QVERIFY(!control<QCheckBox>(QString::fromLatin1(unchecked))->isChecked());
        for (const char *box : {"cbDexRing2", "cbCCRing2", "cbCDRing2"})
            toggle(QString::fromLatin1(box), Toggle::ByMouse);

        // A three-line report; the screen DPS and the single-roll losses do not depend on the
        // boxes and are written as at start-up.
        Results expected = kStartupResults;
        expected.report =
            kStartupReport.mid(0, 2) +
            QStringList{QStringLiteral("Ring 2: no roll is checked to give up for the socket")};
        QCOMPARE(shown().entries(), expected.entries());
        QVERIFY(!m_form->results().bestFound);
    }

    // ---- The gate ----

    void incomplete_input_holds_back_silently_until_completed_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("blankedPosition"); // masked fields; -1 empties a spin field
        QTest::addColumn<QString>("completion");  // typed at the caret afterwards
        QTest::addColumn<bool>("resultsChange");

        QTest::newRow("emptied seCurrentDex, then a digit typed")
            << QStringLiteral("seCurrentDex") << -1 << QStringLiteral("7") << true;
        QTest::newRow("emptied seCDRing3, then two digits typed")
            << QStringLiteral("seCDRing3") << -1 << QStringLiteral("60") << true;
        QTest::newRow("edtCurrentCC shown as 5_.0, then the digit typed back")
            << QStringLiteral("edtCurrentCC") << 1 << QStringLiteral("0") << false;
    }
    void incomplete_input_holds_back_silently_until_completed()
    {
        QFETCH(QString, field);
        QFETCH(int, blankedPosition);
        QFETCH(QString, completion);
        QFETCH(bool, resultsChange);

        const Results startup = shown();
        const window_test_support::ReportRewrites rewrites(report());
        QWidget *typedInto = nullptr;
        if (blankedPosition < 0) {
            typeInto(field, {});
            QCOMPARE(control<TSpinEdit>(field)->Text(), QString());
            typedInto = control<TSpinEdit>(field)->editor();
        } else {
            blankPosition(field, blankedPosition);
            QCOMPARE(control<TMaskEdit>(field)->text().at(blankedPosition), u'_');
            typedInto = control<TMaskEdit>(field);
        }
        // Held back: nothing recalculated, no box (the cleanup fails on any), no beep.
        QCOMPARE(rewrites.count(), 0);
        QCOMPARE(shown().entries(), startup.entries());

        // Every keystroke from the one that completes the input on recalculates.
        QTest::keyClicks(typedInto, completion);
        QCOMPARE(rewrites.count(), completion.size());
        QCOMPARE(shown().entries(), resultsOfOneRecalculation().entries());
        QCOMPARE(shown().entries() != startup.entries(), resultsChange);
    }

    void empty_field_holds_back_every_event_even_while_disabled()
    {
        const Results startup = shown();
        const window_test_support::ReportRewrites rewrites(report());
        typeInto(QStringLiteral("seDexRing1"), {});
        toggle(QStringLiteral("cbDexRing1"), Toggle::ByMouse);
        // The boxes still switch the fields and labels.
        QCOMPARE(controlStates(),
                 statesOf(kDefaultDisabled + QStringList{QStringLiteral("seDexRing1")},
                          kDefaultHidden + QStringList{QStringLiteral("lblChangeDex1")},
                          kDefaultUnchecked + QStringList{QStringLiteral("cbDexRing1")}));

        // Every other event is held back as well: typing, choosing, another box.
        typeInto(QStringLiteral("seCurrentDex"), QStringLiteral("9000"));
        auto *ccRing2 = control<QComboBox>(QStringLiteral("seCCRing2"));
        window_test_support::focusOn(ccRing2);
        QSignalSpy chosen(ccRing2, &QComboBox::currentIndexChanged);
        QTest::keyClick(ccRing2, Qt::Key_Up);
        QCOMPARE(chosen.count(), 1);
        toggle(QStringLiteral("cbCDRing2"), Toggle::BySpace);
        QVERIFY(!control<QCheckBox>(QStringLiteral("cbCDRing2"))->isChecked());
        // Checking the box again opens the field, which is still empty.
        toggle(QStringLiteral("cbDexRing1"), Toggle::ByMouse);
        QVERIFY(control<TSpinEdit>(QStringLiteral("seDexRing1"))->isEnabled());
        QCOMPARE(rewrites.count(), 0);
        QCOMPARE(shown().entries(), startup.entries());

        // Filled in, every keystroke recalculates.
        typeInto(QStringLiteral("seDexRing1"), QStringLiteral("400"));
        QCOMPARE(rewrites.count(), 3);
        QCOMPARE(shown().entries(), resultsOfOneRecalculation().entries());
        QVERIFY(shown().entries() != startup.entries());
    }

    void compute_handler_recalculates_without_the_gate()
    {
        typeInto(QStringLiteral("seCurrentDex"), {});
        const Results held = shown();
        const window_test_support::ReportRewrites rewrites(report());
        m_form->BtnComputeClick();
        // The empty field reads as its lower bound, 0.
        QCOMPARE(rewrites.count(), 1);
        QCOMPARE(WindowInputView(*m_form).CurrentDexterity(), 0);
        QCOMPARE(shown().entries(), resultsOfOneRecalculation().entries());
        QVERIFY(shown().entries() != held.entries());
    }

    // ---- Errors of a recalculation ----

    void unreadable_aps_gives_one_box_per_event_and_keeps_the_labels()
    {
        const Results startup = shown();
        const window_test_support::ReportRewrites rewrites(report());
        auto *aps = control<TMaskEdit>(QStringLiteral("edtCurrentAPS"));
        const QStringList convertError{
            errorBox(QStringLiteral("'1. 60' ist kein gültiger Gleitkommawert."))};

        blankPosition(QStringLiteral("edtCurrentAPS"), 2);
        QCOMPARE(aps->text(), QStringLiteral("1._60"));
        QCOMPARE(takeErrorBoxes(), convertError);
        QCOMPARE(rewrites.count(), 1);
        // The report is rewritten, to the same lines since the APS is not in it; the rest stays.
        QCOMPARE(shown().entries(), startup.entries());

        // Another event that passes the gate, while the focus stays in the APS field (a click
        // elsewhere would first run the field's check on leaving): a digit over its last
        // position, the blank still there. The report is rewritten again, the screen DPS and the
        // loss labels keep their start-up texts.
        aps->setCursorPosition(4);
        QTest::keyClick(aps, Qt::Key_5);
        QCOMPARE(aps->text(), QStringLiteral("1._65"));
        QCOMPARE(
            takeErrorBoxes(),
            QStringList{errorBox(QStringLiteral("'1. 65' ist kein gültiger Gleitkommawert."))});
        QCOMPARE(rewrites.count(), 2);
        QCOMPARE(shown().entries(), startup.entries());

        // The digit typed back: this very event makes everything current.
        QVERIFY(aps->hasFocus());
        aps->setCursorPosition(2);
        QTest::keyClick(aps, Qt::Key_4);
        QCOMPARE(aps->Text(), QStringLiteral("1.465"));
        QCOMPARE(takeErrorBoxes(), QStringList());
        QCOMPARE(rewrites.count(), 3);
        QCOMPARE(shown().entries(), resultsOfOneRecalculation().entries());
        QVERIFY(screenDps() != kStartupScreenDps);
    }

    void zero_weapon_damage_stops_every_passing_event_after_two_lines()
    {
        typeInto(QStringLiteral("seCurrentMin"), QStringLiteral("0"));
        const Results beforeFailure = shown();
        QCOMPARE(takeErrorBoxes(), QStringList());
        const window_test_support::ReportRewrites rewrites(report());
        const QStringList invalidOp{errorBox(QStringLiteral("Ungültige Gleitkommaoperation."))};
        // Two report lines; the screen DPS and the loss labels keep their texts.
        Results stopped = beforeFailure;
        stopped.report = kStartupReport.mid(0, 2);

        typeInto(QStringLiteral("seCurrentMax"), QStringLiteral("0"));
        QCOMPARE(takeErrorBoxes(), invalidOp);
        QCOMPARE(rewrites.count(), 1);
        QCOMPARE(shown().entries(), stopped.entries());

        // One box for each later event that passes the gate, none for one held back.
        toggle(QStringLiteral("cbCDRing2"), Toggle::ByMouse);
        QCOMPARE(takeErrorBoxes(), invalidOp);
        typeInto(QStringLiteral("seCurrentDex"), {});
        QCOMPARE(takeErrorBoxes(), QStringList());
        QTest::keyClick(control<TSpinEdit>(QStringLiteral("seCurrentDex"))->editor(), Qt::Key_8);
        QCOMPARE(takeErrorBoxes(), invalidOp);
        QCOMPARE(rewrites.count(), 3);
        QCOMPARE(shown().entries(), stopped.entries());
    }

    // ---- The window itself ----

    // The size is fixed. Where the window system maximizes nothing happens (X11); a compositor
    // that maximizes all the same (Weston) gets every control where it was, never a stretched
    // layout, and a surface of the size it configured, and restoring brings back the designed
    // size.
    void maximize_keeps_every_control_in_place()
    {
        const auto geometries = [this] {
            QStringList all;
            for (const QWidget *widget : m_form->findChildren<QWidget *>()) {
                if (window_design::find(widget->objectName()) != nullptr)
                    all << widget->objectName() + QStringLiteral(": ") +
                               QStringLiteral("%1,%2 %3x%4")
                                   .arg(widget->x())
                                   .arg(widget->y())
                                   .arg(widget->width())
                                   .arg(widget->height());
            }
            return all;
        };
        const QStringList before = geometries();
        QCOMPARE(before.size(), static_cast<qsizetype>(window_design::controls().size()));

        m_form->showMaximized();
        untilMaximizeAnswered();
        const bool maximized = m_form->size() != window_design::kClientSize;
        if (maximized) {
            QVERIFY(m_form->windowState() & Qt::WindowMaximized);
            // A compositor that gets a frame of another size than it configured for the
            // maximized state ends the connection as it takes the frame.
            waiting::untilFrameShown(m_form.get());
        }
        QCOMPARE(geometries(), before);

        m_form->showNormal();
        waiting::until([this] { return m_form->size() == window_design::kClientSize; });
        if (maximized)
            waiting::untilFrameShown(m_form.get());
        QCOMPARE(geometries(), before);
        QCOMPARE(m_errorBoxes, QStringList());
    }

#ifdef Q_OS_WIN
    // The frame's edges and corners answer as plain border: no resize arrows, no resizing.
    void frame_edges_do_not_resize_the_window()
    {
        const auto window = reinterpret_cast<HWND>(m_form->winId());
        RECT frame;
        QVERIFY(GetWindowRect(window, &frame));
        const LONG middleX = (frame.left + frame.right) / 2;
        const LONG middleY = (frame.top + frame.bottom) / 2;
        for (const POINT point :
             {POINT{frame.left, middleY}, POINT{frame.right - 1, middleY},
              POINT{middleX, frame.bottom - 1}, POINT{frame.left, frame.top}, POINT {
                  frame.right - 1,
                  frame.bottom - 1
              }}) {
            const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
            QVERIFY2(
                hit == HTBORDER,
                qPrintable(QStringLiteral("%1,%2 answers %3").arg(point.x).arg(point.y).arg(hit)));
        }
    }
#endif

    // Closing the window hides it and lets its native window go, with nothing asked, no box and
    // no warning from the window system.
    void closing_the_window_takes_it_down_cleanly()
    {
        QVERIFY(m_form->close());
        QVERIFY(!m_form->isVisible());
        waiting::until([this] {
            return m_form->windowHandle() == nullptr || !m_form->windowHandle()->isVisible();
        });
        m_form.reset();
        QCoreApplication::processEvents();
        QCOMPARE(m_errorBoxes, QStringList());
    }

    // ---- The decimal separator ----

    void numbers_read_and_show_with_a_point_under_a_comma_locale()
    {
        m_form.reset();
        const CommaLocale comma;
        if (!comma.cLocaleSet())
            qInfo("de_DE.UTF-8 is not installed: only Qt's default locale and the run-time "
                  "separator say comma");
        QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
        buildWindow();

        // The defaults "50.0" and "1.460" read, and every figure is written with a point.
        QCOMPARE(runtime::decimalSeparator(), '.');
        QCOMPARE(shown().entries(), kStartupResults.entries());

        // A CC typed now reads with the point as well: 17.3 gives the sheet's 413164.97.
        auto *cc = control<TMaskEdit>(QStringLiteral("edtCurrentCC"));
        window_test_support::focusOn(cc);
        cc->setCursorPosition(0);
        QTest::keyClicks(cc, QStringLiteral("173"));
        QCOMPARE(cc->Text(), QStringLiteral("17.3"));
        QCOMPARE(screenDps(), QStringLiteral("ScreenDPS: 413164.97"));
        for (const QString &entry : shown().entries())
            QVERIFY2(!entry.contains(u','), qPrintable(entry));

        // The spin fields take the point as the separator key, not the comma.
        auto *elemental = control<TSpinEdit>(QStringLiteral("seCurrentElemental"));
        typeInto(QStringLiteral("seCurrentElemental"), QStringLiteral(","));
        QCOMPARE(takeBeeps(), 1);
        QCOMPARE(elemental->Text(), QStringLiteral("40"));
        QTest::keyClick(elemental->editor(), Qt::Key_Period);
        QCOMPARE(takeBeeps(), 0);
        QCOMPARE(elemental->Text(), QStringLiteral("."));
    }
};

int main(int argc, char *argv[])
{
    waiting::liftFunctionTimeLimit();
    waiting::useOffscreenUnlessChosen();
    QApplication app(argc, argv);
    waiting::runTests<MainWindowTest>(argc, argv);
}

#include "main_window_test.moc"
