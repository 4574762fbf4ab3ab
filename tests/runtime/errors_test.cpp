// The error classes' messages and the error box's closing point.
#include "runtime/errors.h"
#include "runtime/extended.h"

#include <gtest/gtest.h>

namespace
{

using runtime::Extended;

TEST(ErrorMessages, AreTheGermanTextsTheUserSees)
{
    EXPECT_EQ(runtime::EConvertError("5 .0").message(), "'5 .0' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(runtime::EInvalidOp().message(), "Ungültige Gleitkommaoperation");
    EXPECT_EQ(runtime::EZeroDivide().message(), "Gleitkommadivision durch Null");
    EXPECT_EQ(runtime::EOverflow().message(), "Gleitkommaüberlauf");
    EXPECT_EQ(runtime::EInputError().message(),
              "Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig");
}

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
    EXPECT_EQ((Extended::fromInt(0) / Extended::fromInt(-3)).value(), 0.0L);
}

TEST(ExtendedToSingle, OverflowsOnlyPastTheLargestSingleAfterRounding)
{
    const Extended largest = Extended::fromSingle(FLT_MAX);
    EXPECT_EQ(largest.toSingle(), FLT_MAX);
    // Half an ulp above FLT_MAX rounds to infinity (ties to even), anything below stays finite.
    const Extended halfUlp(std::ldexp(1.0L, 103));
    EXPECT_EQ((largest + Extended(std::ldexp(1.0L, 102))).toSingle(), FLT_MAX);
    EXPECT_THROW((largest + halfUlp).toSingle(), runtime::EOverflow);
    EXPECT_THROW((-largest - halfUlp).toSingle(), runtime::EOverflow);
    // Underflow passes silently.
    EXPECT_EQ(Extended(1e-60L).toSingle(), 0.0F);
}

TEST(ExtendedArithmetic, OverflowRaisesInsteadOfGivingInfinity)
{
    const Extended huge(LDBL_MAX);
    EXPECT_THROW(huge * Extended::fromInt(2), runtime::EOverflow);
    EXPECT_THROW(huge + huge, runtime::EOverflow);
    EXPECT_THROW(-huge - huge, runtime::EOverflow);
    EXPECT_THROW(huge / Extended(0.5L), runtime::EOverflow);
}

} // namespace
