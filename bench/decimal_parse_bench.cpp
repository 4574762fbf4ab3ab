// Cost of the decimal parse: the field texts every recalculation reads, and a text off the fast
// path.
#include "runtime/decimal_parse.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{

// The text is held in a std::string the optimiser cannot see through, as a field's text is.
void parseOnce(benchmark::State &state, const std::string &text)
{
    for (auto _ : state) {
        std::string_view view = text;
        benchmark::DoNotOptimize(view);
        benchmark::DoNotOptimize(runtime::parseDecimal(view));
    }
}

void BM_ParseCcDefault(benchmark::State &state)
{
    parseOnce(state, "50.0");
}
BENCHMARK(BM_ParseCcDefault);

void BM_ParseCcFraction(benchmark::State &state)
{
    parseOnce(state, "17.3");
}
BENCHMARK(BM_ParseCcFraction);

void BM_ParseApsWithBlank(benchmark::State &state)
{
    parseOnce(state, " .460");
}
BENCHMARK(BM_ParseApsWithBlank);

// 25 significant digits: the exact big-integer path.
void BM_ParseLongText(benchmark::State &state)
{
    parseOnce(state, "1.234567890123456789012345");
}
BENCHMARK(BM_ParseLongText);

} // namespace

BENCHMARK_MAIN();
