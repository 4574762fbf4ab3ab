// The controls of one jewelry item, looked up by ItemSlot, for code that treats the three alike.
#pragma once

#include "core/options.h"

#include <array>
#include <cstddef>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QWidget;
class TQorGemwrightMainForm;
class TSpinEdit;

inline constexpr std::size_t kRollCount = core::kRollOptions.size();

// Position of a roll (kDexterity to kMinMax) in the per-roll arrays below; the untouched option
// has none.
constexpr std::optional<std::size_t> rollIndex(core::ReplaceOption option)
{
    if (option == core::kUntouched)
        return std::nullopt;
    return core::optionIndex(option) - 1;
}

struct ItemControls {
    QCheckBox *socket;
    // Per roll, in the order Dexterity, CC, CD, Elemental, Min-Max.
    std::array<QCheckBox *, kRollCount> rollBoxes;
    std::array<QLabel *, kRollCount> lossLabels;
    TSpinEdit *dexterity;
    QComboBox *critChance;
    TSpinEdit *critDamage;
    TSpinEdit *elemental;
    TSpinEdit *weaponMin;
    TSpinEdit *weaponMax;
};

// The Amulet's controls carry the number 3.
ItemControls itemControls(const TQorGemwrightMainForm &form, core::ItemSlot slot);
