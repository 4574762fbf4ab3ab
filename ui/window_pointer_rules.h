// The window's rules for the mouse and the wheel, applied before any control sees the event.
//
// How events flow: the rules watch the whole application and act only on events meant for a
// control of their window. Qt moves the focus for a press before anyone sees the press, so a
// masked field left by that press has already run its check on leaving (in a window that was not
// active, where Qt moves the focus silently, the rules have the field run it first); when the
// check failed, the press (with its release) is dropped and the field's input error is all the
// press causes.
// A wheel turn goes only to the control that has the focus: over any other control it is
// dropped, and no control takes the focus by the wheel. A focused CC list turns each wheel
// notch into an Up or Down key, so the wheel chooses exactly as the keys do.
#pragma once

#include <QObject>
#include <QPointer>

#include <QList>

class QComboBox;
class QWheelEvent;
class QWidget;
class TMaskEdit;

class WindowPointerRules : public QObject
{
public:
    // Child of window; watches the application from now until it is destroyed with the window.
    explicit WindowPointerRules(QWidget *window);
    ~WindowPointerRules() override;

    WindowPointerRules(const WindowPointerRules &) = delete;
    WindowPointerRules &operator=(const WindowPointerRules &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool dropsMouse(const QEvent *event);
    void settleFocusMoves();
    bool maskedFieldReporting() const;
    bool dropsWheel(QWidget *target, const QWheelEvent *event);
    QWidget *focusedControl() const;
    void turnList(QComboBox *list, const QWheelEvent *event);

    QWidget *m_window;
    // The window's masked fields, whose check on leaving a press can fail.
    QList<TMaskEdit *> m_maskedFields;
    // Buttons whose press was dropped: their moves and release are dropped as well.
    Qt::MouseButtons m_droppedButtons;
    // The part of a wheel notch turned over m_wheelList that has not moved it yet.
    QPointer<QComboBox> m_wheelList;
    int m_wheelAngle = 0;
};
