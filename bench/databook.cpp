// Saving page values into the Databook and finding them again: saving 10k
// records one by one and then selecting each by its key must cost the same
// per record at 10k records as at 1k (the key is indexed; a save touches
// one record), on a Databook file and on a Databook on a PostgreSQL server.
//
// BM_WSave/ENGINE/KEYS/SIDE: W's save of keys that hold "ss" six times,
// written with "ß" (KEYS ss; plain: keys without any, the same length, for
// comparison), a new record and then the same key again, found, asked and
// overwritten, in a Databook of 10,000 records, half of them with "ß" in
// their keys (bench/probes/databook_save_probe.cpp, one process a run;
// counter save_ms, also new_ms and again_ms). SIDE "current" is this build,
// "baseline" the same probe built against an older commit, named by
// FF_BASELINE_SAVE_PROBE (skipped without it). Target: save_ms of ss keys
// within 1.2x of 9877e94 on both engines, paired:
//   cmake --build build --target bench_databook databook_save_probe
//   export FF_BASELINE_SAVE_PROBE=$(FF_PROBE=databook_save_probe scripts/bench_baseline 9877e94)
//   scripts/bench_pairs build/bench/bench_databook 'BM_WSave/server/ss/baseline' \
//       'BM_WSave/server/ss/current' 9 save_ms,new_ms,again_ms
//   (likewise BM_WSave/file/ss/..., and /plain/ for what any key costs)

#include "databook/data_control.h"
#include "databook/databook_host.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook/db_connection.h"
#include "databook/ado_connect.h"
#include "support/postgres_test_server.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

namespace {

ff::FieldValueRows Rows(int i)
{
    const QString key = QStringLiteral("%1 Elm St, Dover").arg(i);
    return ff::FieldValueRows({{QStringLiteral("FRONT"), QString()},
                               {QStringLiteral("CENTRALKEY"), key},
                               {QStringLiteral("ADDRESS"), key.section(QLatin1Char(','), 0, 0)},
                               {QStringLiteral("CITY"), QStringLiteral("Dover")},
                               {QStringLiteral("ST"), QStringLiteral("DE")},
                               {QStringLiteral("ZIP"), QStringLiteral("19901")},
                               {QStringLiteral("SELLINGPR"), QString::number(150000 + i * 7)},
                               {QStringLiteral("SALEDATE"), QStringLiteral("3/%1/2004").arg(1 + i % 28)},
                               {QStringLiteral("GLA"), QString::number(1200 + i % 900)},
                               {QStringLiteral("BEDROOM"), QString::number(2 + i % 4)},
                               {QStringLiteral("NOTES"), QStringLiteral("Listing page %1").arg(i)}});
}

// Saves n records, then selects each by its key; time per record.
void SaveAndSelect(benchmark::State& state, const QString& source)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ff::DataControl dc;
        ff::Adoconnect(dc, QString(), source, QStringLiteral("COMPS"));
        for (int i = 0; i < n; ++i)
            ff::SaveCompRecord(dc, Rows(i), Rows(i).valueToSave(1), false);
        for (int i = 0; i < n; ++i) {
            ff::SelectCompByKey(dc, Rows(i).valueToSave(1));
            if (dc.recordset().RecordCount() != 1)
                state.SkipWithError("a saved record was not found by its key");
        }
        state.PauseTiming();
        dc.connection().exec(QStringLiteral("DELETE FROM %1").arg(ff::DbConnection::quoted(QStringLiteral("COMPS"))));
        state.ResumeTiming();
    }
    state.counters["per_record"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_DatabookFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Comps.mdb"));
    ff::WriteDatabookTemplate(path);
    SaveAndSelect(state, path);
}
BENCHMARK(BM_DatabookFile)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DatabookServer(benchmark::State& state)
{
    auto* server = ff::test::PostgresTestServer::instance();
    if (!server) {
        state.SkipWithError(("no PostgreSQL server: " + ff::test::PostgresTestServer::unavailableReason()).toStdString().c_str());
        return;
    }
    static int databases = 0;
    const QString source = server->createDatabase(QStringLiteral("bench%1").arg(++databases));
    {
        ff::DbConnection db;
        db.openDataSource(source);
        ff::WriteDatabookSchema(db);
    }
    SaveAndSelect(state, source);
}
BENCHMARK(BM_DatabookServer)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// W's saves of keys with "ss" in them, run by the probe of a side; the
// figures come from the probe's own clock.
void BM_WSave(benchmark::State& state, bool server, const char* keys, bool baseline)
{
    const QString probe = baseline ? qEnvironmentVariable("FF_BASELINE_SAVE_PROBE")
                                   : QStringLiteral(FF_DATABOOK_SAVE_PROBE);
    if (probe.isEmpty() || !QFileInfo(probe).isExecutable()) {
        state.SkipWithError("FF_BASELINE_SAVE_PROBE names no probe: export "
                            "FF_BASELINE_SAVE_PROBE=$(FF_PROBE=databook_save_probe scripts/bench_baseline COMMIT)");
        return;
    }
    auto* postgres = server ? ff::test::PostgresTestServer::instance() : nullptr;
    if (server && !postgres) {
        state.SkipWithError(("no PostgreSQL server: " + ff::test::PostgresTestServer::unavailableReason()).toStdString().c_str());
        return;
    }
    static int databases = 0;
    QJsonObject figures;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString source = server ? postgres->createDatabase(QStringLiteral("wsave%1").arg(++databases))
                                      : dir.filePath(QStringLiteral("Comps.mdb"));
        QProcess run;
        run.start(probe, {source, QStringLiteral("10000"), QStringLiteral("1000"), QLatin1String(keys)});
        if (!run.waitForFinished(600000)) {
            run.kill();
            run.waitForFinished(5000);
        }
        figures = QJsonDocument::fromJson(run.readAllStandardOutput().trimmed()).object();
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0 || !figures.contains(QStringLiteral("save_ms"))) {
            state.SkipWithError(("the probe failed: " + figures.value(QStringLiteral("error")).toString()
                                 + QString::fromUtf8(run.readAllStandardError().right(400)))
                                    .toStdString()
                                    .c_str());
            return;
        }
        if (figures.value(QStringLiteral("records")).toInt() != 11000) {
            state.SkipWithError("a save over a key stored before added a record");
            return;
        }
    }
    for (const char* name : {"save_ms", "new_ms", "again_ms"})
        state.counters[name] = figures.value(QLatin1String(name)).toDouble();
}
BENCHMARK_CAPTURE(BM_WSave, file/ss/current, false, "ss", false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WSave, file/ss/baseline, false, "ss", true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WSave, server/ss/current, true, "ss", false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WSave, server/ss/baseline, true, "ss", true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WSave, file/plain/current, false, "plain", false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WSave, file/plain/baseline, false, "plain", true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WSave, server/plain/current, true, "plain", false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WSave, server/plain/baseline, true, "plain", true)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
