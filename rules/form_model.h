// The whole window as plain values, for a toolkit whose controls do not apply the window's rules
// themselves (a page of plain inputs) and for the checks that type into the window key by key.
//
// How data flows: the toolkit turns each event of a control into one call here (a key, typed or
// pasted text, entering or leaving a field, a click, a choice). The call runs the field's rule,
// keeps what the field now shows, tells the FieldView and, when a field's text or a box changed,
// runs the window's handler (MainForm), whose writes reach the same view. Every control starts
// from the window's definition; nothing is shown until create().
#pragma once

#include "rules/form_view.h"
#include "rules/main_form.h"
#include "rules/mask_field.h"
#include "rules/spin_field.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace rules
{

// The keys the fields answer to beyond typed text; the toolkit keeps every other key.
enum class FieldKey { Up, Down, Enter, Escape, Backspace, Delete };

class FormModel final : public FormControls, private FormView
{
public:
    explicit FormModel(FieldView &view);

    FormModel(const FormModel &) = delete;
    FormModel &operator=(const FormModel &) = delete;

    // The window's creation event: FormCreate, then every control's state once to the view.
    void create();

    // The focus comes into a field, by a click into it or otherwise (Tab, a program). A disabled
    // field takes no focus and no edit; leaving one still applies its rule, as the focus leaves
    // a field that a click elsewhere has just disabled.
    void enter(ControlId field, bool byMouse);
    // The focus leaves a field: a spin field applies its bounds, a masked field runs its check.
    void leave(ControlId field);
    void pressKey(ControlId field, FieldKey key);
    // Text typed or sent by a soft keyboard: each character as its own key.
    void type(ControlId field, std::u16string_view text);
    void paste(ControlId field, std::u16string_view text);
    // The selection removed (spin fields) or blanked (masked fields); the copy is the toolkit's.
    void cut(ControlId field);
    // The caret or the selection moved by the toolkit's own keys or a click.
    void select(ControlId field, std::size_t selectionStart, std::size_t selectionEnd,
                std::size_t caret);
    // A check box clicked: it toggles, then cbChangeSelectionClick.
    void click(ControlId box);
    // Another entry of a CC list chosen.
    void choose(ControlId list, int index);

    const FieldState &field(ControlId id) const { return m_controls[index(id)].state; }
    const MainForm &form() const { return m_form; }

    // FormControls.
    std::int32_t spinValue(ControlId field) const override;
    bool spinTextEmpty(ControlId field) const override;
    std::string maskText(ControlId field) const override;
    bool isChecked(ControlId box) const override;
    int itemIndex(ControlId list) const override;
    bool isEnabled(ControlId control) const override;

private:
    struct Control {
        FieldState state;
        SpinSettings spin;
        SpinReading reading;
        MaskField mask;
        bool checked = false;
        int itemIndex = -1;
        bool enabled = true;
        bool visible = true;
    };

    static std::size_t index(ControlId id) { return static_cast<std::size_t>(id); }
    Control &at(ControlId id) { return m_controls[index(id)]; }
    const Control &at(ControlId id) const { return m_controls[index(id)]; }
    // A disabled field takes neither the focus nor any edit.
    bool takesInput(ControlId field) const;
    bool isSpin(ControlId id) const;
    bool isMask(ControlId id) const;
    // Shows the answer, beeps, and runs seInputChange when the text changed.
    void apply(ControlId field, const FieldAnswer &answer);
    void check(ControlId field, const CheckAnswer &answer);

    // FormView: the window's logic writes through the model to the toolkit.
    void setEnabled(ControlId control, bool enabled) override;
    void setVisible(ControlId control, bool visible) override;
    void clearReport() override;
    void appendReportLine(std::string_view line) override;
    void setCaption(ControlId label, std::string_view caption) override;
    void showError(const runtime::Exception &error) override;
    void recalculationStarted() override;
    void recalculationEnded() override;

    static constexpr std::size_t kControlCount = static_cast<std::size_t>(ControlId::None);

    FieldView &m_view;
    std::array<Control, kControlCount> m_controls{};
    MainForm m_form;
};

} // namespace rules
