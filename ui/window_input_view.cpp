// The reads of WindowInputView, each straight from its control.
#include "ui/window_input_view.h"

#include "runtime/decimal_parse.h"
#include "ui/Unit1.h"
#include "ui/item_controls.h"

#include <cstddef>
#include <optional>

namespace
{

// Value reads the text afresh and falls back to MinValue, so an integer read never fails.
std::int32_t integerOf(const TSpinEdit *field)
{
    return field->Value();
}

// The masked field's Text, blanks as spaces, is what the strict parse sees and quotes.
runtime::Extended decimalOf(const TMaskEdit *field)
{
    return runtime::parseDecimal(field->Text().toStdString());
}

} // namespace

std::int32_t WindowInputView::CurrentDexterity() const
{
    return integerOf(m_form.seCurrentDex);
}

runtime::Extended WindowInputView::CurrentCritChance() const
{
    return decimalOf(m_form.edtCurrentCC);
}

std::int32_t WindowInputView::CurrentCritDamage() const
{
    return integerOf(m_form.seCurrentCD);
}

std::int32_t WindowInputView::CurrentElemental() const
{
    return integerOf(m_form.seCurrentElemental);
}

std::int32_t WindowInputView::CurrentWeaponMin() const
{
    return integerOf(m_form.seCurrentMin);
}

std::int32_t WindowInputView::CurrentWeaponMax() const
{
    return integerOf(m_form.seCurrentMax);
}

runtime::Extended WindowInputView::CurrentAttacksPerSecond() const
{
    return decimalOf(m_form.edtCurrentAPS);
}

bool WindowInputView::SocketWanted(core::ItemSlot slot) const
{
    return itemControls(m_form, slot).socket->isChecked();
}

bool WindowInputView::RollSelected(core::ItemSlot slot, core::ReplaceOption option) const
{
    // Staying untouched has no box of its own to check.
    const std::optional<std::size_t> roll = rollIndex(option);
    return roll && itemControls(m_form, slot).rollBoxes[*roll]->isChecked();
}

std::int32_t WindowInputView::RollDexterity(core::ItemSlot slot) const
{
    return integerOf(itemControls(m_form, slot).dexterity);
}

int WindowInputView::RollCritChanceIndex(core::ItemSlot slot) const
{
    return itemControls(m_form, slot).critChance->currentIndex();
}

std::int32_t WindowInputView::RollCritDamage(core::ItemSlot slot) const
{
    return integerOf(itemControls(m_form, slot).critDamage);
}

std::int32_t WindowInputView::RollElemental(core::ItemSlot slot) const
{
    return integerOf(itemControls(m_form, slot).elemental);
}

std::int32_t WindowInputView::RollWeaponMin(core::ItemSlot slot) const
{
    return integerOf(itemControls(m_form, slot).weaponMin);
}

std::int32_t WindowInputView::RollWeaponMax(core::ItemSlot slot) const
{
    return integerOf(itemControls(m_form, slot).weaponMax);
}
