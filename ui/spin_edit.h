// TSpinEdit: the window's integer field, a free-text box with two step buttons.
//
// The text is the field's state; Value follows it: the text is read as an integer whenever it
// changes (runtime::tryReadInteger), and Value is that integer, or MinValue when it is not one.
// Typing is filtered by character only, never by value: the bounds are applied on setValue, on a
// step and when the focus leaves the field, and nowhere else. changed() fires whenever the shown
// text changes, whatever changed it. A step in a field without bounds wraps around at the ends
// of the 32-bit range, as 32-bit arithmetic does: one up from 2147483647 gives -2147483648.
#pragma once

#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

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

    int MinValue() const { return m_minValue; }
    void setMinValue(int value) { m_minValue = value; }
    int MaxValue() const { return m_maxValue; }
    void setMaxValue(int value) { m_maxValue = value; }

    // The text read as an integer, unbounded; MinValue when the text is not an integer.
    int Value() const;
    // Writes the bounded value as plain decimal text.
    void setValue(int value);

    int Increment() const { return m_increment; }
    void setIncrement(int increment) { m_increment = increment; }

    // The shown characters, exactly.
    QString Text() const;
    void setText(const QString &text);

    bool EditorEnabled() const { return m_editorEnabled; }
    void setEditorEnabled(bool enabled);
    bool AutoSelect() const { return m_autoSelect; }
    void setAutoSelect(bool autoSelect) { m_autoSelect = autoSelect; }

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

    // True when the key was taken here and must not reach the line edit.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, const QString &text);
    bool mayType(const QString &text) const;
    // The value after the bounds; MinValue == MaxValue means no bounds.
    int bounded(std::int64_t value) const;
    void step(int direction);
    void stepFromButton(int direction);
    void applyBoundsOnLeaving();
    void writeText(const QString &text);
    // Passes the field's accessible name on to the editor and the step buttons.
    void nameParts(const QString &name);

    SpinEditor *m_editor = nullptr;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    int m_minValue = 0;
    // The text read as an integer, kept up to date on every change of the text.
    std::optional<std::int32_t> m_textValue;
    int m_maxValue = 0;
    int m_increment = 1;
    bool m_editorEnabled = true;
    bool m_autoSelect = true;
};
