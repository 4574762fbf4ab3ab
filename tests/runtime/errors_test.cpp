// The error classes' messages and the error box's closing point.
#include "runtime/errors.h"
#include "runtime/extended.h"
#include "runtime/extended_format.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace
{

using runtime::Extended;

// 2^exponent, exactly.
Extended powerOfTwo(int exponent)
{
    // A significand of 1 with neither a round bit nor a sticky bit leaves nothing to round. The
    // result is dereferenced unchecked, so the exponent must stay inside the extended range; the
    // tests here use -200 to 103.
    return *Extended::fromRounded(false, 1, exponent, false, false);
}

// The largest finite extended number, (2^64 - 1) * 2^16320.
const Extended kLargest =
    Extended::fromBits({~std::uint64_t{0}, runtime::extended_format::kSpecialExponent - 1});

TEST(ErrorMessages, AreTheGermanTextsTheUserSees)
{
    EXPECT_EQ(runtime::EConvertError("5 .0").message(), "'5 .0' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(runtime::EInvalidOp().message(), "Ungültige Gleitkommaoperation");
    EXPECT_EQ(runtime::EZeroDivide().message(), "Gleitkommadivision durch Null");
    EXPECT_EQ(runtime::EOverflow().message(), "Gleitkommaüberlauf");
    EXPECT_EQ(runtime::EInputError().message(),
              "Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig");
}

// The last character is compared by its code: '/' (0x2F) lies just above the point (0x2E) and gets
// one, while '-' (0x2D) and the quote (0x27) lie below it and do not. Empty text has no last
// character and stays empty.
TEST(ErrorBoxText, AddsAPointOnlyAfterACharacterAboveThePoint)
{
    EXPECT_EQ(runtime::messageForErrorBox("Gleitkommaüberlauf"), "Gleitkommaüberlauf.");
    EXPECT_EQ(runtime::messageForErrorBox("'x' ist kein gültiger Gleitkommawert"),
              "'x' ist kein gültiger Gleitkommawert.");
    EXPECT_EQ(runtime::messageForErrorBox("done."), "done.");
    EXPECT_EQ(runtime::messageForErrorBox("what-"), "what-");
    EXPECT_EQ(runtime::messageForErrorBox("quoted'"), "quoted'");
    EXPECT_EQ(runtime::messageForErrorBox("ends in /"), "ends in /.");
    EXPECT_EQ(runtime::messageForErrorBox(""), "");
}

TEST(ExtendedDivision, RaisesTheErrorOfItsOperands)
{
    EXPECT_THROW(Extended::fromInt(0) / Extended::fromInt(0), runtime::EInvalidOp);
    EXPECT_THROW(Extended::fromInt(1) / Extended::fromInt(0), runtime::EZeroDivide);
    EXPECT_THROW(Extended::fromInt(-1) / Extended::fromInt(0), runtime::EZeroDivide);
    // Zero divided by a negative number keeps the sign. Since == treats both zeros as equal, only
    // the comparison of bits shows that the sign survived.
    const Extended negativeZero = Extended::fromInt(0) / Extended::fromInt(-3);
    EXPECT_EQ(negativeZero, Extended::fromInt(0));
    EXPECT_EQ(negativeZero.bits(), (-Extended()).bits());
}

TEST(ExtendedToSingle, OverflowsOnlyPastTheLargestSingleAfterRounding)
{
    const Extended largest = Extended::fromSingle(FLT_MAX);
    // FLT_MAX is (2^24 - 1) * 2^104, so its ulp is 2^104 and 2^102 is a quarter of it. These sums
    // fit in 64 bits, so the only rounding happens in toSingle.
    EXPECT_EQ(largest.toSingle(), FLT_MAX);
    // Half an ulp above FLT_MAX rounds to infinity (ties to even), anything below stays finite.
    const Extended halfUlp = powerOfTwo(103);
    EXPECT_EQ((largest + powerOfTwo(102)).toSingle(), FLT_MAX);
    EXPECT_THROW((largest + halfUlp).toSingle(), runtime::EOverflow);
    EXPECT_THROW((-largest - halfUlp).toSingle(), runtime::EOverflow);
    // Underflow passes silently.
    EXPECT_EQ(powerOfTwo(-200).toSingle(), 0.0F);
}

TEST(ExtendedArithmetic, OverflowRaisesInsteadOfGivingInfinity)
{
    const Extended huge = kLargest;
    EXPECT_THROW(huge * Extended::fromInt(2), runtime::EOverflow);
    EXPECT_THROW(huge + huge, runtime::EOverflow);
    EXPECT_THROW(-huge - huge, runtime::EOverflow);
    // Dividing by 2^-1 doubles the value, so the division passes the limit just as the
    // multiplication by 2 does.
    EXPECT_THROW(huge / powerOfTwo(-1), runtime::EOverflow);
}

} // namespace
