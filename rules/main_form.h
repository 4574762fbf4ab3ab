// The window's logic without a toolkit: the handlers, the enabling passes, the gate and the
// recalculation, over the controls a toolkit lends it.
//
// How data flows: the toolkit's controls answer the reads (FormControls), and the logic writes
// what the window shows into a FormView. Every change of a value field is seInputChange, every
// click of a check box cbChangeSelectionClick; both ask the gate, InputsComplete, before
// Recalculate, whose six steps read each figure afresh through FormInputView. An error ends the
// handler where it arises and goes to the view's error box.
#pragma once

#include "core/calculation_state.h"
#include "rules/form_input_view.h"
#include "rules/form_result_writer.h"
#include "rules/form_view.h"

namespace rules
{

class MainForm
{
public:
    MainForm(const FormControls &controls, FormView &view);

    MainForm(const MainForm &) = delete;
    MainForm &operator=(const MainForm &) = delete;

    // Event handlers. Each catches the run-time errors at its end and shows them, so none
    // leaves a handler.
    // Sets the decimal point for the run, the enabled and visible flags, and the first results.
    void FormCreate();
    void seInputChange();
    void cbChangeSelectionClick();
    // Recalculates without the gate; no control is wired to it.
    void BtnComputeClick();

    // Enables the value fields and roll boxes and shows the loss labels the boxes call for.
    void UpdateControlStates();
    // The gate: true when no field that is read is empty and the CC text reads as a number.
    bool InputsComplete() const;
    // The six steps of a recalculation; throws the error of the step where one arises.
    void Recalculate();

    // The results of the last recalculation.
    const core::CalculationState &results() const { return m_results; }

private:
    template <typename Handler> void handleEvent(Handler handler);

    const FormControls &m_controls;
    FormView &m_view;
    FormInputView m_inputs;
    FormResultWriter m_output;
    core::CalculationState m_results;
};

} // namespace rules
