// TSpinEdit: the window's integer field, a free-text box with two step buttons.
//
// The field's rules live in the window's model (rules/form_model.h), which owns its text: the
// line edit sends every edit and focus entry there and shows what the model writes; the step
// buttons send their press and release, and the model answers with the steps and their repeats
// while a button is held. The properties are the field's design, which Designer files set and
// the model reads from the same definition; Value reads the shown text as the model does.
// changed() fires whenever the shown text changes.
#pragma once

#include "rules/control_id.h"
#include "rules/spin_field.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace ui
{
class EventSink;
class FieldEditor;
} // namespace ui

class TSpinEdit : public QWidget
{
    Q_OBJECT
    // Designer files must list the bounds before Value: the default is bounded when it is set.
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int Increment READ Increment WRITE setIncrement)
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool EditorEnabled READ EditorEnabled WRITE setEditorEnabled)
    Q_PROPERTY(bool AutoSelect READ AutoSelect WRITE setAutoSelect)

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    // The model the field's events go to, and the field's id there.
    void connectTo(ui::EventSink &sink, rules::ControlId id);

    int MinValue() const { return m_settings.MinValue; }
    void setMinValue(int value) { m_settings.MinValue = value; }
    int MaxValue() const { return m_settings.MaxValue; }
    void setMaxValue(int value) { m_settings.MaxValue = value; }

    // The text read as an integer, unbounded; MinValue when the text is not an integer.
    int Value() const;
    // Shows the bounded value as plain decimal text.
    void setValue(int value);

    int Increment() const { return m_settings.Increment; }
    void setIncrement(int increment) { m_settings.Increment = increment; }

    // The shown characters, exactly.
    QString Text() const;
    // Shows the text as designed; the model writes it from then on.
    void setText(const QString &text);

    bool EditorEnabled() const { return m_settings.EditorEnabled; }
    void setEditorEnabled(bool enabled);
    bool AutoSelect() const { return m_settings.AutoSelect; }
    void setAutoSelect(bool autoSelect) { m_settings.AutoSelect = autoSelect; }

    ui::FieldEditor *fieldEditor() const { return m_editor; }
    QLineEdit *editor() const;
    QToolButton *upButton() const { return m_upButton; }
    QToolButton *downButton() const { return m_downButton; }

    // Hides QWidget's setter so the name also reaches the inner editor, which holds the focus
    // that screen readers follow, and names the step buttons after the field ("Increase ...").
    void setAccessibleName(const QString &name);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void changed();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Passes the field's accessible name on to the editor and the step buttons.
    void nameParts(const QString &name);

    ui::FieldEditor *m_editor = nullptr;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    rules::SpinSettings m_settings;
};
