// TSpinEdit: reading Value from the text, the key filter, steps, bounds on leaving, entry.
#include "field_test_support.h"
#include "runtime/decimal_separator.h"
#include "ui/spin_edit.h"
#include "waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <cstdint>
#include <limits>
#include <memory>

namespace
{

// Both ends of the 32-bit range serve as bounds in the step rows, where one more step would leave
// the range.
constexpr int kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr int kInt32Min = std::numeric_limits<std::int32_t>::min();
// Values of the direction column. The step tests compare only with kStepUp and treat anything else
// as a step down.
constexpr int kStepUp = 1;
constexpr int kStepDown = -1;
// Bounds whose MinValue, the fallback of a failed read, differs from 0.
constexpr int kFallbackMin = 7;
constexpr int kFallbackMax = 900;

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, with init before
// and cleanup after every row, so no row sees another's widgets. A typical test sets bounds and
// text with configure, moves the focus, creates a QSignalSpy, acts, then compares Text, the
// changed count and the beeps. The spy comes late so that it counts only the action under test.
class SpinEditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void value_reads_the_text_or_falls_back_to_MinValue_data();
    void value_reads_the_text_or_falls_back_to_MinValue();
    void pasted_text_is_taken_unfiltered_data();
    void pasted_text_is_taken_unfiltered();

    void typing_takes_only_digits_signs_and_the_separator_data();
    void typing_takes_only_digits_signs_and_the_separator();
    void soft_keyboard_text_is_filtered_as_typed_keys_data();
    void soft_keyboard_text_is_filtered_as_typed_keys();
    void a_field_without_editor_refuses_typing_but_steps();

    void steps_by_arrow_keys_data();
    void steps_by_arrow_keys();
    void steps_by_step_buttons_data();
    void steps_by_step_buttons();
    void holding_a_step_button_repeats_until_released();

    void leaving_after_typing_applies_the_bounds_data();
    void leaving_after_typing_applies_the_bounds();
    void leaving_after_set_text_applies_the_bounds_data();
    void leaving_after_set_text_applies_the_bounds();
    void set_value_applies_the_bounds_data();
    void set_value_applies_the_bounds();

    void entering_by_keyboard_selects_all_data();
    void entering_by_keyboard_selects_all();
    void first_activation_of_the_window_selects_all();
    void returning_to_the_window_is_no_new_entry();
    void accessible_name_reaches_the_editor();

private:
    // Bounds of 0 and 0 mean no bounds: the rows that pass them expect negative values to survive.
    void configure(int minValue, int maxValue, const QString &text);
    void focusField();

    // Owns the field and m_other as child widgets, so those two raw pointers are valid only
    // between init and cleanup.
    std::unique_ptr<QWidget> m_window;
    TSpinEdit *m_field = nullptr;
    QLineEdit *m_other = nullptr;
    std::unique_ptr<BeepCounter> m_beeps;
};

void SpinEditTest::init()
{
    // The separator is program-wide state that the key filter follows, so each row starts from the
    // point.
    runtime::setDecimalSeparator('.');
    m_beeps = std::make_unique<BeepCounter>();
    m_window = std::make_unique<QWidget>();
    // A layout built with the window as its parent makes that window the parent of every widget
    // added to it, so nothing here is deleted by hand.
    auto *layout = new QVBoxLayout(m_window.get());
    m_field = new TSpinEdit;
    m_field->setObjectName(QStringLiteral("field"));
    m_other = new QLineEdit;
    m_other->setObjectName(QStringLiteral("other"));
    // The field goes in before m_other, and the leaving tests rely on Tab moving from the first to
    // the second.
    layout->addWidget(m_field);
    layout->addWidget(m_other);
    m_window->show();
    m_window->activateWindow();
    // A widget reports hasFocus() only while its window is active, so the focus checks have to
    // wait for activation.
    waiting::untilActive(m_window.get());
    // Activation can put the focus into the field at once, as
    // first_activation_of_the_window_selects_all shows. Parking it in m_other makes a later move
    // into the field a real entry. If the check below fails, Qt Test skips the row.
    m_other->setFocus();
    QVERIFY(m_other->hasFocus());
}

void SpinEditTest::cleanup()
{
    // Deletes the field and m_other as well; their pointers stay stale until the next init assigns
    // new ones.
    m_window.reset();
    m_beeps.reset();
    // The clipboard outlives the widgets, so text pasted or cut by one row would otherwise be
    // there for the next.
    QApplication::clipboard()->clear();
    // Rows that choose the comma would otherwise leave it set after the last test.
    runtime::setDecimalSeparator('.');
}

void SpinEditTest::configure(int minValue, int maxValue, const QString &text)
{
    // The text may lie outside the bounds just set: setText keeps it as given, so "600" under 100
    // to 500 still reads as 600.
    m_field->setMinValue(minValue);
    m_field->setMaxValue(maxValue);
    m_field->setText(text);
}

// Puts the caret into the editor without selecting the text. A failed check is recorded and
// returns from this helper only; the calling test goes on.
void SpinEditTest::focusField()
{
    // The reason matters: entering by Tab or by a plain setFocus() selects the whole text, and the
    // next typed key would then replace it.
    m_field->setFocus(Qt::MouseFocusReason);
    QVERIFY(m_field->editor()->hasFocus());
}

void SpinEditTest::value_reads_the_text_or_falls_back_to_MinValue_data()
{
    // The values streamed into each row must follow the order and types of these columns, and
    // QFETCH finds them by name.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("value");

    QTest::newRow("in range") << QStringLiteral("300") << 100 << 500 << 300;
    // Reading does not clamp: 600 stays 600 although MaxValue is 500. Bounds act on stepping, on
    // setValue and on leaving the field.
    QTest::newRow("above the bounds reads unbounded") << QStringLiteral("600") << 100 << 500 << 600;
    QTest::newRow("negative without bounds") << QStringLiteral("-50") << 0 << 0 << -50;
    QTest::newRow("empty gives MinValue") << QString() << 50 << 1000 << 50;
    QTest::newRow("empty without bounds gives 0") << QString() << 0 << 0 << 0;
    // With MinValue 7 a successful read (12) cannot be mistaken for the fallback (7); with
    // MinValue 0 a failed read would look like a real zero.
    QTest::newRow("leading spaces") << QStringLiteral("  12") << kFallbackMin << kFallbackMax << 12;
    QTest::newRow("plus sign") << QStringLiteral("+12") << kFallbackMin << kFallbackMax << 12;
    // Spaces are tolerated in front of the number but not behind it, so the whole read fails and
    // gives 7.
    QTest::newRow("trailing space")
        << QStringLiteral("12 ") << kFallbackMin << kFallbackMax << kFallbackMin;
    // The separator can be typed, yet a text containing it is no integer and falls back to
    // MinValue.
    QTest::newRow("decimal point")
        << QStringLiteral("1.5") << kFallbackMin << kFallbackMax << kFallbackMin;
    QTest::newRow("lone plus") << QStringLiteral("+") << kFallbackMin << kFallbackMax
                               << kFallbackMin;
    QTest::newRow("lone minus") << QStringLiteral("-") << kFallbackMin << kFallbackMax
                                << kFallbackMin;
    // 1 * 16 + 15 = 31. The 0x form below reads the same way: 0x10 is 16.
    QTest::newRow("dollar hexadecimal")
        << QStringLiteral("$1F") << kFallbackMin << kFallbackMax << 31;
    QTest::newRow("0x hexadecimal") << QStringLiteral("0x10") << kFallbackMin << kFallbackMax << 16;
    // All 32 bits set, taken as a signed number, is -1. The fallback here would be 0, so the row
    // proves that the read succeeded.
    QTest::newRow("hexadecimal with the top bit set is negative")
        << QStringLiteral("$FFFFFFFF") << 0 << 0 << -1;
    // The number exceeds 2147483647, so the read fails as a whole and gives 7 instead of a value
    // cut down to 32 bits.
    QTest::newRow("decimal beyond 32 bits")
        << QStringLiteral("99999999999") << kFallbackMin << kFallbackMax << kFallbackMin;
}

void SpinEditTest::value_reads_the_text_or_falls_back_to_MinValue()
{
    QFETCH(QString, text);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, value);

    configure(minValue, maxValue, text);

    // Text is compared as well, since neither setting nor reading may normalize it: "  12" keeps
    // its spaces while Value is 12.
    QCOMPARE(m_field->Text(), text);
    QCOMPARE(m_field->Value(), value);
}

void SpinEditTest::pasted_text_is_taken_unfiltered_data()
{
    // Pasting must end in the same text and value as setText, so both tests share one table.
    value_reads_the_text_or_falls_back_to_MinValue_data();
}

void SpinEditTest::pasted_text_is_taken_unfiltered()
{
    QFETCH(QString, text);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, value);
    // The field starts empty, so the pasted text becomes its entire content and the expected
    // values of the shared rows hold.
    configure(minValue, maxValue, QString());
    focusField();
    QApplication::clipboard()->setText(text);
    QSignalSpy changed(m_field, &TSpinEdit::changed);

    QTest::keyClick(m_field->editor(), Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(m_field->Text(), text);
    QCOMPARE(m_field->Value(), value);
    // A paste is one change however long the text is; pasting nothing leaves the text alone and
    // raises no signal.
    QCOMPARE(changed.count(), text.isEmpty() ? 0 : 1);
    // Characters that would be refused as keys, such as the space, "$" or "x", arrive by paste
    // without a beep.
    QCOMPARE(m_beeps->count(), 0);
}

void SpinEditTest::typing_takes_only_digits_signs_and_the_separator_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    // Each refused key adds one beep, and each key that alters the text adds one change.
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("changes");

    QTest::newRow("digits") << '.' << clicks(QStringLiteral("123")) << QStringLiteral("123") << 0
                            << 3;
    // The filter looks at single characters, not at the number they form, so "-+5" is accepted
    // although it is no integer.
    QTest::newRow("signs anywhere, no check of the value")
        << '.' << clicks(QStringLiteral("-+5")) << QStringLiteral("-+5") << 0 << 3;
    QTest::newRow("the point as separator")
        << '.' << clicks(QStringLiteral("1.5")) << QStringLiteral("1.5") << 0 << 3;
    // "1" and "5" go in and make two changes; the comma is dropped with one beep, leaving "15".
    QTest::newRow("comma refused while the point is the separator")
        << '.' << clicks(QStringLiteral("1,5")) << QStringLiteral("15") << 1 << 2;
    QTest::newRow("the comma as separator")
        << ',' << clicks(QStringLiteral("1,5")) << QStringLiteral("1,5") << 0 << 3;
    QTest::newRow("point refused while the comma is the separator")
        << ',' << clicks(QStringLiteral("1.5")) << QStringLiteral("15") << 1 << 2;
    QTest::newRow("letter refused")
        << '.' << clicks(QStringLiteral("1a2")) << QStringLiteral("12") << 1 << 2;
    QTest::newRow("space refused")
        << '.' << clicks(QStringLiteral("1 2")) << QStringLiteral("12") << 1 << 2;
    // "$" and "F" are refused with a beep each and only "1" stays. By setText or paste the same
    // text is taken and reads as 31.
    QTest::newRow("hexadecimal cannot be typed")
        << '.' << clicks(QStringLiteral("$1F")) << QStringLiteral("1") << 2 << 1;
    // Enter would add no text, but it still counts as a refused key and beeps.
    QTest::newRow("enter refused") << '.' << clicks(QStringLiteral("12")) + key(Qt::Key_Return)
                                   << QStringLiteral("12") << 1 << 2;
    QTest::newRow("keypad enter refused")
        << '.' << clicks(QStringLiteral("12")) + key(Qt::Key_Enter) << QStringLiteral("12") << 1
        << 2;
    // Two typed digits and one deletion make three changes; editing keys pass the filter silently.
    QTest::newRow("backspace works") << '.' << clicks(QStringLiteral("12")) + key(Qt::Key_Backspace)
                                     << QStringLiteral("1") << 0 << 3;
    // Home changes no text, so only the three digits count. The "3" typed at the start turns "12"
    // into "312".
    QTest::newRow("caret movement works")
        << '.' << clicks(QStringLiteral("12")) + key(Qt::Key_Home) + clicks(QStringLiteral("3"))
        << QStringLiteral("312") << 0 << 3;
    // Two digits, one cut and two pastes make five changes; pasting "12" twice into the emptied
    // field gives "1212".
    QTest::newRow("cut and paste work")
        << '.'
        << clicks(QStringLiteral("12")) + key(Qt::Key_A, Qt::ControlModifier) +
               key(Qt::Key_X, Qt::ControlModifier) + key(Qt::Key_V, Qt::ControlModifier) +
               key(Qt::Key_V, Qt::ControlModifier)
        << QStringLiteral("1212") << 0 << 5;
}

void SpinEditTest::typing_takes_only_digits_signs_and_the_separator()
{
    QFETCH(char, separator);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    QFETCH(int, changes);
    // Set before the keys are played, because the filter's verdict on the point and the comma
    // depends on it.
    runtime::setDecimalSeparator(separator);
    configure(0, 0, QString());
    focusField();
    QSignalSpy changed(m_field, &TSpinEdit::changed);

    keys.simulate(m_field->editor());

    QCOMPARE(m_field->Text(), text);
    QCOMPARE(m_beeps->count(), beeps);
    QCOMPARE(changed.count(), changes);
}

void SpinEditTest::soft_keyboard_text_is_filtered_as_typed_keys_data()
{
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("editorEnabled");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("changes");

    const QString empty;
    // A commit of three characters counts as three changes, one per character, unlike a paste,
    // which counts as one.
    QTest::newRow("digits") << '.' << empty << true << QStringLiteral("123")
                            << QStringLiteral("123") << 0 << 3;
    QTest::newRow("signs and the separator")
        << '.' << empty << true << QStringLiteral("-1.5") << QStringLiteral("-1.5") << 0 << 4;
    QTest::newRow("a refused letter beeps and the digits after it are typed")
        << '.' << empty << true << QStringLiteral("1a2") << QStringLiteral("12") << 1 << 2;
    QTest::newRow("comma refused while the point is the separator")
        << '.' << empty << true << QStringLiteral("1,5") << QStringLiteral("15") << 1 << 2;
    QTest::newRow("the comma as separator")
        << ',' << empty << true << QStringLiteral("1,5") << QStringLiteral("1,5") << 0 << 3;
    // Entering by Tab has selected "99", so the digit replaces it in a single change rather than a
    // deletion followed by an insertion.
    QTest::newRow("a digit replaces the selected text")
        << '.' << QStringLiteral("99") << true << QStringLiteral("7") << QStringLiteral("7") << 0
        << 1;
    // Both "x" and the space are refused before they touch the selection, so "99" survives with
    // two beeps and no change.
    QTest::newRow("only refused characters keep the selected text")
        << '.' << QStringLiteral("99") << true << QStringLiteral("x ") << QStringLiteral("99") << 2
        << 0;
    QTest::newRow("a field without editor refuses every character")
        << '.' << QStringLiteral("5") << false << QStringLiteral("12") << QStringLiteral("5") << 2
        << 0;
}

// Each row is entered twice, as an input method's commit and as typed keys, with the same
// outcome. The field is entered by Tab, which selects its text.
void SpinEditTest::soft_keyboard_text_is_filtered_as_typed_keys()
{
    QFETCH(char, separator);
    QFETCH(QString, before);
    QFETCH(bool, editorEnabled);
    QFETCH(QString, committed);
    QFETCH(QString, text);
    QFETCH(int, beeps);
    QFETCH(int, changes);
    runtime::setDecimalSeparator(separator);
    m_field->setEditorEnabled(editorEnabled);
    // Joins text, beeps and changes into one string, so a single comparison covers all three and a
    // mismatch shows them together.
    const auto outcome = [](const QString &shown, int beepCount, int changeCount) {
        return QStringLiteral("%1, %2 beeps, %3 changes")
            .arg(shown)
            .arg(beepCount)
            .arg(changeCount);
    };
    // Runs one full entry and returns its outcome. It is called twice on the same field, so it
    // restores text, focus and beep count itself.
    const auto enter = [&](bool typed) {
        configure(0, 0, before);
        // After the first pass the field still has the focus. Without this step the Tab entry
        // below would be no new entry and would not select the text.
        m_other->setFocus();
        m_field->setFocus(Qt::TabFocusReason);
        // Clears the beeps of the previous pass, so each outcome counts only its own.
        m_beeps->reset();
        QSignalSpy changed(m_field, &TSpinEdit::changed);
        if (typed)
            QTest::keyClicks(m_field->editor(), committed);
        else
            commitText(m_field->editor(), committed);
        return outcome(m_field->Text(), m_beeps->count(), static_cast<int>(changed.count()));
    };
    const QString expected = outcome(text, beeps, changes);

    QCOMPARE(enter(false), expected);
    QCOMPARE(enter(true), expected);
}

void SpinEditTest::a_field_without_editor_refuses_typing_but_steps()
{
    configure(0, 0, QStringLiteral("5"));
    // Turning the editor off blocks typed characters only; the arrow key further down still steps
    // from 5 to 6.
    m_field->setEditorEnabled(false);
    focusField();

    QTest::keyClicks(m_field->editor(), QStringLiteral("7"));
    QCOMPARE(m_field->Text(), QStringLiteral("5"));
    QCOMPARE(m_beeps->count(), 1);

    QTest::keyClick(m_field->editor(), Qt::Key_Up);
    QCOMPARE(m_field->Text(), QStringLiteral("6"));
}

void SpinEditTest::steps_by_arrow_keys_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("changes");

    // 50 + 1 is clamped back to 50; since the text stays the same, changed is not raised.
    QTest::newRow("up at the upper bound leaves the text")
        << 10 << 50 << QStringLiteral("50") << kStepUp << QStringLiteral("50") << 0;
    // "abc" reads as MinValue 100, and the step is added to that: 101.
    QTest::newRow("up on a text that is no integer starts from MinValue")
        << 100 << 500 << QStringLiteral("abc") << kStepUp << QStringLiteral("101") << 1;
    QTest::newRow("down at 0 without bounds goes negative")
        << 0 << 0 << QStringLiteral("0") << kStepDown << QStringLiteral("-1") << 1;
    // 5 - 1 = 4 lies below 10 and becomes 10, so a step down can raise the number shown.
    QTest::newRow("down below the lower bound is bounded")
        << 10 << 50 << QStringLiteral("5") << kStepDown << QStringLiteral("10") << 1;
    // 600 + 1 = 601 is clamped to 50; one step brings a far too large value back into the bounds.
    QTest::newRow("up from above the bounds is bounded")
        << 10 << 50 << QStringLiteral("600") << kStepUp << QStringLiteral("50") << 1;
    // The empty text reads as 50, and 49 is clamped to 50 again. The text still goes from empty to
    // "50", which is one change.
    QTest::newRow("down from an empty bounded field gives MinValue")
        << 50 << 1000 << QString() << kStepDown << QStringLiteral("50") << 1;
    // The text reads as 7 and is written back as plain "8", without spaces, sign or leading zeros.
    // In the same way "$10" is 16 and becomes "17".
    QTest::newRow("the result is plain decimal")
        << 0 << 0 << QStringLiteral("  +007") << kStepUp << QStringLiteral("8") << 1;
    QTest::newRow("hexadecimal steps from its value")
        << 0 << 0 << QStringLiteral("$10") << kStepUp << QStringLiteral("17") << 1;
    // Without bounds the sum wraps round the 32-bit range: 2147483647 + 1 shows -2147483648.
    QTest::newRow("up at the 32-bit top wraps without bounds")
        << 0 << 0 << QStringLiteral("2147483647") << kStepUp << QStringLiteral("-2147483648") << 1;
    QTest::newRow("down at the 32-bit bottom wraps without bounds")
        << 0 << 0 << QStringLiteral("-2147483648") << kStepDown << QStringLiteral("2147483647")
        << 1;
    // Guards the order of adding and clamping. If the sum wrapped first, it would be -2147483648,
    // and clamping that would give the lower bound -5 instead of staying at the top.
    QTest::newRow("up at the 32-bit top stays when that is the bound")
        << -5 << kInt32Max << QStringLiteral("2147483647") << kStepUp
        << QStringLiteral("2147483647") << 0;
    // The mirror case: a wrapped result of 2147483647 would be clamped to 5 instead of staying at
    // the bottom.
    QTest::newRow("down at the 32-bit bottom stays when that is the bound")
        << kInt32Min << 5 << QStringLiteral("-2147483648") << kStepDown
        << QStringLiteral("-2147483648") << 0;
}

void SpinEditTest::steps_by_arrow_keys()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(QString, after);
    QFETCH(int, changes);
    configure(minValue, maxValue, text);
    focusField();
    QSignalSpy changed(m_field, &TSpinEdit::changed);

    QTest::keyClick(m_field->editor(), direction == kStepUp ? Qt::Key_Up : Qt::Key_Down);

    QCOMPARE(m_field->Text(), after);
    QCOMPARE(changed.count(), changes);
    // Arrow keys are commands and not refused characters, so even a step stopped by a bound is
    // silent.
    QCOMPARE(m_beeps->count(), 0);
}

void SpinEditTest::steps_by_step_buttons_data()
{
    // The buttons must step exactly as the arrow keys do, so both use one table.
    steps_by_arrow_keys_data();
}

void SpinEditTest::steps_by_step_buttons()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(int, direction);
    QFETCH(QString, after);
    QFETCH(int, changes);
    // The focus is left in m_other on purpose: the click itself has to bring it to the editor,
    // which the last check confirms.
    configure(minValue, maxValue, text);
    QSignalSpy changed(m_field, &TSpinEdit::changed);

    QTest::mouseClick(direction == kStepUp ? m_field->upButton() : m_field->downButton(),
                      Qt::LeftButton);

    QCOMPARE(m_field->Text(), after);
    QCOMPARE(changed.count(), changes);
    QVERIFY(m_field->editor()->hasFocus());
}

void SpinEditTest::holding_a_step_button_repeats_until_released()
{
    configure(0, 0, QStringLiteral("0"));
    QToolButton *up = m_field->upButton();

    QTest::mousePress(up, Qt::LeftButton);
    // One press alone gives 1, so reaching 3 proves that the held button repeats. No bounds are
    // set that could stop the count.
    waiting::until([this] { return m_field->Value() >= 3; });
    QTest::mouseRelease(up, Qt::LeftButton);
    // Read after the release, because the repeats may have gone past 3 by then.
    const int released = m_field->Value();
    // Time for two more repeats, had the release not ended them; a slow run only shows fewer.
    QTest::qWait(up->autoRepeatDelay() + 2 * up->autoRepeatInterval());

    QCOMPARE(m_field->Value(), released);
}

void SpinEditTest::leaving_after_typing_applies_the_bounds_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    // What Value gives while the field still has the focus, before any bound is applied.
    QTest::addColumn<int>("valueBeforeLeaving");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("changes");

    // While typing, 600 is kept and read as 600; only leaving turns it into "500", in one change.
    QTest::newRow("above the bounds becomes the upper bound")
        << 100 << 500 << QStringLiteral("600") << 600 << QStringLiteral("500") << 1;
    QTest::newRow("below the bounds becomes the lower bound")
        << 100 << 500 << QStringLiteral("50") << 50 << QStringLiteral("100") << 1;
    QTest::newRow("in range stays")
        << 100 << 500 << QStringLiteral("250") << 250 << QStringLiteral("250") << 0;
    QTest::newRow("negative without bounds stays")
        << 0 << 0 << QStringLiteral("-50") << -50 << QStringLiteral("-50") << 0;
    // Value reads 50 for the empty field, but leaving does not write that fallback into the text.
    // "1.5" is likewise kept although it reads as 100.
    QTest::newRow("empty stays empty") << 50 << 1000 << QString() << 50 << QString() << 0;
    QTest::newRow("no integer stays")
        << 100 << 500 << QStringLiteral("1.5") << 100 << QStringLiteral("1.5") << 0;
    // Leaving rewrites the text only when the value is out of bounds, so an in-range "+0250" keeps
    // its form.
    QTest::newRow("not plain decimal but in range stays")
        << 100 << 500 << QStringLiteral("+0250") << 250 << QStringLiteral("+0250") << 0;
}

void SpinEditTest::leaving_after_typing_applies_the_bounds()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(int, valueBeforeLeaving);
    QFETCH(QString, after);
    QFETCH(int, changes);
    configure(minValue, maxValue, QString());
    focusField();
    QTest::keyClicks(m_field->editor(), text);
    QCOMPARE(m_field->Value(), valueBeforeLeaving);
    // Created after the typing, so the change from each typed key is left out and only the one
    // made by leaving counts.
    QSignalSpy changed(m_field, &TSpinEdit::changed);

    QTest::keyClick(m_field->editor(), Qt::Key_Tab);

    QVERIFY(m_other->hasFocus());
    QCOMPARE(m_field->Text(), after);
    QCOMPARE(changed.count(), changes);
}

void SpinEditTest::leaving_after_set_text_applies_the_bounds_data()
{
    leaving_after_typing_applies_the_bounds_data();
}

void SpinEditTest::leaving_after_set_text_applies_the_bounds()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(int, changes);
    // Here the focus comes first and the text is set by the program while the field has it, so the
    // bounds must apply on leaving even though no key was typed.
    focusField();
    configure(minValue, maxValue, text);
    QSignalSpy changed(m_field, &TSpinEdit::changed);

    // Leaves by a mouse focus change, where the typing test leaves by Tab.
    m_other->setFocus(Qt::MouseFocusReason);

    QCOMPARE(m_field->Text(), after);
    QCOMPARE(changed.count(), changes);
}

void SpinEditTest::set_value_applies_the_bounds_data()
{
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("changes");

    QTest::newRow("above the bounds")
        << 100 << 500 << QStringLiteral("300") << 600 << QStringLiteral("500") << 1;
    QTest::newRow("below the bounds")
        << 100 << 500 << QStringLiteral("300") << 7 << QStringLiteral("100") << 1;
    QTest::newRow("negative without bounds")
        << 0 << 0 << QStringLiteral("1") << -7 << QStringLiteral("-7") << 1;
    // The signal follows the text: 500 written over "500" changes nothing.
    QTest::newRow("the same text raises nothing")
        << 100 << 500 << QStringLiteral("500") << 500 << QStringLiteral("500") << 0;
    // The value is 5 before and after, but "+5" is rewritten as "5", and that counts as a change.
    QTest::newRow("the same value in another form is rewritten")
        << 0 << 0 << QStringLiteral("+5") << 5 << QStringLiteral("5") << 1;
}

void SpinEditTest::set_value_applies_the_bounds()
{
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(QString, after);
    QFETCH(int, changes);
    configure(minValue, maxValue, text);
    QSignalSpy changed(m_field, &TSpinEdit::changed);

    m_field->setValue(value);

    QCOMPARE(m_field->Text(), after);
    QCOMPARE(changed.count(), changes);
}

void SpinEditTest::entering_by_keyboard_selects_all_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("autoSelect");
    QTest::addColumn<bool>("selected");

    QTest::newRow("tab") << QStringLiteral("tab") << true << true;
    QTest::newRow("backtab") << QStringLiteral("backtab") << true << true;
    // Focus set by code without a reason counts as an entry like Tab and selects the text; only
    // the click leaves it unselected, so the user can place the caret.
    QTest::newRow("set focus by the program") << QStringLiteral("program") << true << true;
    QTest::newRow("mouse click into the text") << QStringLiteral("click") << true << false;
    QTest::newRow("tab without AutoSelect") << QStringLiteral("tab") << false << false;
}

void SpinEditTest::entering_by_keyboard_selects_all()
{
    QFETCH(QString, entry);
    QFETCH(bool, autoSelect);
    QFETCH(bool, selected);
    const QString text = QStringLiteral("1234");
    configure(0, 0, text);
    m_field->setAutoSelect(autoSelect);

    // m_other has the focus since init. The window holds just these two fields and the focus chain
    // is a ring, so Tab and Backtab both lead from m_other to the field.
    if (entry == QLatin1String("tab"))
        QTest::keyClick(m_other, Qt::Key_Tab);
    else if (entry == QLatin1String("backtab"))
        QTest::keyClick(m_other, Qt::Key_Backtab);
    else if (entry == QLatin1String("program"))
        m_field->setFocus();
    else
        QTest::mouseClick(m_field->editor(), Qt::LeftButton);

    QVERIFY(m_field->editor()->hasFocus());
    QCOMPARE(m_field->editor()->selectedText(), selected ? text : QString());
}

void SpinEditTest::first_activation_of_the_window_selects_all()
{
    // A window of its own is needed, because init has already activated m_window once and moved
    // the focus away from its field.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *first = new TSpinEdit;
    first->setText(QStringLiteral("8000"));
    layout->addWidget(first);
    layout->addWidget(new QLineEdit);

    window.show();
    window.activateWindow();
    waiting::untilActive(&window);

    // Nothing called setFocus here: showing and activating the window gave the focus to its first
    // field, and that counts as an entry that selects the text.
    QVERIFY(first->editor()->hasFocus());
    QCOMPARE(first->editor()->selectedText(), QStringLiteral("8000"));
}

void SpinEditTest::returning_to_the_window_is_no_new_entry()
{
    // 600 is above the upper bound on purpose: if losing the window's activation counted as
    // leaving, the text would become "500".
    configure(100, 500, QStringLiteral("600"));
    focusField();
    // A caret at 1 with nothing selected is a state that a new entry would overwrite by selecting
    // everything.
    m_field->editor()->setCursorPosition(1);
    QSignalSpy changed(m_field, &TSpinEdit::changed);

    // Taking the activation away and giving it back makes the editor lose and regain the focus
    // without any move between fields.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    waiting::untilActive(&elsewhere);
    m_window->activateWindow();
    waiting::untilActive(m_window.get());

    QVERIFY(m_field->editor()->hasFocus());
    QCOMPARE(m_field->editor()->selectedText(), QString());
    QCOMPARE(m_field->editor()->cursorPosition(), 1);
    QCOMPARE(m_field->Text(), QStringLiteral("600"));
    QCOMPARE(changed.count(), 0);
}

void SpinEditTest::accessible_name_reaches_the_editor()
{
    const QString name = QStringLiteral("Ring 1, Dexterity roll");
    m_field->setAccessibleName(name);
    QCOMPARE(m_field->editor()->accessibleName(), name);

    // Set through a QWidget pointer, as generic code would, before the field is shown.
    auto *late = new TSpinEdit;
    // QWidget::setAccessibleName is not virtual, so a function of the same name in TSpinEdit would
    // not be reached through this pointer; the name has to arrive at the editor some other way.
    static_cast<QWidget *>(late)->setAccessibleName(name);
    // Adding it to the layout makes m_window its parent, so cleanup deletes it too.
    m_window->layout()->addWidget(late);
    late->show();
    QCOMPARE(late->editor()->accessibleName(), name);
}

GEMWRIGHT_QTEST_MAIN(SpinEditTest)
#include "spin_edit_test.moc"
