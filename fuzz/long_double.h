// The fuzz targets' bridge between runtime::Extended and the compiler's 80-bit long double, in
// which glibc's reference conversions (strtold, printf) work. x86 only, like libFuzzer here.
#pragma once

#include "runtime/extended.h"

#include <cfloat>
#include <cstring>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "the fuzz targets compare with glibc's 80-bit long double");

namespace fuzz
{

inline long double toLongDouble(runtime::Extended value)
{
    const runtime::ExtendedBits bits = value.bits();
    long double result = 0.0L;
    std::memcpy(&result, &bits.significand, sizeof bits.significand);
    std::memcpy(reinterpret_cast<unsigned char *>(&result) + sizeof bits.significand,
                &bits.signAndExponent, sizeof bits.signAndExponent);
    return result;
}

inline runtime::Extended fromLongDouble(long double value)
{
    runtime::ExtendedBits bits;
    std::memcpy(&bits.significand, &value, sizeof bits.significand);
    std::memcpy(&bits.signAndExponent,
                reinterpret_cast<const unsigned char *>(&value) + sizeof bits.significand,
                sizeof bits.signAndExponent);
    return runtime::Extended::fromBits(bits);
}

} // namespace fuzz
