// TSpinEdit: the window's integer field, a free-text box with two step buttons.
//
// The field's rules live without Qt in rules/spin_field.h; this class turns Qt's keys, focus
// changes and button presses into calls of them and shows their answers. The text is the field's
// state; Value follows it: the text is read as an integer whenever it changes, and Value is that
// integer, or MinValue when it is not one. The bounds are applied on setValue, on a step and when
// the focus leaves the field, and nowhere else. changed() fires whenever the shown text changes,
// whatever changed it. The line edit inserts the characters the rules take, and keeps its own
// caret keys, undo, Backspace and clipboard.
#pragma once

#include "rules/spin_field.h"

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;
class SpinEditor;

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

    int MinValue() const { return m_settings.MinValue; }
    void setMinValue(int value) { m_settings.MinValue = value; }
    int MaxValue() const { return m_settings.MaxValue; }
    void setMaxValue(int value) { m_settings.MaxValue = value; }

    // The text read as an integer, unbounded; MinValue when the text is not an integer.
    int Value() const;
    // Writes the bounded value as plain decimal text.
    void setValue(int value);

    int Increment() const { return m_settings.Increment; }
    void setIncrement(int increment) { m_settings.Increment = increment; }

    // The shown characters, exactly.
    QString Text() const;
    void setText(const QString &text);

    bool EditorEnabled() const { return m_settings.EditorEnabled; }
    void setEditorEnabled(bool enabled);
    bool AutoSelect() const { return m_settings.AutoSelect; }
    void setAutoSelect(bool autoSelect) { m_settings.AutoSelect = autoSelect; }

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
    friend class SpinEditor;

    // True when the rules took the key, which must then not reach the line edit.
    bool handleKey(rules::SpinKey key, const QString &typed);
    void step(rules::StepDirection direction);
    void stepFromButton(rules::StepDirection direction);
    void enterField(bool byMouse);
    void leaveField();
    rules::FieldState fieldState() const;
    // Shows a rule's answer: the text when it changed, the caret and selection, the beeps.
    void apply(const rules::FieldAnswer &answer);
    void showSelection(const rules::FieldState &shown);
    // Passes the field's accessible name on to the editor and the step buttons.
    void nameParts(const QString &name);

    SpinEditor *m_editor = nullptr;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    rules::SpinSettings m_settings;
    // The text read as an integer, kept up to date on every change of the text.
    rules::SpinReading m_reading;
};
