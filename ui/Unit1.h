// The main window TQorGemwrightMainForm: its controls, built from Unit1.ui.
//
// How data flows: every control, with its default, bounds and tab order, comes from Unit1.ui;
// building the window connects nothing, so no handler runs while the defaults are put in place.
// The calculation core reads the figures through WindowInputView, which asks the controls at
// the moment of each read, and writes its texts back through WindowResultWriter. The window
// itself holds controls and the results of the last recalculation; arithmetic and formatting
// live in the core.
#pragma once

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
};

// The one main window of the run, set by the program's entry point.
extern TQorGemwrightMainForm *QorGemwrightMainForm;
