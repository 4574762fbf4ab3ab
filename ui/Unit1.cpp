// Building the main window from its definition.
#include "ui/Unit1.h"

#include "runtime/decimal_parse.h"
#include "runtime/decimal_separator.h"
#include "runtime/errors.h"
#include "ui/error_box.h"
#include "ui/item_controls.h"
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

// Numbers are read and written with a point, whatever the system's regional settings say.
constexpr char kDecimalPoint = '.';

// The gate reads the CC text with this default; the field's mask cannot hold "-1" itself.
const runtime::Extended kUnreadableCritChance = runtime::Extended::fromInt(-1);

bool isFilled(const TSpinEdit *field)
{
    return !field->Text().isEmpty();
}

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

template <typename Handler> void TQorGemwrightMainForm::handleEvent(Handler handler)
{
    try {
        handler();
    } catch (const runtime::Exception &error) {
        showErrorBox(this, error);
    } catch (const std::exception &error) {
        // Only the standard library's own (bad_alloc) could come here; Qt never sees one either.
        showErrorBox(this, runtime::Exception(error.what()));
    }
}

void TQorGemwrightMainForm::FormCreate()
{
    handleEvent([this] {
        runtime::setDecimalSeparator(kDecimalPoint);
        UpdateControlStates();
        Recalculate();
    });
}

void TQorGemwrightMainForm::seInputChange()
{
    handleEvent([this] {
        if (InputsComplete())
            Recalculate();
    });
}

void TQorGemwrightMainForm::cbChangeSelectionClick()
{
    handleEvent([this] {
        UpdateControlStates();
        if (InputsComplete())
            Recalculate();
    });
}

void TQorGemwrightMainForm::BtnComputeClick()
{
    handleEvent([this] { Recalculate(); });
}

void TQorGemwrightMainForm::UpdateControlStates()
{
    // Pass 1: a roll's value fields are open exactly when the item gets a socket and the roll
    // may be given up. A disabled roll box keeps its check, which still counts here.
    for (const core::ItemSlot slot : core::kItemSlots) {
        const ItemControls item = itemControls(*this, slot);
        const bool socket = item.socket->isChecked();
        const auto rollOpen = [&](core::ReplaceOption option) {
            return socket && item.rollBoxes[*rollIndex(option)]->isChecked();
        };
        item.dexterity->setEnabled(rollOpen(core::kDexterity));
        item.critChance->setEnabled(rollOpen(core::kCritChance));
        item.critDamage->setEnabled(rollOpen(core::kCritDamage));
        item.elemental->setEnabled(rollOpen(core::kElemental));
        item.weaponMin->setEnabled(rollOpen(core::kMinMax));
        item.weaponMax->setEnabled(rollOpen(core::kMinMax));
    }
    // Pass 2: the roll boxes follow the socket box.
    for (const core::ItemSlot slot : core::kItemSlots) {
        const ItemControls item = itemControls(*this, slot);
        for (QCheckBox *box : item.rollBoxes)
            box->setEnabled(item.socket->isChecked());
    }
    // Pass 3: a loss label shows while its field is open, read back from the field; the
    // Min-Max label follows the minimum field.
    for (const core::ItemSlot slot : core::kItemSlots) {
        const ItemControls item = itemControls(*this, slot);
        const std::array<const QWidget *, kRollCount> fields = {
            item.dexterity, item.critChance, item.critDamage, item.elemental, item.weaponMin};
        for (std::size_t roll = 0; roll < kRollCount; ++roll)
            item.lossLabels[roll]->setVisible(fields[roll]->isEnabled());
    }
}

bool TQorGemwrightMainForm::InputsComplete() const
{
    // Every test is made every time, in the order of the fields. A field that a recalculation
    // reads as an integer must hold some text, enabled or not: an empty one would read as its
    // lower bound and give figures the user never typed.
    const bool critChanceReads =
        runtime::parseDecimalOr(edtCurrentCC->Text().toStdString(), kUnreadableCritChance) !=
        kUnreadableCritChance;
    // The mask keeps its point, so this text is never empty; the APS is read strictly later.
    const bool attacksPerSecondFilled = !edtCurrentAPS->Text().isEmpty();
    bool complete = isFilled(seCurrentDex) && critChanceReads && isFilled(seCurrentCD) &&
                    isFilled(seCurrentElemental) && isFilled(seCurrentMin) &&
                    isFilled(seCurrentMax) && attacksPerSecondFilled;
    for (const core::ItemSlot slot : core::kItemSlots) {
        const ItemControls item = itemControls(*this, slot);
        for (const TSpinEdit *field :
             {item.dexterity, item.critDamage, item.elemental, item.weaponMin, item.weaponMax})
            complete = isFilled(field) && complete;
    }
    return complete;
}

void TQorGemwrightMainForm::Recalculate()
{
    // The report's lines reach the box when the batch closes, also when a step throws.
    const WindowResultWriter::ReportBatch batch(m_output);
    core::Recalculate(m_inputs, m_output, m_results);
}

TQorGemwrightMainForm::~TQorGemwrightMainForm() = default;

void TQorGemwrightMainForm::fitLabelToCaption(QLabel *label)
{
    // Both keep the top-left corner, so the label grows to the right as it should.
    if (const std::optional<QSize> size = ui::plainCaptionSize(*label))
        label->resize(*size);
    else
        label->adjustSize();
}

QList<QLabel *> TQorGemwrightMainForm::resultLabels() const
{
    QList<QLabel *> labels = {lblSreenDPS};
    for (const core::ItemSlot slot : core::kItemSlots) {
        for (QLabel *label : itemControls(*this, slot).lossLabels)
            labels.append(label);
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

bool TQorGemwrightMainForm::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    return ui::handleSingleBorderMessage(eventType, message, result) ||
           QWidget::nativeEvent(eventType, message, result);
}
