// One whole recalculation: the six steps in their fixed order.
#include "core/calculator.h"

#include "runtime/float_environment.h"

namespace core
{

void Recalculate(const InputView &inputs, ResultWriter &output, CalculationState &state)
{
    // A library loaded after start-up (an input method, the accessibility bridge, a theme) may
    // have left the x87 at another precision or rounding; every run starts from the one the
    // figures are exact in.
    runtime::setExtendedFloatEnvironment();
    CollectAllowedOptions(inputs, state.allowed, state.table);
    FillOptionTable(inputs, state.table);
    state.bestFound = FindBestCombination(state.allowed, state.table, state.best);
    WriteReport(state, output);
    ShowScreenDps(inputs, output);
    ShowSingleChangeLosses(state.table, output);
}

} // namespace core
