// The items, the rolls they can give up, and the results one recalculation keeps.
#pragma once

#include <array>

namespace core
{

// The three jewelry items, in their fixed order.
enum class ItemSlot { Ring1 = 0, Ring2 = 1, Amulet = 2 };
inline constexpr std::array<ItemSlot, 3> kItemSlots = {ItemSlot::Ring1, ItemSlot::Ring2,
                                                       ItemSlot::Amulet};
inline constexpr int kItemCount = 3;

// What one item gives up for its socket: 0 untouched, 1 to 5 one of its rolls.
using ReplaceOption = int;
inline constexpr ReplaceOption kUntouched = 0;
inline constexpr ReplaceOption kDexterity = 1;
inline constexpr ReplaceOption kCritChance = 2;
inline constexpr ReplaceOption kCritDamage = 3;
inline constexpr ReplaceOption kElemental = 4;
inline constexpr ReplaceOption kMinMax = 5;
inline constexpr int kOptionCount = 6;
inline constexpr ReplaceOption kFirstRoll = kDexterity;
inline constexpr ReplaceOption kLastRoll = kMinMax;

constexpr int slotIndex(ItemSlot slot)
{
    return static_cast<int>(slot);
}

// Which option each item may take in the best choice, indexed [slot][option].
struct AllowedOptions {
    std::array<std::array<bool, kOptionCount>, kItemCount> flags{};

    bool allows(ItemSlot slot, ReplaceOption option) const
    {
        return flags[static_cast<std::size_t>(slotIndex(slot))][static_cast<std::size_t>(option)];
    }
};

// DamageScore of every combination, indexed [Ring 1 option][Ring 2 option][Amulet option].
struct OptionTable {
    std::array<std::array<std::array<float, kOptionCount>, kOptionCount>, kOptionCount> cells{};

    float at(ReplaceOption ring1, ReplaceOption ring2, ReplaceOption amulet) const
    {
        return cells[static_cast<std::size_t>(ring1)][static_cast<std::size_t>(ring2)]
                    [static_cast<std::size_t>(amulet)];
    }
    float untouched() const { return at(kUntouched, kUntouched, kUntouched); }
};

// The option of Ring 1, Ring 2 and the Amulet in the best allowed combination.
struct BestCombination {
    ReplaceOption ring1 = kUntouched;
    ReplaceOption ring2 = kUntouched;
    ReplaceOption amulet = kUntouched;

    ReplaceOption of(ItemSlot slot) const
    {
        switch (slot) {
        case ItemSlot::Ring1:
            return ring1;
        case ItemSlot::Ring2:
            return ring2;
        case ItemSlot::Amulet:
            break;
        }
        return amulet;
    }
    friend bool operator==(const BestCombination &, const BestCombination &) = default;
};

} // namespace core
