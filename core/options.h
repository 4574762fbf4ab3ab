// The items, the rolls they can give up, and the results one recalculation keeps.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace core
{

// The three jewelry items, in their fixed order.
enum class ItemSlot { Ring1 = 0, Ring2 = 1, Amulet = 2 };
inline constexpr std::array<ItemSlot, 3> kItemSlots = {ItemSlot::Ring1, ItemSlot::Ring2,
                                                       ItemSlot::Amulet};
inline constexpr int kItemCount = 3;

// What one item gives up for its socket: 0 untouched, 1 to 5 one of its rolls. No other value
// is made: a number from outside becomes an option only through replaceOptionFromNumber.
enum class ReplaceOption : unsigned char {
    Untouched = 0,
    Dexterity = 1,
    CritChance = 2,
    CritDamage = 3,
    Elemental = 4,
    MinMax = 5
};
inline constexpr ReplaceOption kUntouched = ReplaceOption::Untouched;
inline constexpr ReplaceOption kDexterity = ReplaceOption::Dexterity;
inline constexpr ReplaceOption kCritChance = ReplaceOption::CritChance;
inline constexpr ReplaceOption kCritDamage = ReplaceOption::CritDamage;
inline constexpr ReplaceOption kElemental = ReplaceOption::Elemental;
inline constexpr ReplaceOption kMinMax = ReplaceOption::MinMax;
inline constexpr int kOptionCount = 6;
// Every option in order, and the five rolls among them.
inline constexpr std::array<ReplaceOption, kOptionCount> kReplaceOptions = {
    kUntouched, kDexterity, kCritChance, kCritDamage, kElemental, kMinMax};
inline constexpr std::array<ReplaceOption, kOptionCount - 1> kRollOptions = {
    kDexterity, kCritChance, kCritDamage, kElemental, kMinMax};

// The option of a number from 0 to 5; nothing for any other number.
constexpr std::optional<ReplaceOption> replaceOptionFromNumber(int number)
{
    if (number < 0 || number >= kOptionCount)
        return std::nullopt;
    return kReplaceOptions[static_cast<std::size_t>(number)];
}

// 0 to 5, the option's place in the tables indexed by option.
constexpr std::size_t optionIndex(ReplaceOption option)
{
    return static_cast<std::size_t>(option);
}

constexpr int slotIndex(ItemSlot slot)
{
    return static_cast<int>(slot);
}

// Which option each item may take in the best choice, indexed [slot][option].
struct AllowedOptions {
    std::array<std::array<bool, kOptionCount>, kItemCount> flags{};

    bool allows(ItemSlot slot, ReplaceOption option) const
    {
        return flags[static_cast<std::size_t>(slotIndex(slot))][optionIndex(option)];
    }
};

// DamageScore of every combination, indexed [Ring 1 option][Ring 2 option][Amulet option].
struct OptionTable {
    std::array<std::array<std::array<float, kOptionCount>, kOptionCount>, kOptionCount> cells{};

    float at(ReplaceOption ring1, ReplaceOption ring2, ReplaceOption amulet) const
    {
        return cells[optionIndex(ring1)][optionIndex(ring2)][optionIndex(amulet)];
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
