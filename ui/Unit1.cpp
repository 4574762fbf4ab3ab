// Building the main window from its definition.
#include "ui/Unit1.h"

#include "rules/item_controls.h"
#include "ui/error_box.h"
#include "ui/label_size.h"
#include "ui/single_border.h"
#include "ui/window_accessibility.h"
#include "ui/window_font.h"
#include "ui/window_pointer_rules.h"
#include "ui/window_scale.h"

#include <QByteArray>
#include <QCheckBox>
#include <QDir>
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
    const QByteArray program = QDir::fromNativeSeparators(programFile()).toUtf8();
    m_face =
        new WindowFace(*this, *MemoResult,
                       std::string_view(program.data(), static_cast<std::size_t>(program.size())));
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
    // Presses and wheel turns are sorted out before any control sees them.
    new WindowPointerRules(this, *m_face);

    // FormCreate, every control's first state, and the first activation, which enters the first
    // field of the Tab sequence (the focus then arrives as a window activation, which is no new
    // entry).
    m_face->send(rules::event::Create{});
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
            labels.append(static_cast<QLabel *>(m_face->controls().widget(label)));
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
    : rules::FormInputView(form.model())
{
}

bool TQorGemwrightMainForm::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    return ui::handleSingleBorderMessage(eventType, message, result) ||
           QWidget::nativeEvent(eventType, message, result);
}
