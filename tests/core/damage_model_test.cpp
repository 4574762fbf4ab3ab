// DamageScore and ScreenDps, to the last bit, against figures worked out by hand.
#include "core/damage_model.h"
#include "support/fake_inputs.h"
#include "support/option_numbers.h"
#include "support/row_name.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

using core::ItemSlot;
using testing_support::FakeInputs;

// Holds the damage score and the screen DPS to exact single values, so a result one rounding step
// away fails. Each table row starts from a fresh FakeInputs, applies its change and compares the
// outcome; rows without a change rest on the defaults of FakeInputs, so changing a default means
// working out the figures again. Separate tests cover what a row cannot express: rounding of the
// average, integer wraparound, errors, and the order of reads, which the inputs record through
// readLog.
struct ScoreCase {
    std::string name;
    // GoogleTest finds this through argument-dependent lookup and prints the name in failure
    // messages; without it the row would appear as raw bytes.
    friend void PrintTo(const ScoreCase &row, std::ostream *out) { *out << row.name; }
    // Applied to fresh default inputs, so it sets only what differs from them.
    std::function<void(FakeInputs &)> change;
    // Option numbers for the three items: 0 leaves the item untouched, 1 to 5 give up dexterity,
    // crit chance, crit damage, elemental and min/max damage.
    int ring1;
    int ring2;
    int amulet;
    // Compared without tolerance, so it has to be the very single the calculation ends on, not a
    // decimal near it.
    float expected;
};

void defaults(FakeInputs &) {}

// The score of the options with these numbers.
float scoreOf(const FakeInputs &inputs, int ring1, int ring2, int amulet)
{
    // The score function takes options, not numbers; the conversion here keeps the rows short.
    const core::BestCombination options = testing_support::combination(ring1, ring2, amulet);
    return core::ComputeDamageScore(inputs, options.ring1, options.ring2, options.amulet);
}

class DamageScore : public ::testing::TestWithParam<ScoreCase>
{
};

TEST_P(DamageScore, IsTheExactSingle)
{
    FakeInputs inputs;
    GetParam().change(inputs);
    // EXPECT_FLOAT_EQ would accept a few units in the last place and so hide a rounding done at
    // the wrong step.
    EXPECT_EQ(scoreOf(inputs, GetParam().ring1, GetParam().ring2, GetParam().amulet),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, DamageScore,
    ::testing::Values(ScoreCase{"untouched", defaults, 0, 0, 0, 652050.0F},
                      ScoreCase{"ring1_dexterity", defaults, 1, 0, 0, 611800.0F},
                      // cc 44 is held in single: exact arithmetic would give 605102.4.
                      ScoreCase{"ring1_cc_held_in_single", defaults, 2, 0, 0, 605102.375F},
                      ScoreCase{"ring1_cd", defaults, 3, 0, 0, 586845.0F},
                      ScoreCase{"ring1_elemental", defaults, 4, 0, 0, 558900.0F},
                      ScoreCase{"ring1_minmax", defaults, 5, 0, 0, 630787.5F},
                      ScoreCase{"ring2_dexterity", defaults, 0, 1, 0, 611800.0F},
                      ScoreCase{"ring2_cc", defaults, 0, 2, 0, 605102.375F},
                      ScoreCase{"amulet_dexterity", defaults, 0, 0, 1, 591675.0F},
                      ScoreCase{"amulet_cc", defaults, 0, 0, 2, 573804.0F},
                      ScoreCase{"amulet_cd", defaults, 0, 0, 3, 521640.0F},
                      ScoreCase{"amulet_elemental", defaults, 0, 0, 4, 558900.0F},
                      ScoreCase{"amulet_minmax", defaults, 0, 0, 5, 630787.5F},
                      ScoreCase{"dex_cc_dex", defaults, 1, 2, 1, 511722.40625F},
                      ScoreCase{"cc_dex_dex", defaults, 2, 1, 1, 511722.40625F},
                      ScoreCase{"all_dexterity", defaults, 1, 1, 1, 511175.0F},
                      ScoreCase{"all_cc_rounded_after_each_item", defaults, 2, 2, 2, 479908.8125F},
                      ScoreCase{"all_cd", defaults, 3, 3, 3, 391230.0F},
                      ScoreCase{"all_elemental_factor_below_one", defaults, 4, 4, 4, 372600.0F},
                      ScoreCase{"all_minmax", defaults, 5, 5, 5, 588262.5F}),
    testing_support::RowName{});

// One more point of minimum damage raises the average by 0.5, worth 0.5 * 283.5 = 141.75 on top of
// 652050; halving in integers would lose it. The first entry of Ring 1's crit chance list takes 4
// points where the default entry takes 6, so 46 remain and the crit factor is 2.38 instead of
// 2.32.
INSTANTIATE_TEST_SUITE_P(
    ChangedInputs, DamageScore,
    ::testing::Values(
        // 17.3 is held as the single 17.299999237060547; in extended it would give 396185.59375.
        ScoreCase{"cc_17_3_read_into_single",
                  [](FakeInputs &in) { in.currentCritChanceText = "17.3"; }, 0, 0, 0, 396185.5625F},
        ScoreCase{"odd_weapon_sum_keeps_its_half",
                  [](FakeInputs &in) { in.currentWeaponMin = 2101; }, 0, 0, 0, 652191.75F},
        ScoreCase{"ring1_cc_list_first_entry",
                  [](FakeInputs &in) { in.item(ItemSlot::Ring1).critChanceIndex = 0; }, 2, 0, 0,
                  620751.625F},
        ScoreCase{"amulet_cc_list_first_entry",
                  [](FakeInputs &in) { in.item(ItemSlot::Amulet).critChanceIndex = 0; }, 0, 0, 2,
                  589453.1875F},
        ScoreCase{"weapon_zero_untouched",
                  [](FakeInputs &in) {
                      // Both ends go to zero because the average comes from their sum.
                      in.currentWeaponMin = 0;
                      in.currentWeaponMax = 0;
                  },
                  0, 0, 0, 0.0F},
        ScoreCase{"weapon_zero_without_minmax_is_zero",
                  [](FakeInputs &in) {
                      // Options 1, 2 and 3 leave weapon damage alone, so the average stays 0 and
                      // the product with it. Option 5 would subtract from it and turn the score
                      // negative.
                      in.currentWeaponMin = 0;
                      in.currentWeaponMax = 0;
                  },
                  1, 2, 3, 0.0F},
        // Rolls larger than the figure are used unchanged: dexterity -20000 gives factor -199.
        ScoreCase{"dexterity_below_minus_100_makes_score_negative",
                  [](FakeInputs &in) { in.item(ItemSlot::Ring1).dexterity = 28000; }, 1, 0, 0,
                  -1601950.0F},
        ScoreCase{"aps_does_not_change_the_score",
                  [](FakeInputs &in) { in.currentAttacksPerSecondText = "0.777"; }, 0, 0, 0,
                  652050.0F}),
    testing_support::RowName{});

TEST(DamageScoreAverage, IsRoundedToSingleWhileScreenDpsKeepsTheHalf)
{
    // A weapon sum of 33554433 halves to 16777216.5, which a single cannot hold.
    FakeInputs inputs;
    // Zero dexterity, crit chance and elemental make their factors 1, so the score is the average
    // itself and shows its rounding. Crit damage can keep its default, since it is multiplied by a
    // chance of zero.
    inputs.currentDexterity = 0;
    inputs.currentCritChanceText = "0";
    inputs.currentElemental = 0;
    inputs.currentWeaponMin = 16777216;
    inputs.currentWeaponMax = 16777217;
    inputs.currentAttacksPerSecondText = "1";
    EXPECT_EQ(scoreOf(inputs, 0, 0, 0), 16777216.0F);
    // The sheet keeps 16777216.5: with this speed it lands above the midpoint 16777219, where
    // the single average 16777216 would land below it.
    inputs.currentAttacksPerSecondText = "1.0000001728";
    // 16777216.5 * 1.0000001728 is about 16777219.4 and rounds to 16777220; starting from 16777216
    // the product would be about 16777218.9 and round to 16777218.
    EXPECT_EQ(core::ComputeScreenDps(inputs), 16777220.0F);
}

TEST(DamageScoreIntegers, WrapAroundInsteadOfOverflowing)
{
    FakeInputs inputs;
    // The sum has to wrap in 32 bits: in a wider type it would stay 2147483648 and the average
    // would be +2^30.
    inputs.currentWeaponMin = INT32_MAX;
    inputs.currentWeaponMax = 1;
    inputs.currentDexterity = 0;
    inputs.currentCritChanceText = "0";
    inputs.currentElemental = 0;
    // INT32_MAX + 1 wraps to INT32_MIN: the average is -2^30.
    EXPECT_EQ(scoreOf(inputs, 0, 0, 0), -1073741824.0F);
    inputs.currentDexterity = INT32_MIN;
    inputs.item(ItemSlot::Ring1).dexterity = 1;
    // INT32_MIN - 1 wraps to INT32_MAX.
    const float wrapped = scoreOf(inputs, 1, 0, 0);
    // The expected value is worked out in long double and narrowed by the cast. Multiplying by a
    // power of two adds no rounding of its own.
    EXPECT_EQ(wrapped, static_cast<float>((2147483647.0L / 100.0L + 1.0L) * -1073741824.0L));
}

// A row for the sheet figure. It carries no option numbers, because ComputeScreenDps takes the
// inputs alone.
struct ScreenDpsCase {
    std::string name;
    friend void PrintTo(const ScreenDpsCase &row, std::ostream *out) { *out << row.name; }
    std::function<void(FakeInputs &)> change;
    float expected;
};

class ScreenDps : public ::testing::TestWithParam<ScreenDpsCase>
{
};

TEST_P(ScreenDps, IsTheExactSingle)
{
    FakeInputs inputs;
    GetParam().change(inputs);
    EXPECT_EQ(core::ComputeScreenDps(inputs), GetParam().expected);
}

// The default is 2300 * 81 * 2.5 * 1.46 attacks per second = 679995; the factor 1.4 for elemental
// in the damage score is absent here.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenDps,
    ::testing::Values(
        ScreenDpsCase{"defaults", defaults, 679995.0F},
        ScreenDpsCase{"aps_1_500", [](FakeInputs &in) { in.currentAttacksPerSecondText = "1.500"; },
                      698625.0F},
        ScreenDpsCase{"aps_0_777", [](FakeInputs &in) { in.currentAttacksPerSecondText = "0.777"; },
                      361887.75F},
        ScreenDpsCase{"elemental_takes_no_part", [](FakeInputs &in) { in.currentElemental = 150; },
                      679995.0F},
        // CC stays in extended here: 413164.96875, not the DamageScore's single reading.
        ScreenDpsCase{"cc_17_3_held_in_extended",
                      [](FakeInputs &in) { in.currentCritChanceText = "17.3"; }, 413164.96875F},
        ScreenDpsCase{"odd_weapon_sum", [](FakeInputs &in) { in.currentWeaponMin = 2101; },
                      680142.8125F},
        ScreenDpsCase{"odd_sum_and_slow_attacks",
                      [](FakeInputs &in) {
                          // 2300.5 * 81 * 2.5 * 0.1 = 46585.125; an average cut to 2300 would give
                          // 46575.
                          in.currentWeaponMin = 2101;
                          in.currentAttacksPerSecondText = "0.100";
                      },
                      46585.125F}),
    testing_support::RowName{});

// Both texts are unreadable at first, so the message tells which one is read first. Once the crit
// chance reads, the error has to name the other text.
TEST(ScreenDpsErrors, NameTheCritChanceTextFirst)
{
    FakeInputs inputs;
    inputs.currentCritChanceText = "5 .0";
    inputs.currentAttacksPerSecondText = "1. 60";
    try {
        core::ComputeScreenDps(inputs);
        FAIL() << "no error";
    } catch (const runtime::EConvertError &error) {
        EXPECT_EQ(error.message(), "'5 .0' ist kein gültiger Gleitkommawert");
    }
    inputs.currentCritChanceText = "50.0";
    try {
        core::ComputeScreenDps(inputs);
        FAIL() << "no error";
    } catch (const runtime::EConvertError &error) {
        EXPECT_EQ(error.message(), "'1. 60' ist kein gültiger Gleitkommawert");
    }
}

TEST(ScreenDpsErrors, AFigureBeyondTheSingleRangeOverflows)
{
    FakeInputs inputs;
    // 1e40 is well inside the extended range, so the text itself reads. The overflow comes from
    // rounding the product to a single, whose largest value is about 3.4e38.
    inputs.currentAttacksPerSecondText = "1e40";
    EXPECT_THROW(core::ComputeScreenDps(inputs), runtime::EOverflow);
}

// The order of reads decides which bad text is reported, and the two calculations use different
// orders. Comparing whole lists also catches a missing or repeated read.
TEST(Reads, FollowTheSheetOrderAndTouchOnlyTheRollsGivenUp)
{
    std::vector<std::string> log;
    FakeInputs inputs;
    // The inputs go on writing to this log in the later calls, which is why it is cleared before
    // each of them.
    inputs.readLog = &log;
    core::ComputeScreenDps(inputs);
    EXPECT_EQ(log, (std::vector<std::string>{"WeaponMin", "WeaponMax", "Dexterity", "CritChance",
                                             "CritDamage", "AttacksPerSecond"}));

    log.clear();
    scoreOf(inputs, 2, 5, 0);
    // The amulet has option 0 and adds no read. The final 1 and 2 in the roll names tell the two
    // rings apart.
    EXPECT_EQ(log, (std::vector<std::string>{"Dexterity", "CritChance", "CritDamage", "Elemental",
                                             "WeaponMin", "WeaponMax", "RollCritChanceIndex1",
                                             "RollWeaponMin2", "RollWeaponMax2"}));

    log.clear();
    scoreOf(inputs, 0, 0, 0);
    EXPECT_EQ(log.size(), 6U) << "the untouched score reads no roll";
}

TEST(Reads, ACritChanceListPositionOutsideTheListUsesTheNearestEntry)
{
    FakeInputs inputs;
    // Position -1 has to act as 0, and 7 as 4. Comparing two scores instead of a fixed figure
    // keeps the test independent of the list's contents.
    inputs.item(ItemSlot::Ring1).critChanceIndex = -1;
    const float first = scoreOf(inputs, 2, 0, 0);
    inputs.item(ItemSlot::Ring1).critChanceIndex = 0;
    EXPECT_EQ(first, scoreOf(inputs, 2, 0, 0));
    inputs.item(ItemSlot::Ring1).critChanceIndex = 7;
    const float last = scoreOf(inputs, 2, 0, 0);
    inputs.item(ItemSlot::Ring1).critChanceIndex = 4;
    EXPECT_EQ(last, scoreOf(inputs, 2, 0, 0));
}

} // namespace
