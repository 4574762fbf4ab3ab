// TMaskEdit: the window's masked decimal field, edited position by position.
//
// The field's rules live in the window's model (rules/form_model.h), which owns its text: the
// line edit sends every edit, focus entry and check there and shows what the model writes. The
// mask is the field's design, which Designer files set and the model reads from the same
// definition; Text reads the shown text through it as the model does.
#pragma once

#include "rules/mask_field.h"
#include "ui/field_editor.h"

#include <QString>

class TMaskEdit : public ui::FieldEditor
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
    // Shows the text as the mask takes it, position by position, as designed; the model writes
    // it from then on. Hides QLineEdit::setText so that Designer files reach it.
    void setText(const QString &text);

Q_SIGNALS:
    void changed();

private:
    QString m_editMask;
    rules::EditMask m_mask;
};
