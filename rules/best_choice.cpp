// The best choice in the captions the window shows for its items and rolls.
#include "rules/best_choice.h"

#include "core/options.h"
#include "rules/item_controls.h"
#include "rules/window_definition.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace rules
{

namespace
{

constexpr std::string_view kUntouchedWords = "no socket";
constexpr std::string_view kNoChoiceWords = "no usable choice";
constexpr std::string_view kSummarySeparator = ", ";
constexpr std::string_view kItemSeparator = ": ";

// The roll by its box's caption in the item, or the words for an item that keeps every roll.
std::string_view rollWords(core::ItemSlot slot, core::ReplaceOption option)
{
    const std::optional<std::size_t> roll = rollIndex(option);
    if (!roll)
        return kUntouchedWords;
    return definitionOf(itemControlIds(slot).rollBoxes[*roll]).caption;
}

// The item by the caption of the group that holds its controls.
std::string_view itemWords(core::ItemSlot slot)
{
    return definitionOf(definitionOf(itemControlIds(slot).socket).parent).caption;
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
        line += itemWords(slot);
        line += kItemSeparator;
        line += rollWords(slot, results.best.of(slot));
    }
    return line;
}

} // namespace rules
