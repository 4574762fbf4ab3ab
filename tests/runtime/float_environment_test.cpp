// The start-up setting of the x87 control word: whatever a library left there, the hardware
// extended type gets the precision, rounding and masks it relies on back.
#include "runtime/errors.h"
#include "runtime/extended.h"
#include "runtime/float_environment.h"

#include "support/row_name.h"
#include "support/x87_control_word.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <type_traits>

namespace
{

using testing_support::ControlWordCase;
using testing_support::kHasX87;
using testing_support::loadX87ControlWord;
using testing_support::x87ControlWord;

class ChangedControlWord : public ::testing::TestWithParam<ControlWordCase>
{
protected:
    void SetUp() override
    {
        if (!kHasX87 || std::is_same_v<runtime::Extended, runtime::SoftExtended>)
            GTEST_SKIP() << "Extended is not the x87's own format here";
    }

private:
    testing_support::SavedX87ControlWord m_saved;
};

TEST_P(ChangedControlWord, IsPutRightAndTheFiguresFollow)
{
    loadX87ControlWord(GetParam().word);
    ASSERT_EQ(x87ControlWord(), GetParam().word);

    runtime::setExtendedFloatEnvironment();

    EXPECT_EQ(x87ControlWord(), runtime::kExtendedControlWord);
    // 1/3 to 64 bits, its tail of 1010... rounded up; a shorter precision or another rounding
    // direction gives other bits.
    const runtime::Extended third = runtime::Extended::fromInt(1) / runtime::Extended::fromInt(3);
    EXPECT_EQ(third.bits(), (runtime::ExtendedBits{0xAAAAAAAAAAAAAAABULL, 0x3FFD}));
    // With the overflow masked the result is an infinity the operator reports, not a trap.
    const runtime::Extended huge =
        runtime::Extended::fromBits(runtime::ExtendedBits{0xFFFFFFFFFFFFFFFFULL, 0x7FFE});
    EXPECT_THROW(static_cast<void>(huge * huge), runtime::EOverflow);
}

INSTANTIATE_TEST_SUITE_P(Right, ChangedControlWord,
                         ::testing::Values(ControlWordCase{"already_right",
                                                           runtime::kExtendedControlWord}),
                         testing_support::RowName{});
INSTANTIATE_TEST_SUITE_P(Foreign, ChangedControlWord,
                         ::testing::ValuesIn(testing_support::kForeignControlWords),
                         testing_support::RowName{});

} // namespace
