// One whole Recalculate of the real, shown main window with its default inputs: the 216 scores
// read from the controls, the report rewritten in MemoResult, lblSreenDPS and the fifteen loss
// labels replaced and fitted to their captions.
#include "ui/Unit1.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace
{

// Built and shown by main, once the application object exists.
TQorGemwrightMainForm *g_window = nullptr;

// What one event handler costs synchronously, up to the return to the event loop.
void BM_WindowRecalculate(benchmark::State &state)
{
    TQorGemwrightMainForm &form = *g_window;
    for (auto _ : state) {
        form.Recalculate();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WindowRecalculate);

// The same with the layout and painting that the writes leave to the event loop, as the user
// waits for them after each keystroke.
void BM_WindowRecalculateAndRepaint(benchmark::State &state)
{
    TQorGemwrightMainForm &form = *g_window;
    for (auto _ : state) {
        form.Recalculate();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_WindowRecalculateAndRepaint);

} // namespace

int main(int argc, char **argv)
{
    // The platform must be chosen before the application object exists; offscreen unless the
    // caller asked for another.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    TQorGemwrightMainForm window;
    window.show();
    // The first layout and paint happen before timing, as they do before the user's first edit.
    QCoreApplication::processEvents();
    g_window = &window;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
