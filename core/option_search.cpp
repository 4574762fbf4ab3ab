// Filling the option table and searching it for the best allowed combination.
#include "core/option_search.h"

#include "core/damage_model.h"

namespace core
{

namespace
{
// Below every score a search can choose: -1.0 and less is never the best.
constexpr float kNoScoreYet = -1.0F;

std::size_t index(int value)
{
    return static_cast<std::size_t>(value);
}
} // namespace

void CollectAllowedOptions(const InputView &inputs, AllowedOptions &allowed, OptionTable &table)
{
    for (const ItemSlot slot : kItemSlots) {
        auto &flags = allowed.flags[index(slotIndex(slot))];
        const bool socketWanted = inputs.SocketWanted(slot);
        // An item that gets a socket must give up a checked roll; one that doesn't stays whole.
        flags[index(kUntouched)] = !socketWanted;
        for (ReplaceOption option = kFirstRoll; option <= kLastRoll; ++option)
            flags[index(option)] = socketWanted && inputs.RollSelected(slot, option);
    }
    table = OptionTable{};
}

void FillOptionTable(const InputView &inputs, OptionTable &table)
{
    for (ReplaceOption ring1 = 0; ring1 < kOptionCount; ++ring1)
        for (ReplaceOption ring2 = 0; ring2 < kOptionCount; ++ring2)
            for (ReplaceOption amulet = 0; amulet < kOptionCount; ++amulet)
                table.cells[index(ring1)][index(ring2)][index(amulet)] =
                    ComputeDamageScore(inputs, ring1, ring2, amulet);
}

bool FindBestCombination(const AllowedOptions &allowed, const OptionTable &table,
                         BestCombination &best)
{
    float bestScore = kNoScoreYet;
    bool found = false;
    for (ReplaceOption ring1 = 0; ring1 < kOptionCount; ++ring1) {
        if (!allowed.allows(ItemSlot::Ring1, ring1))
            continue;
        for (ReplaceOption ring2 = 0; ring2 < kOptionCount; ++ring2) {
            if (!allowed.allows(ItemSlot::Ring2, ring2))
                continue;
            for (ReplaceOption amulet = 0; amulet < kOptionCount; ++amulet) {
                // Only a strictly greater score wins, so among equals the first met stays.
                const float score = table.at(ring1, ring2, amulet);
                if (allowed.allows(ItemSlot::Amulet, amulet) && score > bestScore) {
                    bestScore = score;
                    best = BestCombination{ring1, ring2, amulet};
                    found = true;
                }
            }
        }
    }
    return found;
}

} // namespace core
