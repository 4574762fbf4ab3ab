// One whole recalculation: the six steps in their fixed order.
#include "core/calculator.h"

namespace core
{

void Recalculate(const InputView &inputs, ResultWriter &output, CalculationState &state)
{
    CollectAllowedOptions(inputs, state.allowed, state.table);
    FillOptionTable(inputs, state.table);
    state.bestFound = FindBestCombination(state.allowed, state.table, state.best);
    WriteReport(state, output);
    ShowScreenDps(inputs, output);
    ShowSingleChangeLosses(state.table, output);
}

} // namespace core
