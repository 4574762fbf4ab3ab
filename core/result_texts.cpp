// The report lines, the screen DPS caption and the fifteen loss captions.
#include "core/result_texts.h"

#include "core/damage_model.h"
#include "runtime/extended.h"
#include "runtime/number_format.h"

#include <array>
#include <string>

namespace core
{

using runtime::Extended;

namespace
{

const Extended kOne = Extended::fromInt(1);
const Extended kPercent = Extended::fromInt(100);

constexpr std::string_view kReportHeading = "Best choice for maximum \"Gemwright-DPS\" is:";
constexpr std::string_view kReportRule = "-----------------------------------------------------";
constexpr std::string_view kOverallLossPattern = "Damage loss overall is %2.2f%%.";
constexpr std::string_view kCompensationPattern =
    "Your legendary gems should increase your damage by at least %2.2f%% to compensate this loss.";
constexpr std::string_view kScreenDpsPattern = "ScreenDPS: %4.2f";
constexpr std::string_view kLossLabelPattern = "-%2.2f%%";
constexpr std::string_view kNoUsableScore = "No allowed combination has a usable damage score";

// Ordered as ItemSlot numbers the items: itemName indexes by slotIndex, so both must change
// together.
constexpr std::array<std::string_view, kItemCount> kItemNames = {"Ring 1", "Ring 2", "Amulet"};
// Indexed by ReplaceOption; the untouched option has no roll name.
constexpr std::array<std::string_view, kOptionCount> kRollNames = {"",   "Dexterity", "CC",
                                                                   "CD", "Elemental", "Min-Max"};

std::string_view itemName(ItemSlot slot)
{
    return kItemNames[static_cast<std::size_t>(slotIndex(slot))];
}

// The finished line is itself the pattern for formatPattern, so a percent sign added to an item or
// roll name would be read as part of a format. An untouched item returns before the formatting and
// its loss is not shown.
std::string itemLine(ItemSlot slot, ReplaceOption option, float loss)
{
    std::string line(itemName(slot));
    if (option == kUntouched)
        return line + ": untouched";
    line += ": Replace ";
    line += kRollNames[optionIndex(option)];
    line += " (losing %2.2f%% damage)";
    return runtime::formatPattern(line, Extended::fromSingle(loss));
}

// The other two items stay untouched, so the cell isolates one item's change. With kUntouched all
// three branches reach the same untouched cell.
float cellOfSingleChange(const OptionTable &table, ItemSlot slot, ReplaceOption option)
{
    switch (slot) {
    case ItemSlot::Ring1:
        return table.at(option, kUntouched, kUntouched);
    case ItemSlot::Ring2:
        return table.at(kUntouched, option, kUntouched);
    case ItemSlot::Amulet:
        break;
    }
    return table.at(kUntouched, kUntouched, option);
}

// An item whose socket is wanted but none of whose rolls may be given up has no allowed option.
bool hasNoAllowedOption(const AllowedOptions &allowed, ItemSlot slot)
{
    // The untouched option is included, so an item that wants no socket is not reported here.
    for (const ReplaceOption option : kReplaceOptions)
        if (allowed.allows(slot, option))
            return false;
    return true;
}

// Without a winner the table names no combination worth reporting; say why instead.
void writeNoWinner(const AllowedOptions &allowed, ResultWriter &output)
{
    // One item without an option is enough to leave the search empty, since a combination needs an
    // option from all three. Each such item gets its own line.
    bool namedAnItem = false;
    for (const ItemSlot slot : kItemSlots) {
        if (hasNoAllowedOption(allowed, slot)) {
            output.appendReportLine(std::string(itemName(slot)) +
                                    ": no roll is checked to give up for the socket");
            namedAnItem = true;
        }
    }
    // Here every item had an option, yet no allowed score was above -1.0.
    if (!namedAnItem)
        output.appendReportLine(kNoUsableScore);
}

} // namespace

// With an untouched score of 200 and a cell of 150 the quotient is 0.75 and the loss 25. The
// result is negative when giving up the roll raises the score.
float SingleChangeLoss(const OptionTable &table, ItemSlot slot, ReplaceOption option)
{
    // Quotient first, then 1 minus it, then times 100: this order sets the last bit.
    const Extended quotient = Extended::fromSingle(cellOfSingleChange(table, slot, option)) /
                              Extended::fromSingle(table.untouched());
    return ((kOne - quotient) * kPercent).toSingle();
}

void WriteReport(const CalculationState &state, ResultWriter &output)
{
    output.clearReport();
    output.appendReportLine(kReportHeading);
    output.appendReportLine(kReportRule);
    // The return must come before best is read, as it can still hold the winner of an earlier run.
    if (!state.bestFound) {
        writeNoWinner(state.allowed, output);
        return;
    }

    const BestCombination &best = state.best;
    // All three losses are formed before any item line is written, also for untouched items.
    std::array<float, kItemCount> itemLosses{};
    // An untouched score of zero fails in this loop, leaving only the heading and the rule in the
    // report.
    for (const ItemSlot slot : kItemSlots)
        itemLosses[static_cast<std::size_t>(slotIndex(slot))] =
            SingleChangeLoss(state.table, slot, best.of(slot));
    for (const ItemSlot slot : kItemSlots)
        output.appendReportLine(
            itemLine(slot, best.of(slot), itemLosses[static_cast<std::size_t>(slotIndex(slot))]));

    const Extended untouched = Extended::fromSingle(state.table.untouched());
    const Extended bestScore =
        Extended::fromSingle(state.table.at(best.ring1, best.ring2, best.amulet));
    // Read from the combined cell because single losses do not simply add up: losing 20% through
    // Elemental on one item and 25% through Dexterity on another leaves 0.8 * 0.75 = 0.6, a loss
    // of 40%, not 45%.
    const float overallLoss = ((kOne - bestScore / untouched) * kPercent).toSingle();
    // The gain is measured from the reduced score, so it exceeds the loss: from 200 down to 150 is
    // 25%, but back up takes 33.33%. A best score of zero fails here, after the item lines and
    // before the closing rule.
    const float compensation = ((untouched / bestScore - kOne) * kPercent).toSingle();

    output.appendReportLine(kReportRule);
    output.appendReportLine(
        runtime::formatPattern(kOverallLossPattern, Extended::fromSingle(overallLoss)));
    output.appendReportLine(
        runtime::formatPattern(kCompensationPattern, Extended::fromSingle(compensation)));
}

void ShowScreenDps(const InputView &inputs, ResultWriter &output)
{
    // Worked out from the inputs, not the table, whose scores leave out attack speed.
    const float screenDps = ComputeScreenDps(inputs);
    output.setScreenDpsCaption(
        runtime::formatPattern(kScreenDpsPattern, Extended::fromSingle(screenDps)));
}

void ShowSingleChangeLosses(const OptionTable &table, ResultWriter &output)
{
    for (const ItemSlot slot : kItemSlots) {
        // The allowed flags play no part, so the captions are also rewritten when the search found
        // no winner. An error midway leaves the later captions as they were.
        for (const ReplaceOption option : kRollOptions) {
            const float loss = SingleChangeLoss(table, slot, option);
            output.setLossCaption(
                slot, option,
                runtime::formatPattern(kLossLabelPattern, Extended::fromSingle(loss)));
        }
    }
}

} // namespace core
