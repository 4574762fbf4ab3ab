// The window's rules for the mouse and the wheel, applied before any control sees the event.
//
// How events flow: the rules watch the whole application and act only on events meant for a
// control of their window. Qt moves the focus for a press before anyone sees the press, so the
// model has already heard of the move (in a window that was not active, where Qt moves the
// focus silently, the rules tell it first); when a check on leaving failed there, the model's
// error box is open and the press (with its release) is dropped: the input error is all the
// press causes.
// A wheel turn goes to the model when it is over the control that has the focus (a focused CC
// list chooses by whole notches, as its arrow keys do); over any other control it is dropped,
// and no control takes the focus by the wheel.
#pragma once

#include "rules/control_id.h"

#include <QObject>

class QWheelEvent;
class QWidget;
class WindowFace;

class WindowPointerRules : public QObject
{
public:
    // Child of window; watches the application from now until it is destroyed with the window.
    WindowPointerRules(QWidget *window, WindowFace &face);
    ~WindowPointerRules() override;

    WindowPointerRules(const WindowPointerRules &) = delete;
    WindowPointerRules &operator=(const WindowPointerRules &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool dropsMouse(const QEvent *event);
    void settleFocusMove();
    bool boxOpen() const;
    bool dropsWheel(QWidget *target, const QWheelEvent *event);

    QWidget *m_window;
    WindowFace &m_face;
    // Buttons whose press was dropped: their moves and release are dropped as well.
    Qt::MouseButtons m_droppedButtons;
    // The part of a wheel notch turned over m_wheelControl that has not moved it yet.
    rules::ControlId m_wheelControl = rules::ControlId::None;
    int m_wheelAngle = 0;
};
