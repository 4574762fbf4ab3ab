// Cost of writing the figures of one recalculation: single figures in fixed notation and patterns.
#include "runtime/decimal_parse.h"
#include "runtime/extended.h"
#include "runtime/number_format.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

namespace
{

using runtime::Extended;

// Typical figures: losses of a few percent, a DPS of some hundred thousands, a tie, a zero.
constexpr std::array<float, 8> kFigures = {3.2634F, 0.125F, 46585.125F, 812345.6F,
                                           -0.004F, 17.5F,  0.0F,       1234567.9F};

void BM_FormatFixedSingle(benchmark::State &state)
{
    std::size_t next = 0;
    for (auto _ : state) {
        const Extended value = Extended::fromSingle(kFigures[next]);
        next = (next + 1) % kFigures.size();
        benchmark::DoNotOptimize(runtime::formatFixed(value, 2, 2));
    }
}
BENCHMARK(BM_FormatFixedSingle);

void BM_FormatLossLabel(benchmark::State &state)
{
    std::size_t next = 0;
    for (auto _ : state) {
        const Extended value = Extended::fromSingle(kFigures[next]);
        next = (next + 1) % kFigures.size();
        benchmark::DoNotOptimize(runtime::formatPattern("-%2.2f%%", value));
    }
}
BENCHMARK(BM_FormatLossLabel);

void BM_FormatReportLine(benchmark::State &state)
{
    std::size_t next = 0;
    for (auto _ : state) {
        const Extended value = Extended::fromSingle(kFigures[next]);
        next = (next + 1) % kFigures.size();
        benchmark::DoNotOptimize(
            runtime::formatPattern("Ring 1: Replace Dexterity (losing %2.2f%% damage)", value));
    }
}
BENCHMARK(BM_FormatReportLine);

// A figure of 10^18 or more takes the exact big-integer path.
void BM_FormatScientific(benchmark::State &state)
{
    const Extended value = runtime::parseDecimal("1.2345678901234567e25");
    for (auto _ : state)
        benchmark::DoNotOptimize(runtime::formatFixed(value, 2, 2));
}
BENCHMARK(BM_FormatScientific);

} // namespace

BENCHMARK_MAIN();
