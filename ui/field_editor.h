// The line edit of both kinds of field: it turns the user's editing into the window model's
// events and shows the field as the model writes it.
//
// The model owns the text: every key, typed or pasted text, cut and focus entry goes to it, and
// the line edit's own text changes only by show(). Moving the caret and selecting are the line
// edit's own (arrow keys, Home, End, Select All, the mouse); the field reports where they stand
// with the next event. Copy is the line edit's too. Undo, redo and drops the fields do not take.
#pragma once

#include "rules/control_id.h"
#include "rules/field_state.h"
#include "rules/form_event.h"

#include <QClipboard>
#include <QLineEdit>

namespace ui
{

class EventSink;

class FieldEditor : public QLineEdit
{
    Q_OBJECT

public:
    explicit FieldEditor(QWidget *parent = nullptr);

    // The model the field's events go to, and the field's id there. Until then the field takes
    // no edits.
    void connectTo(EventSink &sink, rules::ControlId id);
    rules::ControlId controlId() const { return m_id; }

    // What the line edit shows now, with its caret and selection.
    rules::FieldState fieldState() const;
    // Shows the field as the model has it: the text when it differs, then the caret and selection.
    void show(const rules::FieldState &state);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Sends the caret and selection as they stand, then the event.
    void sendEdit(const rules::Event &event);
    void pasteFrom(QClipboard::Mode mode);
    void cutSelection();
    void deleteSelection();
    void showSelection(const rules::FieldState &state);

    EventSink *m_sink = nullptr;
    rules::ControlId m_id = rules::ControlId::None;
};

} // namespace ui
