// TMaskEdit: the window's masked decimal field, edited position by position.
//
// The rules live in rules::MaskField, without Qt: each key, paste, cut, focus change and the
// check hands the line edit's text, caret and selection to a rule and applies the answer (the
// text only when it changed, so change events fire exactly then, then the caret), beeps as told
// and reports the input error. The field itself keeps the focus reasons, the clipboard, the menu.
#pragma once

#include "rules/field_state.h"
#include "rules/mask_field.h"
#include "runtime/errors.h"

#include <QClipboard>
#include <QLineEdit>
#include <QString>

class TMaskEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString EditMask READ EditMask WRITE setEditMask)
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY changed)

public:
    explicit TMaskEdit(QWidget *parent = nullptr);

    // "positions;literals;blank", as rules::EditMask reads it.
    QString EditMask() const { return m_editMask; }
    void setEditMask(const QString &mask);

    // The shown text with every blank as a space, always full length.
    QString Text() const;
    // The same in UTF-8, as the decimal parse reads and quotes it, with no QString in between:
    // a recalculation reads the CC text once for each of its 216 scores.
    std::string TextUtf8() const;
    // Shows the text as the mask takes it, position by position. Hides QLineEdit::setText so
    // that Designer files reach it.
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
    bool isMasked() const { return m_field.mask().isMasked(); }

    rules::FieldState fieldState() const;
    void apply(const rules::FieldAnswer &answer);
    void showState(const rules::FieldState &state);

    void typeKey(const QString &text);
    void pasteFrom(QClipboard::Mode mode);
    void cutSelection();
    void deleteSelection();

    void leaveField();
    void reportInputError(const runtime::EInputError &error);

    QString m_editMask;
    rules::MaskField m_field;
    // From entering the field until really leaving it; a trip to another window is no leaving.
    bool m_inField = false;
    bool m_reportPending = false;
};
