// An InputView over plain values with the window's defaults, for tests and benchmarks.
#pragma once

#include "core/input_view.h"
#include "runtime/decimal_parse.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support
{

// Answers the core's input reads from public fields that a test sets directly. Reads about one
// item go through at(), which picks the slot's ItemRolls. The crit chance and attack speed are
// kept as text and parsed on each read, while the other values are returned as stored. Numeric
// reads also pass through a logging step that does nothing until readLog points to a vector, so a
// test can check which values were read and in what order.
struct ItemRolls {
    bool socketWanted = true;
    // Indexed by ReplaceOption; entry 0 is unused.
    std::array<bool, core::kOptionCount> rollSelected{false, true, true, true, true, false};
    std::int32_t dexterity = 500;
    int critChanceIndex = 4;
    std::int32_t critDamage = 50;
    std::int32_t elemental = 20;
    std::int32_t weaponMin = 50;
    std::int32_t weaponMax = 100;
};

// Ring 1, Ring 2 and the Amulet as the window starts: Ring 2's Elemental box is unchecked,
// the Amulet's Dexterity and CD rolls are larger.
inline std::array<ItemRolls, core::kItemCount> defaultItems()
{
    // The empty braces give all items the member defaults above, so only the differences need
    // writing below.
    std::array<ItemRolls, core::kItemCount> items{};
    items[1].rollSelected[core::optionIndex(core::kElemental)] = false;
    items[2].dexterity = 750;
    items[2].critDamage = 100;
    return items;
}

class FakeInputs : public core::InputView
{
public:
    std::int32_t currentDexterity = 8000;
    // Held as text so that a read runs the parser; a test can put in text that does not parse.
    std::string currentCritChanceText = "50.0";
    std::int32_t currentCritDamage = 300;
    std::int32_t currentElemental = 40;
    std::int32_t currentWeaponMin = 2100;
    std::int32_t currentWeaponMax = 2500;
    std::string currentAttacksPerSecondText = "1.460";
    // Built anew for each FakeInputs, so changes made through one object do not reach another.
    std::array<ItemRolls, core::kItemCount> items = defaultItems();

    // When set, every read appends its name (and the slot number 1 to 3) here.
    mutable std::vector<std::string> *readLog = nullptr;

    // Gives a writable reference into items, so a change made through it shows in the next read of
    // that slot.
    ItemRolls &item(core::ItemSlot slot) { return items[index(slot)]; }

    std::int32_t CurrentDexterity() const override { return logged("Dexterity", currentDexterity); }
    runtime::Extended CurrentCritChance() const override
    {
        // Logged before the parse, so a text that fails to parse still leaves its entry.
        log("CritChance");
        return runtime::parseDecimal(currentCritChanceText);
    }
    std::int32_t CurrentCritDamage() const override
    {
        return logged("CritDamage", currentCritDamage);
    }
    std::int32_t CurrentElemental() const override { return logged("Elemental", currentElemental); }
    std::int32_t CurrentWeaponMin() const override { return logged("WeaponMin", currentWeaponMin); }
    std::int32_t CurrentWeaponMax() const override { return logged("WeaponMax", currentWeaponMax); }
    runtime::Extended CurrentAttacksPerSecond() const override
    {
        log("AttacksPerSecond");
        return runtime::parseDecimal(currentAttacksPerSecondText);
    }

    // This and RollSelected return the flag directly and add no entry to readLog, so a logged
    // sequence holds numeric reads only.
    bool SocketWanted(core::ItemSlot slot) const override { return at(slot).socketWanted; }
    bool RollSelected(core::ItemSlot slot, core::ReplaceOption option) const override
    {
        return at(slot).rollSelected[core::optionIndex(option)];
    }
    std::int32_t RollDexterity(core::ItemSlot slot) const override
    {
        return logged("RollDexterity", slot, at(slot).dexterity);
    }
    int RollCritChanceIndex(core::ItemSlot slot) const override
    {
        return logged("RollCritChanceIndex", slot, at(slot).critChanceIndex);
    }
    std::int32_t RollCritDamage(core::ItemSlot slot) const override
    {
        return logged("RollCritDamage", slot, at(slot).critDamage);
    }
    std::int32_t RollElemental(core::ItemSlot slot) const override
    {
        return logged("RollElemental", slot, at(slot).elemental);
    }
    std::int32_t RollWeaponMin(core::ItemSlot slot) const override
    {
        return logged("RollWeaponMin", slot, at(slot).weaponMin);
    }
    std::int32_t RollWeaponMax(core::ItemSlot slot) const override
    {
        return logged("RollWeaponMax", slot, at(slot).weaponMax);
    }

private:
    // The slot is not range-checked, so it must map to 0 up to kItemCount - 1.
    static std::size_t index(core::ItemSlot slot)
    {
        return static_cast<std::size_t>(core::slotIndex(slot));
    }
    const ItemRolls &at(core::ItemSlot slot) const { return items[index(slot)]; }

    // Names are built only while a test logs, out of line, so benchmarks measure the core and
    // not the fake.
    template <typename T> T logged(const char *name, T value) const
    {
        if (readLog != nullptr) [[unlikely]]
            logRead(name);
        return value;
    }
    // The value has been fetched before this runs and is returned unchanged, so logging cannot
    // alter a result.
    template <typename T> T logged(const char *name, core::ItemSlot slot, T value) const
    {
        if (readLog != nullptr) [[unlikely]]
            logRead(name, slot);
        return value;
    }
    void log(const char *name) const
    {
        if (readLog != nullptr) [[unlikely]]
            logRead(name);
    }
    // Dereferences readLog without a check, so callers test it for null first. The test owns the
    // vector and must keep it alive while the pointer is set.
    [[gnu::noinline]] void logRead(const char *name) const { readLog->emplace_back(name); }
    [[gnu::noinline]] void logRead(const char *name, core::ItemSlot slot) const
    {
        // Slot indexes start at 0, so a Dexterity roll read for index 0 is logged as
        // "RollDexterity1" and for index 2 as "RollDexterity3".
        readLog->push_back(name + std::to_string(core::slotIndex(slot) + 1));
    }
};

} // namespace testing_support
