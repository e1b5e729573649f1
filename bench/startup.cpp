// Start-up to the first painted window: Fferry's main window (arg 1), as
// main() starts it on a drive root where it has started once before, any
// question box answered at once, against a bare window holding a browser
// (arg 0). Each iteration is a new process (bench/probes/startup_probe.cpp),
// timed from its start to its first paint. Compare the two only in paired,
// interleaved runs (scripts/bench_pairs).

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <ctime>

namespace {

qint64 Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Nanoseconds from the start of a probe to its first paint; -1 on failure.
qint64 StartToFirstPaint(const QString& mode, const QString& root)
{
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FFERRY_ROOT"), root);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(env);
    const qint64 start = Now();
    probe.start(QStringLiteral(FF_STARTUP_PROBE), {mode});
    // The probe ends itself after the same bound; this one is the last word.
    if (!probe.waitForFinished(150000)) {
        probe.kill();
        probe.waitForFinished(5000);
        return -1;
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return -1;
    const qint64 painted = probe.readAllStandardOutput().trimmed().toLongLong();
    return painted > start ? painted - start : -1;
}

void BM_StartupFirstPaint(benchmark::State& state)
{
    const QString mode = state.range(0) ? QStringLiteral("fferry") : QStringLiteral("bare");
    static QTemporaryDir root;
    // The first start on a drive root writes its settings: not timed.
    static const bool prepared = StartToFirstPaint(QStringLiteral("fferry"), root.path()) > 0;
    if (!prepared) {
        state.SkipWithError("Fferry did not start");
        return;
    }
    for (auto _ : state) {
        const qint64 ns = StartToFirstPaint(mode, root.path());
        if (ns < 0) {
            state.SkipWithError("the probe did not paint its window");
            return;
        }
        state.SetIterationTime(static_cast<double>(ns) / 1e9);
    }
}
BENCHMARK(BM_StartupFirstPaint)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
