// Options and combinations written as their numbers, 0 untouched to 5 Min-Max, the way the
// expected results are tabled.
#pragma once

#include "core/options.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace testing_support
{

inline core::ReplaceOption option(int number)
{
    const std::optional<core::ReplaceOption> option = core::replaceOptionFromNumber(number);
    if (!option)
        throw std::out_of_range("no ReplaceOption has the number " + std::to_string(number));
    return *option;
}

inline core::BestCombination combination(int ring1, int ring2, int amulet)
{
    return {option(ring1), option(ring2), option(amulet)};
}

} // namespace testing_support
