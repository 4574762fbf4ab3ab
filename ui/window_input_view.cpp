// The reads of WindowInputView, each straight from its control.
#include "ui/window_input_view.h"

#include "runtime/decimal_parse.h"
#include "ui/Unit1.h"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace
{

constexpr std::size_t kRollCount = core::kLastRoll - core::kFirstRoll + 1;

// One item's input controls; the Amulet's names end in 3.
struct ItemControls {
    const QCheckBox *socket;
    // Indexed by ReplaceOption - kFirstRoll: Dexterity, CC, CD, Elemental, Min-Max.
    std::array<const QCheckBox *, kRollCount> rolls;
    const TSpinEdit *dexterity;
    const QComboBox *critChance;
    const TSpinEdit *critDamage;
    const TSpinEdit *elemental;
    const TSpinEdit *weaponMin;
    const TSpinEdit *weaponMax;
};

ItemControls controlsOf(const TQorGemwrightMainForm &f, core::ItemSlot slot)
{
    switch (slot) {
    case core::ItemSlot::Ring1:
        return {f.cbSocketRing1,
                {f.cbDexRing1, f.cbCCRing1, f.cbCDRing1, f.cbElementalRing1, f.cbMinMaxRing1},
                f.seDexRing1,
                f.seCCRing1,
                f.seCDRing1,
                f.seElementalRing1,
                f.seMinRing1,
                f.seMaxRing1};
    case core::ItemSlot::Ring2:
        return {f.cbSocketRing2,
                {f.cbDexRing2, f.cbCCRing2, f.cbCDRing2, f.cbElementalRing2, f.cbMinMaxRing2},
                f.seDexRing2,
                f.seCCRing2,
                f.seCDRing2,
                f.seElementalRing2,
                f.seMinRing2,
                f.seMaxRing2};
    case core::ItemSlot::Amulet:
        break;
    }
    return {f.cbSocketRing3,
            {f.cbDexRing3, f.cbCCRing3, f.cbCDRing3, f.cbElementalRing3, f.cbMinMaxRing3},
            f.seDexRing3,
            f.seCCRing3,
            f.seCDRing3,
            f.seElementalRing3,
            f.seMinRing3,
            f.seMaxRing3};
}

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
    return controlsOf(m_form, slot).socket->isChecked();
}

bool WindowInputView::RollSelected(core::ItemSlot slot, core::ReplaceOption option) const
{
    if (option < core::kFirstRoll || option > core::kLastRoll)
        throw std::out_of_range("RollSelected: option is not one of the five rolls");
    const auto index = static_cast<std::size_t>(option - core::kFirstRoll);
    return controlsOf(m_form, slot).rolls[index]->isChecked();
}

std::int32_t WindowInputView::RollDexterity(core::ItemSlot slot) const
{
    return integerOf(controlsOf(m_form, slot).dexterity);
}

int WindowInputView::RollCritChanceIndex(core::ItemSlot slot) const
{
    return controlsOf(m_form, slot).critChance->currentIndex();
}

std::int32_t WindowInputView::RollCritDamage(core::ItemSlot slot) const
{
    return integerOf(controlsOf(m_form, slot).critDamage);
}

std::int32_t WindowInputView::RollElemental(core::ItemSlot slot) const
{
    return integerOf(controlsOf(m_form, slot).elemental);
}

std::int32_t WindowInputView::RollWeaponMin(core::ItemSlot slot) const
{
    return integerOf(controlsOf(m_form, slot).weaponMin);
}

std::int32_t WindowInputView::RollWeaponMax(core::ItemSlot slot) const
{
    return integerOf(controlsOf(m_form, slot).weaponMax);
}
