// TSpinEdit in the window: Qt's keys, input method, clipboard, step buttons and focus entries
// reach the model, and the line edit shows what it writes. The field's rules themselves are the
// model's, tested without Qt (tests/rules).
#include "field_test_support.h"
#include "rules/step_repeat.h"
#include "ui/spin_edit.h"
#include "waiting.h"
#include "window_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

class SpinEditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_window = std::make_unique<ShownWindow>(); }
    void cleanup() { m_window.reset(); }

    void keys_reach_the_model_data();
    void keys_reach_the_model();
    void cut_and_paste_go_through_the_model();
    void soft_keyboard_text_is_typed_key_by_key();
    void context_menu_edits_through_the_model();

    void arrow_keys_and_step_buttons_step();
    void holding_a_step_button_repeats_until_released();
    void leaving_applies_the_bounds();

    void entering_by_tab_selects_all_and_by_mouse_places_the_caret();
    void first_activation_selects_the_first_field();
    void returning_to_the_window_is_no_new_entry();
    void accessible_name_reaches_the_editor_and_the_buttons();

private:
    TQorGemwrightMainForm &form() const { return m_window->form(); }
    // Dexterity (8000, no bounds) entered with its whole text selected.
    QLineEdit *enterDexterity() const
    {
        QLineEdit *editor = form().seCurrentDex->editor();
        window_test_support::focusOn(editor);
        editor->selectAll();
        return editor;
    }

    std::unique_ptr<ShownWindow> m_window;
};

void SpinEditTest::keys_reach_the_model_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");

    QTest::newRow("digits replace the selection")
        << clicks(QStringLiteral("123")) << QStringLiteral("123") << 0;
    QTest::newRow("a letter beeps and is not typed")
        << clicks(QStringLiteral("1a2")) << QStringLiteral("12") << 1;
    QTest::newRow("a shortcut types nothing")
        << clicks(QStringLiteral("1")) + key(Qt::Key_B, Qt::ControlModifier) << QStringLiteral("1")
        << 0;
    QTest::newRow("backspace") << clicks(QStringLiteral("12")) + key(Qt::Key_Backspace)
                               << QStringLiteral("1") << 0;
    QTest::newRow("delete at the caret")
        << clicks(QStringLiteral("12")) + key(Qt::Key_Home) + key(Qt::Key_Delete)
        << QStringLiteral("2") << 0;
    QTest::newRow("the caret keys are the line edit's, the model types where they left it")
        << clicks(QStringLiteral("12")) + key(Qt::Key_Left) + clicks(QStringLiteral("3"))
        << QStringLiteral("132") << 0;
    QTest::newRow("undo takes nothing")
        << clicks(QStringLiteral("12")) + key(Qt::Key_Z, Qt::ControlModifier)
        << QStringLiteral("12") << 0;
    QTest::newRow("a word is not deleted at once")
        << clicks(QStringLiteral("12")) + key(Qt::Key_Backspace, Qt::ControlModifier)
        << QStringLiteral("12") << 0;
}

void SpinEditTest::keys_reach_the_model()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    QLineEdit *editor = enterDexterity();

    keys.simulate(editor);

    QCOMPARE(editor->text(), shown);
    QCOMPARE(form().model().field(rules::ControlId::seCurrentDex).text, shown.toStdU16String());
    QCOMPARE(m_window->beeps().count(), beeps);
}

void SpinEditTest::cut_and_paste_go_through_the_model()
{
    QLineEdit *editor = enterDexterity();
    QSignalSpy changed(form().seCurrentDex, &TSpinEdit::changed);

    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("8000"));
    QCOMPARE(form().seCurrentDex->Text(), QString());

    // A paste is taken whole, whatever it holds.
    QApplication::clipboard()->setText(QStringLiteral("1.5x"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form().seCurrentDex->Text(), QStringLiteral("1.5x"));
    QCOMPARE(form().model().field(rules::ControlId::seCurrentDex).text, u"1.5x");
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_window->beeps().count(), 0);
}

void SpinEditTest::soft_keyboard_text_is_typed_key_by_key()
{
    QLineEdit *editor = enterDexterity();
    QSignalSpy changed(form().seCurrentDex, &TSpinEdit::changed);

    commitText(editor, QStringLiteral("1a2"));

    QCOMPARE(editor->text(), QStringLiteral("12"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_window->beeps().count(), 1);
}

void SpinEditTest::context_menu_edits_through_the_model()
{
    QLineEdit *editor = enterDexterity();
    QApplication::clipboard()->setText(QStringLiteral("42"));

    // No undo or redo, which the fields do not take.
    QCOMPARE(contextMenuEntries(editor, true),
             (QStringList{QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                          QStringLiteral("Delete"), QStringLiteral("Select All")}));
    QCOMPARE(form().model().field(rules::ControlId::seCurrentDex).text, u"42");
    QCOMPARE(editor->text(), QStringLiteral("42"));
}

void SpinEditTest::arrow_keys_and_step_buttons_step()
{
    QLineEdit *editor = enterDexterity();
    QTest::keyClick(editor, Qt::Key_Up);
    QCOMPARE(editor->text(), QStringLiteral("8001"));

    // A step button gives its field the focus and steps it.
    TSpinEdit *cd = form().seCurrentCD;
    const int cdValue = cd->Value();
    QTest::mouseClick(cd->upButton(), Qt::LeftButton);
    QVERIFY(cd->editor()->hasFocus());
    QCOMPARE(cd->Value(), cdValue + 1);
    QTest::mouseClick(cd->downButton(), Qt::LeftButton);
    QTest::mouseClick(cd->downButton(), Qt::LeftButton);
    QCOMPARE(cd->Value(), cdValue - 1);
    QCOMPARE(form().model().spinValue(rules::ControlId::seCurrentCD), cdValue - 1);
}

void SpinEditTest::holding_a_step_button_repeats_until_released()
{
    TSpinEdit *dex = form().seCurrentDex;
    QToolButton *up = dex->upButton();

    QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(dex->Value(), 8001);
    // The model's waits run on the window's timer, however slowly this machine runs them.
    waiting::until([dex] { return dex->Value() >= 8003; });
    QTest::mouseRelease(up, Qt::LeftButton);
    const int released = dex->Value();
    QTest::qWait(rules::kStepRepeatDelayMs + 2 * rules::kStepRepeatIntervalMs);

    QCOMPARE(dex->Value(), released);
    QVERIFY(!up->isDown());
}

void SpinEditTest::leaving_applies_the_bounds()
{
    // Ring 1's Dexterity roll: 100 to 500.
    QLineEdit *editor = form().seDexRing1->editor();
    window_test_support::focusOn(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("600"));
    QCOMPARE(form().seDexRing1->Value(), 600);

    QTest::keyClick(editor, Qt::Key_Tab);

    QVERIFY(!editor->hasFocus());
    QCOMPARE(form().seDexRing1->Text(), QStringLiteral("500"));
}

void SpinEditTest::entering_by_tab_selects_all_and_by_mouse_places_the_caret()
{
    QLineEdit *cd = form().seCurrentCD->editor();
    window_test_support::focusOn(form().edtCurrentCC);
    QTest::keyClick(form().edtCurrentCC, Qt::Key_Tab);
    QVERIFY(cd->hasFocus());
    QCOMPARE(cd->selectedText(), cd->text());

    QLineEdit *elemental = form().seCurrentElemental->editor();
    QTest::mouseClick(elemental, Qt::LeftButton, {}, QPoint(2, elemental->height() / 2));
    QVERIFY(elemental->hasFocus());
    QCOMPARE(elemental->selectedText(), QString());
    QCOMPARE(elemental->cursorPosition(), 0);
}

void SpinEditTest::first_activation_selects_the_first_field()
{
    QLineEdit *dex = form().seCurrentDex->editor();
    QVERIFY(dex->hasFocus());
    QCOMPARE(dex->selectedText(), QStringLiteral("8000"));

    QTest::keyClick(dex, Qt::Key_9);
    QCOMPARE(dex->text(), QStringLiteral("9"));
}

void SpinEditTest::returning_to_the_window_is_no_new_entry()
{
    QLineEdit *dex = form().seCurrentDex->editor();
    dex->setCursorPosition(1);
    QSignalSpy changed(form().seCurrentDex, &TSpinEdit::changed);

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    waiting::untilActive(&elsewhere);
    form().activateWindow();
    waiting::untilActive(&form());

    QVERIFY(dex->hasFocus());
    QCOMPARE(dex->selectedText(), QString());
    QCOMPARE(dex->cursorPosition(), 1);
    QCOMPARE(changed.count(), 0);
}

void SpinEditTest::accessible_name_reaches_the_editor_and_the_buttons()
{
    TSpinEdit *field = form().seDexRing1;
    const QString name = field->accessibleName();
    QVERIFY(!name.isEmpty());
    QCOMPARE(field->editor()->accessibleName(), name);
    QCOMPARE(field->upButton()->accessibleName(), QStringLiteral("Increase ") + name);
    QCOMPARE(field->downButton()->accessibleName(), QStringLiteral("Decrease ") + name);

    // Set through a QWidget pointer, as generic code would, before the field is shown.
    QWidget holder;
    auto *late = new TSpinEdit(&holder);
    static_cast<QWidget *>(late)->setAccessibleName(name);
    holder.show();
    QCOMPARE(late->editor()->accessibleName(), name);
}

GEMWRIGHT_QTEST_MAIN(SpinEditTest)
#include "spin_edit_test.moc"
