// Saving page values into the Databook and finding them again: saving 10k
// records one by one and then selecting each by its key must cost the same
// per record at 10k records as at 1k (the key is indexed; a save touches
// one record), on a Databook file and on a Databook on a PostgreSQL server.

#include "databook/data_control.h"
#include "databook/databook_host.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook/db_connection.h"
#include "databook/ado_connect.h"
#include "support/postgres_test_server.h"

#include <benchmark/benchmark.h>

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

} // namespace
