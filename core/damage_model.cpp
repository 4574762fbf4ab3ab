// DamageScore and ScreenDps, one extended operation per step in a fixed order.
#include "core/damage_model.h"

#include "core/cc_rolls.h"
#include "runtime/extended.h"

#include <algorithm>
#include <cstdint>

namespace core
{

using runtime::Extended;

namespace
{

const Extended kPercentDivisor = Extended::fromInt(100);
const Extended kOne = Extended::fromInt(1);
// The weapon's average damage is the sum of minimum and maximum halved.
const Extended kWeaponSumDivisor = Extended::fromInt(2);

// The game's figures are 32-bit: sums and differences wrap instead of overflowing.
std::int32_t wrappingAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

std::int32_t wrappingSub(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

// A list can only offer positions 0 to 4; any other position is taken as the nearest entry so
// the table is never read outside its five values.
float ccRoll(ItemSlot slot, int position)
{
    const auto index = static_cast<std::size_t>(std::clamp(position, 0, kCcRollCount - 1));
    return slot == ItemSlot::Amulet ? AmuletCcRolls[index] : RingCcRolls[index];
}

struct WorkingFigures {
    std::int32_t dexterity = 0;
    float critChance = 0.0F;
    std::int32_t critDamage = 0;
    std::int32_t elemental = 0;
    std::int32_t weaponMin = 0;
    std::int32_t weaponMax = 0;
};

// A roll is read only when its option is applied.
inline void giveUpRoll(const InputView &inputs, ItemSlot slot, ReplaceOption option,
                       WorkingFigures &figures)
{
    switch (option) {
    case kDexterity:
        figures.dexterity = wrappingSub(figures.dexterity, inputs.RollDexterity(slot));
        break;
    case kCritChance: {
        // The sheet holds CC in single: rounded after every item that gives it up.
        const float roll = ccRoll(slot, inputs.RollCritChanceIndex(slot));
        figures.critChance =
            (Extended::fromSingle(figures.critChance) - Extended::fromSingle(roll)).toSingle();
        break;
    }
    case kCritDamage:
        figures.critDamage = wrappingSub(figures.critDamage, inputs.RollCritDamage(slot));
        break;
    case kElemental:
        figures.elemental = wrappingSub(figures.elemental, inputs.RollElemental(slot));
        break;
    case kMinMax:
        figures.weaponMin = wrappingSub(figures.weaponMin, inputs.RollWeaponMin(slot));
        figures.weaponMax = wrappingSub(figures.weaponMax, inputs.RollWeaponMax(slot));
        break;
    case kUntouched:
        break;
    }
}

// (percent / 100) + 1, the form in which every bonus multiplies the damage.
Extended bonusFactor(std::int32_t percent)
{
    return Extended::fromInt(percent) / kPercentDivisor + kOne;
}

} // namespace

float ComputeDamageScore(const InputView &inputs, ReplaceOption ring1, ReplaceOption ring2,
                         ReplaceOption amulet)
{
    WorkingFigures figures;
    figures.dexterity = inputs.CurrentDexterity();
    figures.critChance = inputs.CurrentCritChance().toSingle();
    figures.critDamage = inputs.CurrentCritDamage();
    figures.elemental = inputs.CurrentElemental();
    figures.weaponMin = inputs.CurrentWeaponMin();
    figures.weaponMax = inputs.CurrentWeaponMax();

    giveUpRoll(inputs, ItemSlot::Ring1, ring1, figures);
    giveUpRoll(inputs, ItemSlot::Ring2, ring2, figures);
    giveUpRoll(inputs, ItemSlot::Amulet, amulet, figures);

    // Sum first as 32-bit integers; the average is held in single, so an odd sum keeps its half
    // only while the single can hold it.
    const std::int32_t weaponSum = wrappingAdd(figures.weaponMax, figures.weaponMin);
    const float average = (Extended::fromInt(weaponSum) / kWeaponSumDivisor).toSingle();

    const Extended withDexterity = bonusFactor(figures.dexterity) * Extended::fromSingle(average);
    const Extended critFactor = Extended::fromSingle(figures.critChance) / kPercentDivisor *
                                    (Extended::fromInt(figures.critDamage) / kPercentDivisor) +
                                kOne;
    const Extended withCrit = withDexterity * critFactor;
    const Extended withElemental = withCrit * bonusFactor(figures.elemental);
    return withElemental.toSingle();
}

float ComputeScreenDps(const InputView &inputs)
{
    // The reads happen in this order, so with two bad texts the error names the CC text.
    const std::int32_t weaponMin = inputs.CurrentWeaponMin();
    const std::int32_t weaponMax = inputs.CurrentWeaponMax();
    const Extended average =
        Extended::fromInt(wrappingAdd(weaponMin, weaponMax)) / kWeaponSumDivisor;
    const Extended withDexterity = bonusFactor(inputs.CurrentDexterity()) * average;

    // The sheet keeps CC in extended here, unlike the DamageScore.
    const Extended critChance = inputs.CurrentCritChance() / kPercentDivisor;
    const Extended critDamage = Extended::fromInt(inputs.CurrentCritDamage()) / kPercentDivisor;
    const Extended withCrit = (critDamage * critChance + kOne) * withDexterity;

    return (inputs.CurrentAttacksPerSecond() * withCrit).toSingle();
}

} // namespace core
