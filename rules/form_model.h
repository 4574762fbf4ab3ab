// The whole window as plain values, for every face: one user event in, the writes it causes out.
//
// How data flows: a face (the Qt window, the page, the checks that type into the window key by
// key) turns each toolkit event into one Event (form_event.h) and hands it to handle(). The
// model keeps which control has the window's focus and the error box with the errors waiting
// behind it; the field the event is for answers it by its own rules (window_fields.h), the model
// keeps what the field now shows, and when a field's text or a box changed it runs the window's
// handler (MainForm), whose reads come back here (FormControls) and whose writes join the
// event's. handle() returns every write in order (form_write.h) for the face to show. Every
// control starts from the window's definition; nothing is shown until the Create event.
#pragma once

#include "rules/form_event.h"
#include "rules/form_snapshot.h"
#include "rules/form_view.h"
#include "rules/form_write.h"
#include "rules/main_form.h"
#include "rules/window_fields.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rules
{

class FormModel final : public FormControls, private FormView
{
public:
    // The error box's caption is the title of the program file the window runs as.
    explicit FormModel(std::string_view programFile);

    FormModel(const FormModel &) = delete;
    FormModel &operator=(const FormModel &) = delete;

    // One event and every write it causes, in order.
    Writes handle(const Event &event);

    // A handler of the window's logic run by itself, outside any user event (a benchmark, a
    // check), and every write it causes. An error that leaves the handler (Recalculate throws
    // its step's) leaves this too.
    Writes run(void (MainForm::*handler)());

    // Every control, the report and the best choice as they stand.
    WindowSnapshot snapshot() const;
    // The report's lines as they stand.
    const std::vector<std::string> &report() const { return m_report; }

    const FieldState &field(ControlId id) const;
    // The control that has the window's focus; ControlId::None before the first activation.
    ControlId focused() const { return m_focus; }
    bool boxOpen() const { return m_boxOpen; }
    const MainForm &form() const { return m_form; }

    // FormControls.
    std::int32_t spinValue(ControlId field) const override;
    bool spinTextEmpty(ControlId field) const override;
    std::string maskText(ControlId field) const override;
    bool isChecked(ControlId box) const override;
    int itemIndex(ControlId list) const override;
    bool isEnabled(ControlId control) const override;

private:
    using Field = std::variant<std::monostate, SpinWindowField, MaskWindowField>;

    struct Control : ControlState {
        Field field;
    };

    static std::size_t index(ControlId id) { return static_cast<std::size_t>(id); }
    Control &at(ControlId id) { return m_controls[index(id)]; }
    const Control &at(ControlId id) const { return m_controls[index(id)]; }
    bool isField(ControlId id) const;
    // A disabled field takes neither the focus nor any edit.
    bool takesInput(ControlId field) const;
    // The field has the window's focus and is enabled: its editing events are its own.
    bool isEditing(ControlId field) const;
    // An enabled field, list, check box, or the report box, which a click gives the focus.
    bool takesFocus(ControlId control) const;
    // Moves the window's focus to the control, the control it leaves applying its rule first;
    // true when the focus is on the control now.
    bool moveFocus(ControlId control, Entry entry);
    // A press moves the focus to its control first: true when it got there and no error box
    // opened on the way, so that the press may go on.
    bool pressTakesFocus(ControlId control, Entry entry);
    // One error box at a time: an error while one is open waits for it to close.
    void openBox(write::ErrorBox box);

    void on(const event::Create &);
    void on(const event::Focus &event);
    void on(const event::Tab &event);
    void on(const event::BoxClosed &);
    void on(const event::Key &event);
    void on(const event::Typed &event);
    void on(const event::Pasted &event);
    void on(const event::Cut &event);
    void on(const event::Caret &event);
    void on(const event::Click &event);
    void on(const event::Choice &event);
    void on(const event::Wheel &event);
    // Another entry of a list chosen; its handler runs.
    void choose(ControlId list, int index);
    void on(const event::StepPress &event);
    void on(const event::StepTick &);
    void on(const event::StepRelease &);
    // The held button's step, and its next wait unless the step opened the error box.
    void stepHeld(int nextWaitMs);

    // Calls act with the control's field, whichever kind it is; for a control that is no field
    // act is not called and the answer is an empty one.
    template <typename Act> auto withField(ControlId id, Act act);
    // The field's answer to an event, applied.
    template <typename Answer> void answer(ControlId field, Answer ask);
    // Shows the outcome answer by answer, then its input error.
    void apply(ControlId field, const FieldOutcome &outcome);
    // Beeps, shows the answer's state, and runs seInputChange when the text changed.
    void apply(ControlId field, const FieldAnswer &answer);
    // The focus goes back to the field with the caret where the check found a blank.
    void report(ControlId field, const InputErrorReport &inputError);

    // FormView: the window's logic writes through the model to the face.
    void setEnabled(ControlId control, bool enabled) override;
    void setVisible(ControlId control, bool visible) override;
    void clearReport() override;
    void appendReportLine(std::string_view line) override;
    void setCaption(ControlId label, std::string_view caption) override;
    void showError(const runtime::Exception &error) override;
    void recalculationEnded() override;

    std::array<Control, kControlCount> m_controls{};
    MainForm m_form;
    struct HeldStep {
        ControlId field = ControlId::None;
        StepDirection direction = StepDirection::Up;
    };

    std::string m_errorBoxCaption;
    ControlId m_focus = ControlId::None;
    bool m_boxOpen = false;
    // The errors waiting behind the open box, the next first.
    std::vector<write::ErrorBox> m_waitingBoxes;
    std::optional<HeldStep> m_held;
    std::vector<std::string> m_report;
    std::string m_bestChoice;
    // The writes of the event being handled.
    Writes m_writes;
};

} // namespace rules
