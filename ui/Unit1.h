// The main window TQorGemwrightMainForm: its controls, built from Unit1.ui.
//
// How data flows: every control, with its default, bounds and tab order, comes from Unit1.ui;
// building the window connects nothing, so no handler runs while the defaults are put in place.
// The window's model (rules::FormModel, plain C++ that the page runs too) then owns every
// control's state: the fields' editing rules, the focus, the error box, the handlers, the
// enabling passes, the gate and the recalculation. The window turns Qt's events into the model's
// and shows its writes (WindowFace); it holds controls and draws.
#pragma once

#include "core/calculation_state.h"
#include "rules/form_input_view.h"
#include "rules/form_model.h"
#include "ui/window_face.h"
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

    // Event handlers, run by the window's model (the fields' changes run seInputChange, the
    // boxes' clicks cbChangeSelectionClick, the window's creation FormCreate). Each catches the
    // run-time errors at its boundary and hands them to the error box, so no exception crosses
    // Qt's event loop. Called here, each runs by itself and its writes are shown.
    void seInputChange() { m_face->run(&rules::MainForm::seInputChange); }
    void cbChangeSelectionClick() { m_face->run(&rules::MainForm::cbChangeSelectionClick); }
    // Recalculates without the gate; no control is wired to it.
    void BtnComputeClick() { m_face->run(&rules::MainForm::BtnComputeClick); }

    // Enables the value fields and roll boxes and shows the loss labels the boxes call for.
    void UpdateControlStates() { m_face->run(&rules::MainForm::UpdateControlStates); }
    // The gate: true when no field that is read is empty and the CC text reads as a number.
    bool InputsComplete() const { return model().form().InputsComplete(); }
    // The six steps of a recalculation; throws the error of the step where one arises.
    void Recalculate() { m_face->run(&rules::MainForm::Recalculate); }

    // The results of the last recalculation.
    const core::CalculationState &results() const { return model().form().results(); }
    // Every control's state, which the window shows.
    const rules::FormModel &model() const { return m_face->model(); }
    // The window's controls and the model's events.
    WindowFace &face() const { return *m_face; }

protected:
    // The single border's answers to the window system (resizing by the frame refused).
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // The labels every recalculation writes: ScreenDPS and the loss of each roll.
    QList<QLabel *> resultLabels() const;
    // fitLabelsToCaptions for all but the result labels.
    void fitKeptCaptions();

    // Made once the controls exist; a child of the window.
    WindowFace *m_face = nullptr;
};

// The core's reads of the window, as the rules map them onto its controls.
class WindowInputView final : public rules::FormInputView
{
public:
    explicit WindowInputView(const TQorGemwrightMainForm &form);
};

// The one main window of the run, set by the program's entry point.
extern TQorGemwrightMainForm *QorGemwrightMainForm;
