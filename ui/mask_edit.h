// TMaskEdit: the window's masked decimal field, edited position by position.
//
// The line edit shows every position of the mask, blanks as the mask's blank character; keys,
// pastes and cuts are turned into edits of that shown text here, so the length never changes
// and the fixed characters never move. Text gives the shown text with blanks as spaces. The
// field remembers its text when it gets the focus: Escape goes back to it, and leaving the
// field (or Enter) after a change checks that every required position holds a digit.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <QString>

#include <optional>

class TMaskEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE setEditMask)
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY changed)

public:
    explicit TMaskEdit(QWidget *parent = nullptr);

    // "positions;literals;blank": in the positions '9' is a digit or blank, '0' a required
    // digit and any other character is fixed. The literal flag is read but Text always keeps
    // the fixed characters (every mask here uses "1").
    QString EditMask() const { return m_editMask; }
    void setEditMask(const QString &mask);

    // The shown text with every blank as a space, always full length.
    QString Text() const;
    // Takes the text position by position; a space or the blank character leaves a position
    // blank, and fixed positions keep their character whatever the text holds there. Hides
    // QLineEdit::setText so that Designer files reach it.
    void setText(const QString &text);

    // Qt moves the focus of a window that is not active without telling the field that had it.
    // When that has happened, the field is left now: the check on leaving runs as on a focus-out.
    void settleFocusMove();
    // True from a check on leaving that failed until its input error has been reported. The
    // press that moved the focus away is answered by that error alone, so the window drops
    // mouse input meanwhile.
    bool inputErrorPending() const { return m_reportPending; }

Q_SIGNALS:
    void changed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Slot { Optional, Required, Fixed };

    // An edit in progress on a copy of the shown text.
    struct Edit {
        QString shown;
        qsizetype caret;
        qsizetype selectionStart;
        qsizetype selectionEnd;
    };

    bool isMasked() const { return !m_positions.isEmpty(); }
    qsizetype length() const { return m_positions.size(); }
    Slot slotAt(qsizetype position) const;
    bool isFixed(qsizetype position) const;
    qsizetype nextEditable(qsizetype from) const;
    QString formatted(const QString &text) const;
    qsizetype firstBlankRequired() const;

    Edit currentEdit() const;
    void apply(const Edit &edit);
    void blank(Edit &edit, qsizetype from, qsizetype to) const;
    bool enterCharacter(Edit &edit, QChar character) const;

    void typeCharacters(const QString &text);
    void pasteText(const QString &text);
    void pasteFrom(QClipboard::Mode mode);
    void cutSelection();
    void deleteSelection();
    void deleteForward();
    void deleteBackward();
    bool restoreFocusText();

    void leaveField();
    bool checkAfterChange();
    void reportInputError(qsizetype position);

    QString m_editMask;
    // The positions section of the mask, one character per shown position.
    QString m_positions;
    QChar m_blank = u'_';
    // The text at the first focus-in; kept through a failed check so Escape still returns to it.
    std::optional<QString> m_focusText;
    bool m_keepFocusText = false;
    // From entering the field until really leaving it; a trip to another window is no leaving.
    bool m_inField = false;
    bool m_reportPending = false;
};
