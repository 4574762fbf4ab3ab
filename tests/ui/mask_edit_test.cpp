// TMaskEdit in the window: Qt's keys, input method, clipboard and menu reach the model, the line
// edit shows what it writes, and the real error box of a failed check comes once. The masked
// field's rules themselves are the model's, tested without Qt (tests/rules).
#include "field_test_support.h"
#include "rules/error_texts.h"
#include "runtime/errors.h"
#include "ui/mask_edit.h"
#include "waiting.h"
#include "window_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace
{
constexpr int kBoxPollMilliseconds = 20;

QString inputErrorBoxText()
{
    return QString::fromStdString(rules::errorBoxText(runtime::EInputError()));
}
} // namespace

class MaskEditTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_window = std::make_unique<ShownWindow>(); }
    void cleanup() { m_window.reset(); }

    void keys_reach_the_model_data();
    void keys_reach_the_model();
    void text_shows_the_blanks_as_spaces();
    void paste_and_soft_keyboard_enter_characters_one_by_one();
    void context_menu_edits_through_the_model();
    void a_failed_check_on_enter_or_leaving_keeps_the_focus_data();
    void a_failed_check_on_enter_or_leaving_keeps_the_focus();
    void real_error_box_taking_the_focus_raises_no_second_check();

private:
    // The APS field (1.460) entered with the caret at its start.
    TMaskEdit *enterAps() const
    {
        TMaskEdit *aps = m_window->form().edtCurrentAPS;
        window_test_support::focusOn(aps);
        QTest::keyClick(aps, Qt::Key_Home);
        return aps;
    }

    std::unique_ptr<ShownWindow> m_window;
};

void MaskEditTest::keys_reach_the_model_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("beeps");

    QTest::newRow("a digit over its position, past the point")
        << clicks(QStringLiteral("25")) << QStringLiteral("2.560") << 0;
    QTest::newRow("a letter beeps") << clicks(QStringLiteral("x")) << QStringLiteral("1.460") << 1;
    QTest::newRow("backspace blanks the position before the caret")
        << key(Qt::Key_End) + key(Qt::Key_Backspace) << QStringLiteral("1.46_") << 0;
    QTest::newRow("delete blanks the position at the caret")
        << key(Qt::Key_Delete) << QStringLiteral("_.460") << 0;
    QTest::newRow("the caret keys are the line edit's")
        << key(Qt::Key_Right) + key(Qt::Key_Right) + clicks(QStringLiteral("9"))
        << QStringLiteral("1.960") << 0;
    QTest::newRow("undo takes nothing")
        << clicks(QStringLiteral("2")) + key(Qt::Key_Z, Qt::ControlModifier)
        << QStringLiteral("2.460") << 0;
    QTest::newRow("escape brings back the text from the entry")
        << clicks(QStringLiteral("2")) + key(Qt::Key_Escape) << QStringLiteral("1.460") << 0;
}

void MaskEditTest::keys_reach_the_model()
{
    QFETCH(QTestEventList, keys);
    QFETCH(QString, shown);
    QFETCH(int, beeps);
    TMaskEdit *aps = enterAps();

    keys.simulate(aps);

    QCOMPARE(aps->text(), shown);
    QCOMPARE(m_window->form().model().field(rules::ControlId::edtCurrentAPS).text,
             shown.toStdU16String());
    QCOMPARE(m_window->beeps().count(), beeps);
    QCOMPARE(m_window->boxes().count(), 0);
}

void MaskEditTest::text_shows_the_blanks_as_spaces()
{
    TMaskEdit *cc = m_window->form().edtCurrentCC;
    window_test_support::focusOn(cc);
    cc->setCursorPosition(1);
    QTest::keyClick(cc, Qt::Key_Delete);
    QCOMPARE(cc->text(), QStringLiteral("5_.0"));
    QCOMPARE(cc->Text(), QStringLiteral("5 .0"));
    QCOMPARE(m_window->form().model().maskText(rules::ControlId::edtCurrentCC), "5 .0");
}

void MaskEditTest::paste_and_soft_keyboard_enter_characters_one_by_one()
{
    TMaskEdit *aps = enterAps();
    QSignalSpy changed(aps, &TMaskEdit::changed);

    // A refused character beeps and ends nothing: the ones after it are still entered.
    QApplication::clipboard()->setText(QStringLiteral("2x5"));
    QTest::keyClick(aps, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(aps->text(), QStringLiteral("2.560"));
    QCOMPARE(m_window->beeps().count(), 1);

    commitText(aps, QStringLiteral("7y"));
    QCOMPARE(aps->text(), QStringLiteral("2.570"));
    QCOMPARE(m_window->beeps().count(), 2);
    QCOMPARE(changed.count(), 2);
}

void MaskEditTest::context_menu_edits_through_the_model()
{
    TMaskEdit *aps = enterAps();
    QApplication::clipboard()->setText(QStringLiteral("3"));

    QCOMPARE(contextMenuEntries(aps, true),
             (QStringList{QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                          QStringLiteral("Delete"), QStringLiteral("Select All")}));
    QCOMPARE(aps->text(), QStringLiteral("3.460"));
    QCOMPARE(m_window->form().model().field(rules::ControlId::edtCurrentAPS).text, u"3.460");
}

void MaskEditTest::a_failed_check_on_enter_or_leaving_keeps_the_focus_data()
{
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<int>("beeps");
    QTest::newRow("enter") << key(Qt::Key_Return) << 1;
    QTest::newRow("tab") << key(Qt::Key_Tab) << 1;
}

void MaskEditTest::a_failed_check_on_enter_or_leaving_keeps_the_focus()
{
    QFETCH(QTestEventList, keys);
    QFETCH(int, beeps);
    TMaskEdit *aps = enterAps();
    QTest::keyClick(aps, Qt::Key_End);
    QTest::keyClick(aps, Qt::Key_Backspace);
    QCOMPARE(aps->text(), QStringLiteral("1.46_"));
    QTest::keyClick(aps, Qt::Key_Home);

    keys.simulate(aps);
    waiting::until([this] { return m_window->boxes().count() > 0; });

    QCOMPARE(m_window->boxes().count(), 1);
    QCOMPARE(m_window->boxes().last().text, inputErrorBoxText());
    QCOMPARE(m_window->boxes().last().caption, applicationTitle());
    QCOMPARE(m_window->beeps().count(), beeps);
    // The focus stays, or comes back, with the caret at the blank.
    waiting::until([aps] { return aps->hasFocus(); });
    QCOMPARE(aps->cursorPosition(), 4);
}

void MaskEditTest::real_error_box_taking_the_focus_raises_no_second_check()
{
    // The real box this time.
    setErrorBoxHookForTesting({});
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
    TMaskEdit *aps = m_window->form().edtCurrentAPS;
    aps->setFocus(Qt::TabFocusReason);
    waiting::until([aps] { return aps->hasFocus(); });
    QTest::keyClick(aps, Qt::Key_End);
    QTest::keyClick(aps, Qt::Key_Backspace);
    QTest::keyClick(aps, Qt::Key_Backspace);
    QCOMPARE(aps->text(), QStringLiteral("1.4__"));

    QTest::keyClick(aps, Qt::Key_Tab);

    waiting::until([&boxes] { return boxes > 0; });
    QCOMPARE(boxes, 1);
    // The window manager gives the activation back to the window when the box closes; the
    // offscreen platform has none.
    m_window->form().activateWindow();
    waiting::until([aps] { return aps->hasFocus(); });
    QCoreApplication::processEvents();
    QCOMPARE(boxes, 1);
    QCOMPARE(boxText, inputErrorBoxText());
    QCOMPARE(aps->text(), QStringLiteral("1.4__"));
    QTest::keyClick(aps, Qt::Key_Escape);
    QCOMPARE(aps->text(), QStringLiteral("1.460"));
}

GEMWRIGHT_QTEST_MAIN(MaskEditTest)
#include "mask_edit_test.moc"
