// Saving page values into the Databook and finding them again: saving 10k
// records one by one and then selecting each by its key must cost the same
// per record at 10k records as at 1k (the key is indexed; a save touches
// one record), on a Databook file and on a Databook on a PostgreSQL server.
//
// BM_WSave/ENGINE/KEYS: W's save (SaveDatabookGrid) of 1,000 listings whose
// keys hold "ss" six times, written with "ß" (KEYS ss; plain: keys without
// any, as long, for comparison), each a new record and then each again in
// lower case, found, asked about (Yes) and overwritten, in a Databook of
// 10,000 records, half of them with "ß" in their keys; counters save_ms (a
// save, both rounds), new_ms and again_ms. Target: save_ms of ss keys
// within 1.2x of 9877e94 on both engines, this program built there and
// paired with today's (README, "For developers"):
//   export FF_BASELINE_BENCH=$(scripts/bench_baseline --bench databook 9877e94)
//   FF_PAIR_FIRST=$FF_BASELINE_BENCH scripts/bench_pairs build/bench/bench_databook
//       'BM_WSave/server/ss' 'BM_WSave/server/ss' 9 save_ms,new_ms,again_ms
// (one command line; likewise BM_WSave/file/ss, and /plain for what any key
// costs).

#include "databook/data_control.h"
#include "databook/databook_check.h"
#include "databook/databook_host.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook/db_connection.h"
#include "databook/ado_connect.h"
#include "platform/dialogs/dialogs.h"
#include "support/postgres_test_server.h"
#include "support/server_databook.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <algorithm>
#include <vector>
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

// Answers W's overwrite question Yes and keeps any other box's text: a
// benchmark has nobody to answer one, and a save that shows one failed.
class YesToOverwrite final : public ff::Dialogs {
public:
    void message(const QString& text, const QString&) override { unexpected = text; }
    ff::Answer ask(const QString& text, const QString&, ff::Buttons, std::optional<ff::Answer>) override
    {
        if (!text.startsWith(QLatin1String("Overwrite ")))
            unexpected = text;
        return ff::Answer::Yes;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        unexpected = prompt;
        return std::nullopt;
    }
    std::optional<QString> chooseFile(const ff::FileDialogRequest& request) override
    {
        unexpected = request.title;
        return std::nullopt;
    }
    QString unexpected;
};

QString WKey(int n, bool plain)
{
    return (plain ? QStringLiteral("%1 Grand Street, Castle Lane, Eden-Greenfield")
                  : QStringLiteral("%1 Große Straße, Schloßgasse, Essen-Grossrosseln"))
        .arg(n);
}

ff::FieldValueRows WListing(const QString& key, int n)
{
    return ff::FieldValueRows({{QStringLiteral("FRONT"), QString()},
                               {QStringLiteral("CENTRALKEY"), key},
                               {QStringLiteral("ADDRESS"), key.section(QLatin1Char(','), 0, 0)},
                               {QStringLiteral("CITY"), QStringLiteral("Essen")},
                               {QStringLiteral("SELLINGPR"), QString::number(250000 + n * 7)},
                               {QStringLiteral("SALEDATE"), QStringLiteral("3/%1/2004").arg(1 + n % 28)},
                               {QStringLiteral("GLA"), QString::number(1200 + n % 900)},
                               {QStringLiteral("NOTES"), QStringLiteral("Listing page %1").arg(n)}});
}

// A Databook of `records` records, half of them with "ß" in their keys,
// made by this build's schema; its data source.
QString FilledDatabook(bool server, const QString& folder, int records)
{
    QString source = folder + QStringLiteral("/Comps.mdb");
    if (server) {
        static int databases = 0;
        source = ff::test::PostgresTestServer::instance()->createDatabase(QStringLiteral("wsave%1").arg(++databases));
        ff::DbConnection db;
        db.openDataSource(source);
        ff::WriteDatabookSchema(db);
    } else {
        ff::WriteDatabookTemplate(source);
    }
    ff::DbConnection db;
    db.openDataSource(source);
    const QString comps = ff::DbConnection::quoted(db.resolveTable(QStringLiteral("COMPS")));
    db.begin();
    for (int i = 0; i < records; ++i) {
        const QString key = i % 2 ? QStringLiteral("%1 Großmannstraße, Essen").arg(i)
                                  : QStringLiteral("%1 Elm St, Dover").arg(i);
        db.exec(QStringLiteral("INSERT INTO %1 (\"CENTRALKEY\", \"ADDRESS\", \"CITY\") VALUES (?, ?, ?)").arg(comps),
                {key, key.section(QLatin1Char(','), 0, 0), key.section(QLatin1String(", "), 1)});
    }
    db.commit();
    if (server)
        db.exec(QStringLiteral("ANALYZE %1").arg(comps));
    return source;
}

void BM_WSave(benchmark::State& state, bool server, bool plain)
{
    constexpr int kRecords = 10000;
    constexpr int kSaves = 1000;
    if (server && !ff::test::PostgresTestServer::instance()) {
        state.SkipWithError(("no PostgreSQL server: " + ff::test::PostgresTestServer::unavailableReason()).toStdString().c_str());
        return;
    }
    QTemporaryDir dir;
    QString source;
    try {
        source = FilledDatabook(server, dir.path(), kRecords);
    } catch (const ff::AppError& e) {
        state.SkipWithError(("the Databook could not be made: " + e.description()).toStdString().c_str());
        return;
    }
    YesToOverwrite dialogs;
    ff::Dialogs* const before = ff::InstallDialogs(&dialogs);
    double newMs = 0;
    double againMs = 0;
    int stored = 0;
    for (auto _ : state) {
        ff::DataControl dc;
        ff::Adoconnect(dc, QString(), source, QStringLiteral("COMPS"));
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kSaves && dialogs.unexpected.isEmpty(); ++i)
            ff::SaveDatabookGrid(dc, WListing(WKey(i, plain), i));
        newMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        for (int i = 0; i < kSaves && dialogs.unexpected.isEmpty(); ++i)
            ff::SaveDatabookGrid(dc, WListing(WKey(i, plain).toLower(), i + 1));
        againMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        stored = dc.connection().scalar(QStringLiteral("SELECT count(*) FROM %1")
                                            .arg(ff::DbConnection::quoted(QStringLiteral("COMPS"))))
                     .toInt();
        state.ResumeTiming();
    }
    ff::InstallDialogs(before);
    if (!dialogs.unexpected.isEmpty()) {
        state.SkipWithError(("a save showed: " + dialogs.unexpected).toStdString().c_str());
        return;
    }
    if (stored != kRecords + kSaves) {
        state.SkipWithError("a save over a key stored before added a record");
        return;
    }
    state.counters["save_ms"] = (newMs + againMs) / (2.0 * kSaves);
    state.counters["new_ms"] = newMs / kSaves;
    state.counters["again_ms"] = againMs / kSaves;
}
BENCHMARK_CAPTURE(BM_WSave, file/ss, false, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WSave, server/ss, true, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WSave, file/plain, false, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WSave, server/plain, true, true)->Iterations(1)->Unit(benchmark::kMillisecond);

QString RoadKey(int n, bool plain)
{
    return plain ? ff::bench::GladeRoadKey(n) : ff::bench::GlassRoadKey(n);
}

// BM_WithoutSpellingIndex/KEYS: in a Databook of 100,000 records without
// the spelling index, used by a role with the table's rights only (above),
// finding 1,000 stored keys one by one (lookup_ms, a look-up: KEYS ss, keys
// "N Glass Road, Dover"; plain, "N Glade Road, Dover"), then W's save of
// 200 new listings and of each again in lower case (asked, overwritten):
// save_ms, new_ms, again_ms. Targets: lookup_ms of ss keys within 5 ms,
// save_ms of ss keys within 1.2x of plain keys; paired against an older
// build as BM_WSave is.
void BM_WithoutSpellingIndex(benchmark::State& state, bool plain)
{
    constexpr int kRecords = 100000;
    constexpr int kLookUps = 1000;
    constexpr int kSaves = 200;
    if (!ff::test::PostgresTestServer::instance()) {
        state.SkipWithError(("no PostgreSQL server: " + ff::test::PostgresTestServer::unavailableReason()).toStdString().c_str());
        return;
    }
    QString source;
    try {
        source = ff::bench::DatabookWithoutSpellingIndex(kRecords);
    } catch (const ff::AppError& e) {
        state.SkipWithError(("the Databook could not be made: " + e.description()).toStdString().c_str());
        return;
    }
    YesToOverwrite dialogs;
    ff::Dialogs* const before = ff::InstallDialogs(&dialogs);
    double lookUpMs = 0, newMs = 0, againMs = 0;
    int found = 0;
    for (auto _ : state) {
        ff::DataControl dc;
        ff::Adoconnect(dc, QString(), source, QStringLiteral("COMPS"));
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < kLookUps; ++i) {
            // Spread over the table, each key of its kind.
            ff::SelectCompByKey(dc, RoadKey(2 * ((i * 97) % (kRecords / 2)) + (plain ? 2 : 1), plain));
            found += dc.recordset().RecordCount();
        }
        lookUpMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        for (int i = 0; i < kSaves && dialogs.unexpected.isEmpty(); ++i)
            ff::SaveDatabookGrid(dc, WListing(RoadKey(kRecords + 1 + i, plain), i));
        newMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        for (int i = 0; i < kSaves && dialogs.unexpected.isEmpty(); ++i)
            ff::SaveDatabookGrid(dc, WListing(RoadKey(kRecords + 1 + i, plain).toLower(), i + 1));
        againMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    ff::InstallDialogs(before);
    if (!dialogs.unexpected.isEmpty()) {
        state.SkipWithError(("a save showed: " + dialogs.unexpected).toStdString().c_str());
        return;
    }
    if (found != kLookUps) {
        state.SkipWithError("a look-up did not find its one record");
        return;
    }
    state.counters["lookup_ms"] = lookUpMs / kLookUps;
    state.counters["save_ms"] = (newMs + againMs) / (2.0 * kSaves);
    state.counters["new_ms"] = newMs / kSaves;
    state.counters["again_ms"] = againMs / kSaves;
}
BENCHMARK_CAPTURE(BM_WithoutSpellingIndex, ss, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WithoutSpellingIndex, plain, true)->Iterations(1)->Unit(benchmark::kMillisecond);

// BM_CheckWhileAnotherWrites/INDEX: the start-up's Databook check
// (Check4NewListingFields) of a server Databook of 100,000 records, by its
// owner, while another program's write is open; INDEX built: the key's
// spelling index is there, so the check has nothing to build (as a start
// before that index existed); missing: it is not, and each check tries to
// add it (the first build gives up, the later ones drop what it left).
// check_ms, the median of 5 checks. Target: missing within 1.2x of built.
void BM_CheckWhileAnotherWrites(benchmark::State& state, bool built)
{
    constexpr int kChecks = 5;
    if (!ff::test::PostgresTestServer::instance()) {
        state.SkipWithError(("no PostgreSQL server: " + ff::test::PostgresTestServer::unavailableReason()).toStdString().c_str());
        return;
    }
    QString owner;
    ff::bench::DatabookWithoutSpellingIndex(100000, nullptr, &owner);
    if (built) {
        ff::DbConnection db;
        db.openDataSource(owner);
        db.exec(QStringLiteral("CREATE INDEX \"COMPS_CENTRALKEY_SS\" ON \"COMPS\" ((%1))")
                    .arg(db.sharpSFold(QStringLiteral("\"CENTRALKEY\""))));
    }
    ff::DbConnection writer;
    writer.openDataSource(owner);
    writer.begin();
    writer.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\") VALUES ('5 OTHER WAY')"));
    YesToOverwrite dialogs;
    ff::Dialogs* const before = ff::InstallDialogs(&dialogs);
    std::vector<double> ms;
    bool checked = true;
    for (auto _ : state) {
        for (int i = 0; i < kChecks; ++i) {
            QElapsedTimer clock;
            clock.start();
            ff::DataControl dc;
            ff::Adoconnect(dc, QString(), owner, QStringLiteral("COMPS"));
            checked = ff::Check4NewListingFields(dc) && checked;
            ms.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
    }
    ff::InstallDialogs(before);
    writer.rollback();
    if (!checked || !dialogs.unexpected.isEmpty()) {
        state.SkipWithError(("the check failed: " + dialogs.unexpected).toStdString().c_str());
        return;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["check_ms"] = ms[ms.size() / 2];
}
BENCHMARK_CAPTURE(BM_CheckWhileAnotherWrites, built, true)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckWhileAnotherWrites, missing, false)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
