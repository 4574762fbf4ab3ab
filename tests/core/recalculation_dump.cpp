// Writes the message of every error class, then every text, every score's bits and every error
// of a seeded series of random recalculations, then every write of a seeded series of sessions
// typed into the window through its rules, so two builds (hardware and software extended,
// x86-64 and the other targets) can be compared byte for byte: tools/test_soft_extended.sh and
// tools/test_targets.sh do that.
//
// Usage: recalculation_dump [count [sessions]]. Only raw 64-bit draws of std::mt19937_64 (which the
// standard fixes) decide the inputs, and floats are written as their bits, so the output depends
// on nothing but the calculation. The German messages go out as the program holds them, in
// UTF-8, and the lines end in a bare newline on Windows too.
#include "core/calculator.h"
#include "runtime/bit_cast.h"
#include "runtime/errors.h"
#include "support/fake_inputs.h"
#include "support/recording_writer.h"
#include "typed_sessions.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace
{

using core::ItemSlot;
using testing_support::FakeInputs;
using testing_support::ItemRolls;

constexpr int kDefaultCount = 3000;
constexpr std::uint64_t kSeed = 20240611;
constexpr int kDefaultSessions = 200;
constexpr std::uint64_t kSessionSeed = 20270102;

class Draw
{
public:
    explicit Draw(std::uint64_t seed) : m_random(seed) {}

    std::uint64_t bits() { return m_random(); }
    // low to high inclusive; the tiny bias of the remainder does not matter here.
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        return low +
               static_cast<std::int64_t>(m_random() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return between(0, 99) < percent; }

private:
    std::mt19937_64 m_random;
};

std::int32_t figure(Draw &draw, std::int64_t low, std::int64_t high)
{
    constexpr std::array<std::int32_t, 5> kExtremes = {std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max(), 0,
                                                       -1, 1};
    if (draw.chance(3))
        return kExtremes[static_cast<std::size_t>(draw.between(0, kExtremes.size() - 1))];
    if (draw.chance(3))
        return static_cast<std::int32_t>(draw.bits());
    return static_cast<std::int32_t>(draw.between(low, high));
}

std::string digits(Draw &draw, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + draw.between(0, 9));
    return text;
}

// Mostly what the masked fields hold ("50.0", " .460"), sometimes texts only typing or pasting
// elsewhere would give: long digit runs, exponents, signs, zero, figures beyond every range.
std::string decimalText(Draw &draw, int integerDigits, int fractionDigits)
{
    const std::int64_t kind = draw.between(0, 99);
    std::string text;
    if (kind < 70) {
        text = digits(draw, static_cast<int>(draw.between(0, integerDigits)));
        if (draw.chance(20) && !text.empty())
            text[0] = ' ';
        text += '.';
        text += digits(draw, fractionDigits);
    } else if (kind < 80) {
        text = digits(draw, static_cast<int>(draw.between(1, 40)));
        text += '.';
        text += digits(draw, static_cast<int>(draw.between(0, 40)));
    } else if (kind < 88) {
        constexpr std::int64_t kNearExponent = 40;
        constexpr std::int64_t kBeyondExtended = 4960;
        const std::int64_t reach = draw.chance(80) ? kNearExponent : kBeyondExtended;
        text = digits(draw, 3);
        text += 'e';
        text += std::to_string(draw.between(-reach, reach));
    } else if (kind < 92) {
        text = '-';
        text += digits(draw, 2);
        text += '.';
        text += digits(draw, 1);
    } else {
        // Zero, and a text that does not read.
        return std::string(kind < 97 ? "0" : "5 .0");
    }
    return text;
}

void randomItem(Draw &draw, ItemRolls &item)
{
    item.socketWanted = draw.chance(80);
    for (const core::ReplaceOption option : core::kRollOptions)
        item.rollSelected[core::optionIndex(option)] = draw.chance(60);
    item.dexterity = figure(draw, 0, 1000);
    item.critChanceIndex = static_cast<int>(draw.between(0, 4));
    item.critDamage = figure(draw, 0, 120);
    item.elemental = figure(draw, 0, 40);
    item.weaponMin = figure(draw, 0, 600);
    item.weaponMax = figure(draw, 0, 1200);
}

void randomInputs(Draw &draw, FakeInputs &inputs)
{
    inputs.currentDexterity = figure(draw, 0, 20000);
    inputs.currentCritChanceText = decimalText(draw, 2, 1);
    inputs.currentCritDamage = figure(draw, 0, 800);
    inputs.currentElemental = figure(draw, 0, 200);
    inputs.currentWeaponMin = figure(draw, 0, 5000);
    inputs.currentWeaponMax = figure(draw, 0, 9000);
    // A weapon without damage scores zero untouched: the losses divide by it.
    if (draw.chance(5)) {
        inputs.currentWeaponMin = 0;
        inputs.currentWeaponMax = 0;
    }
    inputs.currentAttacksPerSecondText = decimalText(draw, 1, 3);
    for (ItemRolls &item : inputs.items)
        randomItem(draw, item);
}

const char *errorName(const runtime::Exception &error)
{
    if (dynamic_cast<const runtime::EConvertError *>(&error) != nullptr)
        return "EConvertError";
    if (dynamic_cast<const runtime::EInvalidOp *>(&error) != nullptr)
        return "EInvalidOp";
    if (dynamic_cast<const runtime::EZeroDivide *>(&error) != nullptr)
        return "EZeroDivide";
    if (dynamic_cast<const runtime::EOverflow *>(&error) != nullptr)
        return "EOverflow";
    return "Exception";
}

void writeErrorMessages()
{
    const std::array<std::string, 5> messages = {
        runtime::EConvertError("5 .0").message(), runtime::EInvalidOp().message(),
        runtime::EZeroDivide().message(), runtime::EOverflow().message(),
        runtime::EInputError().message()};
    for (const std::string &message : messages)
        std::printf("message: %s | box: %s\n", message.c_str(),
                    runtime::messageForErrorBox(message).c_str());
}

void writeState(const testing_support::RecordingWriter &output, const core::CalculationState &state)
{
    for (const std::string &line : output.report)
        std::printf("report: %s\n", line.c_str());
    std::printf("screen: %s\nlosses:", output.screenDps.c_str());
    for (const ItemSlot slot : core::kItemSlots)
        for (const core::ReplaceOption option : core::kRollOptions)
            std::printf(" %s", output.loss(slot, option).c_str());
    std::printf("\nbest: %zu %zu %zu found %d\ncells:", core::optionIndex(state.best.ring1),
                core::optionIndex(state.best.ring2), core::optionIndex(state.best.amulet),
                state.bestFound ? 1 : 0);
    for (const auto &plane : state.table.cells)
        for (const auto &row : plane)
            for (const float cell : row)
                std::printf(" %08x", runtime::bitCast<std::uint32_t>(cell));
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
#ifdef _WIN32
    // Text mode would write every newline as CR LF.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    const int count = argc > 1 ? std::atoi(argv[1]) : kDefaultCount;
    writeErrorMessages();
    Draw draw(kSeed);
    for (int run = 0; run < count; ++run) {
        FakeInputs inputs;
        randomInputs(draw, inputs);
        testing_support::RecordingWriter output;
        core::CalculationState state;
        std::printf("run %d: cc '%s' aps '%s'\n", run, inputs.currentCritChanceText.c_str(),
                    inputs.currentAttacksPerSecondText.c_str());
        try {
            core::Recalculate(inputs, output, state);
        } catch (const runtime::Exception &error) {
            std::printf("error: %s %s\n", errorName(error), error.message().c_str());
        }
        writeState(output, state);
    }
    testing_support::writeTypedSessions(argc > 2 ? std::atoi(argv[2]) : kDefaultSessions,
                                        kSessionSeed);
    return 0;
}
