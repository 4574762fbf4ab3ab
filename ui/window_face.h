// The Qt window as a face of the window's model: the user's events go to the model, and its
// writes are shown on the controls.
//
// How data flows: the fields send their edits and focus entries (ui/field_editor.h) and their
// step buttons' presses; the lists, check boxes and the report box are watched here, as is Tab.
// Each event goes to FormModel::handle, and every write it returns is shown at once, in order,
// except two that wait for a focus change under way to end: a move of the focus (a failed check
// taking it back) and the error box, which is modal and takes the focus itself. The box stays
// open until the user closes it; the model then says what follows. A held step button repeats on
// a timer whose waits the model gives.
#pragma once

#include "rules/form_model.h"
#include "ui/event_sink.h"
#include "ui/window_controls.h"

#include <QObject>
#include <QTimer>

#include <deque>
#include <optional>

class QPlainTextEdit;

class WindowFace final : public QObject, public ui::EventSink
{
public:
    // Child of window, whose controls it connects to the model; the report box is the one the
    // report goes to. The model runs as programFile, whose title the error box shows.
    WindowFace(QWidget &window, QPlainTextEdit &report, std::string_view programFile);

    void send(const rules::Event &event) override;
    // A handler of the window's logic run by itself, with no user event (a benchmark, a check);
    // its writes are shown. A recalculation's error leaves it (Recalculate throws).
    void run(void (rules::MainForm::*handler)());

    // Shows writes as the model makes them, in order.
    void show(const rules::Writes &writes) { show(writes, false); }

    const rules::FormModel &model() const { return m_model; }
    const WindowControls &controls() const { return m_controls; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectControls(QWidget &window);
    // Shows the writes; a focus move and the box wait when the event was a focus change.
    void show(const rules::Writes &writes, bool focusChanging);
    void showPending();
    void showBoxes();
    void focus(rules::ControlId control);

    QWidget &m_window;
    rules::FormModel m_model;
    WindowControls m_controls;
    QTimer m_stepRepeat;
    std::optional<rules::ControlId> m_pendingFocus;
    std::deque<rules::write::ErrorBox> m_pendingBoxes;
    bool m_pendingQueued = false;
    bool m_showingBoxes = false;
};
