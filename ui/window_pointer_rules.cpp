// The mouse and wheel rules of the main window: presses answered by a failed check on leaving,
// and the wheel kept to the focused control.
#include "ui/window_pointer_rules.h"

#include "rules/window_definition.h"
#include "ui/window_face.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace
{

// One notch of a common wheel; finer wheels and touch pads send parts of it.
constexpr int kWheelNotch = QWheelEvent::DefaultDeltasPerStep;

} // namespace

WindowPointerRules::WindowPointerRules(QWidget *window, WindowFace &face)
    : QObject(window), m_window(window), m_face(face)
{
    // Qt gives a control the focus for a wheel turn before the turn reaches anyone; without the
    // wheel in their policy the lists keep the keyboard and mouse focus they had.
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control->focusPolicy() == Qt::WheelFocus)
            control->setFocusPolicy(Qt::StrongFocus);
    }
    QCoreApplication::instance()->installEventFilter(this);
}

WindowPointerRules::~WindowPointerRules()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool WindowPointerRules::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
        break;
    default:
        return false;
    }
    auto *target = qobject_cast<QWidget *>(watched);
    if (target == nullptr || target->window() != m_window)
        return false;
    const bool drop = event->type() == QEvent::Wheel
                          ? dropsWheel(target, static_cast<const QWheelEvent *>(event))
                          : dropsMouse(event);
    if (drop)
        event->accept();
    return drop;
}

bool WindowPointerRules::boxOpen() const
{
    return m_face.model().boxOpen();
}

bool WindowPointerRules::dropsMouse(const QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        // Only a menu the mouse opens belongs to a dropped right press. The Menu key and
        // Shift+F10 have nothing to do with one, whose release the error box may have kept from
        // ever arriving.
        const bool byMouse =
            static_cast<const QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
        return boxOpen() || (byMouse && (m_droppedButtons & Qt::RightButton));
    }
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The focus has already moved for this press, and the model has checked the field it
        // left. When that check failed, the field's input error answers the press: the press
        // must not also step, toggle, choose or open anything.
        settleFocusMove();
        if (boxOpen()) {
            m_droppedButtons |= mouse->button();
            return true;
        }
        // A new press of a button ends any earlier dropped one, whose release the error box
        // may have kept from ever arriving.
        m_droppedButtons &= ~mouse->button();
        return false;
    case QEvent::MouseButtonRelease:
        if (m_droppedButtons & mouse->button()) {
            m_droppedButtons &= ~mouse->button();
            return true;
        }
        return boxOpen();
    default:
        // A move while a dropped button is held would select text in a field never pressed.
        return (mouse->buttons() & m_droppedButtons) != Qt::NoButton;
    }
}

void WindowPointerRules::settleFocusMove()
{
    // Qt moves the focus of a window that is not active without telling the control that gets it.
    QWidget *focused = QApplication::focusWidget();
    if (focused == nullptr || focused->window() != m_window)
        focused = m_window->focusWidget();
    const rules::ControlId control = m_face.controls().controlOf(focused);
    if (control != rules::ControlId::None && control != m_face.model().focused())
        m_face.send(rules::event::Focus{control, rules::Entry::ByMouse});
}

bool WindowPointerRules::dropsWheel(QWidget *target, const QWheelEvent *event)
{
    const rules::ControlId control = m_face.controls().controlOf(target);
    if (control == rules::ControlId::None || control != m_face.model().focused())
        return true;
    if (rules::definitionOf(control).kind != rules::ControlKind::ComboBox) {
        // The focused control does with the wheel what it does: a spin field nothing, since only
        // its buttons and arrow keys step it; the report box scrolls.
        return false;
    }
    if (control != m_wheelControl) {
        m_wheelControl = control;
        m_wheelAngle = 0;
    }
    m_wheelAngle += event->angleDelta().y();
    // Turned away from the user the wheel goes up the list, as the Up key does; each whole notch
    // is a choice of its own, as each key is.
    while (m_wheelAngle >= kWheelNotch || m_wheelAngle <= -kWheelNotch) {
        const int notch = m_wheelAngle > 0 ? 1 : -1;
        m_wheelAngle -= notch * kWheelNotch;
        m_face.send(rules::event::Wheel{control, notch});
    }
    return true;
}
