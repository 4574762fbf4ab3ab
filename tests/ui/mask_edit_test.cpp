// TMaskEdit: editing by mask positions, Text, Escape, and the check on leaving or Enter.
#include "field_test_support.h"
#include "runtime/errors.h"
#include "ui/mask_edit.h"
#include "waiting.h"
#include "window_design.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace
{

constexpr int kBoxPollMilliseconds = 20;
constexpr int kNoCaret = -1;

const QTestEventList kSelectAll = key(Qt::Key_A, Qt::ControlModifier);

QString inputErrorBoxText()
{
    return QString::fromUtf8(runtime::messageForErrorBox(runtime::EInputError().message()));
}

} // namespace

class MaskEditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void typing_edits_position_by_position_data();
    void typing_edits_position_by_position();
    void set_text_shows_blanks_as_spaces_in_Text_data();
    void set_text_shows_blanks_as_spaces_in_Text();
    void typed_text_shows_blanks_as_spaces_in_Text_data();
    void typed_text_shows_blanks_as_spaces_in_Text();
    void paste_enters_characters_one_by_one_data();
    void paste_enters_characters_one_by_one();
    void soft_keyboard_text_enters_as_typed_keys_data();
    void soft_keyboard_text_enters_as_typed_keys();

    void escape_restores_the_text_from_focus_in_data();
    void escape_restores_the_text_from_focus_in();

    void check_on_leaving_or_enter_data();
    void check_on_leaving_or_enter();
    void unchanged_text_is_not_checked();
    void failed_check_keeps_the_text_from_before_the_attempt();
    void real_error_box_taking_the_focus_raises_no_second_check();

private:
    TMaskEdit *field(const QString &name) const;
    void addTextRows(bool typeableOnly);

    std::unique_ptr<QWidget> m_window;
    TMaskEdit *m_cc = nullptr;
    TMaskEdit *m_aps = nullptr;
    QLineEdit *m_other = nullptr;
    std::unique_ptr<BeepCounter> m_beeps;
    std::unique_ptr<ErrorBoxRecorder> m_errorBoxes;
};

void MaskEditTest::init()
{
    m_beeps = std::make_unique<BeepCounter>();
    m_errorBoxes = std::make_unique<ErrorBoxRecorder>();
    m_window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_window.get());
    // The window's two masked fields, with their designed masks and texts.
    const auto &ccDesign = window_design::control(QStringLiteral("edtCurrentCC"));
    const auto &apsDesign = window_design::control(QStringLiteral("edtCurrentAPS"));
    m_cc = new TMaskEdit;
    m_cc->setObjectName(QStringLiteral("cc"));
    m_cc->setEditMask(ccDesign.editMask);
    m_cc->setText(ccDesign.text);
    m_aps = new TMaskEdit;
    m_aps->setObjectName(QStringLiteral("aps"));
    m_aps->setEditMask(apsDesign.editMask);
    m_aps->setText(apsDesign.text);
    m_other = new QLineEdit;
    m_other->setObjectName(QStringLiteral("other"));
    layout->addWidget(m_cc);
    layout->addWidget(m_aps);
    layout->addWidget(m_other);
    m_window->show();
    m_window->activateWindow();
    waiting::untilActive(m_window.get());
    m_other->setFocus();
}

void MaskEditTest::cleanup()
{
    m_window.reset();
    m_errorBoxes.reset();
    m_beeps.reset();
    QApplication::clipboard()->clear();
}

TMaskEdit *MaskEditTest::field(const QString &name) const
{
    return name == QLatin1String("aps") ? m_aps : m_cc;
}

void MaskEditTest::typing_edits_position_by_position_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("changes");

    const QString cc = QStringLiteral("cc");
    const QString aps = QStringLiteral("aps");
    const QString fifty = QStringLiteral("50.0");
    const QString blankCc = QStringLiteral("__._");

    QTest::newRow("digit overwrites at the caret")
        << cc << fifty << 0 << clicks(QStringLiteral("7")) << QStringLiteral("70.0") << 1 << 0 << 1;
    QTest::newRow("digit on the point goes to the position after it")
        << cc << fifty << 2 << clicks(QStringLiteral("7")) << QStringLiteral("50.7") << 4 << 0 << 1;
    QTest::newRow("caret stops before the point")
        << cc << fifty << 0 << clicks(QStringLiteral("12")) << QStringLiteral("12.0") << 2 << 0
        << 2;
    QTest::newRow("point typed before the point jumps past it")
        << cc << blankCc << 0 << clicks(QStringLiteral(".")) << blankCc << 3 << 0 << 0;
    QTest::newRow("value typed with its point")
        << cc << blankCc << 0 << clicks(QStringLiteral("50.5")) << QStringLiteral("50.5") << 4 << 0
        << 3;
    QTest::newRow("APS typed with its point")
        << aps << QStringLiteral("_.___") << 0 << clicks(QStringLiteral("1.46"))
        << QStringLiteral("1.46_") << 4 << 0 << 3;
    QTest::newRow("APS digits skip the point")
        << aps << QStringLiteral("_.___") << 0 << clicks(QStringLiteral("146"))
        << QStringLiteral("1.46_") << 4 << 0 << 3;
    QTest::newRow("letter refused")
        << cc << fifty << 1 << clicks(QStringLiteral("a")) << fifty << 1 << 1 << 0;
    QTest::newRow("point after the point refused")
        << cc << fifty << 3 << clicks(QStringLiteral(".")) << fifty << 3 << 1 << 0;
    QTest::newRow("space refused")
        << cc << fifty << 0 << clicks(QStringLiteral(" ")) << fifty << 0 << 1 << 0;
    QTest::newRow("digit at the end refused")
        << cc << fifty << 4 << clicks(QStringLiteral("1")) << fifty << 4 << 1 << 0;
    QTest::newRow("backspace blanks the position before the caret")
        << cc << fifty << 4 << key(Qt::Key_Backspace) << QStringLiteral("50._") << 3 << 0 << 1;
    QTest::newRow("backspace over the point blanks the digit before it")
        << cc << fifty << 3 << key(Qt::Key_Backspace) << QStringLiteral("5_.0") << 1 << 0 << 1;
    QTest::newRow("backspace at the start changes nothing")
        << cc << fifty << 0 << key(Qt::Key_Backspace) << fifty << 0 << 0 << 0;
    QTest::newRow("delete blanks at the caret")
        << cc << fifty << 0 << key(Qt::Key_Delete) << QStringLiteral("_0.0") << 0 << 0 << 1;
    QTest::newRow("delete on the point changes nothing")
        << cc << fifty << 2 << key(Qt::Key_Delete) << fifty << 2 << 0 << 0;
    QTest::newRow("delete blanks a selection, the point stays")
        << cc << fifty << 0 << kSelectAll + key(Qt::Key_Delete) << blankCc << 0 << 0 << 1;
    QTest::newRow("cut blanks a selection")
        << cc << fifty << 0 << kSelectAll + key(Qt::Key_X, Qt::ControlModifier) << blankCc << 0 << 0
        << 1;
    QTest::newRow("digit over a selection blanks it first")
        << cc << fifty << 0 << kSelectAll + clicks(QStringLiteral("7")) << QStringLiteral("7_._")
        << 1 << 0 << 1;
    QTest::newRow("refused letter keeps a selection")
        << cc << fifty << 0 << kSelectAll + clicks(QStringLiteral("x")) << fifty << 4 << 1 << 0;
    QTest::newRow("undo brings back nothing")
        << cc << fifty << 4 << key(Qt::Key_Backspace) + key(Qt::Key_Z, Qt::ControlModifier)
        << QStringLiteral("50._") << 3 << 0 << 1;
}

void MaskEditTest::typing_edits_position_by_position()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, shown);
    QFETCH(int, caretAfter);
    QFETCH(int, beeps);
    QFETCH(int, changes);
    TMaskEdit *edit = field(fieldName);
    edit->setText(text);
    edit->setFocus(Qt::MouseFocusReason);
    edit->setCursorPosition(caret);
    QSignalSpy changed(edit, &TMaskEdit::changed);

    keys.simulate(edit);

    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->cursorPosition(), caretAfter);
    QCOMPARE(m_beeps->count(), beeps);
    QCOMPARE(changed.count(), changes);
}

void MaskEditTest::addTextRows(bool typeableOnly)
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("Text");

    const QString cc = QStringLiteral("cc");
    const QString aps = QStringLiteral("aps");
    QTest::newRow("blank in a digit position")
        << cc << QStringLiteral("5_.0") << QStringLiteral("5_.0") << QStringLiteral("5 .0");
    QTest::newRow("space as a blank")
        << cc << QStringLiteral("5 .0") << QStringLiteral("5_.0") << QStringLiteral("5 .0");
    QTest::newRow("leading blank")
        << cc << QStringLiteral("_5.0") << QStringLiteral("_5.0") << QStringLiteral(" 5.0");
    QTest::newRow("APS trailing blanks")
        << aps << QStringLiteral("1.4__") << QStringLiteral("1.4__") << QStringLiteral("1.4  ");
    QTest::newRow("APS all blank")
        << aps << QStringLiteral("_.___") << QStringLiteral("_.___") << QStringLiteral(" .   ");
    if (typeableOnly)
        return;
    QTest::newRow("empty text leaves every position blank")
        << cc << QString() << QStringLiteral("__._") << QStringLiteral("  . ");
    QTest::newRow("letter becomes a blank")
        << cc << QStringLiteral("5x.0") << QStringLiteral("5_.0") << QStringLiteral("5 .0");
    QTest::newRow("fixed position keeps its character")
        << cc << QStringLiteral("50,0") << QStringLiteral("50.0") << QStringLiteral("50.0");
}

void MaskEditTest::set_text_shows_blanks_as_spaces_in_Text_data()
{
    addTextRows(false);
}

void MaskEditTest::set_text_shows_blanks_as_spaces_in_Text()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, Text);
    TMaskEdit *edit = field(fieldName);
    QSignalSpy changed(edit, &TMaskEdit::changed);

    const QString before = edit->text();

    edit->setText(text);

    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->Text(), Text);
    QCOMPARE(changed.count(), shown == before ? 0 : 1);
}

void MaskEditTest::typed_text_shows_blanks_as_spaces_in_Text_data()
{
    addTextRows(true);
}

void MaskEditTest::typed_text_shows_blanks_as_spaces_in_Text()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, Text);
    TMaskEdit *edit = field(fieldName);
    edit->setText(QString());
    edit->setFocus(Qt::MouseFocusReason);
    edit->setCursorPosition(0);

    // A blank is typed as a step over its position.
    for (const QChar c : text) {
        if (c == u'_' || c == u' ')
            QTest::keyClick(edit, Qt::Key_Right);
        else
            QTest::keyClicks(edit, QString(c));
    }

    QCOMPARE(edit->text(), shown);
    QCOMPARE(edit->Text(), Text);
    QCOMPARE(m_beeps->count(), 0);
}

void MaskEditTest::paste_enters_characters_one_by_one_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("changes");

    const QString cc = QStringLiteral("cc");
    const QString fifty = QStringLiteral("50.0");
    QTest::newRow("value over the selection")
        << cc << fifty << true << QStringLiteral("45.5") << QStringLiteral("45.5") << 0 << 1;
    QTest::newRow("digits skip the point")
        << cc << QStringLiteral("__._") << false << QStringLiteral("455") << QStringLiteral("45.5")
        << 0 << 1;
    QTest::newRow("a refused character is skipped")
        << cc << fifty << false << QStringLiteral("1x5") << QStringLiteral("15.0") << 1 << 1;
    QTest::newRow("each refused character beeps")
        << cc << fifty << false << QStringLiteral("x1-y5") << QStringLiteral("15.0") << 3 << 1;
    QTest::newRow("a point among refused characters")
        << cc << fifty << false << QStringLiteral("1.x5") << QStringLiteral("10.5") << 1 << 1;
    QTest::newRow("only refused characters change nothing")
        << cc << fifty << false << QStringLiteral("xy") << fifty << 2 << 0;
    QTest::newRow("too long stops at the end")
        << cc << QStringLiteral("__._") << false << QStringLiteral("12.34")
        << QStringLiteral("12.3") << 1 << 1;
    QTest::newRow("refused first character still blanks the selection")
        << cc << fifty << true << QStringLiteral("x") << QStringLiteral("__._") << 1 << 1;
    QTest::newRow("APS value over the selection")
        << QStringLiteral("aps") << QStringLiteral("1.460") << true << QStringLiteral("2.125")
        << QStringLiteral("2.125") << 0 << 1;
}

void MaskEditTest::paste_enters_characters_one_by_one()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    QFETCH(int, changes);
    TMaskEdit *edit = field(fieldName);
    edit->setText(text);
    edit->setFocus(Qt::MouseFocusReason);
    edit->setCursorPosition(0);
    if (selectAll)
        edit->selectAll();
    QApplication::clipboard()->setText(clipboard);
    QSignalSpy changed(edit, &TMaskEdit::changed);

    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(edit->text(), shown);
    QCOMPARE(m_beeps->count(), beeps);
    QCOMPARE(changed.count(), changes);
}

void MaskEditTest::soft_keyboard_text_enters_as_typed_keys_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caretAfter");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("changes");

    const QString cc = QStringLiteral("cc");
    const QString fifty = QStringLiteral("50.0");
    const QString blankCc = QStringLiteral("__._");
    QTest::newRow("digits position by position")
        << cc << blankCc << false << QStringLiteral("505") << QStringLiteral("50.5") << 4 << 0 << 3;
    QTest::newRow("the point jumps past the point")
        << cc << blankCc << false << QStringLiteral("4.5") << QStringLiteral("4_.5") << 4 << 0 << 2;
    QTest::newRow("a refused letter beeps and the digits after it are entered")
        << cc << fifty << false << QStringLiteral("1x5") << QStringLiteral("15.0") << 2 << 1 << 2;
    QTest::newRow("a space is refused")
        << cc << fifty << false << QStringLiteral(" ") << fifty << 0 << 1 << 0;
    QTest::newRow("digits past the end beep") << cc << blankCc << false << QStringLiteral("12345")
                                              << QStringLiteral("12.3") << 4 << 2 << 3;
    QTest::newRow("a digit over the selection blanks it first")
        << cc << fifty << true << QStringLiteral("7") << QStringLiteral("7_._") << 1 << 0 << 1;
    QTest::newRow("a refused letter keeps the selection")
        << cc << fifty << true << QStringLiteral("x") << fifty << 4 << 1 << 0;
    QTest::newRow("APS value with its point")
        << QStringLiteral("aps") << QStringLiteral("_.___") << false << QStringLiteral("2.125")
        << QStringLiteral("2.125") << 5 << 0 << 4;
}

// Each row is entered twice, as an input method's commit and as typed keys, with the same
// outcome.
void MaskEditTest::soft_keyboard_text_enters_as_typed_keys()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    QFETCH(QString, committed);
    QFETCH(QString, shown);
    QFETCH(int, caretAfter);
    QFETCH(int, beeps);
    QFETCH(int, changes);
    TMaskEdit *edit = field(fieldName);
    const auto outcome = [](const QString &shownText, int caret, int beepCount, int changeCount) {
        return QStringLiteral("%1, caret %2, %3 beeps, %4 changes")
            .arg(shownText)
            .arg(caret)
            .arg(beepCount)
            .arg(changeCount);
    };
    const auto enter = [&](bool typed) {
        edit->setText(text);
        edit->setFocus(Qt::MouseFocusReason);
        edit->setCursorPosition(0);
        if (selectAll)
            edit->selectAll();
        m_beeps->reset();
        QSignalSpy changed(edit, &TMaskEdit::changed);
        if (typed)
            QTest::keyClicks(edit, committed);
        else
            commitText(edit, committed);
        return outcome(edit->text(), edit->cursorPosition(), m_beeps->count(),
                       static_cast<int>(changed.count()));
    };
    const QString expected = outcome(shown, caretAfter, beeps, changes);

    QCOMPARE(enter(false), expected);
    QCOMPARE(enter(true), expected);
}

void MaskEditTest::escape_restores_the_text_from_focus_in_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<int>("changesOnEscape");

    QTest::newRow("after typing") << clicks(QStringLiteral("7")) << 1;
    QTest::newRow("after deleting") << key(Qt::Key_Delete) << 1;
    QTest::newRow("unchanged") << QTestEventList() << 0;
    QTest::newRow("typed back to the same text") << clicks(QStringLiteral("50.0")) << 0;
}

void MaskEditTest::escape_restores_the_text_from_focus_in()
{
    QFETCH(QTestEventList, keys);
    QFETCH(int, changesOnEscape);
    QTest::keyClick(m_other, Qt::Key_Tab);
    QVERIFY(m_cc->hasFocus());
    keys.simulate(m_cc);
    QSignalSpy changed(m_cc, &TMaskEdit::changed);

    QTest::keyClick(m_cc, Qt::Key_Escape);

    QCOMPARE(m_cc->text(), QStringLiteral("50.0"));
    QCOMPARE(changed.count(), changesOnEscape);
}

void MaskEditTest::check_on_leaving_or_enter_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("errorBoxes");
    QTest::addColumn<int>("caret");

    const QString cc = QStringLiteral("cc");
    const QString aps = QStringLiteral("aps");
    // Every row enters its field by Tab, which selects the whole text.
    QTest::newRow("APS 1.4__ left by Tab fails on the fourth character")
        << aps << clicks(QStringLiteral("14")) << false << QStringLiteral("1.4__") << 1 << 3;
    QTest::newRow("APS 1.4__ confirmed by Enter fails on the fourth character")
        << aps << clicks(QStringLiteral("14")) << true << QStringLiteral("1.4__") << 1 << 3;
    QTest::newRow("APS with the first digit blank passes")
        << aps << key(Qt::Key_Delete) + clicks(QStringLiteral(".125")) << false
        << QStringLiteral("_.125") << 0 << kNoCaret;
    QTest::newRow("APS complete passes by Enter") << aps << clicks(QStringLiteral("2125")) << true
                                                  << QStringLiteral("2.125") << 0 << kNoCaret;
    QTest::newRow("CC _5.0 passes")
        << cc << key(Qt::Key_Delete) + key(Qt::Key_Right) + clicks(QStringLiteral("5.0")) << false
        << QStringLiteral("_5.0") << 0 << kNoCaret;
    QTest::newRow("CC 5_.0 fails on the second character")
        << cc << clicks(QStringLiteral("5.0")) << false << QStringLiteral("5_.0") << 1 << 1;
    QTest::newRow("CC 50._ fails on the last character")
        << cc << clicks(QStringLiteral("50")) << false << QStringLiteral("50._") << 1 << 3;
}

void MaskEditTest::check_on_leaving_or_enter()
{
    QFETCH(QString, fieldName);
    QFETCH(QTestEventList, keys);
    QFETCH(bool, byEnter);
    QFETCH(QString, shown);
    QFETCH(int, errorBoxes);
    QFETCH(int, caret);
    TMaskEdit *edit = field(fieldName);
    edit->setFocus(Qt::TabFocusReason);
    keys.simulate(edit);
    QCOMPARE(edit->text(), shown);
    m_beeps->reset();

    QTest::keyClick(edit, byEnter ? Qt::Key_Return : Qt::Key_Tab);
    // Runs the queued report of the input error, had the check posted one.
    QCoreApplication::processEvents();

    QCOMPARE(m_errorBoxes->count(), errorBoxes);
    QCOMPARE(m_beeps->count(), errorBoxes);
    QCOMPARE(edit->text(), shown);
    if (errorBoxes == 0) {
        QCOMPARE(edit->hasFocus(), byEnter);
        return;
    }
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->cursorPosition(), caret);
    QCOMPARE(m_errorBoxes->last().owner, m_window.get());
    QCOMPARE(m_errorBoxes->last().caption, applicationTitle());
    QCOMPARE(m_errorBoxes->last().text, inputErrorBoxText());
}

void MaskEditTest::unchanged_text_is_not_checked()
{
    m_aps->setText(QStringLiteral("1.4__"));
    m_aps->setFocus(Qt::TabFocusReason);

    QTest::keyClick(m_aps, Qt::Key_Return);
    QTest::keyClick(m_aps, Qt::Key_Tab);
    QCoreApplication::processEvents();

    QCOMPARE(m_errorBoxes->count(), 0);
    QCOMPARE(m_beeps->count(), 0);
    QVERIFY(m_other->hasFocus());
}

void MaskEditTest::failed_check_keeps_the_text_from_before_the_attempt()
{
    m_aps->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(m_aps, QStringLiteral("14"));
    QTest::keyClick(m_aps, Qt::Key_Tab);
    waiting::until([this] { return m_errorBoxes->count() > 0; });
    QCOMPARE(m_errorBoxes->count(), 1);
    QVERIFY(m_aps->hasFocus());

    // A second failing attempt is checked again, and once only.
    QTest::keyClicks(m_aps, QStringLiteral("9"));
    QCOMPARE(m_aps->text(), QStringLiteral("1.49_"));
    QTest::keyClick(m_aps, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(m_errorBoxes->count(), 2);
    QVERIFY(m_aps->hasFocus());

    QTest::keyClick(m_aps, Qt::Key_Escape);
    QCOMPARE(m_aps->text(), QStringLiteral("1.460"));
    QTest::keyClick(m_aps, Qt::Key_Tab);
    QCoreApplication::processEvents();
    QCOMPARE(m_errorBoxes->count(), 2);
    QVERIFY(m_other->hasFocus());
}

void MaskEditTest::real_error_box_taking_the_focus_raises_no_second_check()
{
    m_errorBoxes.reset();
    int boxes = 0;
    QString boxText;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++boxes;
            boxText = box->text();
            box->accept();
        }
    });
    closer.start(kBoxPollMilliseconds);
    m_aps->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(m_aps, QStringLiteral("14"));

    QTest::keyClick(m_aps, Qt::Key_Tab);

    waiting::until([&boxes] { return boxes > 0; });
    QCOMPARE(boxes, 1);
    // The window manager gives the activation back to the window when the box closes; the
    // offscreen platform has none.
    m_window->activateWindow();
    waiting::until([this] { return m_aps->hasFocus(); });
    QCoreApplication::processEvents();
    QCOMPARE(boxes, 1);
    QCOMPARE(boxText, inputErrorBoxText());
    QCOMPARE(m_aps->text(), QStringLiteral("1.4__"));
    QTest::keyClick(m_aps, Qt::Key_Escape);
    QCOMPARE(m_aps->text(), QStringLiteral("1.460"));
}

GEMWRIGHT_QTEST_MAIN(MaskEditTest)
#include "mask_edit_test.moc"
