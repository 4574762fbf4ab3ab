// Fuzz target for a whole recalculation of the core with arbitrary figures, boxes, list
// positions and CC/APS texts: it either writes the complete texts, or stops with one of the four
// platform errors at a point the written texts agree with (the report unwritten, two, five or all
// of its lines, the captions a prefix of their fixed order). The allowed options and the best
// choice are checked against the boxes and a brute-force search of the table.
//
// Input, little-endian, zeros when short: five int32 current figures (Dexterity, CD, Elemental,
// weapon minimum, maximum); for each item a box byte (bit 0 socket, bits 1-5 the rolls), a list
// byte (bits 0-2 the position, bit 7 makes it negative: -1 - position) and five int32 rolls
// (Dexterity, CD, Elemental, minimum, maximum); a byte for the previous best choice; then the
// CC text and the APS text, each a length byte (up to 16) and its bytes.
#include "core/calculator.h"
#include "fuzz/fuzz_check.h"
#include "runtime/decimal_parse.h"
#include "runtime/errors.h"
#include "support/fake_inputs.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace
{

using core::ItemSlot;
using core::kItemSlots;
using core::kOptionCount;
using core::ReplaceOption;

constexpr std::size_t kMaxTextBytes = 16;
constexpr unsigned kPositionBits = 0x07;
constexpr unsigned kNegativePositionBit = 0x80;
constexpr std::size_t kFullReportLines = 8;
// The report as a recalculation stops in it: heading and rule; then the three item lines.
constexpr std::size_t kLinesBeforeItems = 2;
constexpr std::size_t kLinesBeforeTotals = 5;
constexpr std::size_t kLossCaptions = 15;
constexpr float kNoScore = -1.0F;

const std::string kHeading = "Best choice for maximum \"Gemwright-DPS\" is:";
const std::string kRule(53, '-');
const std::vector<std::string> kEarlierReport = {"an earlier report", "stays until cleared"};

class Reader
{
public:
    Reader(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    std::int32_t int32()
    {
        std::uint32_t bits = 0;
        for (unsigned shift = 0; shift < 32; shift += 8)
            bits |= std::uint32_t{byte()} << shift;
        return static_cast<std::int32_t>(bits);
    }
    std::string text()
    {
        const std::size_t length =
            std::min<std::size_t>(byte() % (kMaxTextBytes + 1), m_size - std::min(m_pos, m_size));
        std::string result(reinterpret_cast<const char *>(m_data + m_pos), length);
        m_pos += length;
        return result;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

struct Scenario {
    testing_support::FakeInputs inputs;
    core::BestCombination earlierBest;
};

Scenario readScenario(const std::uint8_t *data, std::size_t size)
{
    Reader in(data, size);
    Scenario scenario;
    auto &inputs = scenario.inputs;
    inputs.currentDexterity = in.int32();
    inputs.currentCritDamage = in.int32();
    inputs.currentElemental = in.int32();
    inputs.currentWeaponMin = in.int32();
    inputs.currentWeaponMax = in.int32();
    for (const ItemSlot slot : kItemSlots) {
        auto &item = inputs.item(slot);
        const unsigned boxes = in.byte();
        item.socketWanted = (boxes & 1U) != 0;
        for (const ReplaceOption option : core::kRollOptions)
            item.rollSelected[core::optionIndex(option)] =
                ((boxes >> core::optionIndex(option)) & 1U) != 0;
        const unsigned list = in.byte();
        const int position = static_cast<int>(list & kPositionBits);
        item.critChanceIndex = (list & kNegativePositionBit) != 0 ? -1 - position : position;
        item.dexterity = in.int32();
        item.critDamage = in.int32();
        item.elemental = in.int32();
        item.weaponMin = in.int32();
        item.weaponMax = in.int32();
    }
    const unsigned best = in.byte();
    const auto option = [](unsigned number) {
        return *core::replaceOptionFromNumber(static_cast<int>(number % kOptionCount));
    };
    scenario.earlierBest = {option(best), option(best / kOptionCount),
                            option(best / kOptionCount / kOptionCount)};
    inputs.currentCritChanceText = in.text();
    inputs.currentAttacksPerSecondText = in.text();
    return scenario;
}

// Keeps every write in order, and the report box as the window would show it.
class EventWriter : public core::ResultWriter
{
public:
    struct Event {
        enum Kind { Clear, Line, ScreenDps, Loss } kind;
        std::string text;
        int slot = 0;
        ReplaceOption option = core::kUntouched;
        friend bool operator==(const Event &, const Event &) = default;
    };

    std::vector<Event> events;
    std::vector<std::string> report = kEarlierReport;

    void clearReport() override
    {
        events.push_back({Event::Clear, {}});
        report.clear();
    }
    void appendReportLine(std::string_view line) override
    {
        events.push_back({Event::Line, std::string(line)});
        report.emplace_back(line);
    }
    void setScreenDpsCaption(std::string_view caption) override
    {
        events.push_back({Event::ScreenDps, std::string(caption)});
    }
    void setLossCaption(ItemSlot slot, ReplaceOption option, std::string_view caption) override
    {
        events.push_back({Event::Loss, std::string(caption), core::slotIndex(slot), option});
    }

    std::size_t count(Event::Kind kind) const
    {
        return static_cast<std::size_t>(std::count_if(
            events.begin(), events.end(), [kind](const Event &e) { return e.kind == kind; }));
    }
};

enum class Failure { None, ConvertError, InvalidOp, ZeroDivide, Overflow };

const char *name(Failure failure)
{
    switch (failure) {
    case Failure::None:
        return "no error";
    case Failure::ConvertError:
        return "EConvertError";
    case Failure::InvalidOp:
        return "EInvalidOp";
    case Failure::ZeroDivide:
        return "EZeroDivide";
    case Failure::Overflow:
        break;
    }
    return "EOverflow";
}

struct Outcome {
    Failure failure = Failure::None;
    std::string message;
    EventWriter output;
    core::CalculationState state;
};

Outcome run(const Scenario &scenario)
{
    Outcome outcome;
    outcome.state.best = scenario.earlierBest;
    try {
        core::Recalculate(scenario.inputs, outcome.output, outcome.state);
    } catch (const runtime::EConvertError &error) {
        outcome.failure = Failure::ConvertError;
        outcome.message = error.message();
    } catch (const runtime::EInvalidOp &) {
        outcome.failure = Failure::InvalidOp;
    } catch (const runtime::EZeroDivide &) {
        outcome.failure = Failure::ZeroDivide;
    } catch (const runtime::EOverflow &) {
        outcome.failure = Failure::Overflow;
    } catch (const std::exception &error) {
        fuzz::fail(std::string("unexpected ") + typeid(error).name() + ": " + error.what());
    }
    return outcome;
}

std::string convertMessage(std::string_view text)
{
    return "'" + std::string(text) + "' ist kein gültiger Gleitkommawert";
}

bool reads(std::string_view text)
{
    return runtime::tryParseDecimal(text).has_value();
}

// What the boxes say, worked out here without the core.
bool allowedByBoxes(const testing_support::FakeInputs &inputs, ItemSlot slot, ReplaceOption option)
{
    const auto &item = inputs.items[static_cast<std::size_t>(core::slotIndex(slot))];
    if (option == core::kUntouched)
        return !item.socketWanted;
    return item.socketWanted && item.rollSelected[core::optionIndex(option)];
}

void checkAllowedOptions(const Scenario &scenario, const core::AllowedOptions &allowed)
{
    for (const ItemSlot slot : kItemSlots)
        for (const ReplaceOption option : core::kReplaceOptions)
            fuzz::check(
                allowed.allows(slot, option) == allowedByBoxes(scenario.inputs, slot, option), [&] {
                    return "allowed flag of item " + std::to_string(core::slotIndex(slot) + 1) +
                           " option " + std::to_string(core::optionIndex(option)) +
                           " disagrees with the boxes";
                });
}

// The options of Ring 1, Ring 2 and the Amulet at a place 0 to 215 of the table, in table order.
core::BestCombination cellOptions(int cell)
{
    const auto option = [](int number) { return *core::replaceOptionFromNumber(number); };
    return {option(cell / (kOptionCount * kOptionCount)),
            option(cell / kOptionCount % kOptionCount), option(cell % kOptionCount)};
}

// Brute force: the highest allowed score; the winner must be an allowed cell holding it with no
// allowed cell of the same score before it in table order, and there is one exactly when that
// score is above -1.
void checkBestChoice(const Scenario &scenario, const core::CalculationState &state)
{
    std::optional<float> highest;
    for (int cell = 0; cell < kOptionCount * kOptionCount * kOptionCount; ++cell) {
        const auto [r1, r2, am] = cellOptions(cell);
        if (state.allowed.allows(ItemSlot::Ring1, r1) &&
            state.allowed.allows(ItemSlot::Ring2, r2) && state.allowed.allows(ItemSlot::Amulet, am))
            highest =
                std::max(highest.value_or(state.table.at(r1, r2, am)), state.table.at(r1, r2, am));
    }
    const bool winnerExpected = highest && *highest > kNoScore;
    fuzz::check(state.bestFound == winnerExpected, [&] {
        return std::string("best found is ") + (state.bestFound ? "true" : "false");
    });
    if (!state.bestFound) {
        fuzz::check(state.best == scenario.earlierBest,
                    [] { return std::string("a search without winner changed the best choice"); });
        return;
    }
    const auto &best = state.best;
    const bool allowed = state.allowed.allows(ItemSlot::Ring1, best.ring1) &&
                         state.allowed.allows(ItemSlot::Ring2, best.ring2) &&
                         state.allowed.allows(ItemSlot::Amulet, best.amulet);
    fuzz::check(allowed && state.table.at(best.ring1, best.ring2, best.amulet) == *highest,
                [&] { return std::string("the best choice is not the highest allowed cell"); });
    const auto chosen = static_cast<int>(
        (core::optionIndex(best.ring1) * kOptionCount + core::optionIndex(best.ring2)) *
            kOptionCount +
        core::optionIndex(best.amulet));
    for (int cell = 0; cell < chosen; ++cell) {
        const auto [r1, r2, am] = cellOptions(cell);
        const bool earlierAllowed = state.allowed.allows(ItemSlot::Ring1, r1) &&
                                    state.allowed.allows(ItemSlot::Ring2, r2) &&
                                    state.allowed.allows(ItemSlot::Amulet, am);
        fuzz::check(!earlierAllowed || !(state.table.at(r1, r2, am) == *highest),
                    [&] { return "an equal allowed cell comes before the best choice"; });
    }
}

std::vector<std::string> noWinnerLines(const Scenario &scenario)
{
    static constexpr const char *kNames[] = {"Ring 1", "Ring 2", "Amulet"};
    std::vector<std::string> lines = {kHeading, kRule};
    for (const ItemSlot slot : kItemSlots) {
        bool any = false;
        for (const ReplaceOption option : core::kReplaceOptions)
            any = any || allowedByBoxes(scenario.inputs, slot, option);
        if (!any)
            lines.push_back(std::string(kNames[core::slotIndex(slot)]) +
                            ": no roll is checked to give up for the socket");
    }
    if (lines.size() == kLinesBeforeItems)
        lines.emplace_back("No allowed combination has a usable damage score");
    return lines;
}

// "-?digits.dd" or the scientific form "-?d[.ddd]Edd", as the number texts are written.
bool isFigure(std::string_view text)
{
    const auto digits = [](std::string_view run) {
        return !run.empty() && run.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (text.starts_with('-'))
        text.remove_prefix(1);
    const std::size_t e = text.find('E');
    const std::size_t point = text.find('.');
    if (e != std::string_view::npos) {
        const std::string_view mantissa = text.substr(0, e);
        return digits(text.substr(e + 1)) && text.size() - e > 2 && digits(mantissa.substr(0, 1)) &&
               (mantissa.size() == 1 || (mantissa[1] == '.' && digits(mantissa.substr(2))));
    }
    return point != std::string_view::npos && digits(text.substr(0, point)) &&
           text.size() - point == 3 && digits(text.substr(point + 1));
}

bool wraps(std::string_view text, std::string_view prefix, std::string_view suffix)
{
    return text.size() >= prefix.size() + suffix.size() && text.starts_with(prefix) &&
           text.ends_with(suffix) &&
           isFigure(text.substr(prefix.size(), text.size() - prefix.size() - suffix.size()));
}

void checkItemLine(const std::string &line, ItemSlot slot, ReplaceOption option)
{
    static constexpr const char *kNames[] = {"Ring 1", "Ring 2", "Amulet"};
    static constexpr const char *kRolls[] = {"", "Dexterity", "CC", "CD", "Elemental", "Min-Max"};
    const std::string name = kNames[core::slotIndex(slot)];
    const bool ok =
        option == core::kUntouched
            ? line == name + ": untouched"
            : wraps(line, name + ": Replace " + kRolls[core::optionIndex(option)] + " (losing ",
                    "% damage)");
    fuzz::check(ok, [&] { return "item line \"" + line + "\""; });
}

// The report after a recalculation that cleared it; returns whether it is complete.
bool checkReport(const Scenario &scenario, const Outcome &outcome)
{
    const auto &state = outcome.state;
    const auto &report = outcome.output.report;
    const auto describe = [&] {
        std::string text = std::string(name(outcome.failure)) + " with the report:";
        for (const auto &line : report)
            text += "\n  " + line;
        return text;
    };
    fuzz::check(report.size() >= kLinesBeforeItems && report[0] == kHeading && report[1] == kRule,
                describe);
    if (!state.bestFound) {
        fuzz::check(report == noWinnerLines(scenario), describe);
        return true;
    }

    const float untouched = state.table.untouched();
    const auto &best = state.best;
    const float bestScore = state.table.at(best.ring1, best.ring2, best.amulet);
    switch (report.size()) {
    case kLinesBeforeItems:
        // The three losses are formed before any item line, all divided by the untouched score:
        // a zero fails at Ring 1's, an overflow at any of them.
        if (untouched == 0.0F) {
            const bool zeroCell =
                state.table.at(best.ring1, core::kUntouched, core::kUntouched) == 0.0F;
            fuzz::check(outcome.failure == (zeroCell ? Failure::InvalidOp : Failure::ZeroDivide),
                        describe);
        } else {
            fuzz::check(outcome.failure == Failure::Overflow, describe);
        }
        return false;
    case kLinesBeforeTotals:
        fuzz::check(untouched != 0.0F, describe);
        fuzz::check(outcome.failure ==
                        (bestScore == 0.0F ? Failure::ZeroDivide : Failure::Overflow),
                    describe);
        break;
    case kFullReportLines:
        fuzz::check(report[5] == kRule && wraps(report[6], "Damage loss overall is ", "%.") &&
                        wraps(report[7],
                              "Your legendary gems should increase your damage by at least ",
                              "% to compensate this loss."),
                    describe);
        break;
    default:
        fuzz::fail(describe());
    }
    checkItemLine(report[2], ItemSlot::Ring1, best.ring1);
    checkItemLine(report[3], ItemSlot::Ring2, best.ring2);
    checkItemLine(report[4], ItemSlot::Amulet, best.amulet);
    return report.size() == kFullReportLines;
}

// The writes come in the fixed order: clear, report lines, the DPS caption, then the loss
// captions item by item and roll by roll; an error cuts the sequence short.
void checkWriteOrder(const EventWriter &output)
{
    using Event = EventWriter::Event;
    std::size_t i = 0;
    const auto &events = output.events;
    if (events.empty())
        return;
    fuzz::check(events[i++].kind == Event::Clear, [] { return "the report is not cleared first"; });
    while (i < events.size() && events[i].kind == Event::Line)
        ++i;
    if (i < events.size()) {
        // The patterns' widths (4 and 2) never pad: the shortest figure is "0.00".
        fuzz::check(events[i].kind == Event::ScreenDps && wraps(events[i].text, "ScreenDPS: ", ""),
                    [&] { return "expected the DPS caption, got \"" + events[i].text + "\""; });
        ++i;
    }
    for (int expected = 0; i < events.size(); ++i, ++expected) {
        const Event &event = events[i];
        const int rolls = static_cast<int>(core::kRollOptions.size());
        const int slot = expected / rolls;
        const ReplaceOption option = core::kRollOptions[static_cast<std::size_t>(expected % rolls)];
        fuzz::check(
            event.kind == Event::Loss && event.slot == slot && event.option == option &&
                wraps(event.text, "-", "%"),
            [&] { return "loss caption out of order or malformed: \"" + event.text + "\""; });
    }
}

void checkOutcome(const Scenario &scenario, const Outcome &outcome)
{
    const auto &inputs = scenario.inputs;
    const auto &output = outcome.output;
    const auto &state = outcome.state;
    const auto describe = [&] { return std::string("unexpected ") + name(outcome.failure); };
    checkWriteOrder(output);

    if (output.count(EventWriter::Event::Clear) == 0) {
        // Stopped while filling the table: a bad CC text before any cell is written, else a
        // score beyond the single range.
        fuzz::check(output.report == kEarlierReport, describe);
        if (!reads(inputs.currentCritChanceText)) {
            fuzz::check(outcome.failure == Failure::ConvertError &&
                            outcome.message == convertMessage(inputs.currentCritChanceText),
                        [&] { return "bad CC text: " + fuzz::quoted(outcome.message); });
            fuzz::check(state.table.cells == core::OptionTable{}.cells,
                        [] { return "cells written before the CC text was read"; });
        } else {
            fuzz::check(outcome.failure == Failure::Overflow, describe);
        }
        checkAllowedOptions(scenario, state.allowed);
        return;
    }

    checkAllowedOptions(scenario, state.allowed);
    checkBestChoice(scenario, state);
    fuzz::check(reads(inputs.currentCritChanceText), [] { return "a bad CC text got through"; });
    if (!checkReport(scenario, outcome))
        return;

    const std::size_t captions = output.count(EventWriter::Event::Loss);
    if (output.count(EventWriter::Event::ScreenDps) == 0) {
        if (!reads(inputs.currentAttacksPerSecondText)) {
            fuzz::check(outcome.failure == Failure::ConvertError &&
                            outcome.message == convertMessage(inputs.currentAttacksPerSecondText),
                        [&] { return "bad APS text: " + fuzz::quoted(outcome.message); });
        } else {
            fuzz::check(outcome.failure == Failure::Overflow, describe);
        }
        return;
    }
    if (captions == kLossCaptions) {
        fuzz::check(outcome.failure == Failure::None, describe);
        return;
    }
    // Every loss divides by the untouched score, so a zero stops the first one, Ring 1's
    // Dexterity: 0/0 is an invalid operation, anything else over 0 a division by zero.
    if (state.table.untouched() == 0.0F) {
        const bool zeroCell =
            state.table.at(core::kDexterity, core::kUntouched, core::kUntouched) == 0.0F;
        fuzz::check(captions == 0 &&
                        outcome.failure == (zeroCell ? Failure::InvalidOp : Failure::ZeroDivide),
                    describe);
    } else
        fuzz::check(outcome.failure == Failure::Overflow, describe);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Scenario scenario = readScenario(data, size);
    const Outcome outcome = run(scenario);
    checkOutcome(scenario, outcome);

    // Nothing is kept between recalculations but the previous best choice.
    const Outcome again = run(scenario);
    fuzz::check(again.failure == outcome.failure && again.output.events == outcome.output.events,
                [] { return std::string("the same inputs gave different writes"); });
    return 0;
}
