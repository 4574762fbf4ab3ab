// Building the main window from its definition.
#include "ui/Unit1.h"

#include "ui/window_font.h"

#include <QLineEdit>
#include <QSize>

TQorGemwrightMainForm *QorGemwrightMainForm = nullptr;

namespace
{

// The client area the layout was designed for.
constexpr QSize kClientSize(667, 483);

} // namespace

// Outside any namespace, as Q_INIT_RESOURCE requires. The picture lives in a static library,
// whose automatic resource registration the linker would drop.
static void initResources()
{
    Q_INIT_RESOURCE(gemwright);
}

TQorGemwrightMainForm::TQorGemwrightMainForm(QWidget *parent) : QWidget(parent)
{
    initResources();
    setupUi(this);
    // A fixed single border: the layout has no room to give or take.
    setFixedSize(kClientSize);
    // Set on the window so every control inherits it; the labels are measured in it below.
    setFont(ui::windowFont());
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label != Image1)
            fitLabelToCaption(label);
    }
    // The first activation enters the first field of the Tab sequence, and entering a spin
    // field selects its whole text. The focus arrives then as a window activation, which the
    // field rightly leaves alone when the user returns to the window, so select it here.
    if (seCurrentDex->AutoSelect())
        seCurrentDex->editor()->selectAll();
}

TQorGemwrightMainForm::~TQorGemwrightMainForm() = default;

void TQorGemwrightMainForm::fitLabelToCaption(QLabel *label)
{
    // adjustSize keeps the top-left corner, so the label grows to the right as it should.
    label->adjustSize();
}
