// The best choice in the captions the window shows for its items and rolls.
#include "rules/best_choice.h"

#include "core/options.h"
#include "rules/window_definition.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace rules
{

namespace
{

// Each item by its group's caption and each roll by its box's caption (Ring 1's boxes, whose
// captions all three items share), in ReplaceOption order after the untouched option, which only
// an item without a socket keeps.
constexpr std::array<ControlId, 3> kItemGroups = {ControlId::grpRing1, ControlId::grpRing2,
                                                  ControlId::grpAmulet};
constexpr std::array<ControlId, core::kOptionCount - 1> kRollBoxes = {
    ControlId::cbDexRing1, ControlId::cbCCRing1, ControlId::cbCDRing1, ControlId::cbElementalRing1,
    ControlId::cbMinMaxRing1};
constexpr std::string_view kUntouchedWords = "no socket";
constexpr std::string_view kNoChoiceWords = "no usable choice";
constexpr std::string_view kSummarySeparator = ", ";
constexpr std::string_view kItemSeparator = ": ";

std::string_view rollWords(core::ReplaceOption option)
{
    if (option == core::kUntouched)
        return kUntouchedWords;
    return definitionOf(kRollBoxes[core::optionIndex(option) - 1]).caption;
}

} // namespace

std::string bestChoiceLine(const core::CalculationState &results)
{
    if (!results.bestFound)
        return std::string(kNoChoiceWords);
    std::string line;
    for (const core::ItemSlot slot : core::kItemSlots) {
        if (!line.empty())
            line += kSummarySeparator;
        line += definitionOf(kItemGroups[static_cast<std::size_t>(core::slotIndex(slot))]).caption;
        line += kItemSeparator;
        line += rollWords(results.best.of(slot));
    }
    return line;
}

} // namespace rules
