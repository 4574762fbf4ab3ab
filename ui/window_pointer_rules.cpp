// The mouse and wheel rules of the main window: presses answered by a failed check on leaving,
// and the wheel kept to the focused control.
#include "ui/window_pointer_rules.h"

#include "ui/mask_edit.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>

namespace
{

// One notch of a common wheel; finer wheels and touch pads send parts of it.
constexpr int kWheelNotch = QWheelEvent::DefaultDeltasPerStep;

} // namespace

WindowPointerRules::WindowPointerRules(QWidget *window)
    : QObject(window), m_window(window), m_maskedFields(window->findChildren<TMaskEdit *>())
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

bool WindowPointerRules::dropsMouse(const QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        // Only a menu the mouse opens belongs to a dropped right press. The Menu key and
        // Shift+F10 have nothing to do with one, whose release the error box may have kept from
        // ever arriving.
        const bool byMouse =
            static_cast<const QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Mouse;
        return maskedFieldReporting() || (byMouse && (m_droppedButtons & Qt::RightButton));
    }
    const auto *mouse = static_cast<const QMouseEvent *>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The focus has already moved for this press, and the field it left has checked its
        // text, or checks it now if the window was not active. When that check failed, the
        // field's input error answers the press: the press must not also step, toggle, choose
        // or open anything.
        settleFocusMoves();
        if (maskedFieldReporting()) {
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
        return maskedFieldReporting();
    default:
        // A move while a dropped button is held would select text in a field never pressed.
        return (mouse->buttons() & m_droppedButtons) != Qt::NoButton;
    }
}

void WindowPointerRules::settleFocusMoves()
{
    for (TMaskEdit *field : m_maskedFields)
        field->settleFocusMove();
}

bool WindowPointerRules::maskedFieldReporting() const
{
    return std::any_of(m_maskedFields.cbegin(), m_maskedFields.cend(),
                       [](const TMaskEdit *field) { return field->inputErrorPending(); });
}

bool WindowPointerRules::dropsWheel(QWidget *target, const QWheelEvent *event)
{
    QWidget *control = focusedControl();
    if (control == nullptr || (target != control && !control->isAncestorOf(target)))
        return true;
    if (auto *list = qobject_cast<QComboBox *>(control)) {
        turnList(list, event);
        return true;
    }
    // The focused control does with the wheel what it does: a spin field nothing, since only
    // its buttons and arrow keys step it; the report box scrolls.
    return false;
}

// The control that has the focus in this window; for a spin field the field itself, not the
// line edit inside it to which it hands the focus.
QWidget *WindowPointerRules::focusedControl() const
{
    QWidget *control = QApplication::focusWidget();
    if (control == nullptr || control->window() != m_window)
        return nullptr;
    while (control->parentWidget() != nullptr && control->parentWidget() != m_window &&
           control->parentWidget()->focusProxy() == control)
        control = control->parentWidget();
    return control;
}

void WindowPointerRules::turnList(QComboBox *list, const QWheelEvent *event)
{
    if (list != m_wheelList) {
        m_wheelList = list;
        m_wheelAngle = 0;
    }
    m_wheelAngle += event->angleDelta().y();
    // Turned away from the user the wheel goes up the list, as the Up key does; each whole
    // notch is one key, sent the way a key press arrives, so the list moves and raises its
    // change event exactly as for the key.
    while (m_wheelAngle >= kWheelNotch || m_wheelAngle <= -kWheelNotch) {
        const bool up = m_wheelAngle > 0;
        m_wheelAngle += up ? -kWheelNotch : kWheelNotch;
        QKeyEvent key(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(list, &key);
        // The list's change may have ended in an error box, after which the list may be gone.
        if (m_wheelList.isNull())
            return;
    }
}
