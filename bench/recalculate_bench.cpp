// One whole core recalculation with the window's default inputs: all six steps, 216 scores,
// each parsing the CC text afresh, into an output that keeps every text.
#include "core/calculator.h"
#include "support/fake_inputs.h"
#include "support/recording_writer.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_RecalculateDefaults(benchmark::State &state)
{
    testing_support::FakeInputs inputs;
    testing_support::RecordingWriter output;
    core::CalculationState results;
    for (auto _ : state) {
        core::Recalculate(inputs, output, results);
        benchmark::DoNotOptimize(output.report.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RecalculateDefaults);

void BM_FillOptionTable(benchmark::State &state)
{
    testing_support::FakeInputs inputs;
    core::OptionTable table;
    for (auto _ : state) {
        core::FillOptionTable(inputs, table);
        benchmark::DoNotOptimize(table.cells.data());
    }
}
BENCHMARK(BM_FillOptionTable);

} // namespace

BENCHMARK_MAIN();
