// Chief header of the calculation core.
//
// How data flows: the window hands in an InputView (every figure read afresh at the moment it
// is needed) and a ResultWriter (the report lines and captions). Recalculate derives the
// AllowedOptions from the boxes, scores all 216 combinations into the OptionTable, picks the
// BestCombination, then writes the report, the screen DPS and the fifteen loss captions. An
// error stops the run where it arises and leaves what was written so far.
#pragma once

#include "core/calculation_state.h"
#include "core/cc_rolls.h"
#include "core/damage_model.h"
#include "core/input_view.h"
#include "core/option_search.h"
#include "core/options.h"
#include "core/result_texts.h"
#include "core/result_writer.h"

namespace core
{

// The six steps in their fixed order, on the x87 control word the hardware extended type needs
// (loaded on entry and left in place). Throws runtime::EConvertError or the floating-point
// errors (runtime::EMathError) from the step where they arise.
void Recalculate(const InputView &inputs, ResultWriter &output, CalculationState &state);

} // namespace core
