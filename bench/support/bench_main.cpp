// Benchmark entry point: an offscreen QApplication (so benchmarks may use
// widgets and the browser stand-in), then Google Benchmark.
#include <QApplication>
#include <benchmark/benchmark.h>
#include "platform/browser/browser_environment.h"

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/true);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
