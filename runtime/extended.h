// The 80-bit extended number every calculation step runs in, with the floating-point errors.
//
// Each operator is one extended operation rounded to nearest-even. An invalid operation, a
// division by zero and an overflow throw EInvalidOp, EZeroDivide and EOverflow; underflow,
// denormal operands and inexact results pass silently. Narrowing to single is explicit
// (toSingle), so the places where a figure is held in single stay visible in the code.
//
// Extended is the processor's own format where long double is the x87's 80-bit format
// (HardwareExtended), and the same format worked out in integer arithmetic everywhere else
// (SoftExtended), so every platform gives the same figures to the last bit. Building with
// GEMWRIGHT_SOFT_EXTENDED takes the software type on x86 too, which is how its tests run there.
// Both types offer: fromInt, fromUnsigned, fromSingle, fromBits and bits (the exact bit image),
// fromRounded (the nearest value to a longer one), + - * /, unary -, == and <=>, and toSingle.
#pragma once

#include "hardware_extended.h"
#include "soft_extended.h"

#include <type_traits>

namespace runtime
{

#if GEMWRIGHT_HARDWARE_EXTENDED && !defined(GEMWRIGHT_SOFT_EXTENDED)
using Extended = HardwareExtended;
#else
using Extended = SoftExtended;
#endif

#if defined(GEMWRIGHT_EXPECT_HARDWARE_EXTENDED)
static_assert(std::is_same_v<Extended, HardwareExtended>,
              "this build was expected to compute on the x87's own extended format");
#elif defined(GEMWRIGHT_EXPECT_SOFTWARE_EXTENDED)
static_assert(std::is_same_v<Extended, SoftExtended>,
              "this build was expected to compute on the software extended type");
#endif

} // namespace runtime
