// TMaskEdit: the line edit's events turned into calls of the masked field's rules.
#include "ui/mask_edit.h"

#include "rules/text_utf8.h"
#include "rules/typed_text.h"
#include "ui/beep.h"
#include "ui/error_box.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QStringView>

#include <cstddef>
#include <string_view>

namespace
{

rules::Text toText(const QString &text)
{
    return text.toStdU16String();
}

std::u16string_view toView(const QString &text)
{
    const QStringView view(text);
    return {view.utf16(), static_cast<std::size_t>(view.size())};
}

QString toQString(const rules::Text &text)
{
    return QString::fromStdU16String(text);
}

std::size_t toPosition(int position)
{
    return static_cast<std::size_t>(position);
}

int toQtPosition(std::size_t position)
{
    return static_cast<int>(position);
}

void beepTimes(int beeps)
{
    for (int i = 0; i < beeps; ++i)
        ui::beep();
}

// Keys that only move the caret or the selection; the line edit handles them as usual.
bool movesCaretOnly(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        return true;
    default:
        return event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy);
    }
}

// The focus goes to another window (the error box among them) or to a context menu and comes
// back from there: for a field that has the focus, that is no leaving and no new entry.
bool staysInField(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TMaskEdit::TMaskEdit(QWidget *parent) : QLineEdit(parent)
{
    // Composed text and drops would bypass the position rules; the input method also commits
    // through inputMethodEvent below, should a platform ignore this.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &TMaskEdit::changed);
}

void TMaskEdit::setEditMask(const QString &mask)
{
    const QString text = Text();
    m_editMask = mask;
    m_field.setMask(rules::EditMask(toView(mask)));
    if (isMasked())
        setMaxLength(toQtPosition(m_field.mask().length()));
    // A masked field takes figures and its fixed characters: a page's soft keyboard offers those.
    setInputMethodHints(isMasked() ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
    setText(text);
}

QString TMaskEdit::Text() const
{
    return toQString(m_field.mask().Text(toText(QLineEdit::text())));
}

std::string TMaskEdit::TextUtf8() const
{
    return rules::utf8Of(m_field.mask().Text(toText(QLineEdit::text())));
}

void TMaskEdit::setText(const QString &text)
{
    QLineEdit::setText(toQString(m_field.mask().shownText(toText(text))));
}

rules::FieldState TMaskEdit::fieldState() const
{
    const std::size_t caret = toPosition(cursorPosition());
    rules::FieldState state{toText(QLineEdit::text()), caret, caret, caret};
    if (hasSelectedText()) {
        state.selectionStart = toPosition(selectionStart());
        state.selectionEnd = toPosition(selectionEnd());
    }
    return state;
}

void TMaskEdit::apply(const rules::FieldAnswer &answer)
{
    beepTimes(answer.beeps);
    // setText raises the change event, so it runs only for a text that really changed.
    if (answer.changed)
        QLineEdit::setText(toQString(answer.state.text));
    showState(answer.state);
}

void TMaskEdit::showState(const rules::FieldState &state)
{
    // An answer that leaves everything as it is (a refused key) keeps the selection untouched.
    if (state == fieldState())
        return;
    const int caret = toQtPosition(state.caret);
    if (!state.hasSelection()) {
        setCursorPosition(caret);
        return;
    }
    const int anchor =
        toQtPosition(state.caret == state.selectionEnd ? state.selectionStart : state.selectionEnd);
    setSelection(anchor, caret - anchor);
}

void TMaskEdit::typeKey(const QString &text)
{
    for (const rules::FieldAnswer &answer : m_field.typeKey(fieldState(), toView(text)))
        apply(answer);
}

void TMaskEdit::pasteFrom(QClipboard::Mode mode)
{
    if (!isReadOnly())
        apply(m_field.paste(fieldState(), toView(QApplication::clipboard()->text(mode))));
}

void TMaskEdit::cutSelection()
{
    if (!hasSelectedText() || isReadOnly())
        return;
    copy();
    deleteSelection();
}

void TMaskEdit::deleteSelection()
{
    apply(m_field.cut(fieldState()));
}

void TMaskEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isMasked()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // The check without leaving: the focus stays here whatever it finds.
        const rules::CheckAnswer answer = m_field.confirm(fieldState());
        beepTimes(answer.beeps);
        if (answer.inputError) {
            setCursorPosition(toQtPosition(answer.inputError->caret));
            showErrorBox(window(), answer.inputError->error);
        }
        event->accept();
        return;
    }
    case Qt::Key_Escape: {
        const rules::FieldAnswer answer = m_field.escape(fieldState());
        if (!answer.changed) {
            event->ignore();
            return;
        }
        apply(answer);
        event->accept();
        return;
    }
    default:
        break;
    }
    if (movesCaretOnly(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (isReadOnly())
        return;
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Cut)) {
        cutSelection();
    } else if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        // The line edit's own history would bring back texts that break the mask.
    } else if (event->key() == Qt::Key_Backspace) {
        apply(m_field.backspace(fieldState()));
    } else if (event->key() == Qt::Key_Delete) {
        apply(m_field.deleteForward(fieldState()));
    } else if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
               rules::isPrintable(event->text().toStdU16String())) {
        typeKey(event->text());
    } else {
        // Not ours to handle (function keys, shortcuts): the window may want it.
        event->ignore();
    }
}

void TMaskEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (!isMasked()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Text a soft keyboard sends without keys: each character as its own typed key, so a refused
    // one beeps and the ones after it are still entered. Composition is never shown.
    event->accept();
    if (isReadOnly())
        return;
    for (const rules::Text &character :
         rules::typedCharacters(event->commitString().toStdU16String()))
        typeKey(QString::fromStdU16String(character));
}

void TMaskEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The window's first activation enters the field with an activation as its reason.
    if (m_inField && staysInField(event->reason()))
        return;
    m_inField = true;
    apply(m_field.enter(fieldState(), event->reason() == Qt::MouseFocusReason
                                          ? rules::Entry::ByMouse
                                          : rules::Entry::Otherwise));
}

void TMaskEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (staysInField(event->reason()))
        return;
    leaveField();
}

void TMaskEdit::settleFocusMove()
{
    if (m_inField && window()->focusWidget() != this)
        leaveField();
}

void TMaskEdit::leaveField()
{
    m_inField = false;
    if (!isVisible())
        return;
    const rules::CheckAnswer answer = m_field.leave(fieldState());
    beepTimes(answer.beeps);
    if (answer.passed() || m_reportPending)
        return;
    // The focus change is still under way; taking the focus back and opening a modal box from
    // inside it would fight it. Both happen once it has settled.
    m_reportPending = true;
    QMetaObject::invokeMethod(
        this,
        [this, error = answer.inputError->error] {
            m_reportPending = false;
            if (isVisible() && isEnabled())
                reportInputError(error);
        },
        Qt::QueuedConnection);
}

void TMaskEdit::reportInputError(const runtime::EInputError &error)
{
    setFocus(Qt::OtherFocusReason);
    // In a window that is not active the focus comes back without a focus-in event; the field
    // holds the window's focus all the same, and the activation will be no new entry.
    m_inField = true;
    // The caret goes where the text of this moment lacks a digit, as the report comes later.
    if (const auto position = m_field.mask().firstBlankRequired(toText(QLineEdit::text())))
        setCursorPosition(toQtPosition(*position));
    showErrorBox(window(), error);
}

void TMaskEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!isMasked()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // The line edit's own menu would paste and delete past the mask.
    QMenu menu(this);
    const bool editable = !isReadOnly();
    const auto addEntry = [&menu](const QString &text, QKeySequence::StandardKey key,
                                  bool enabled) {
        QAction *action = menu.addAction(text + QLatin1Char('\t') +
                                         QKeySequence(key).toString(QKeySequence::NativeText));
        action->setEnabled(enabled);
        return action;
    };
    connect(addEntry(tr("Cu&t"), QKeySequence::Cut, editable && hasSelectedText()),
            &QAction::triggered, this, &TMaskEdit::cutSelection);
    connect(addEntry(tr("&Copy"), QKeySequence::Copy, hasSelectedText()), &QAction::triggered, this,
            &QLineEdit::copy);
    connect(addEntry(tr("&Paste"), QKeySequence::Paste,
                     editable && !QApplication::clipboard()->text().isEmpty()),
            &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    connect(addEntry(tr("Delete"), QKeySequence::Delete, editable && hasSelectedText()),
            &QAction::triggered, this, &TMaskEdit::deleteSelection);
    menu.addSeparator();
    connect(addEntry(tr("Select All"), QKeySequence::SelectAll, !QLineEdit::text().isEmpty()),
            &QAction::triggered, this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}

void TMaskEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle-button paste of the X11 selection goes through the mask like any paste.
    if (isMasked() && event->button() == Qt::MiddleButton &&
        QApplication::clipboard()->supportsSelection()) {
        if (rect().contains(event->position().toPoint()))
            pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}
