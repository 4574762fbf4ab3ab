// The Qt window's events into the model, and the model's writes onto the controls.
#include "ui/window_face.h"

#include "rules/window_definition.h"
#include "ui/beep.h"
#include "ui/error_box.h"
#include "ui/field_editor.h"
#include "ui/mask_edit.h"
#include "ui/spin_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

#include <utility>

WindowFace::WindowFace(QWidget &window, QPlainTextEdit &report, std::string_view programFile)
    : QObject(&window), m_window(window), m_model(programFile), m_controls(window, report)
{
    m_stepRepeat.setSingleShot(true);
    connect(&m_stepRepeat, &QTimer::timeout, this, [this] { send(rules::event::StepTick{}); });
    connectControls(window);
}

void WindowFace::connectControls(QWidget &window)
{
    for (const rules::ControlDefinition &definition : rules::windowDefinition()) {
        const rules::ControlId id = definition.id;
        QWidget *control = m_controls.widget(id);
        if (control == nullptr || control == &window)
            continue;
        switch (definition.kind) {
        case rules::ControlKind::SpinEdit:
            qobject_cast<TSpinEdit *>(control)->connectTo(*this, id);
            m_controls.fieldEditor(id)->installEventFilter(this);
            break;
        case rules::ControlKind::MaskEdit:
            qobject_cast<TMaskEdit *>(control)->connectTo(*this, id);
            control->installEventFilter(this);
            break;
        case rules::ControlKind::ComboBox:
            // A change to the entry the model holds is the model's own write.
            connect(qobject_cast<QComboBox *>(control), &QComboBox::currentIndexChanged, this,
                    [this, id](int index) {
                        if (index != m_model.itemIndex(id))
                            send(rules::event::Choice{id, index});
                    });
            control->installEventFilter(this);
            break;
        case rules::ControlKind::CheckBox:
            // clicked, not toggled: the program never changes a box, the user does.
            connect(qobject_cast<QCheckBox *>(control), &QCheckBox::clicked, this,
                    [this, id] { send(rules::event::Click{id}); });
            control->installEventFilter(this);
            break;
        case rules::ControlKind::Memo:
            control->installEventFilter(this);
            break;
        default:
            break;
        }
    }
}

bool WindowFace::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (widget == nullptr)
        return false;
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        const bool backward = key->key() == Qt::Key_Backtab;
        if ((key->key() != Qt::Key_Tab && !backward) ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // The model keeps the tab order, with the controls a Tab may land on.
        send(rules::event::Tab{backward || (key->modifiers() & Qt::ShiftModifier)});
        return true;
    }
    if (event->type() != QEvent::FocusIn)
        return false;
    // The fields report their own entry, after the line edit's own selection on entry.
    const rules::ControlId control = m_controls.controlOf(widget);
    if (m_controls.fieldEditor(control) == nullptr) {
        const auto reason = static_cast<const QFocusEvent *>(event)->reason();
        send(rules::event::Focus{control, reason == Qt::MouseFocusReason
                                              ? rules::Entry::ByMouse
                                              : rules::Entry::Otherwise});
    }
    return false;
}

void WindowFace::send(const rules::Event &event)
{
    show(m_model.handle(event), std::holds_alternative<rules::event::Focus>(event));
    // A list or box the model refused goes back to what the model holds.
    if (const auto *choice = std::get_if<rules::event::Choice>(&event)) {
        auto *list = qobject_cast<QComboBox *>(m_controls.widget(choice->list));
        if (list->currentIndex() != m_model.itemIndex(choice->list))
            m_controls.show(rules::write::Chosen{choice->list, m_model.itemIndex(choice->list)});
    } else if (const auto *click = std::get_if<rules::event::Click>(&event)) {
        auto *box = qobject_cast<QCheckBox *>(m_controls.widget(click->box));
        if (box->isChecked() != m_model.isChecked(click->box))
            m_controls.show(rules::write::Checked{click->box, m_model.isChecked(click->box)});
    }
}

void WindowFace::run(void (rules::MainForm::*handler)())
{
    show(m_model.run(handler), false);
}

void WindowFace::show(const rules::Writes &writes, bool focusChanging)
{
    for (const rules::Write &write : writes) {
        if (const auto *moved = std::get_if<rules::write::Focus>(&write)) {
            if (focusChanging)
                m_pendingFocus = moved->id;
            else
                focus(moved->id);
        } else if (const auto *box = std::get_if<rules::write::ErrorBox>(&write)) {
            m_pendingBoxes.push_back(*box);
        } else if (std::holds_alternative<rules::write::Beep>(write)) {
            ui::beep();
        } else if (const auto *repeat = std::get_if<rules::write::StepRepeat>(&write)) {
            m_stepRepeat.start(repeat->afterMs);
        } else {
            m_controls.show(write);
        }
    }
    m_controls.flushReportLines();
    if (!focusChanging) {
        showBoxes();
        return;
    }
    // Taking the focus back and opening a modal box from inside a focus change would fight it:
    // both happen once it has ended.
    if ((m_pendingFocus || !m_pendingBoxes.empty()) && !m_pendingQueued) {
        m_pendingQueued = true;
        QMetaObject::invokeMethod(this, &WindowFace::showPending, Qt::QueuedConnection);
    }
}

void WindowFace::showPending()
{
    m_pendingQueued = false;
    if (const std::optional<rules::ControlId> control = std::exchange(m_pendingFocus, {}))
        focus(*control);
    showBoxes();
}

void WindowFace::showBoxes()
{
    // A box shown inside another's loop waits for the loop below.
    if (m_showingBoxes)
        return;
    m_showingBoxes = true;
    while (!m_pendingBoxes.empty()) {
        const rules::write::ErrorBox box = m_pendingBoxes.front();
        m_pendingBoxes.pop_front();
        m_stepRepeat.stop();
        showErrorBox(&m_window, QString::fromStdString(box.caption),
                     QString::fromStdString(box.text));
        show(m_model.handle(rules::event::BoxClosed{}), false);
    }
    m_showingBoxes = false;
}

void WindowFace::focus(rules::ControlId control)
{
    QWidget *widget = m_controls.widget(control);
    // The model's focus is no entry of the line edit's own: it keeps the selection the model
    // writes.
    if (widget != nullptr && !widget->hasFocus())
        widget->setFocus(Qt::OtherFocusReason);
}
