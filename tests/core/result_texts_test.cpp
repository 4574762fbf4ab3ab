// The report, the screen DPS caption and the loss captions, character for character, and what
// stays written when a recalculation stops with an error.
#include "core/calculator.h"
#include "support/fake_inputs.h"
#include "support/option_numbers.h"
#include "support/recording_writer.h"
#include "support/row_name.h"
#include "support/x87_control_word.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using core::ItemSlot;
using testing_support::combination;
using testing_support::FakeInputs;
using testing_support::RecordingWriter;
using Lines = std::vector<std::string>;

// Written twice in a complete report, above and below the three item lines. A report that ends
// after its first rule therefore stopped before any item line was written.
const std::string kRule(53, '-');
const std::string kHeading = "Best choice for maximum \"Gemwright-DPS\" is:";

// Holds one set of inputs, one writer and one state for the length of a test, so a second
// recalculate() sees what the first left behind. The error tests depend on this: they run once on
// good inputs, spoil one of them, run again and compare which outputs moved.
class Recalculation : public ::testing::Test
{
protected:
    FakeInputs inputs;
    RecordingWriter output;
    // Carries the score table and the best combination from one run to the next. The best
    // combination survives a run that finds no winner.
    core::CalculationState state;

    void recalculate() { core::Recalculate(inputs, output, state); }

    // Runs a recalculation that must fail with E; returns the error's message.
    template <typename E> std::string recalculateExpecting()
    {
        // Only E is caught. An exception of another type leaves this function and fails the test
        // in GoogleTest, so a wrong error type cannot pass as the expected one.
        try {
            recalculate();
        } catch (const E &error) {
            return error.message();
        }
        ADD_FAILURE() << "the recalculation did not raise the expected error";
        return {};
    }
};

TEST_F(Recalculation, DefaultsGiveTheStartUpTexts)
{
    // The winner is Dexterity, CC, Dexterity. Dexterity losses add up while CC multiplies: (1 -
    // 0.1543) * (1 - 0.0720) = 0.7848, a loss of 21.52%. Dexterity on all three items would lose
    // 6.17 + 6.17 + 9.26 = 21.60%, so the smallest single loss on each item does not give the best
    // whole. The compensation is 1 / 0.7848 - 1 = 27.42%.
    recalculate();
    EXPECT_EQ(output.report,
              (Lines{kHeading, kRule, "Ring 1: Replace Dexterity (losing 6.17% damage)",
                     "Ring 2: Replace CC (losing 7.20% damage)",
                     "Amulet: Replace Dexterity (losing 9.26% damage)", kRule,
                     "Damage loss overall is 21.52%.",
                     "Your legendary gems should increase your damage by at least "
                     "27.42% to compensate this loss."}));
    EXPECT_EQ(output.screenDps, "ScreenDPS: 679995.00");

    // Rows follow the slot order Ring 1, Ring 2, Amulet, and columns are options 1 to 5:
    // Dexterity, CC, CD, Elemental, Min-Max. Option 0 means untouched and has no loss label, hence
    // the option - 1 in the lookup below.
    const std::vector<std::vector<std::string>> expectedLosses = {
        {"-6.17%", "-7.20%", "-10.00%", "-14.29%", "-3.26%"},
        {"-6.17%", "-7.20%", "-10.00%", "-14.29%", "-3.26%"},
        {"-9.26%", "-12.00%", "-20.00%", "-14.29%", "-3.26%"}};
    for (const ItemSlot slot : core::kItemSlots)
        for (int option = 1; option <= 5; ++option)
            EXPECT_EQ(output.loss(slot, testing_support::option(option)),
                      expectedLosses[static_cast<std::size_t>(core::slotIndex(slot))]
                                    [static_cast<std::size_t>(option - 1)])
                << "item " << core::slotIndex(slot) + 1 << " option " << option;
}

TEST_F(Recalculation, LossFiguresAreTheSinglesBehindTheTexts)
{
    recalculate();
    // Reads the table that recalculate() has just filled, so it must not be called before that
    // run.
    const auto loss = [&](ItemSlot slot, int option) {
        return core::SingleChangeLoss(state.table, slot, testing_support::option(option));
    };
    EXPECT_FLOAT_EQ(loss(ItemSlot::Ring1, 1), 6.1728396F);
    // EXPECT_FLOAT_EQ allows four units in the last place, about 0.0000019 here. A plain 7.2 would
    // miss by 0.0000036 and fail, so the expected figure has to keep its single-precision error.
    EXPECT_FLOAT_EQ(loss(ItemSlot::Ring1, 2), 7.2000036F);
    EXPECT_EQ(loss(ItemSlot::Ring1, 3), 10.0F);
    EXPECT_EQ(loss(ItemSlot::Amulet, 2), 12.0F);
    EXPECT_EQ(loss(ItemSlot::Amulet, 3), 20.0F);
    EXPECT_FLOAT_EQ(loss(ItemSlot::Ring1, 4), 14.285714F);
    EXPECT_FLOAT_EQ(loss(ItemSlot::Amulet, 1), 9.2592592F);
    EXPECT_FLOAT_EQ(loss(ItemSlot::Ring2, 5), 3.2608695F);
}

// One row of inputs and the report they must give. The change is applied to fresh default inputs,
// and the percentages are written without their sign because the test puts them into the full
// sentences.
struct ReportCase {
    std::string name;
    // GoogleTest finds this through argument-dependent lookup and prints the row's name in place
    // of its raw bytes.
    friend void PrintTo(const ReportCase &row, std::ostream *out) { *out << row.name; }
    std::function<void(FakeInputs &)> change;
    Lines itemLines;
    std::string overall;
    std::string compensation;
};

class Report : public ::testing::TestWithParam<ReportCase>
{
};

TEST_P(Report, ReadsLineForLine)
{
    FakeInputs inputs;
    GetParam().change(inputs);
    RecordingWriter output;
    core::CalculationState state;
    core::Recalculate(inputs, output, state);
    // The fixed lines are built here and only the varying parts come from the row, so a change of
    // wording in the report needs one edit for all rows.
    Lines expected{kHeading, kRule};
    expected.insert(expected.end(), GetParam().itemLines.begin(), GetParam().itemLines.end());
    expected.push_back(kRule);
    expected.push_back("Damage loss overall is " + GetParam().overall + "%.");
    expected.push_back("Your legendary gems should increase your damage by at least " +
                       GetParam().compensation + "% to compensate this loss.");
    EXPECT_EQ(output.report, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Report,
    ::testing::Values(ReportCase{"no_socket_wanted",
                                 [](FakeInputs &in) {
                                     // With no socket wanted, the untouched combination is the one
                                     // left to choose. It is compared with itself, which gives
                                     // 0.00 for both the loss and the compensation.
                                     for (auto &item : in.items)
                                         item.socketWanted = false;
                                 },
                                 {"Ring 1: untouched", "Ring 2: untouched", "Amulet: untouched"},
                                 "0.00",
                                 "0.00"},
                      // Giving up negative rolls raises the damage: the loss is negative.
                      ReportCase{"ring1_minmax_negative_rolls",
                                 [](FakeInputs &in) {
                                     auto &ring1 = in.item(ItemSlot::Ring1);
                                     // The negative rolls have to be selected before the search
                                     // may give them up. The gain of 3.26% multiplies with the two
                                     // Dexterity losses: 1.0326 * (1 - 0.1543) = 0.8733, so the
                                     // loss is 12.67% and the compensation 1 / 0.8733 - 1 =
                                     // 14.51%.
                                     ring1.rollSelected[core::optionIndex(core::kMinMax)] = true;
                                     ring1.weaponMin = -50;
                                     ring1.weaponMax = -100;
                                 },
                                 {"Ring 1: Replace Min-Max (losing -3.26% damage)",
                                  "Ring 2: Replace Dexterity (losing 6.17% damage)",
                                  "Amulet: Replace Dexterity (losing 9.26% damage)"},
                                 "12.67",
                                 "14.51"},
                      ReportCase{"every_box_checked",
                                 [](FakeInputs &in) {
                                     // The fill also sets index 0, the untouched option, yet each
                                     // item still gives up a roll: a wanted socket rules out
                                     // leaving the item untouched. Min-Max losses add up, 3 * 3.26
                                     // = 9.78%, and 1 / 0.9022 - 1 = 10.84%.
                                     for (auto &item : in.items)
                                         item.rollSelected.fill(true);
                                 },
                                 {"Ring 1: Replace Min-Max (losing 3.26% damage)",
                                  "Ring 2: Replace Min-Max (losing 3.26% damage)",
                                  "Amulet: Replace Min-Max (losing 3.26% damage)"},
                                 "9.78",
                                 "10.84"},
                      ReportCase{"socket_on_amulet_alone_cd_and_elemental",
                                 [](FakeInputs &in) {
                                     in.item(ItemSlot::Ring1).socketWanted = false;
                                     in.item(ItemSlot::Ring2).socketWanted = false;
                                     // Indexes 3 and 4 are CD and Elemental. On the amulet they
                                     // cost 20.00% and 14.29%, so Elemental wins, and making up
                                     // for a loss of one seventh takes 7/6 - 1 = 16.67%.
                                     in.item(ItemSlot::Amulet).rollSelected = {false, false, false,
                                                                               true,  true,  false};
                                 },
                                 {"Ring 1: untouched", "Ring 2: untouched",
                                  "Amulet: Replace Elemental (losing 14.29% damage)"},
                                 "14.29",
                                 "16.67"}),
    testing_support::RowName{});

TEST_F(Recalculation, NegativeAndZeroLossesKeepTheLabelPattern)
{
    auto &ring1 = inputs.item(ItemSlot::Ring1);
    ring1.rollSelected[core::optionIndex(core::kMinMax)] = true;
    ring1.weaponMin = -50;
    ring1.weaponMax = -100;
    recalculate();
    // The label is a fixed minus sign followed by the signed loss, so a loss of -3.26 shows two
    // signs. A zero loss keeps the fixed sign too, as the second half of the test checks.
    EXPECT_EQ(output.loss(ItemSlot::Ring1, core::kMinMax), "--3.26%");

    ring1.weaponMin = 0;
    ring1.weaponMax = 0;
    recalculate();
    EXPECT_EQ(output.loss(ItemSlot::Ring1, core::kMinMax), "-0.00%");
}

TEST_F(Recalculation, ScreenDpsHalvesRoundAwayFromZero)
{
    // The value is 46585.125, exactly halfway between two texts. Rounding half to even would show
    // .12, while away from zero gives .13.
    inputs.currentWeaponMin = 2101;
    inputs.currentAttacksPerSecondText = "0.100";
    recalculate();
    EXPECT_EQ(output.screenDps, "ScreenDPS: 46585.13");

    inputs.currentWeaponMin = 2100;
    inputs.currentAttacksPerSecondText = "1.460";
    // Neighbouring single-precision values near 413165 are 1/32 apart, so the .97 is the text of
    // .96875. Doing this calculation in a wider type could change the last digit.
    inputs.currentCritChanceText = "17.3";
    recalculate();
    EXPECT_EQ(output.screenDps, "ScreenDPS: 413164.97");
}

TEST_F(Recalculation, ZeroWeaponDamageStopsAfterTheHeadingWithAnInvalidOperation)
{
    recalculate();
    // A copy, not a reference, because the failing run writes to the same output.
    const RecordingWriter before = output;
    // Every score becomes zero, so the loss is 0 / 0, which raises an invalid operation and not a
    // division by zero. The search has already finished by then: among equal scores it settles on
    // the first allowed combination, 1, 1, 1, replacing the 1, 2, 1 of the first run.
    inputs.currentWeaponMin = 0;
    inputs.currentWeaponMax = 0;
    EXPECT_EQ(recalculateExpecting<runtime::EInvalidOp>(), "Ungültige Gleitkommaoperation");
    EXPECT_EQ(state.best, combination(1, 1, 1));
    EXPECT_EQ(output.report, (Lines{kHeading, kRule}));
    EXPECT_EQ(output.screenDps, before.screenDps);
    EXPECT_EQ(output.losses, before.losses);
}

TEST_F(Recalculation, AZeroBestCellStopsAtTheCompensation)
{
    recalculate();
    const RecordingWriter before = output;
    inputs.currentWeaponMin = 50;
    inputs.currentWeaponMax = 100;
    // Only Min-Max may be given up, and Ring 1's rolls equal the whole weapon damage of 50 to 100,
    // so the best cell is exactly zero. Its loss is a valid 100.00% and the item lines are
    // written. The compensation then divides by that zero before the second rule appears.
    inputs.item(ItemSlot::Ring1).rollSelected = {false, false, false, false, false, true};
    inputs.item(ItemSlot::Ring2).socketWanted = false;
    inputs.item(ItemSlot::Amulet).socketWanted = false;
    EXPECT_EQ(recalculateExpecting<runtime::EZeroDivide>(), "Gleitkommadivision durch Null");
    EXPECT_EQ(output.report,
              (Lines{kHeading, kRule, "Ring 1: Replace Min-Max (losing 100.00% damage)",
                     "Ring 2: untouched", "Amulet: untouched"}));
    EXPECT_EQ(output.screenDps, before.screenDps);
    EXPECT_EQ(output.losses, before.losses);
}

TEST_F(Recalculation, AZeroUntouchedCellWithANonZeroBestCellDividesByZero)
{
    // Weapon 0 to 0 with Ring 1 giving up negative Min-Max rolls: only that cell is non-zero.
    inputs.currentWeaponMin = 0;
    inputs.currentWeaponMax = 0;
    auto &ring1 = inputs.item(ItemSlot::Ring1);
    ring1.rollSelected = {false, false, false, false, false, true};
    // Giving up negative rolls adds 50 and 100 to a weapon of 0 to 0. The best cell is therefore
    // non-zero while the untouched cell it is divided by is zero, which makes this a division by
    // zero and not the 0 / 0 of the all-zero table.
    ring1.weaponMin = -50;
    ring1.weaponMax = -100;
    inputs.item(ItemSlot::Ring2).socketWanted = false;
    inputs.item(ItemSlot::Amulet).socketWanted = false;
    EXPECT_EQ(recalculateExpecting<runtime::EZeroDivide>(), "Gleitkommadivision durch Null");
    EXPECT_EQ(output.report, (Lines{kHeading, kRule}));
}

TEST_F(Recalculation, ABadAttacksPerSecondTextLeavesTheNewReportAndTheOldCaptions)
{
    recalculate();
    const RecordingWriter before = output;
    // A blank before a digit after the point does not parse. The text is read only once the report
    // has been written, so the report is new while the screen DPS and loss captions stay as they
    // were.
    inputs.currentAttacksPerSecondText = "1. 60";
    // Changes the scores, so the new report differs from the old one. Without this the test could
    // not tell a rewritten report from one left alone.
    inputs.currentDexterity = 7000;
    EXPECT_EQ(recalculateExpecting<runtime::EConvertError>(),
              "'1. 60' ist kein gültiger Gleitkommawert");
    ASSERT_EQ(output.report.size(), 8U);
    EXPECT_NE(output.report, before.report) << "the report follows the new dexterity";
    EXPECT_EQ(output.screenDps, before.screenDps);
    EXPECT_EQ(output.losses, before.losses);
}

TEST_F(Recalculation, AnOverflowingScreenDpsStopsBeforeTheLossLabels)
{
    // The text itself parses, since the extended format reaches about 1e4932, but the result is
    // beyond the single-precision limit of about 3.4e38. The error therefore comes from the
    // calculation and not from the conversion.
    inputs.currentAttacksPerSecondText = "1e40";
    EXPECT_EQ(recalculateExpecting<runtime::EOverflow>(), "Gleitkommaüberlauf");
    EXPECT_EQ(output.report.size(), 8U);
    EXPECT_EQ(output.screenDps, "SreenDPS: N/A");
    // This is a first run, so no earlier loss text exists and the label still has its starting
    // text.
    EXPECT_EQ(output.loss(ItemSlot::Ring1, core::kDexterity), "N/A");
}

// A change that leaves the search without a winner, and the lines that must then stand in for the
// item lines, the second rule and the two closing sentences.
struct NoWinnerCase {
    std::string name;
    friend void PrintTo(const NoWinnerCase &row, std::ostream *out) { *out << row.name; }
    std::function<void(FakeInputs &)> change;
    Lines explanation;
};

class ReportWithoutWinner : public ::testing::TestWithParam<NoWinnerCase>
{
};

// The search keeps the previous winner; the report must not name it with the new table's figures.
TEST_P(ReportWithoutWinner, SaysWhyInsteadOfNamingAStaleCombination)
{
    FakeInputs inputs;
    RecordingWriter output;
    core::CalculationState state;
    // The first run on default inputs stores 1, 2, 1 as the best combination. Without it there
    // would be no stale winner for the second run to name.
    core::Recalculate(inputs, output, state);
    GetParam().change(inputs);
    core::Recalculate(inputs, output, state);
    Lines expected{kHeading, kRule};
    expected.insert(expected.end(), GetParam().explanation.begin(), GetParam().explanation.end());
    EXPECT_EQ(output.report, expected);
    EXPECT_EQ(state.best, combination(1, 2, 1)) << "the search itself keeps it";
    // The later steps still run on the new inputs.
    EXPECT_EQ(output.screenDps, "ScreenDPS: 679995.00");
    // The rows change only checked rolls and item dexterity, so the CD loss and the screen DPS
    // must match those of the default inputs.
    EXPECT_EQ(output.loss(ItemSlot::Ring1, core::kCritDamage), "-10.00%");
}

// Leaves socketWanted as it is. The item must then give up a roll while none is allowed, which
// rules out every combination.
void uncheckRolls(testing_support::ItemRolls &item)
{
    item.rollSelected.fill(false);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportWithoutWinner,
    ::testing::Values(
        NoWinnerCase{"ring2_socket_without_rolls",
                     [](FakeInputs &in) { uncheckRolls(in.item(ItemSlot::Ring2)); },
                     {"Ring 2: no roll is checked to give up for the socket"}},
        NoWinnerCase{"ring1_and_amulet_without_rolls",
                     [](FakeInputs &in) {
                         // Two items are blocked here, and the report must explain each on its own
                         // line, in slot order.
                         uncheckRolls(in.item(ItemSlot::Ring1));
                         uncheckRolls(in.item(ItemSlot::Amulet));
                     },
                     {"Ring 1: no roll is checked to give up for the socket",
                      "Amulet: no roll is checked to give up for the socket"}},
        // Every allowed score at -1.0 or below: dexterity far below -100 on every allowed cell.
        NoWinnerCase{"every_allowed_score_negative",
                     [](FakeInputs &in) {
                         for (auto &item : in.items) {
                             // Only Dexterity may be given up, so the huge value set below counts
                             // in every allowed combination. If other rolls stayed checked, one of
                             // them could still give a usable score.
                             item.rollSelected = {false, true, false, false, false, false};
                             item.dexterity = 100000;
                         }
                     },
                     {"No allowed combination has a usable damage score"}}),
    testing_support::RowName{});

// A library loaded into the process after start-up (an input method, the accessibility bridge)
// may leave the x87 at another precision, rounding or exception mask; a recalculation gives the
// same texts whatever it found.
class RecalculationAfterAForeignControlWord
    : public ::testing::TestWithParam<testing_support::ControlWordCase>
{
private:
    // As a fixture member it is constructed before the test body loads another control word and
    // destroyed after the body ends, also when the test is skipped or fails.
    testing_support::SavedX87ControlWord m_saved;
};

TEST_P(RecalculationAfterAForeignControlWord, GivesTheSameTexts)
{
    if (!testing_support::kHasX87)
        GTEST_SKIP() << "no x87 here";
    FakeInputs inputs;
    core::CalculationState expectedState;
    RecordingWriter expected;
    // The reference run has to come before the foreign control word is loaded, and it uses a state
    // of its own so that nothing carries over into the run being tested.
    core::Recalculate(inputs, expected, expectedState);

    core::CalculationState state;
    RecordingWriter output;
    // Nothing should come between this load and the recalculation, since other floating-point code
    // would then run under the foreign settings.
    testing_support::loadX87ControlWord(GetParam().word);
    core::Recalculate(inputs, output, state);

    EXPECT_EQ(output.report, expected.report);
    EXPECT_EQ(output.screenDps, expected.screenDps);
    EXPECT_EQ(output.losses, expected.losses);
    // The scores behind the texts, to the bit: a shorter precision changes them before any text.
    EXPECT_EQ(
        std::memcmp(&state.table.cells, &expectedState.table.cells, sizeof(state.table.cells)), 0);
}

INSTANTIATE_TEST_SUITE_P(Words, RecalculationAfterAForeignControlWord,
                         ::testing::ValuesIn(testing_support::kForeignControlWords),
                         testing_support::RowName{});

} // namespace
