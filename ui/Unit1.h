// The main window TQorGemwrightMainForm: its controls, built from Unit1.ui.
//
// How data flows: every control, with its default, bounds and tab order, comes from Unit1.ui;
// building the window connects nothing, so no handler runs while the defaults are put in place.
// The calculation core reads the figures through WindowInputView, which asks the controls at
// the moment of each read, and writes its texts back through WindowResultWriter. The window
// itself holds controls and the results of the last recalculation; arithmetic and formatting
// live in the core.
#pragma once

#include "core/calculator.h"
#include "ui/window_input_view.h"
#include "ui/window_result_writer.h"
#include "ui_Unit1.h"

#include <QWidget>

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

    // Event handlers. Each catches the run-time errors at its boundary and hands them to the
    // error box, so no exception crosses Qt's event loop.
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

protected:
    // The single border's answers to the window system (resizing by the frame refused).
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    void connectHandlers();
    // The labels every recalculation writes: ScreenDPS and the loss of each roll.
    QList<QLabel *> resultLabels() const;
    // fitLabelsToCaptions for all but the result labels.
    void fitKeptCaptions();
    template <typename Handler> void handleEvent(Handler handler);

    core::CalculationState m_results;
    WindowInputView m_inputs{*this};
    WindowResultWriter m_output{*this};
};

// The one main window of the run, set by the program's entry point.
extern TQorGemwrightMainForm *QorGemwrightMainForm;
