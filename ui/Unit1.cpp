// Building the main window from its definition.
#include "ui/Unit1.h"

#include "rules/item_controls.h"
#include "ui/label_size.h"
#include "ui/single_border.h"
#include "ui/window_accessibility.h"
#include "ui/window_font.h"
#include "ui/window_pointer_rules.h"
#include "ui/window_scale.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSize>

#include <array>
#include <exception>
#include <optional>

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
    ui::installWindowAccessibility();
    // Set on the window so every control inherits it; the labels are measured in it below.
    // Tahoma is set before the controls are made, so each lays out its text once, in it, and not
    // first in the system's font. A fallback font reads the captions' rooms from the built window
    // first, while the labels have their designed sizes.
    const std::optional<QFont> tahoma = ui::tahomaFont();
    if (tahoma)
        setFont(*tahoma);
    setupUi(this);
    m_controls = std::make_unique<WindowControls>(*this, *MemoResult);
    m_rules = std::make_unique<rules::MainForm>(*m_controls, *m_controls);
    // A fixed single border: the layout has no room to give or take.
    ui::keepSingleBorder(*this, kClientSize);
    if (!tahoma)
        setFont(ui::windowFont(*this));
    // The report is rewritten by every recalculation and is read-only: no undo history to keep.
    MemoResult->setUndoRedoEnabled(false);
    // The result labels are fitted as the first recalculation writes them, at the end.
    fitKeptCaptions();
    // Built for a ratio of 1; a screen with more pixels gets smooth text and the denser picture.
    ui::followDevicePixelRatio(*this);
    // The first activation enters the first field of the Tab sequence, and entering a spin
    // field selects its whole text. The focus arrives then as a window activation, which the
    // field rightly leaves alone when the user returns to the window, so select it here.
    if (seCurrentDex->AutoSelect())
        seCurrentDex->editor()->selectAll();

    // Presses and wheel turns are sorted out before any control sees them.
    new WindowPointerRules(this);

    // Wired only now that every default is in place, so building the window ran no handler.
    connectHandlers();
    FormCreate();
}

void TQorGemwrightMainForm::connectHandlers()
{
    for (TSpinEdit *field : findChildren<TSpinEdit *>())
        connect(field, &TSpinEdit::changed, this, &TQorGemwrightMainForm::seInputChange);
    for (TMaskEdit *field : {edtCurrentCC, edtCurrentAPS})
        connect(field, &TMaskEdit::changed, this, &TQorGemwrightMainForm::seInputChange);
    for (QComboBox *list : {seCCRing1, seCCRing2, seCCRing3})
        connect(list, &QComboBox::currentIndexChanged, this, &TQorGemwrightMainForm::seInputChange);
    // clicked, not toggled: the program never changes a box, the user does.
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::clicked, this, &TQorGemwrightMainForm::cbChangeSelectionClick);
}

TQorGemwrightMainForm::~TQorGemwrightMainForm() = default;

void TQorGemwrightMainForm::fitLabelToCaption(QLabel *label)
{
    ui::fitLabelToCaption(label);
}

QList<QLabel *> TQorGemwrightMainForm::resultLabels() const
{
    QList<QLabel *> labels = {lblSreenDPS};
    for (const core::ItemSlot slot : core::kItemSlots) {
        for (const rules::ControlId label : rules::itemControlIds(slot).lossLabels)
            labels.append(static_cast<QLabel *>(m_controls->widget(label)));
    }
    return labels;
}

void TQorGemwrightMainForm::fitKeptCaptions()
{
    const QList<QLabel *> results = resultLabels();
    for (QLabel *label : findChildren<QLabel *>()) {
        if (label != Image1 && !results.contains(label))
            fitLabelToCaption(label);
    }
    // A check box keeps its designed width unless its style and font need more for the caption
    // (Wine draws its Tahoma wider than the designed metrics); it then grows to the right, into
    // the gap before its value field.
    for (QCheckBox *box : findChildren<QCheckBox *>()) {
        const int needed = box->sizeHint().width();
        if (needed > box->width())
            box->resize(needed, box->height());
    }
}

void TQorGemwrightMainForm::fitLabelsToCaptions()
{
    fitKeptCaptions();
    for (QLabel *label : resultLabels())
        fitLabelToCaption(label);
}

WindowInputView::WindowInputView(const TQorGemwrightMainForm &form)
    : rules::FormInputView(form.controls())
{
}

WindowResultWriter::WindowResultWriter(TQorGemwrightMainForm &form)
    : rules::FormResultWriter(form.controls())
{
}

bool TQorGemwrightMainForm::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    return ui::handleSingleBorderMessage(eventType, message, result) ||
           QWidget::nativeEvent(eventType, message, result);
}
