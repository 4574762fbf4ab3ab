// The texts a recalculation leaves for the user: the report, the sheet DPS and the loss labels.
#pragma once

#include "core/calculation_state.h"
#include "core/input_view.h"
#include "core/options.h"
#include "core/result_writer.h"

namespace core
{

// Percent of the untouched score lost when only this item gives up this option (0 to 5).
// Throws the floating-point errors of the division by the untouched score.
float SingleChangeLoss(const OptionTable &table, ItemSlot slot, ReplaceOption option);

// Rewrites the eight-line report of the best choice. A division or narrowing error stops it
// with the lines appended so far left in place.
void WriteReport(const CalculationState &state, ResultWriter &output);

// Rewrites the screen DPS caption; a bad CC or APS text throws before the caption is touched.
void ShowScreenDps(const InputView &inputs, ResultWriter &output);

// Rewrites all fifteen loss captions, shown or hidden.
void ShowSingleChangeLosses(const OptionTable &table, ResultWriter &output);

} // namespace core
