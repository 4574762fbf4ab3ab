// Soak test: a long, seeded run of random user actions against the real main window and its real
// modal error box, checking after every action that what the window shows still follows from its
// inputs.
//
// How it runs: the seed comes from GEMWRIGHT_SOAK_SEED (a fixed one by default, so every run of the
// suite makes the same actions) and is printed first; the number of actions from
// GEMWRIGHT_SOAK_ACTIONS (20,000 by default). tools/soak.sh runs a longer soak with a new seed from
// the clock. Every action is something a user does with the keyboard or the mouse: typing, pasting,
// selecting and deleting, stepping by button and by arrow key, choosing in a CC list, clicking a
// box or pressing Space on it, moving the focus by Tab and by click, Escape and Enter. Between two
// inputs the event loop runs, as it does between a user's keystrokes; GEMWRIGHT_SOAK_TYPEAHEAD=1
// sends each action's inputs in one burst instead. Error boxes are answered as a user would (Enter,
// a click on OK, Escape) from inside their own modal loop. A replay with the same seed makes the
// same actions; held step buttons and QLineEdit's triple-click window follow the clock, so a replay
// can drift a little. No check depends on how fast the machine is: a slow or sanitized run only
// takes longer.
//
// Checked after every action: no modal window or list left open, no mouse grab, no step button
// down; the masked fields keep their length and point; the enabled and visible flags, worked out
// afresh from the boxes; the gate, worked out afresh from the texts; the window active again
// after an error box, with the focus on the masked field that reported an input error. Checked
// when a box opens: never two boxes at once; owner, caption, icon and button; an input error only
// for a masked field with a blank required position; a recalculation error only where a
// recalculation of the same inputs fails with the same message, the report written up to there
// alike. A box still open after its answer, or any other modal window, is a failure and is
// closed at once, so the run goes on to report it. A watchdog thread aborts the run when one
// action hangs, naming the seed and the last actions.
//
// When the outputs must be current. Every change of an input raises an event, and each event runs
// the gate on the inputs of that moment, so the last event of an action saw the inputs as they are
// now. Hence after an action:
//   - if an error box of a recalculation opened during it, the outputs may be partly current and
//     are not compared (the box itself was checked against a recalculation when it opened);
//   - otherwise, if any input event ran during it, the outputs are current exactly when the gate
//     passes now;
//   - otherwise nothing was recalculated and the outputs are as current as they were before.
// Whenever they are current, the report, lblSreenDPS, the fifteen loss labels and the option
// table must equal a fresh core::Recalculate of the same inputs, started from the window's last
// results (a search that finds no allowed cell keeps the previous best). The input error of a
// masked field does not come from a recalculation and leaves the outputs alone.
#include "core/calculator.h"
#include "runtime/decimal_parse.h"
#include "runtime/errors.h"
#include "support/recording_writer.h"
#include "ui/Unit1.h"
#include "ui/error_box.h"
#include "ui/mask_edit.h"
#include "ui/spin_edit.h"
#include "ui/window_controls.h"
#include "waiting.h"
#include "window_design.h"
#include "window_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The suite's seed; any other comes from GEMWRIGHT_SOAK_SEED.
constexpr quint64 kDefaultSeed = 20251215;
constexpr int kDefaultActionCount = 20000;
// Progress is reported this often.
constexpr int kCheckpointEvery = 500;
// One action, error boxes and a held step button included, takes well under a second even under
// the sanitizers on a busy machine; only a hang comes near this. It names the hanging action
// before CTest's timeout would end the run without a word, and ends a long soak outside CTest.
constexpr std::chrono::milliseconds kActionTimeLimit{120000};
constexpr std::chrono::milliseconds kWatchdogPoll{100};
// Actions shown when a check fails or an action hangs, to make it readable before replaying it.
constexpr std::size_t kActionsToShow = 40;
// How long a box is given to become active before it is answered anyway: an answer to an
// inactive box is no failure, so this decides only how the box is answered, never a pass.
constexpr int kBoxActivationMilliseconds = 200;
// Step-button repeats to wait for while a button is held down.
constexpr int kHeldRepeats = 3;
constexpr int kMaxTypedKeys = 4;
constexpr int kMaxPastedCharacters = 8;
constexpr int kMaxFocusMoves = 3;
constexpr int kMaxSelectedCharacters = 4;
constexpr int kMaxListMoves = 3;
constexpr int kMaxRetypedDigits = 5;
constexpr int kNegativeOneIn = 20;
constexpr int kDigitBase = 10;
constexpr int kApsFraction = 1000;
constexpr int kApsFractionDigits = 3;
// Of this many step-button presses, one is held long enough to repeat.
constexpr int kHoldOneIn = 400;

const QStringList kRollWords = {QStringLiteral("Dex"), QStringLiteral("CC"), QStringLiteral("CD"),
                                QStringLiteral("Elemental"), QStringLiteral("MinMax")};
constexpr std::size_t kRolls = 5;
constexpr std::size_t kItems = 3;
constexpr std::size_t kCritChanceRoll = 1;
constexpr std::size_t kMinMaxRoll = 4;

// The shown text of a masked field: where the fixed point stands and which positions must hold a
// digit when the field is left.
struct MaskShape {
    QString name;
    qsizetype length;
    qsizetype point;
    std::vector<qsizetype> required;
};

// Read from the field's designed mask, whose first part is the shown text: '0' a digit that must
// be there, '9' one that may be left blank, '.' the fixed point.
MaskShape maskShape(const QString &name)
{
    const QString shown = window_design::control(name).editMask.section(u';', 0, 0);
    MaskShape shape{name, shown.size(), shown.indexOf(u'.'), {}};
    for (qsizetype position = 0; position < shown.size(); ++position) {
        if (shown.at(position) == u'0')
            shape.required.push_back(position);
    }
    return shape;
}

// The CC field's, then the APS field's.
const std::array<MaskShape, 2> &maskShapes()
{
    static const std::array<MaskShape, 2> shapes = {maskShape(QStringLiteral("edtCurrentCC")),
                                                    maskShape(QStringLiteral("edtCurrentAPS"))};
    return shapes;
}

const QString kInputErrorText =
    QString::fromUtf8(runtime::messageForErrorBox(runtime::EInputError().message()));

// Texts a user might paste: numbers at and past the 32-bit ends, hexadecimal forms, spaces,
// signs, and things that are no number at all.
constexpr std::array kPastedTexts = {
    "2147483647", "2147483648", "-2147483648", "-2147483649", "$7FFFFFFF", "0x80000000",
    "$FFFFFFFF",  "x1F",        "   12",       "12 ",         "+12",       "-0",
    "0",          "1.5",        "99999999999", "1e5",         "4.000",     "0.001",
    "9.999",      "50.0",       "_5._",        "\t7",         ""};
const QString kPastedAlphabet = QStringLiteral("0123456789012345678901234567890 +-.$xXeE_aZ,\t");
const QString kTypedCharacters = QStringLiteral("01234567890123456789+-.+-.aexZ");

class Rng
{
public:
    explicit Rng(quint64 seed) : m_engine(seed) {}

    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_engine); }
    bool oneIn(int n) { return below(n) == 0; }
    template <typename T> T pick(const std::vector<T> &items)
    {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }
    QChar pickChar(const QString &text) { return text.at(below(static_cast<int>(text.size()))); }
    template <std::size_t N> QString pickText(const std::array<const char *, N> &texts)
    {
        return QString::fromLatin1(texts[static_cast<std::size_t>(below(static_cast<int>(N)))]);
    }

private:
    std::mt19937_64 m_engine;
};

quint64 seedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("GEMWRIGHT_SOAK_SEED").toULongLong(&ok);
    return ok ? seed : kDefaultSeed;
}

int actionCountFromEnvironment()
{
    bool ok = false;
    const int count = qEnvironmentVariable("GEMWRIGHT_SOAK_ACTIONS").toInt(&ok);
    return ok && count > 0 ? count : kDefaultActionCount;
}

// Gives `predicate` a chance to come true within `milliseconds`, for a wait whose end decides
// only what comes next, never a pass: the same quick turns of the event loop as waiting::until
// first, then Qt's own wait.
template <typename Predicate> bool waitAWhile(Predicate predicate, int milliseconds)
{
    for (int turn = 0; turn < waiting::kQuickTurns; ++turn) {
        if (predicate())
            return true;
        QCoreApplication::processEvents();
    }
    return QTest::qWaitFor(predicate, milliseconds);
}

QString quoted(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// The window's controls, found by their object names.
struct Controls {
    struct Item {
        QCheckBox *socket = nullptr;
        std::array<QCheckBox *, kRolls> rollBoxes{};
        // Per roll its value fields; Min-Max has two.
        std::array<std::vector<QWidget *>, kRolls> fields;
        std::array<QLabel *, kRolls> lossLabels{};
    };

    std::array<Item, kItems> items;
    std::vector<TSpinEdit *> spins;
    std::vector<TMaskEdit *> masks;
    std::vector<QComboBox *> lists;
    std::vector<QCheckBox *> boxes;
    // The fields the user types into, the spin and masked fields.
    std::vector<QWidget *> textFields;
    std::vector<QWidget *> alwaysEnabled;
    TMaskEdit *critChance = nullptr;
    QPlainTextEdit *report = nullptr;
    QLabel *screenDps = nullptr;
};

template <typename T> T *named(QWidget &window, const QString &name)
{
    T *widget = window.findChild<T *>(name);
    if (widget == nullptr)
        qFatal("soak test: the window has no %s", qPrintable(name));
    return widget;
}

Controls findControls(QWidget &window)
{
    Controls c;
    for (const char *name :
         {"seCurrentDex", "seCurrentCD", "seCurrentElemental", "seCurrentMin", "seCurrentMax"}) {
        c.spins.push_back(named<TSpinEdit>(window, QString::fromLatin1(name)));
        c.alwaysEnabled.push_back(c.spins.back());
    }
    for (const MaskShape &shape : maskShapes()) {
        c.masks.push_back(named<TMaskEdit>(window, shape.name));
        c.alwaysEnabled.push_back(c.masks.back());
    }
    c.critChance = c.masks.front();
    for (std::size_t i = 0; i < kItems; ++i) {
        const QString n = QString::number(i + 1);
        Controls::Item &item = c.items[i];
        item.socket = named<QCheckBox>(window, QStringLiteral("cbSocketRing") + n);
        c.boxes.push_back(item.socket);
        c.alwaysEnabled.push_back(item.socket);
        for (std::size_t roll = 0; roll < kRolls; ++roll) {
            const QString &word = kRollWords.at(static_cast<qsizetype>(roll));
            item.rollBoxes[roll] =
                named<QCheckBox>(window, QStringLiteral("cb%1Ring%2").arg(word, n));
            c.boxes.push_back(item.rollBoxes[roll]);
            item.lossLabels[roll] =
                named<QLabel>(window, QStringLiteral("lblChange%1%2").arg(word, n));
            if (roll == kCritChanceRoll) {
                c.lists.push_back(named<QComboBox>(window, QStringLiteral("seCCRing") + n));
                item.fields[roll] = {c.lists.back()};
            } else if (roll == kMinMaxRoll) {
                for (const char *stem : {"seMinRing", "seMaxRing"}) {
                    c.spins.push_back(named<TSpinEdit>(window, QString::fromLatin1(stem) + n));
                    item.fields[roll].push_back(c.spins.back());
                }
            } else {
                c.spins.push_back(
                    named<TSpinEdit>(window, QStringLiteral("se%1Ring%2").arg(word, n)));
                item.fields[roll] = {c.spins.back()};
            }
        }
    }
    c.textFields.assign(c.spins.begin(), c.spins.end());
    c.textFields.insert(c.textFields.end(), c.masks.begin(), c.masks.end());
    c.report = named<QPlainTextEdit>(window, QStringLiteral("MemoResult"));
    c.screenDps = named<QLabel>(window, QStringLiteral("lblSreenDPS"));
    return c;
}

using window_test_support::controlName;

// Aborts the process when one action runs longer than the limit: a hang in a busy loop would
// otherwise keep any timer of the event loop from ever firing.
class Watchdog
{
public:
    explicit Watchdog(quint64 seed) : m_seed(seed), m_thread([this] { run(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    void begin(int index, const QString &description)
    {
        std::lock_guard lock(m_mutex);
        m_index = index;
        m_recent.push_back(std::to_string(index) + ": " + description.toStdString());
        if (m_recent.size() > kActionsToShow)
            m_recent.pop_front();
        m_started = std::chrono::steady_clock::now();
        m_running = true;
    }
    void end()
    {
        std::lock_guard lock(m_mutex);
        m_running = false;
    }
    std::deque<std::string> recentActions()
    {
        std::lock_guard lock(m_mutex);
        return m_recent;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            m_wake.wait_for(lock, kWatchdogPoll);
            if (m_running && std::chrono::steady_clock::now() - m_started > kActionTimeLimit) {
                std::fprintf(stderr,
                             "soak test: action %d has run for more than %lld ms: a hang. "
                             "Replay with GEMWRIGHT_SOAK_SEED=%llu\nthe last actions:\n",
                             m_index, static_cast<long long>(kActionTimeLimit.count()),
                             static_cast<unsigned long long>(m_seed));
                for (const std::string &line : m_recent)
                    std::fprintf(stderr, "  %s\n", line.c_str());
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    const quint64 m_seed;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_running = false;
    int m_index = 0;
    std::deque<std::string> m_recent;
    std::chrono::steady_clock::time_point m_started;
    std::thread m_thread;
};

struct Action {
    QString description;
    std::function<void()> run;
};

// Drives the window and checks it; the failures it finds inside modal loops are collected and
// reported after the action.
class SoakRun : public QObject
{
public:
    SoakRun(quint64 seed, int actionCount, bool typeahead)
        : m_seed(seed), m_actionCount(actionCount), m_typeahead(typeahead), m_rng(seed),
          m_answers(~seed), m_watchdog(seed)
    {
        qApp->installEventFilter(this);

        m_window = std::make_unique<TQorGemwrightMainForm>();
        m_controls = findControls(*m_window);
        // Connected after the window's own handlers, so each count comes after the handler ran.
        const auto countEvent = [this] { ++m_eventsInAction; };
        for (TSpinEdit *field : m_controls.spins)
            connect(field, &TSpinEdit::changed, this, countEvent);
        for (TMaskEdit *field : m_controls.masks)
            connect(field, &TMaskEdit::changed, this, countEvent);
        for (QComboBox *list : m_controls.lists)
            connect(list, &QComboBox::currentIndexChanged, this, countEvent);
        for (QCheckBox *box : m_controls.boxes)
            connect(box, &QCheckBox::clicked, this, countEvent);
    }
    ~SoakRun() override
    {
        qApp->removeEventFilter(this);
        m_window.reset();
    }
    SoakRun(const SoakRun &) = delete;
    SoakRun &operator=(const SoakRun &) = delete;

    // Shows the window; returns what is wrong with it at start-up, or an empty text.
    QString start()
    {
        m_window->show();
        waiting::untilExposed(m_window.get());
        m_window->activateWindow();
        waiting::untilActive(m_window.get());
        // FormCreate recalculated with the defaults, which read.
        m_current = m_boxesShown == 0;
        check(m_current, QStringLiteral("the start-up recalculation showed an error box"));
        checkControlStates();
        checkOutputs();
        return m_failures.join(QLatin1Char('\n'));
    }

    // Runs every action; returns the first failure's report, or an empty text.
    QString runAll()
    {
        for (int index = 0; index < m_actionCount; ++index) {
            Action action = nextAction();
            m_watchdog.begin(index, action.description);
            beginAction();
            action.run();
            settle();
            endAction();
            if (index % kCheckpointEvery == 0 || index + 1 == m_actionCount) {
                qInfo("soak: %d of %d actions; %d events, %d recalculation errors, %d input "
                      "errors, %d output comparisons, %d returns of the activation",
                      index + 1, m_actionCount, m_totalEvents, m_recalculationErrors, m_inputErrors,
                      m_comparisons, m_reactivations);
            }
            m_watchdog.end();
            if (!m_failures.isEmpty())
                return failureReport(index);
        }
        if (m_comparisons == 0)
            return QStringLiteral("no action ever left the outputs current to compare");
        return {};
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched))
                onBoxShown(box);
            else if (auto *widget = qobject_cast<QWidget *>(watched);
                     widget != nullptr && widget->isWindow() && widget->isModal())
                onStrayModalShown(widget);
        }
        return false;
    }

private:
    // ---- actions -------------------------------------------------------------------------

    Action nextAction()
    {
        using Maker = Action (SoakRun::*)();
        struct Weighted {
            int weight;
            Maker make;
        };
        static const std::vector<Weighted> kinds = {
            {25, &SoakRun::typeKeys},       {8, &SoakRun::paste},
            {8, &SoakRun::selectAndDelete}, {10, &SoakRun::stepByButton},
            {8, &SoakRun::stepByArrow},     {7, &SoakRun::chooseFromList},
            {10, &SoakRun::clickBox},       {5, &SoakRun::spaceOnBox},
            {10, &SoakRun::moveFocusByTab}, {9, &SoakRun::moveFocusByClick},
            {3, &SoakRun::pressEscape},     {3, &SoakRun::pressEnter},
            {12, &SoakRun::retypeField},
        };
        int total = 0;
        for (const Weighted &kind : kinds)
            total += kind.weight;
        int roll = m_rng.below(total);
        for (const Weighted &kind : kinds) {
            if (roll < kind.weight)
                return (this->*kind.make)();
            roll -= kind.weight;
        }
        return (this->*kinds.front().make)();
    }

    // The user's inputs, one at a time. Between two of them the event loop runs, as it does
    // between the keystrokes and clicks of a user, so work a field queued (the masked field's
    // report of its input error) is done before the next input arrives. With
    // GEMWRIGHT_SOAK_TYPEAHEAD set the inputs of one action come in a burst instead, as when
    // the user types ahead of a busy program.
    void between()
    {
        if (!m_typeahead)
            QCoreApplication::processEvents();
    }
    void key(QWidget *target, Qt::Key code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(target, code, modifiers);
        between();
    }
    void key(QWidget *target, char character)
    {
        QTest::keyClick(target, character);
        between();
    }
    void press(QWidget *target, QPoint point = {})
    {
        QTest::mousePress(target, Qt::LeftButton, {}, point);
        between();
    }
    void release(QWidget *target, QPoint point)
    {
        QTest::mouseRelease(target, Qt::LeftButton, {}, point);
        between();
    }
    void click(QWidget *target, QPoint point)
    {
        press(target, point);
        release(target, point);
    }
    // As the window system delivers it: a click, then a press that comes with the double-click.
    void doubleClick(QWidget *target, QPoint point)
    {
        click(target, point);
        QTest::mousePress(target, Qt::LeftButton, {}, point);
        QTest::mouseDClick(target, Qt::LeftButton, {}, point);
        between();
        release(target, point);
    }
    // Reaching a control by Tab, without the walk: the focus moves with the Tab reason.
    void tabTo(QWidget *widget)
    {
        widget->setFocus(Qt::TabFocusReason);
        between();
    }

    // Keys go where the user's keys go: to the focused widget, or to the window.
    QWidget *keyTarget() const
    {
        if (QWidget *focused = QApplication::focusWidget())
            return focused;
        if (QWidget *focused = m_window->focusWidget())
            return focused;
        return m_window.get();
    }

    QString focusName() const { return controlName(keyTarget()); }

    Action typeKeys()
    {
        const int count = 1 + m_rng.below(kMaxTypedKeys);
        QStringList names;
        std::vector<std::function<void()>> keys;
        for (int i = 0; i < count; ++i) {
            switch (m_rng.below(8)) {
            case 0:
                names << QStringLiteral("Backspace");
                keys.push_back([this] { key(keyTarget(), Qt::Key_Backspace); });
                break;
            case 1:
                names << QStringLiteral("Delete");
                keys.push_back([this] { key(keyTarget(), Qt::Key_Delete); });
                break;
            case 2: {
                const bool left = m_rng.oneIn(2);
                names << (left ? QStringLiteral("Left") : QStringLiteral("Right"));
                keys.push_back(
                    [this, left] { key(keyTarget(), left ? Qt::Key_Left : Qt::Key_Right); });
                break;
            }
            default: {
                const char character = m_rng.pickChar(kTypedCharacters).toLatin1();
                names << QString(QLatin1Char(character));
                keys.push_back([this, character] { key(keyTarget(), character); });
                break;
            }
            }
        }
        return {QStringLiteral("type %1 into %2").arg(names.join(QLatin1Char(' ')), focusName()),
                [keys] {
                    for (const auto &key : keys)
                        key();
                }};
    }

    // What a user mostly does: goes to a field, selects its text and types a new figure. Keeps
    // the run near complete inputs, where the recalculations and their errors are.
    Action retypeField()
    {
        // Half the time the user fills in a field that holds the recalculations back.
        const std::vector<QWidget *> holding = fieldsHoldingBack();
        QWidget *field = !holding.empty() && m_rng.oneIn(2) ? m_rng.pick(holding)
                                                            : m_rng.pick(m_controls.textFields);
        QString text;
        if (field == m_controls.critChance) {
            text = QStringLiteral("%1%2.%3")
                       .arg(m_rng.below(kDigitBase))
                       .arg(m_rng.below(kDigitBase))
                       .arg(m_rng.below(kDigitBase));
        } else if (qobject_cast<TMaskEdit *>(field) != nullptr) {
            text = QStringLiteral("%1.%2")
                       .arg(m_rng.below(kDigitBase))
                       .arg(m_rng.below(kApsFraction), kApsFractionDigits, kDigitBase,
                            QLatin1Char('0'));
        } else {
            // Small figures reach the bounds and zero; large ones the far end of the range.
            const int digits = m_rng.below(kMaxRetypedDigits + 1);
            text = m_rng.oneIn(kNegativeOneIn) ? QStringLiteral("-") : QString();
            for (int i = 0; i < digits; ++i)
                text += QChar(u'0' + m_rng.below(kDigitBase));
            if (text.isEmpty())
                text = QStringLiteral("0");
        }
        QWidget *editor = editorOf(field);
        const bool byClick = m_rng.oneIn(2);
        return {QStringLiteral("%1 %2, select all and type %3")
                    .arg(byClick ? QStringLiteral("click into") : QStringLiteral("tab to"),
                         field->objectName(), text),
                [this, editor, byClick, text] {
                    if (!editor->isEnabled())
                        return;
                    if (byClick)
                        click(editor, QPoint(editor->width() / 2, editor->height() / 2));
                    else
                        tabTo(editor);
                    key(editor, Qt::Key_A, Qt::ControlModifier);
                    for (const QChar character : text)
                        key(editor, character.toLatin1());
                }};
    }

    std::vector<QWidget *> fieldsHoldingBack() const
    {
        std::vector<QWidget *> fields;
        for (TSpinEdit *field : m_controls.spins) {
            if (field->Text().isEmpty())
                fields.push_back(field);
        }
        if (!critChanceReads())
            fields.push_back(m_controls.critChance);
        return fields;
    }

    Action paste()
    {
        QString text;
        if (m_rng.oneIn(2)) {
            text = m_rng.pickText(kPastedTexts);
        } else {
            const int length = m_rng.below(kMaxPastedCharacters + 1);
            for (int i = 0; i < length; ++i)
                text += m_rng.pickChar(kPastedAlphabet);
        }
        return {QStringLiteral("paste %1 into %2").arg(quoted(text), focusName()), [this, text] {
                    QGuiApplication::clipboard()->setText(text);
                    key(keyTarget(), Qt::Key_V, Qt::ControlModifier);
                }};
    }

    Action selectAndDelete()
    {
        const int how = m_rng.below(4);
        const int count = 1 + m_rng.below(kMaxSelectedCharacters);
        const bool backspace = m_rng.oneIn(2);
        const Qt::Key erase = backspace ? Qt::Key_Backspace : Qt::Key_Delete;
        const QString eraseName =
            backspace ? QStringLiteral("Backspace") : QStringLiteral("Delete");
        switch (how) {
        case 0:
            return {QStringLiteral("select all in %1 and %2").arg(focusName(), eraseName),
                    [this, erase] {
                        key(keyTarget(), Qt::Key_A, Qt::ControlModifier);
                        key(keyTarget(), erase);
                    }};
        case 1:
            return {QStringLiteral("select %1 from the start of %2 and %3")
                        .arg(count)
                        .arg(focusName(), eraseName),
                    [this, count, erase] {
                        key(keyTarget(), Qt::Key_Home);
                        for (int i = 0; i < count; ++i)
                            key(keyTarget(), Qt::Key_Right, Qt::ShiftModifier);
                        key(keyTarget(), erase);
                    }};
        case 2:
            return {QStringLiteral("cut all of %1").arg(focusName()), [this] {
                        key(keyTarget(), Qt::Key_A, Qt::ControlModifier);
                        key(keyTarget(), Qt::Key_X, Qt::ControlModifier);
                    }};
        default:
            break;
        }
        QWidget *field = m_rng.pick(m_controls.textFields);
        QWidget *editor = editorOf(field);
        const int x = m_rng.below(std::max(1, editor->width()));
        return {QStringLiteral("double-click %1 at x %2 and %3")
                    .arg(field->objectName())
                    .arg(x)
                    .arg(eraseName),
                [this, editor, x, erase] {
                    doubleClick(editor, QPoint(x, editor->height() / 2));
                    key(keyTarget(), erase);
                }};
    }

    static QWidget *editorOf(QWidget *field)
    {
        if (auto *spin = qobject_cast<TSpinEdit *>(field))
            return spin->editor();
        return field;
    }

    Action stepByButton()
    {
        TSpinEdit *field = m_rng.pick(m_controls.spins);
        const bool up = m_rng.oneIn(2);
        QToolButton *button = up ? field->upButton() : field->downButton();
        const QString name =
            QStringLiteral("%1 step button of %2")
                .arg(up ? QStringLiteral("up") : QStringLiteral("down"), field->objectName());
        if (m_rng.oneIn(kHoldOneIn)) {
            return {QStringLiteral("hold the ") + name, [this, button] {
                        press(button);
                        QTest::qWait(button->autoRepeatDelay() +
                                     kHeldRepeats * button->autoRepeatInterval());
                        release(button, button->rect().center());
                    }};
        }
        if (m_rng.oneIn(10)) {
            // Pressed, then slid off the button before letting go.
            return {QStringLiteral("press the %1 and release off it").arg(name), [this, button] {
                        press(button);
                        release(button, QPoint(button->width() * 3, button->height() * 3));
                    }};
        }
        return {QStringLiteral("click the ") + name, [this, button] {
                    press(button);
                    release(button, button->rect().center());
                }};
    }

    Action stepByArrow()
    {
        const bool up = m_rng.oneIn(2);
        return {QStringLiteral("%1 arrow in %2")
                    .arg(up ? QStringLiteral("Up") : QStringLiteral("Down"), focusName()),
                [this, up] { key(keyTarget(), up ? Qt::Key_Up : Qt::Key_Down); }};
    }

    Action chooseFromList()
    {
        QComboBox *list = m_rng.pick(m_controls.lists);
        const QString name = list->objectName();
        switch (m_rng.below(3)) {
        case 0: {
            const int index = m_rng.below(list->count());
            // Chosen from the open list with the mouse; a disabled list cannot be opened.
            return {QStringLiteral("choose entry %1 of %2").arg(index).arg(name), [list, index] {
                        if (list->isEnabled())
                            list->setCurrentIndex(index);
                    }};
        }
        case 1: {
            static const std::vector<std::pair<Qt::Key, const char *>> keys = {
                {Qt::Key_Up, "Up"},   {Qt::Key_Down, "Down"},   {Qt::Key_Home, "Home"},
                {Qt::Key_End, "End"}, {Qt::Key_PageUp, "PgUp"}, {Qt::Key_PageDown, "PgDn"},
                {Qt::Key_4, "4"},     {Qt::Key_9, "9"},         {Qt::Key_1, "1"}};
            const auto chosen = m_rng.pick(keys);
            return {
                QStringLiteral("tab to %1 and press %2").arg(name, QLatin1String(chosen.second)),
                [this, list, chosen] {
                    tabTo(list);
                    key(list, chosen.first);
                }};
        }
        default:
            break;
        }
        const int moves = m_rng.below(kMaxListMoves + 1);
        const bool accept = !m_rng.oneIn(4);
        return {QStringLiteral("tab to %1, open it with F4, move %2 down and press %3")
                    .arg(name)
                    .arg(moves)
                    .arg(accept ? QStringLiteral("Enter") : QStringLiteral("Escape")),
                [this, list, moves, accept] {
                    tabTo(list);
                    key(list, Qt::Key_F4);
                    QWidget *popup = QApplication::activePopupWidget();
                    if (popup == nullptr)
                        return;
                    QWidget *view = list->view();
                    for (int i = 0; i < moves; ++i)
                        key(view, Qt::Key_Down);
                    key(view, accept ? Qt::Key_Return : Qt::Key_Escape);
                }};
    }

    Action clickBox()
    {
        QCheckBox *box = m_rng.pick(m_controls.boxes);
        // Mostly on the box and its caption, sometimes on the empty rest of its row, which a
        // check box does not take as a click.
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        QRect target = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
        if (m_rng.oneIn(8))
            target = box->rect();
        const QPoint point(target.left() + m_rng.below(std::max(1, target.width())),
                           target.top() + m_rng.below(std::max(1, target.height())));
        return {QStringLiteral("click %1 at %2,%3")
                    .arg(box->objectName())
                    .arg(point.x())
                    .arg(point.y()),
                [this, box, point] { click(box, point); }};
    }

    Action spaceOnBox()
    {
        QCheckBox *box = m_rng.pick(m_controls.boxes);
        return {QStringLiteral("tab to %1 and press Space").arg(box->objectName()), [this, box] {
                    if (!box->isEnabled())
                        return;
                    tabTo(box);
                    key(keyTarget(), Qt::Key_Space);
                }};
    }

    Action moveFocusByTab()
    {
        const int count = 1 + m_rng.below(kMaxFocusMoves);
        const bool back = m_rng.oneIn(3);
        return {QStringLiteral("%1 x%2 from %3")
                    .arg(back ? QStringLiteral("Backtab") : QStringLiteral("Tab"))
                    .arg(count)
                    .arg(focusName()),
                [this, count, back] {
                    for (int i = 0; i < count; ++i) {
                        if (back)
                            key(keyTarget(), Qt::Key_Backtab, Qt::ShiftModifier);
                        else
                            key(keyTarget(), Qt::Key_Tab);
                    }
                }};
    }

    Action moveFocusByClick()
    {
        QWidget *field = m_rng.oneIn(20) ? static_cast<QWidget *>(m_controls.report)
                                         : m_rng.pick(m_controls.textFields);
        QWidget *target =
            field == m_controls.report ? m_controls.report->viewport() : editorOf(field);
        const int x = m_rng.below(std::max(1, target->width()));
        return {QStringLiteral("click into %1 at x %2").arg(field->objectName()).arg(x),
                [this, target, x] { click(target, QPoint(x, target->height() / 2)); }};
    }

    Action pressEscape()
    {
        return {QStringLiteral("Escape in ") + focusName(),
                [this] { key(keyTarget(), Qt::Key_Escape); }};
    }

    Action pressEnter()
    {
        return {QStringLiteral("Enter in ") + focusName(),
                [this] { key(keyTarget(), Qt::Key_Return); }};
    }

    // ---- error boxes -----------------------------------------------------------------------

    int visibleBoxes() const
    {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox *>(widget) != nullptr && widget->isVisible())
                ++count;
        }
        return count;
    }

    void onBoxShown(QMessageBox *box)
    {
        ++m_boxesShown;
        const int open = visibleBoxes();
        check(open == 1, QStringLiteral("%1 error boxes are open at once; the newest says %2")
                             .arg(open)
                             .arg(quoted(box->text())));
        check(box->parentWidget() == m_window.get(),
              QStringLiteral("an error box not owned by the window"));
        check(box->windowTitle() == applicationTitle(),
              QStringLiteral("error box caption %1").arg(quoted(box->windowTitle())));
        check(box->icon() == QMessageBox::Critical,
              QStringLiteral("error box without the error icon"));
        check(box->buttons().size() == 1 &&
                  box->standardButton(box->buttons().front()) == QMessageBox::Ok,
              QStringLiteral("error box without its one OK button"));

        if (box->text() == kInputErrorText)
            onInputErrorBox();
        else
            onRecalculationErrorBox(box->text());
        m_lastBoxWasInputError = box->text() == kInputErrorText;
        // Answered from inside the box's own loop, which runs once this show has finished.
        QTimer::singleShot(0, this, &SoakRun::answerBox);
    }

    void onInputErrorBox()
    {
        ++m_inputErrors;
        // Raised by a masked field that kept a blank where a digit is required; it has the focus.
        auto *field = qobject_cast<TMaskEdit *>(m_window->focusWidget());
        m_inputErrorField = field;
        if (!check(field != nullptr,
                   QStringLiteral("the input error box opened while %1 had the focus")
                       .arg(controlName(m_window->focusWidget()))))
            return;
        const MaskShape &shape = field == m_controls.critChance ? maskShapes()[0] : maskShapes()[1];
        const QString text = field->Text();
        bool blankRequired = false;
        for (qsizetype position : shape.required)
            blankRequired = blankRequired || text.at(position) == QLatin1Char(' ');
        check(blankRequired, QStringLiteral("input error for %1 holding %2, which has every "
                                            "required digit")
                                 .arg(field->objectName(), quoted(text)));
    }

    // The box of a failed recalculation opens inside the handler, before anything else changes:
    // a recalculation of the same inputs must fail with the same message, having written the
    // same report up to there.
    void onRecalculationErrorBox(const QString &text)
    {
        ++m_recalculationErrors;
        ++m_recalculationErrorsInAction;
        testing_support::RecordingWriter fresh;
        core::CalculationState state = m_window->results();
        const WindowInputView inputs(*m_window);
        try {
            core::Recalculate(inputs, fresh, state);
            fail(QStringLiteral("error box %1, but a recalculation of the same inputs succeeds")
                     .arg(quoted(text)));
            return;
        } catch (const runtime::Exception &error) {
            const QString expected =
                QString::fromUtf8(runtime::messageForErrorBox(error.message()));
            check(
                text == expected,
                QStringLiteral("error box %1, but a recalculation of the same inputs fails with %2")
                    .arg(quoted(text), quoted(expected)));
        }
        check(m_controls.report->toPlainText() == joinedReport(fresh),
              QStringLiteral("report before the error box:\n%1\nexpected:\n%2")
                  .arg(m_controls.report->toPlainText(), joinedReport(fresh)));
    }

    void answerBox()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        // The box is active before the user answers it: a new box takes the activation from the
        // window system. A box left below another one that closed may stay inactive on a
        // platform without a window manager; it is answered all the same.
        static_cast<void>(
            waitAWhile([box] { return box->isActiveWindow(); }, kBoxActivationMilliseconds));
        // The wait runs the event loop, where the answer meant for a box opened meanwhile may
        // already have closed this one: answer whichever box is on top now.
        box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        QAbstractButton *ok = box->buttons().value(0);
        switch (m_answers.below(4)) {
        case 0:
            if (ok != nullptr) {
                QTest::mouseClick(ok, Qt::LeftButton);
                break;
            }
            [[fallthrough]];
        case 1:
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            break;
        case 2:
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Enter);
            break;
        default:
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
            break;
        }
        if (box->isVisible()) {
            // Closed from here, or the run would wait in its loop for good.
            fail(QStringLiteral("an error box stayed open after it was answered"));
            box->done(QMessageBox::Ok);
        }
        if (QApplication::activeModalWidget() == nullptr)
            giveActivationBack();
    }

    // A window manager hands the activation back to the window when its box closes; the
    // offscreen platform and a bare X server leave no window active. Done here at once, as the
    // window manager would, so the rest of the action meets an active window whose fields see
    // their focus changes.
    void giveActivationBack()
    {
        if (QApplication::activeWindow() == m_window.get())
            return;
        ++m_reactivations;
        m_window->activateWindow();
        // Waits for QApplication's own view: QWindow::isActive already counts a window whose
        // hidden box still holds the focus. A window that never becomes active again hangs the
        // action, and the watchdog names it.
        waiting::until([this] { return QApplication::activeWindow() == m_window.get(); });
    }

    // No modal window but the error box belongs to the window: one that opens is closed from
    // outside, once its own loop runs, so the run can go on and report it.
    void onStrayModalShown(QWidget *modal)
    {
        fail(QStringLiteral("a modal %1 opened")
                 .arg(QString::fromLatin1(modal->metaObject()->className())));
        QTimer::singleShot(0, modal, &QWidget::close);
    }

    // ---- checks ----------------------------------------------------------------------------

    bool check(bool condition, const QString &message)
    {
        if (!condition)
            fail(message);
        return condition;
    }
    void fail(const QString &message) { m_failures << message; }

    void beginAction()
    {
        m_eventsInAction = 0;
        m_recalculationErrorsInAction = 0;
        m_boxesAtStart = m_boxesShown;
        m_lastBoxWasInputError = false;
        m_inputErrorField = nullptr;
    }

    // Lets queued work run: the masked field reports its input error once the focus change that
    // left it has settled.
    void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (QWidget *popup = QApplication::activePopupWidget()) {
            // A list opened by a key the action did not mean for it; closed as a user would.
            QTest::keyClick(popup->focusWidget() ? popup->focusWidget() : popup, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
    }

    void endAction()
    {
        m_totalEvents += m_eventsInAction;
        check(QApplication::activeModalWidget() == nullptr,
              QStringLiteral("a modal window is still open after the action"));
        check(QApplication::activePopupWidget() == nullptr,
              QStringLiteral("a popup is still open after the action"));
        check(QWidget::mouseGrabber() == nullptr, QStringLiteral("the mouse is still grabbed by %1")
                                                      .arg(controlName(QWidget::mouseGrabber())));
        for (TSpinEdit *field : m_controls.spins) {
            check(!field->upButton()->isDown() && !field->downButton()->isDown(),
                  QStringLiteral("a step button of %1 is still down").arg(field->objectName()));
        }
        for (std::size_t i = 0; i < maskShapes().size(); ++i) {
            const QString text = m_controls.masks[i]->Text();
            check(
                text.size() == maskShapes()[i].length &&
                    text.at(maskShapes()[i].point) == QLatin1Char('.'),
                QStringLiteral("%1 shows %2").arg(m_controls.masks[i]->objectName(), quoted(text)));
        }
        if (m_boxesShown > m_boxesAtStart) {
            // The window takes the activation back (a list's popup, closing in the same burst of
            // typed-ahead keys, can leave a late activation of its own), and its focus is on the
            // field that had it, or on the masked field that reported its input error.
            giveActivationBack();
            if (m_lastBoxWasInputError) {
                check(m_window->focusWidget() == m_inputErrorField,
                      QStringLiteral("after the input error the focus is on %1")
                          .arg(controlName(m_window->focusWidget())));
            }
        }

        checkControlStates();
        const bool gate = gateFromTexts();
        check(gate == m_window->InputsComplete(),
              QStringLiteral("InputsComplete gives %1 for inputs that are %2")
                  .arg(m_window->InputsComplete())
                  .arg(gate ? QStringLiteral("complete") : QStringLiteral("incomplete")));
        // A choice or press that the input error answered was refused by the window, which puts
        // the list back: the change events it raised say nothing of the outputs.
        if (m_recalculationErrorsInAction > 0 ||
            (m_boxesShown > m_boxesAtStart && m_lastBoxWasInputError))
            m_current = false;
        else if (m_eventsInAction > 0)
            m_current = gate;
        if (m_current)
            checkOutputs();
    }

    bool critChanceReads() const
    {
        const runtime::Extended unreadable = runtime::Extended::fromInt(-1);
        return runtime::parseDecimalOr(m_controls.critChance->Text().toStdString(), unreadable) !=
               unreadable;
    }

    // All twenty spin fields hold some text and the CC text reads as a number.
    bool gateFromTexts() const
    {
        bool complete = critChanceReads();
        for (const TSpinEdit *field : m_controls.spins)
            complete = complete && !field->Text().isEmpty();
        return complete;
    }

    static QString joinedReport(const testing_support::RecordingWriter &writer)
    {
        QStringList lines;
        for (const std::string &line : writer.report)
            lines << QString::fromStdString(line);
        return lines.join(QLatin1Char('\n'));
    }

    void checkOutputs()
    {
        ++m_comparisons;
        testing_support::RecordingWriter fresh;
        core::CalculationState state = m_window->results();
        const WindowInputView inputs(*m_window);
        try {
            core::Recalculate(inputs, fresh, state);
        } catch (const runtime::Exception &error) {
            fail(QStringLiteral("the window shows results, but a recalculation of its inputs "
                                "fails with %1")
                     .arg(quoted(QString::fromStdString(error.message()))));
            return;
        }
        check(m_controls.report->toPlainText() == joinedReport(fresh),
              QStringLiteral("report:\n%1\nexpected:\n%2")
                  .arg(m_controls.report->toPlainText(), joinedReport(fresh)));
        check(m_controls.screenDps->text() == QString::fromStdString(fresh.screenDps),
              QStringLiteral("lblSreenDPS %1, expected %2")
                  .arg(quoted(m_controls.screenDps->text()),
                       quoted(QString::fromStdString(fresh.screenDps))));
        for (std::size_t i = 0; i < kItems; ++i) {
            for (std::size_t roll = 0; roll < kRolls; ++roll) {
                const QLabel *label = m_controls.items[i].lossLabels[roll];
                const QString expected = QString::fromStdString(fresh.losses[i][roll + 1]);
                check(label->text() == expected,
                      QStringLiteral("%1 %2, expected %3")
                          .arg(label->objectName(), quoted(label->text()), quoted(expected)));
            }
        }
        // A table that differs would mean an input changed without its event.
        check(state.table.cells == m_window->results().table.cells,
              QStringLiteral("the option table differs from a recalculation of the inputs"));
    }

    // The enabled and visible flags, worked out from the boxes alone.
    void checkControlStates()
    {
        for (QWidget *widget : m_controls.alwaysEnabled) {
            check(widget->isEnabled(), QStringLiteral("%1 is disabled").arg(widget->objectName()));
        }
        for (const Controls::Item &item : m_controls.items) {
            const bool socket = item.socket->isChecked();
            for (std::size_t roll = 0; roll < kRolls; ++roll) {
                QCheckBox *box = item.rollBoxes[roll];
                const bool open = socket && box->isChecked();
                check(box->isEnabled() == socket,
                      QStringLiteral("%1 enabled %2 with the socket box %3")
                          .arg(box->objectName())
                          .arg(box->isEnabled())
                          .arg(socket));
                for (QWidget *field : item.fields[roll]) {
                    check(field->isEnabled() == open, QStringLiteral("%1 enabled %2, expected %3")
                                                          .arg(field->objectName())
                                                          .arg(field->isEnabled())
                                                          .arg(open));
                }
                check(item.lossLabels[roll]->isHidden() == !open,
                      QStringLiteral("%1 hidden %2, expected %3")
                          .arg(item.lossLabels[roll]->objectName())
                          .arg(item.lossLabels[roll]->isHidden())
                          .arg(!open));
            }
        }
    }

    // ---- reporting -------------------------------------------------------------------------

    QString failureReport(int index)
    {
        QStringList lines;
        lines << QStringLiteral("action %1 failed; replay with GEMWRIGHT_SOAK_SEED=%2")
                     .arg(index)
                     .arg(m_seed);
        lines << m_failures;
        lines << QStringLiteral("the last actions:");
        for (const std::string &line : m_watchdog.recentActions())
            lines << QStringLiteral("  ") + QString::fromStdString(line);
        return lines.join(QLatin1Char('\n'));
    }

    const quint64 m_seed;
    const int m_actionCount;
    const bool m_typeahead;
    Rng m_rng;
    // The answers to the boxes draw from their own stream, so the actions stay the same for a
    // seed whatever the boxes do.
    Rng m_answers;
    Watchdog m_watchdog;
    std::unique_ptr<TQorGemwrightMainForm> m_window;
    Controls m_controls;

    QStringList m_failures;

    bool m_current = false;
    int m_eventsInAction = 0;
    int m_recalculationErrorsInAction = 0;
    int m_boxesAtStart = 0;
    bool m_lastBoxWasInputError = false;
    QWidget *m_inputErrorField = nullptr;

    int m_boxesShown = 0;
    int m_totalEvents = 0;
    int m_recalculationErrors = 0;
    int m_inputErrors = 0;
    int m_comparisons = 0;
    int m_reactivations = 0;
};

} // namespace

class SoakTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void random_user_actions_keep_the_window_consistent();
};

void SoakTest::random_user_actions_keep_the_window_consistent()
{
    const quint64 seed = seedFromEnvironment();
    const int actions = actionCountFromEnvironment();
    const bool typeahead = qEnvironmentVariableIsSet("GEMWRIGHT_SOAK_TYPEAHEAD");
    qInfo("soak seed %llu, %d actions%s (replay with GEMWRIGHT_SOAK_SEED=%llu)",
          static_cast<unsigned long long>(seed), actions, typeahead ? ", typed ahead" : "",
          static_cast<unsigned long long>(seed));

    const window_test_support::QuietPlatform quiet;
    SoakRun run(seed, actions, typeahead);
    const QString startFailure = run.start();
    QVERIFY2(startFailure.isEmpty(), qPrintable(startFailure));
    const QString failure = run.runAll();
    if (!failure.isEmpty()) {
        // Qt Test cuts long messages short; the whole report goes out line by line first.
        for (const QString &line : failure.split(QLatin1Char('\n')))
            qInfo().noquote() << line;
        QFAIL("the soak run failed; see the report above");
    }
}

GEMWRIGHT_QTEST_MAIN(SoakTest)
#include "soak_test.moc"
