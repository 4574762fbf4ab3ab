// The 80-bit extended number every calculation step runs in, with the floating-point errors.
//
// Each operator is one extended operation rounded to nearest-even. An invalid operation, a
// division by zero and an overflow throw EInvalidOp, EZeroDivide and EOverflow; underflow,
// denormal operands and inexact results pass silently. Narrowing to single is explicit
// (toSingle), so the places where a figure is held in single stay visible in the code.
#pragma once

#include "errors.h"

#include <cfloat>
#include <cmath>
#include <compare>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "Gemwright's figures are exact only where long double is the 80-bit extended "
              "format with a 64-bit significand (x86-64 with GCC or Clang). This target's "
              "long double is another format; build on x86-64 Linux.");

namespace runtime
{

class Extended
{
public:
    constexpr Extended() = default;
    constexpr explicit Extended(long double value) : m_value(value) {}

    // Exact conversions: every 32-bit integer and every single is an extended value.
    static constexpr Extended fromInt(std::int32_t value)
    {
        return Extended(static_cast<long double>(value));
    }
    static constexpr Extended fromSingle(float value)
    {
        return Extended(static_cast<long double>(value));
    }

    constexpr long double value() const { return m_value; }

    friend Extended operator+(Extended a, Extended b) { return checked(a.m_value + b.m_value); }
    friend Extended operator-(Extended a, Extended b) { return checked(a.m_value - b.m_value); }
    friend Extended operator*(Extended a, Extended b) { return checked(a.m_value * b.m_value); }
    friend Extended operator/(Extended a, Extended b)
    {
        if (b.m_value == 0.0L) {
            if (a.m_value == 0.0L || std::isnan(a.m_value))
                throw EInvalidOp();
            throw EZeroDivide();
        }
        return checked(a.m_value / b.m_value);
    }
    constexpr Extended operator-() const { return Extended(-m_value); }

    friend constexpr bool operator==(Extended a, Extended b) { return a.m_value == b.m_value; }
    friend constexpr std::partial_ordering operator<=>(Extended a, Extended b)
    {
        return a.m_value <=> b.m_value;
    }

    // Rounds to the nearest single; a finite value beyond the single range throws EOverflow.
    float toSingle() const
    {
        // One comparison on the hot path: it also fails for infinities and NaN.
        if (!(std::fabs(m_value) < kSingleOverflowThreshold)) [[unlikely]]
            raiseForSingle(m_value);
        return static_cast<float>(m_value);
    }

private:
    // The largest single plus half its last place: from here on rounding to single gives
    // infinity (the tie goes to the even neighbour, which is the infinity).
    static constexpr long double kSingleOverflowThreshold = 0x1.ffffffp127L;

    static Extended checked(long double result)
    {
        // One comparison on the hot path: false for infinities and NaN alike.
        if (!(std::fabs(result) <= LDBL_MAX)) [[unlikely]]
            raiseFor(result);
        return Extended(result);
    }

    [[noreturn]] static void raiseFor(long double result)
    {
        if (std::isnan(result))
            throw EInvalidOp();
        throw EOverflow();
    }

    static void raiseForSingle(long double value)
    {
        // Infinities and NaN are not figures out of range; they pass through unchanged.
        if (std::isfinite(value))
            throw EOverflow();
    }

    long double m_value = 0.0L;
};

} // namespace runtime
