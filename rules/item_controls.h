// The controls of one jewelry item, by ItemSlot, for the rules that treat the three alike.
#pragma once

#include "core/options.h"
#include "rules/control_id.h"

#include <array>
#include <cstddef>
#include <optional>

namespace rules
{

inline constexpr std::size_t kRollCount = core::kRollOptions.size();

// Position of a roll (kDexterity to kMinMax) in the per-roll arrays below; the untouched option
// has none.
constexpr std::optional<std::size_t> rollIndex(core::ReplaceOption option)
{
    if (option == core::kUntouched)
        return std::nullopt;
    return core::optionIndex(option) - 1;
}

struct ItemControlIds {
    ControlId socket;
    // Per roll, in the order Dexterity, CC, CD, Elemental, Min-Max.
    std::array<ControlId, kRollCount> rollBoxes;
    std::array<ControlId, kRollCount> lossLabels;
    // The value fields: spin fields but for the CC list.
    ControlId dexterity;
    ControlId critChance;
    ControlId critDamage;
    ControlId elemental;
    ControlId weaponMin;
    ControlId weaponMax;
};

// The Amulet's controls carry the number 3.
const ItemControlIds &itemControlIds(core::ItemSlot slot);

} // namespace rules
