// The read-only access through which the core reads the hero's figures and the items' rolls.
#pragma once

#include "core/options.h"
#include "runtime/extended.h"

#include <cstdint>

namespace core
{

// Every read returns the value at the moment of the read; the core caches nothing. Integer
// reads never fail. The two decimal reads parse a text each time and throw
// runtime::EConvertError when it is not a number.
class InputView
{
public:
    virtual ~InputView() = default;

    virtual std::int32_t CurrentDexterity() const = 0;
    virtual runtime::Extended CurrentCritChance() const = 0;
    virtual std::int32_t CurrentCritDamage() const = 0;
    virtual std::int32_t CurrentElemental() const = 0;
    virtual std::int32_t CurrentWeaponMin() const = 0;
    virtual std::int32_t CurrentWeaponMax() const = 0;
    virtual runtime::Extended CurrentAttacksPerSecond() const = 0;

    virtual bool SocketWanted(ItemSlot slot) const = 0;
    // option is one of kDexterity to kMinMax.
    virtual bool RollSelected(ItemSlot slot, ReplaceOption option) const = 0;

    virtual std::int32_t RollDexterity(ItemSlot slot) const = 0;
    // Position 0 to 4 of the chosen entry in the item's CC list.
    virtual int RollCritChanceIndex(ItemSlot slot) const = 0;
    virtual std::int32_t RollCritDamage(ItemSlot slot) const = 0;
    virtual std::int32_t RollElemental(ItemSlot slot) const = 0;
    virtual std::int32_t RollWeaponMin(ItemSlot slot) const = 0;
    virtual std::int32_t RollWeaponMax(ItemSlot slot) const = 0;
};

} // namespace core
