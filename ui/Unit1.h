// The main window TQorGemwrightMainForm: its controls, built from Unit1.ui.
//
// How data flows: every control, with its default, bounds and tab order, comes from Unit1.ui;
// building the window connects nothing, so no handler runs while the defaults are put in place.
// The handlers, the enabling passes, the gate and the recalculation are the window's rules
// (rules::MainForm, plain C++ that the page runs too); they read the controls and write into them
// through WindowControls. The window itself holds controls and draws; arithmetic and formatting
// live in the core, the fields' editing rules in rules/.
#pragma once

#include "core/calculation_state.h"
#include "rules/form_input_view.h"
#include "rules/form_result_writer.h"
#include "rules/main_form.h"
#include "ui/window_controls.h"
#include "ui_Unit1.h"

#include <QWidget>

#include <memory>

class TQorGemwrightMainForm : public QWidget, public Ui::TQorGemwrightMainForm
{
    Q_OBJECT

public:
    explicit TQorGemwrightMainForm(QWidget *parent = nullptr);
    ~TQorGemwrightMainForm() override;

    TQorGemwrightMainForm(const TQorGemwrightMainForm &) = delete;
    TQorGemwrightMainForm &operator=(const TQorGemwrightMainForm &) = delete;

    // Labels size to their captions, growing to the right of their position; whoever changes a
    // caption calls this for that label.
    static void fitLabelToCaption(QLabel *label);
    // The same for every label of the window (the picture is no caption), and check boxes
    // whose caption needs more than their designed width.
    void fitLabelsToCaptions();

    // Event handlers, run by the window's rules. Each catches the run-time errors at its
    // boundary and hands them to the error box, so no exception crosses Qt's event loop.
    void FormCreate() { m_rules->FormCreate(); }
    void seInputChange() { m_rules->seInputChange(); }
    void cbChangeSelectionClick() { m_rules->cbChangeSelectionClick(); }
    // Recalculates without the gate; no control is wired to it.
    void BtnComputeClick() { m_rules->BtnComputeClick(); }

    // Enables the value fields and roll boxes and shows the loss labels the boxes call for.
    void UpdateControlStates() { m_rules->UpdateControlStates(); }
    // The gate: true when no field that is read is empty and the CC text reads as a number.
    bool InputsComplete() const { return m_rules->InputsComplete(); }
    // The six steps of a recalculation; throws the error of the step where one arises.
    void Recalculate() { m_rules->Recalculate(); }

    // The results of the last recalculation.
    const core::CalculationState &results() const { return m_rules->results(); }
    // The controls as the rules read and write them.
    WindowControls &controls() const { return *m_controls; }

protected:
    // The single border's answers to the window system (resizing by the frame refused).
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void connectHandlers();
    // The labels every recalculation writes: ScreenDPS and the loss of each roll.
    QList<QLabel *> resultLabels() const;
    // fitLabelsToCaptions for all but the result labels.
    void fitKeptCaptions();

    // Made once the controls exist.
    std::unique_ptr<WindowControls> m_controls;
    std::unique_ptr<rules::MainForm> m_rules;
};

// The core's reads of the window, as the rules map them onto its controls.
class WindowInputView final : public rules::FormInputView
{
public:
    explicit WindowInputView(const TQorGemwrightMainForm &form);
};

// The core's writes into the window, as the rules map them onto its report box and labels; each
// goes to the window at once.
class WindowResultWriter final : public rules::FormResultWriter
{
public:
    explicit WindowResultWriter(TQorGemwrightMainForm &form);
};

// The one main window of the run, set by the program's entry point.
extern TQorGemwrightMainForm *QorGemwrightMainForm;
