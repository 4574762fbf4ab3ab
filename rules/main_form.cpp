// The handlers, UpdateControlStates, InputsComplete and Recalculate of the window's logic.
#include "rules/main_form.h"

#include "core/calculator.h"
#include "rules/item_controls.h"
#include "runtime/decimal_parse.h"
#include "runtime/decimal_separator.h"
#include "runtime/errors.h"

#include <array>
#include <exception>

namespace rules
{

namespace
{

// Numbers are read and written with a point, whatever the system's regional settings say.
constexpr char kDecimalPoint = '.';

// The gate reads the CC text with this default; the field's mask cannot hold "-1" itself.
const runtime::Extended kUnreadableCritChance = runtime::Extended::fromInt(-1);

// The view is told when a recalculation's writes end, also when a step throws.
class RecalculationWrites
{
public:
    explicit RecalculationWrites(FormView &view) : m_view(view) { m_view.recalculationStarted(); }
    ~RecalculationWrites() { m_view.recalculationEnded(); }
    RecalculationWrites(const RecalculationWrites &) = delete;
    RecalculationWrites &operator=(const RecalculationWrites &) = delete;

private:
    FormView &m_view;
};

} // namespace

MainForm::MainForm(const FormControls &controls, FormView &view)
    : m_controls(controls), m_view(view), m_inputs(controls), m_output(view)
{
}

template <typename Handler> void MainForm::handleEvent(Handler handler)
{
    try {
        handler();
    } catch (const runtime::Exception &error) {
        m_view.showError(error);
    } catch (const std::exception &error) {
        // Only the standard library's own (bad_alloc) could come here; the toolkit never sees one
        // either.
        m_view.showError(runtime::Exception(error.what()));
    }
}

void MainForm::FormCreate()
{
    handleEvent([this] {
        runtime::setDecimalSeparator(kDecimalPoint);
        UpdateControlStates();
        Recalculate();
    });
}

void MainForm::seInputChange()
{
    handleEvent([this] {
        if (InputsComplete())
            Recalculate();
    });
}

void MainForm::cbChangeSelectionClick()
{
    handleEvent([this] {
        UpdateControlStates();
        if (InputsComplete())
            Recalculate();
    });
}

void MainForm::BtnComputeClick()
{
    handleEvent([this] { Recalculate(); });
}

void MainForm::UpdateControlStates()
{
    // Pass 1: a roll's value fields are open exactly when the item gets a socket and the roll
    // may be given up. A disabled roll box keeps its check, which still counts here.
    for (const core::ItemSlot slot : core::kItemSlots) {
        const ItemControlIds &item = itemControlIds(slot);
        const bool socket = m_controls.isChecked(item.socket);
        const auto rollOpen = [&](core::ReplaceOption option) {
            return socket && m_controls.isChecked(item.rollBoxes[*rollIndex(option)]);
        };
        m_view.setEnabled(item.dexterity, rollOpen(core::kDexterity));
        m_view.setEnabled(item.critChance, rollOpen(core::kCritChance));
        m_view.setEnabled(item.critDamage, rollOpen(core::kCritDamage));
        m_view.setEnabled(item.elemental, rollOpen(core::kElemental));
        m_view.setEnabled(item.weaponMin, rollOpen(core::kMinMax));
        m_view.setEnabled(item.weaponMax, rollOpen(core::kMinMax));
    }
    // Pass 2: the roll boxes follow the socket box.
    for (const core::ItemSlot slot : core::kItemSlots) {
        const ItemControlIds &item = itemControlIds(slot);
        const bool socket = m_controls.isChecked(item.socket);
        for (const ControlId box : item.rollBoxes)
            m_view.setEnabled(box, socket);
    }
    // Pass 3: a loss label shows while its field is open, read back from the field; the
    // Min-Max label follows the minimum field.
    for (const core::ItemSlot slot : core::kItemSlots) {
        const ItemControlIds &item = itemControlIds(slot);
        const std::array<ControlId, kRollCount> fields = {
            item.dexterity, item.critChance, item.critDamage, item.elemental, item.weaponMin};
        for (std::size_t roll = 0; roll < kRollCount; ++roll)
            m_view.setVisible(item.lossLabels[roll], m_controls.isEnabled(fields[roll]));
    }
}

bool MainForm::InputsComplete() const
{
    // Every test is made every time, in the order of the fields. A field that a recalculation
    // reads as an integer must hold some text, enabled or not: an empty one would read as its
    // lower bound and give figures the user never typed.
    const auto filled = [this](ControlId field) { return !m_controls.spinTextEmpty(field); };
    const bool critChanceReads =
        runtime::parseDecimalOr(m_controls.maskText(ControlId::edtCurrentCC),
                                kUnreadableCritChance) != kUnreadableCritChance;
    // The mask keeps its point, so this text is never empty; the APS is read strictly later.
    const bool attacksPerSecondFilled = !m_controls.maskText(ControlId::edtCurrentAPS).empty();
    bool complete = filled(ControlId::seCurrentDex) && critChanceReads &&
                    filled(ControlId::seCurrentCD) && filled(ControlId::seCurrentElemental) &&
                    filled(ControlId::seCurrentMin) && filled(ControlId::seCurrentMax) &&
                    attacksPerSecondFilled;
    for (const core::ItemSlot slot : core::kItemSlots) {
        const ItemControlIds &item = itemControlIds(slot);
        for (const ControlId field :
             {item.dexterity, item.critDamage, item.elemental, item.weaponMin, item.weaponMax})
            complete = filled(field) && complete;
    }
    return complete;
}

void MainForm::Recalculate()
{
    const RecalculationWrites writes(m_view);
    core::Recalculate(m_inputs, m_output, m_results);
}

} // namespace rules
