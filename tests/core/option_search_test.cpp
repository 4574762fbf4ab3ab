// The allowed options, the full table and the choice of the best combination.
#include "core/calculator.h"
#include "support/fake_inputs.h"
#include "support/option_numbers.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

namespace
{

using core::BestCombination;
using core::ItemSlot;
using testing_support::combination;
using testing_support::FakeInputs;

// Follows the way from the boxes to the best combination: CollectAllowedOptions sets the flags and
// clears the table, FillOptionTable scores the cells, and FindBestCombination picks the highest
// allowed one. That order matters, since collecting after filling would wipe the scores. The
// BestChoice rows run all three steps on changed default inputs; the other tests stop after a step
// or give the search flags and tables of their own. Random tables are held against a separate
// brute force search that has to break ties the same way.
struct SearchCase {
    std::string name;
    friend void PrintTo(const SearchCase &row, std::ostream *out) { *out << row.name; }
    std::function<void(FakeInputs &)> change;
    BestCombination expected;
    // Read back from the winning cell, so a right choice made on wrong scores fails too.
    float expectedScore;
};

class BestChoice : public ::testing::TestWithParam<SearchCase>
{
};

TEST_P(BestChoice, PicksTheFirstHighestAllowedCell)
{
    FakeInputs inputs;
    GetParam().change(inputs);
    core::CalculationState state;
    core::CollectAllowedOptions(inputs, state.allowed, state.table);
    core::FillOptionTable(inputs, state.table);
    // Stops the test when there is no winner, because best would then hold nothing the search has
    // chosen.
    ASSERT_TRUE(core::FindBestCombination(state.allowed, state.table, state.best));
    EXPECT_EQ(state.best, GetParam().expected);
    EXPECT_EQ(state.table.at(state.best.ring1, state.best.ring2, state.best.amulet),
              GetParam().expectedScore);
}

void checkAll(FakeInputs &inputs)
{
    // This checks entry 0, the untouched option, as well. With a socket wanted it must have no
    // effect: otherwise every_box_checked would end at 0,0,0 with 652050 instead of 5,5,5 with
    // 588262.5.
    for (auto &item : inputs.items)
        item.rollSelected.fill(true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestChoice,
    ::testing::Values(
        // 1,2,1 and 2,1,1 tie; the lower Ring 1 option is met first.
        SearchCase{"defaults_tie_goes_to_first_met", [](FakeInputs &) {}, combination(1, 2, 1),
                   511722.40625F},
        SearchCase{"ring1_minmax_checked",
                   [](FakeInputs &in) {
                       // Min/max is unchecked by default. Once allowed on Ring 1 it wins with 2225
                       // * 68.5 * 3.5 = 533443.75, above the 511722.40625 of the default boxes.
                       in.item(ItemSlot::Ring1).rollSelected[core::optionIndex(core::kMinMax)] =
                           true;
                   },
                   combination(5, 1, 1), 533443.75F},
        SearchCase{"every_box_checked", checkAll, combination(5, 5, 5), 588262.5F},
        SearchCase{"no_socket_wanted_whatever_the_boxes",
                   [](FakeInputs &in) {
                       // All boxes are checked to show that they count for nothing without a
                       // socket: 0,0,0 is then the only allowed cell and wins with the untouched
                       // score.
                       checkAll(in);
                       for (auto &item : in.items)
                           item.socketWanted = false;
                   },
                   combination(0, 0, 0), 652050.0F},
        SearchCase{"socket_on_amulet_alone",
                   [](FakeInputs &in) {
                       // Only the amulet's four checked rolls are left to choose from. Dexterity
                       // costs least at 591675, ahead of crit chance at 573804.
                       in.item(ItemSlot::Ring1).socketWanted = false;
                       in.item(ItemSlot::Ring2).socketWanted = false;
                   },
                   combination(0, 0, 1), 591675.0F},
        // An allowed score of 0.0 beats the starting -1.0.
        SearchCase{"zero_score_can_win",
                   [](FakeInputs &in) {
                       // The weapon sum of 150 is just what Ring 1's min/max roll takes away, so
                       // the only allowed cell scores 0.
                       in.currentWeaponMin = 50;
                       in.currentWeaponMax = 100;
                       in.item(ItemSlot::Ring1).rollSelected = {false, false, false,
                                                                false, false, true};
                       in.item(ItemSlot::Ring2).socketWanted = false;
                       in.item(ItemSlot::Amulet).socketWanted = false;
                   },
                   combination(5, 0, 0), 0.0F}),
    testing_support::RowName{});

TEST(AllowedOptions, FollowTheSocketAndRollBoxes)
{
    FakeInputs inputs;
    inputs.item(ItemSlot::Ring2).socketWanted = false;
    core::CalculationState state;
    core::CollectAllowedOptions(inputs, state.allowed, state.table);
    // Socket wanted: the checked rolls, never untouched. No socket: untouched only.
    using Flags = std::array<bool, core::kOptionCount>;
    EXPECT_EQ(state.allowed.flags[0], (Flags{false, true, true, true, true, false}));
    EXPECT_EQ(state.allowed.flags[1], (Flags{true, false, false, false, false, false}));
    EXPECT_EQ(state.allowed.flags[2], (Flags{false, true, true, true, true, false}));
}

TEST(OptionTable, IsClearedThenFilledInEveryCellAllowedOrNot)
{
    FakeInputs inputs;
    core::CalculationState state;
    // Stands for a score left by an earlier calculation, which the collecting step has to wipe.
    state.table.cells[3][2][1] = 99.0F;
    core::CollectAllowedOptions(inputs, state.allowed, state.table);
    EXPECT_EQ(state.table.cells[3][2][1], 0.0F);
    core::FillOptionTable(inputs, state.table);
    // Option 5 is unchecked in the defaults, so this cell gets its score although the search may
    // not choose it.
    EXPECT_EQ(state.table.cells[5][5][5], 588262.5F);
    EXPECT_EQ(state.table.cells[4][4][4], 372600.0F);
    EXPECT_EQ(state.table.untouched(), 652050.0F);
}

TEST(OptionTable, ABadCritChanceTextStopsBeforeAnyCellIsWritten)
{
    FakeInputs inputs;
    core::CalculationState state;
    state.best = combination(1, 2, 3);
    core::CollectAllowedOptions(inputs, state.allowed, state.table);
    // Spoiled only after collecting, which has cleared the table. Zeros in every cell afterwards
    // show that the exception came before the first write.
    inputs.currentCritChanceText = "5 .0";
    EXPECT_THROW(core::FillOptionTable(inputs, state.table), runtime::EConvertError);
    for (const auto &plane : state.table.cells)
        for (const auto &row : plane)
            for (const float cell : row)
                EXPECT_EQ(cell, 0.0F);
    EXPECT_EQ(state.best, (combination(1, 2, 3)));
}

TEST(Search, WithoutAWinnerKeepsThePreviousCombination)
{
    core::AllowedOptions allowed;
    core::OptionTable table;
    BestCombination best = combination(2, 3, 4);
    EXPECT_FALSE(core::FindBestCombination(allowed, table, best)) << "nothing allowed";
    EXPECT_EQ(best, (combination(2, 3, 4)));

    // With a single allowed cell its score alone decides. The search has to find something
    // strictly above -1.0, which the next two values test from both sides.
    allowed.flags[0][1] = allowed.flags[1][1] = allowed.flags[2][1] = true;
    table.cells[1][1][1] = -1.0F;
    EXPECT_FALSE(core::FindBestCombination(allowed, table, best)) << "-1.0 is never chosen";
    table.cells[1][1][1] = -0.999F;
    EXPECT_TRUE(core::FindBestCombination(allowed, table, best));
    EXPECT_EQ(best, (combination(1, 1, 1)));
}

// An independent search: collect every allowed cell, then take the highest, lowest indices first.
BestCombination bruteForceBest(const core::AllowedOptions &allowed, const core::OptionTable &table,
                               bool &found)
{
    struct Candidate {
        float score;
        int index;
    };
    std::vector<Candidate> candidates;
    // Ring 1 is the slowest of three base-6 digits, so 49 stands for 1,2,1 and 79 for 2,1,1. A
    // lower index is therefore a cell the search meets earlier.
    for (int i = 0; i < 216; ++i) {
        const std::size_t r1 = static_cast<std::size_t>(i / 36),
                          r2 = static_cast<std::size_t>(i / 6 % 6),
                          am = static_cast<std::size_t>(i % 6);
        if (allowed.flags[0][r1] && allowed.flags[1][r2] && allowed.flags[2][am] &&
            table.cells[r1][r2][am] > -1.0F)
            candidates.push_back({table.cells[r1][r2][am], i});
    }
    found = !candidates.empty();
    // On an empty list min_element returns the end iterator, which must not be dereferenced. The
    // caller has to look at found before using the result.
    if (!found)
        return {};
    const auto winner = std::min_element(
        candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
            // A higher score orders first, so min_element returns it. Indices are distinct, so a
            // tie has exactly one winner.
            return a.score != b.score ? a.score > b.score : a.index < b.index;
        });
    return combination(winner->index / 36, winner->index / 6 % 6, winner->index % 6);
}

TEST(Search, AgreesWithABruteForceSearchOnRandomTables)
{
    // The fixed seed repeats the same tables on every run with one standard library; another
    // library's distributions may draw different ones.
    std::mt19937 random(20261215);
    // Few distinct scores make ties common.
    std::uniform_int_distribution<int> score(-3, 4);
    // An item gets no flag at all with probability 0.4^6, about 0.4 %. Some 25 of the 2000 rounds
    // can thus be expected to have no winner, which exercises both outcomes below.
    std::bernoulli_distribution flag(0.6);
    for (int round = 0; round < 2000; ++round) {
        core::AllowedOptions allowed;
        core::OptionTable table;
        for (auto &item : allowed.flags)
            for (auto &f : item)
                f = flag(random);
        // Scores run from -1.5 to 2.0 in steps of 0.5, all exact in single. Cells at -1.5 and -1.0
        // can never win, even when allowed.
        for (auto &plane : table.cells)
            for (auto &row : plane)
                for (float &cell : row)
                    cell = static_cast<float>(score(random)) * 0.5F;
        bool expectedFound = false;
        const BestCombination expected = bruteForceBest(allowed, table, expectedFound);
        // What a search without winner leaves as it is.
        BestCombination best = combination(5, 5, 5);
        ASSERT_EQ(core::FindBestCombination(allowed, table, best), expectedFound) << round;
        if (expectedFound)
            ASSERT_EQ(best, expected) << round;
        else
            ASSERT_EQ(best, combination(5, 5, 5)) << round;
    }
}

} // namespace
