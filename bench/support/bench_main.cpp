// Benchmark entry point: an offscreen QApplication (so benchmarks may use
// widgets and the browser stand-in) with message boxes answered at once,
// then Google Benchmark.
#include <QApplication>
#include <benchmark/benchmark.h>
#include "platform/browser/browser_environment.h"
#include "support/bounded_waits.h"

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/true);
    QApplication app(argc, argv);
    // No box may wait for an answer that never comes.
    ff::InstallDialogs(&ff::bench::BenchDialogs());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
