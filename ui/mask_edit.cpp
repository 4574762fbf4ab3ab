// TMaskEdit: editing by mask positions, Escape, and the check on leaving.
#include "ui/mask_edit.h"

#include "runtime/errors.h"
#include "ui/beep.h"
#include "ui/error_box.h"
#include "ui/typed_text.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>

#include <algorithm>

namespace
{

constexpr QChar kOptionalDigit = u'9';
constexpr QChar kRequiredDigit = u'0';
constexpr QChar kMaskSeparator = u';';
constexpr QChar kSpace = u' ';
constexpr QChar kDefaultBlank = u'_';
constexpr qsizetype kBlankSection = 2;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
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
    const QStringList sections = mask.split(kMaskSeparator);
    m_positions = sections.value(0);
    const QString blankSection = sections.value(kBlankSection);
    m_blank = blankSection.isEmpty() ? kDefaultBlank : blankSection.front();
    if (isMasked())
        setMaxLength(static_cast<int>(length()));
    // A masked field takes figures and its fixed characters: a page's soft keyboard offers those.
    setInputMethodHints(isMasked() ? Qt::ImhFormattedNumbersOnly : Qt::ImhNone);
    setText(text);
}

QString TMaskEdit::Text() const
{
    QString text = QLineEdit::text();
    for (qsizetype i = 0; i < std::min(text.size(), length()); ++i) {
        if (!isFixed(i) && text.at(i) == m_blank)
            text[i] = kSpace;
    }
    return text;
}

void TMaskEdit::setText(const QString &text)
{
    QLineEdit::setText(isMasked() ? formatted(text) : text);
}

TMaskEdit::Slot TMaskEdit::slotAt(qsizetype position) const
{
    const QChar c = m_positions.at(position);
    if (c == kOptionalDigit)
        return Slot::Optional;
    if (c == kRequiredDigit)
        return Slot::Required;
    return Slot::Fixed;
}

bool TMaskEdit::isFixed(qsizetype position) const
{
    return slotAt(position) == Slot::Fixed;
}

qsizetype TMaskEdit::nextEditable(qsizetype from) const
{
    qsizetype position = from;
    while (position < length() && isFixed(position))
        ++position;
    return position;
}

QString TMaskEdit::formatted(const QString &text) const
{
    QString shown(length(), m_blank);
    for (qsizetype i = 0; i < length(); ++i) {
        if (isFixed(i))
            shown[i] = m_positions.at(i);
        else if (i < text.size() && isDigit(text.at(i)))
            shown[i] = text.at(i);
    }
    return shown;
}

qsizetype TMaskEdit::firstBlankRequired() const
{
    const QString shown = QLineEdit::text();
    for (qsizetype i = 0; i < length(); ++i) {
        if (slotAt(i) == Slot::Required && (i >= shown.size() || !isDigit(shown.at(i))))
            return i;
    }
    return -1;
}

TMaskEdit::Edit TMaskEdit::currentEdit() const
{
    Edit edit{QLineEdit::text(), cursorPosition(), cursorPosition(), cursorPosition()};
    if (hasSelectedText()) {
        edit.selectionStart = selectionStart();
        edit.selectionEnd = selectionEnd();
        edit.caret = edit.selectionStart;
    }
    return edit;
}

void TMaskEdit::apply(const Edit &edit)
{
    // setText raises the change event only when the shown text really changes.
    QLineEdit::setText(edit.shown);
    setCursorPosition(static_cast<int>(edit.caret));
}

void TMaskEdit::blank(Edit &edit, qsizetype from, qsizetype to) const
{
    for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min(to, length()); ++i) {
        if (!isFixed(i))
            edit.shown[i] = m_blank;
    }
}

bool TMaskEdit::enterCharacter(Edit &edit, QChar character) const
{
    if (isDigit(character)) {
        const qsizetype position = nextEditable(edit.caret);
        if (position >= length())
            return false;
        edit.shown[position] = character;
        // The caret stops before a following fixed character, so typing that character (the
        // point in "50.0") is taken as well; the next digit skips it.
        edit.caret = position + 1;
        return true;
    }
    qsizetype fixed = edit.caret;
    while (fixed < length() && !isFixed(fixed))
        ++fixed;
    if (fixed < length() && m_positions.at(fixed) == character) {
        edit.caret = fixed + 1;
        return true;
    }
    return false;
}

void TMaskEdit::typeCharacters(const QString &text)
{
    for (const QChar character : text) {
        Edit edit = currentEdit();
        // A digit typed over a selection blanks it first; a refused key leaves it alone.
        if (isDigit(character) && nextEditable(edit.caret) < length())
            blank(edit, edit.selectionStart, edit.selectionEnd);
        if (!enterCharacter(edit, character)) {
            ui::beep();
            return;
        }
        apply(edit);
    }
}

void TMaskEdit::pasteText(const QString &text)
{
    if (text.isEmpty())
        return;
    Edit edit = currentEdit();
    blank(edit, edit.selectionStart, edit.selectionEnd);
    for (const QChar character : text) {
        // As if typed one by one: a refused character beeps and changes nothing, and the ones
        // after it are still entered.
        if (!enterCharacter(edit, character))
            ui::beep();
    }
    apply(edit);
}

void TMaskEdit::pasteFrom(QClipboard::Mode mode)
{
    if (!isReadOnly())
        pasteText(QApplication::clipboard()->text(mode));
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
    Edit edit = currentEdit();
    blank(edit, edit.selectionStart, edit.selectionEnd);
    apply(edit);
}

void TMaskEdit::deleteForward()
{
    if (hasSelectedText()) {
        deleteSelection();
        return;
    }
    Edit edit = currentEdit();
    blank(edit, edit.caret, edit.caret + 1);
    apply(edit);
}

void TMaskEdit::deleteBackward()
{
    if (hasSelectedText()) {
        deleteSelection();
        return;
    }
    Edit edit = currentEdit();
    qsizetype position = edit.caret - 1;
    while (position >= 0 && isFixed(position))
        --position;
    if (position < 0)
        return;
    blank(edit, position, position + 1);
    edit.caret = position;
    apply(edit);
}

bool TMaskEdit::restoreFocusText()
{
    if (!m_focusText || *m_focusText == QLineEdit::text())
        return false;
    QLineEdit::setText(*m_focusText);
    setCursorPosition(0);
    return true;
}

void TMaskEdit::keyPressEvent(QKeyEvent *event)
{
    if (!isMasked()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The check without leaving: the focus stays here whatever it finds.
        if (!checkAfterChange()) {
            const qsizetype position = firstBlankRequired();
            m_keepFocusText = true;
            setCursorPosition(static_cast<int>(position));
            showErrorBox(window(), runtime::EInputError());
        }
        event->accept();
        return;
    case Qt::Key_Escape:
        if (restoreFocusText())
            event->accept();
        else
            event->ignore();
        return;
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
        deleteBackward();
    } else if (event->key() == Qt::Key_Delete) {
        deleteForward();
    } else if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
               ui::isPrintable(event->text())) {
        typeCharacters(event->text());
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
    for (const QString &character : ui::typedCharacters(event->commitString()))
        typeCharacters(character);
}

void TMaskEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The window's first activation enters the field with an activation as its reason.
    if (m_inField && staysInField(event->reason()))
        return;
    m_inField = true;
    if (!m_keepFocusText)
        m_focusText = QLineEdit::text();
    if (event->reason() != Qt::MouseFocusReason)
        selectAll();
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
    if (checkAfterChange()) {
        m_focusText.reset();
        m_keepFocusText = false;
        return;
    }
    m_keepFocusText = true;
    if (m_reportPending)
        return;
    // The focus change is still under way; taking the focus back and opening a modal box from
    // inside it would fight it. Both happen once it has settled.
    m_reportPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_reportPending = false;
            if (isVisible() && isEnabled())
                reportInputError(firstBlankRequired());
        },
        Qt::QueuedConnection);
}

bool TMaskEdit::checkAfterChange()
{
    if (!isMasked() || !m_focusText || *m_focusText == QLineEdit::text())
        return true;
    if (firstBlankRequired() < 0)
        return true;
    ui::beep();
    return false;
}

void TMaskEdit::reportInputError(qsizetype position)
{
    setFocus(Qt::OtherFocusReason);
    // In a window that is not active the focus comes back without a focus-in event; the field
    // holds the window's focus all the same, and the activation will be no new entry.
    m_inField = true;
    if (position >= 0)
        setCursorPosition(static_cast<int>(position));
    showErrorBox(window(), runtime::EInputError());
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
