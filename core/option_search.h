// Which options each item may take, the table of all 216 scores, and the best allowed cell.
#pragma once

#include "core/input_view.h"
#include "core/options.h"

namespace core
{

// Derives the flags from the socket and roll boxes and clears every cell of the table.
void CollectAllowedOptions(const InputView &inputs, AllowedOptions &allowed, OptionTable &table);

// Scores all 216 combinations, allowed or not. A bad CC text throws runtime::EConvertError at
// the first cell, before any cell is written.
void FillOptionTable(const InputView &inputs, OptionTable &table);

// Overwrites `best` with the highest allowed cell above -1.0, the first met among equals.
// Returns false, leaving `best` as it was, when no allowed cell scores above -1.0.
bool FindBestCombination(const AllowedOptions &allowed, const OptionTable &table,
                         BestCombination &best);

} // namespace core
