// The fields' line edit: Qt's editing events turned into the model's events.
#include "ui/field_editor.h"

#include "rules/typed_text.h"
#include "ui/event_sink.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

#include <optional>

namespace ui
{

namespace
{

std::size_t toPosition(int position)
{
    return static_cast<std::size_t>(position);
}

int toQtPosition(std::size_t position)
{
    return static_cast<int>(position);
}

constexpr Qt::KeyboardModifiers kShortcutModifiers =
    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// Keys that only move the caret or the selection, or copy it: the line edit's own.
bool movesCaretOnly(const QKeyEvent &event)
{
    switch (event.key()) {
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
        return event.matches(QKeySequence::SelectAll) || event.matches(QKeySequence::Copy);
    }
}

// The keys the model answers beyond typed text.
std::optional<rules::FieldKey> fieldKeyOf(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Up:
        return rules::FieldKey::Up;
    case Qt::Key_Down:
        return rules::FieldKey::Down;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return rules::FieldKey::Enter;
    case Qt::Key_Escape:
        return rules::FieldKey::Escape;
    default:
        break;
    }
    // Ctrl+Backspace and the like remove a word, which the fields do not do.
    if (event.modifiers() & kShortcutModifiers)
        return std::nullopt;
    if (event.key() == Qt::Key_Backspace)
        return rules::FieldKey::Backspace;
    if (event.key() == Qt::Key_Delete)
        return rules::FieldKey::Delete;
    return std::nullopt;
}

} // namespace

FieldEditor::FieldEditor(QWidget *parent) : QLineEdit(parent)
{
    // Composed text and drops would bypass the model; the input method also commits through
    // inputMethodEvent below, should a platform ignore this.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
}

void FieldEditor::connectTo(EventSink &sink, rules::ControlId id)
{
    m_sink = &sink;
    m_id = id;
}

rules::FieldState FieldEditor::fieldState() const
{
    const std::size_t caret = toPosition(cursorPosition());
    rules::FieldState state{text().toStdU16String(), caret, caret, caret};
    if (hasSelectedText()) {
        state.selectionStart = toPosition(selectionStart());
        state.selectionEnd = toPosition(selectionEnd());
    }
    return state;
}

void FieldEditor::show(const rules::FieldState &state)
{
    const QString shown = QString::fromStdU16String(state.text);
    if (shown != text())
        setText(shown);
    showSelection(state);
}

void FieldEditor::showSelection(const rules::FieldState &state)
{
    // Only what differs is set, so a selection the user is making is left alone.
    if (state == fieldState())
        return;
    const int caret = toQtPosition(state.caret);
    if (!state.hasSelection()) {
        if (hasSelectedText())
            deselect();
        if (cursorPosition() != caret)
            setCursorPosition(caret);
        return;
    }
    const int anchor =
        toQtPosition(state.caret == state.selectionEnd ? state.selectionStart : state.selectionEnd);
    setSelection(anchor, caret - anchor);
}

void FieldEditor::sendEdit(const rules::Event &event)
{
    const rules::FieldState now = fieldState();
    m_sink->send(rules::event::Caret{m_id, now.selectionStart, now.selectionEnd, now.caret});
    m_sink->send(event);
}

void FieldEditor::keyPressEvent(QKeyEvent *event)
{
    if (movesCaretOnly(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    if (m_sink == nullptr)
        return;
    if (event->matches(QKeySequence::Paste)) {
        pasteFrom(QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::Cut)) {
        cutSelection();
    } else if (const std::optional<rules::FieldKey> key = fieldKeyOf(*event)) {
        sendEdit(rules::event::Key{m_id, *key});
    } else if (!(event->modifiers() & kShortcutModifiers) &&
               rules::isPrintable(event->text().toStdU16String())) {
        sendEdit(rules::event::Typed{m_id, event->text().toStdU16String()});
    } else if (!event->matches(QKeySequence::Undo) && !event->matches(QKeySequence::Redo)) {
        // Not the field's (function keys, shortcuts): the window may want it. Undo and redo the
        // fields do not take, and the line edit must not bring back a text of its own.
        event->ignore();
    }
}

void FieldEditor::inputMethodEvent(QInputMethodEvent *event)
{
    // Text a soft keyboard sends without keys: each character as its own typed key, so a refused
    // one beeps and the ones after it are still entered. Composition is never shown.
    event->accept();
    const QString text = event->commitString();
    if (m_sink != nullptr && !text.isEmpty())
        sendEdit(rules::event::Typed{m_id, text.toStdU16String()});
}

void FieldEditor::focusInEvent(QFocusEvent *event)
{
    // The line edit selects all by itself on some entries; the model then decides what is.
    QLineEdit::focusInEvent(event);
    if (m_sink != nullptr)
        m_sink->send(rules::event::Focus{m_id, event->reason() == Qt::MouseFocusReason
                                                   ? rules::Entry::ByMouse
                                                   : rules::Entry::Otherwise});
}

void FieldEditor::pasteFrom(QClipboard::Mode mode)
{
    if (m_sink != nullptr)
        sendEdit(
            rules::event::Pasted{m_id, QApplication::clipboard()->text(mode).toStdU16String()});
}

void FieldEditor::cutSelection()
{
    if (!hasSelectedText() || isReadOnly())
        return;
    copy();
    deleteSelection();
}

void FieldEditor::deleteSelection()
{
    if (m_sink != nullptr)
        sendEdit(rules::event::Cut{m_id});
}

void FieldEditor::contextMenuEvent(QContextMenuEvent *event)
{
    // The line edit's own menu would edit past the model.
    QMenu menu(this);
    const bool editable = !isReadOnly() && m_sink != nullptr;
    const auto addEntry = [&menu](const QString &text, QKeySequence::StandardKey key,
                                  bool enabled) {
        QAction *action = menu.addAction(text + QLatin1Char('\t') +
                                         QKeySequence(key).toString(QKeySequence::NativeText));
        action->setEnabled(enabled);
        return action;
    };
    connect(addEntry(tr("Cu&t"), QKeySequence::Cut, editable && hasSelectedText()),
            &QAction::triggered, this, &FieldEditor::cutSelection);
    connect(addEntry(tr("&Copy"), QKeySequence::Copy, hasSelectedText()), &QAction::triggered, this,
            &QLineEdit::copy);
    connect(addEntry(tr("&Paste"), QKeySequence::Paste,
                     editable && !QApplication::clipboard()->text().isEmpty()),
            &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
    connect(addEntry(tr("Delete"), QKeySequence::Delete, editable && hasSelectedText()),
            &QAction::triggered, this, &FieldEditor::deleteSelection);
    menu.addSeparator();
    connect(addEntry(tr("Select All"), QKeySequence::SelectAll, !text().isEmpty()),
            &QAction::triggered, this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}

void FieldEditor::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle-button paste of the X11 selection goes to the model like any paste.
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection()) {
        if (rect().contains(event->position().toPoint()))
            pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace ui
