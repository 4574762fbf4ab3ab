// The start-up setting of the x87 control word: whatever a library left there, the hardware
// extended type gets the precision, rounding and masks it relies on back.
#include "runtime/errors.h"
#include "runtime/extended.h"
#include "runtime/float_environment.h"

#include "support/row_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <type_traits>

namespace
{

#if defined(__i386__) || defined(__x86_64__)
constexpr bool kHasX87 = true;

std::uint16_t controlWord()
{
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void loadControlWord(std::uint16_t word)
{
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(word));
}
#else
constexpr bool kHasX87 = false;

std::uint16_t controlWord()
{
    return 0;
}

void loadControlWord(std::uint16_t) {}
#endif

struct ControlWordCase {
    const char *name;
    std::uint16_t word;
};

void PrintTo(const ControlWordCase &row, std::ostream *out)
{
    *out << row.name;
}

class ChangedControlWord : public ::testing::TestWithParam<ControlWordCase>
{
protected:
    void SetUp() override
    {
        if (!kHasX87 || std::is_same_v<runtime::Extended, runtime::SoftExtended>)
            GTEST_SKIP() << "Extended is not the x87's own format here";
        m_saved = controlWord();
    }
    void TearDown() override
    {
        if (kHasX87)
            loadControlWord(m_saved);
    }

private:
    std::uint16_t m_saved = 0;
};

TEST_P(ChangedControlWord, IsPutRightAndTheFiguresFollow)
{
    loadControlWord(GetParam().word);
    ASSERT_EQ(controlWord(), GetParam().word);

    runtime::setExtendedFloatEnvironment();

    EXPECT_EQ(controlWord(), runtime::kExtendedControlWord);
    // 1/3 to 64 bits, its tail of 1010... rounded up; a shorter precision or another rounding
    // direction gives other bits.
    const runtime::Extended third = runtime::Extended::fromInt(1) / runtime::Extended::fromInt(3);
    EXPECT_EQ(third.bits(), (runtime::ExtendedBits{0xAAAAAAAAAAAAAAABULL, 0x3FFD}));
    // With the overflow masked the result is an infinity the operator reports, not a trap.
    const runtime::Extended huge =
        runtime::Extended::fromBits(runtime::ExtendedBits{0xFFFFFFFFFFFFFFFFULL, 0x7FFE});
    EXPECT_THROW(static_cast<void>(huge * huge), runtime::EOverflow);
}

INSTANTIATE_TEST_SUITE_P(Words, ChangedControlWord,
                         ::testing::Values(ControlWordCase{"already_right",
                                                           runtime::kExtendedControlWord},
                                           ControlWordCase{"single_precision", 0x007F},
                                           ControlWordCase{"double_precision", 0x027F},
                                           ControlWordCase{"round_toward_zero", 0x0F7F},
                                           ControlWordCase{"round_up", 0x0B7F},
                                           ControlWordCase{"overflow_unmasked", 0x0377},
                                           ControlWordCase{"every_exception_unmasked", 0x0340}),
                         testing_support::RowName{});

} // namespace
