// Filling the option table and searching it for the best allowed combination.
#include "core/option_search.h"

#include "core/damage_model.h"

namespace core
{

namespace
{
// Below every score a search can choose: -1.0 and less is never the best.
constexpr float kNoScoreYet = -1.0F;
} // namespace

void CollectAllowedOptions(const InputView &inputs, AllowedOptions &allowed, OptionTable &table)
{
    for (const ItemSlot slot : kItemSlots) {
        auto &flags = allowed.flags[static_cast<std::size_t>(slotIndex(slot))];
        const bool socketWanted = inputs.SocketWanted(slot);
        // An item that gets a socket must give up a checked roll; one that doesn't stays whole.
        flags[optionIndex(kUntouched)] = !socketWanted;
        for (const ReplaceOption option : kRollOptions)
            flags[optionIndex(option)] = socketWanted && inputs.RollSelected(slot, option);
    }
    table = OptionTable{};
}

void FillOptionTable(const InputView &inputs, OptionTable &table)
{
    for (const ReplaceOption ring1 : kReplaceOptions)
        for (const ReplaceOption ring2 : kReplaceOptions)
            for (const ReplaceOption amulet : kReplaceOptions)
                table.cells[optionIndex(ring1)][optionIndex(ring2)][optionIndex(amulet)] =
                    ComputeDamageScore(inputs, ring1, ring2, amulet);
}

bool FindBestCombination(const AllowedOptions &allowed, const OptionTable &table,
                         BestCombination &best)
{
    float bestScore = kNoScoreYet;
    bool found = false;
    for (const ReplaceOption ring1 : kReplaceOptions) {
        if (!allowed.allows(ItemSlot::Ring1, ring1))
            continue;
        for (const ReplaceOption ring2 : kReplaceOptions) {
            if (!allowed.allows(ItemSlot::Ring2, ring2))
                continue;
            for (const ReplaceOption amulet : kReplaceOptions) {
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
