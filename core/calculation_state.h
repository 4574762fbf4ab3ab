// What the window keeps of the last recalculation.
#pragma once

#include "core/options.h"

namespace core
{

// The results of the last recalculation, kept by the window until the next one overwrites them.
struct CalculationState {
    AllowedOptions allowed;
    OptionTable table;
    BestCombination best;
    // Whether the last search found an allowed cell above -1.0; `best` is the previous winner
    // otherwise.
    bool bestFound = false;
};

} // namespace core
