// The reads of FormInputView, each straight from its control.
#include "rules/form_input_view.h"

#include "rules/item_controls.h"
#include "runtime/decimal_parse.h"

namespace rules
{

namespace
{

// The masked field's Text, blanks as spaces, is what the strict parse sees and quotes.
runtime::Extended decimalOf(const FormControls &controls, ControlId field)
{
    return runtime::parseDecimal(controls.maskText(field));
}

} // namespace

std::int32_t FormInputView::CurrentDexterity() const
{
    return m_controls.spinValue(ControlId::seCurrentDex);
}

runtime::Extended FormInputView::CurrentCritChance() const
{
    return decimalOf(m_controls, ControlId::edtCurrentCC);
}

std::int32_t FormInputView::CurrentCritDamage() const
{
    return m_controls.spinValue(ControlId::seCurrentCD);
}

std::int32_t FormInputView::CurrentElemental() const
{
    return m_controls.spinValue(ControlId::seCurrentElemental);
}

std::int32_t FormInputView::CurrentWeaponMin() const
{
    return m_controls.spinValue(ControlId::seCurrentMin);
}

std::int32_t FormInputView::CurrentWeaponMax() const
{
    return m_controls.spinValue(ControlId::seCurrentMax);
}

runtime::Extended FormInputView::CurrentAttacksPerSecond() const
{
    return decimalOf(m_controls, ControlId::edtCurrentAPS);
}

bool FormInputView::SocketWanted(core::ItemSlot slot) const
{
    return m_controls.isChecked(itemControlIds(slot).socket);
}

bool FormInputView::RollSelected(core::ItemSlot slot, core::ReplaceOption option) const
{
    // Staying untouched has no box of its own to check.
    const std::optional<std::size_t> roll = rollIndex(option);
    return roll && m_controls.isChecked(itemControlIds(slot).rollBoxes[*roll]);
}

std::int32_t FormInputView::RollDexterity(core::ItemSlot slot) const
{
    return m_controls.spinValue(itemControlIds(slot).dexterity);
}

int FormInputView::RollCritChanceIndex(core::ItemSlot slot) const
{
    return m_controls.itemIndex(itemControlIds(slot).critChance);
}

std::int32_t FormInputView::RollCritDamage(core::ItemSlot slot) const
{
    return m_controls.spinValue(itemControlIds(slot).critDamage);
}

std::int32_t FormInputView::RollElemental(core::ItemSlot slot) const
{
    return m_controls.spinValue(itemControlIds(slot).elemental);
}

std::int32_t FormInputView::RollWeaponMin(core::ItemSlot slot) const
{
    return m_controls.spinValue(itemControlIds(slot).weaponMin);
}

std::int32_t FormInputView::RollWeaponMax(core::ItemSlot slot) const
{
    return m_controls.spinValue(itemControlIds(slot).weaponMax);
}

} // namespace rules
