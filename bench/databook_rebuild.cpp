// The one-time bringing up to date of a Databook file that the version
// before the fold columns wrote (its user version 2: keys, addresses and
// cities indexed through the program's own NOCASE, the address search's
// index beside them), as the start-up's check runs it
// (RebuildNoCaseIndexes).
//
// BM_NoCaseRebuild/N: a Databook of N records, each with the facts a
// listing page gives (some 30 fields), copied afresh for each round and
// brought up to date; rebuild_ms is the rebuild's own time (real time: it
// may run on a thread beside the caller's). The Databook is made once per
// size and kept in the temporary folder (FF_BENCH_REBUILD_DIR names
// another), so paired runs do not make it again. Compared with an older
// build through the same benchmark built there:
//   export FF_BASELINE_BENCH=$(scripts/bench_baseline --bench databook_rebuild a689ef1 /work/base-a689ef1-NAME)
//   FF_PAIR_FIRST=$FF_BASELINE_BENCH scripts/bench_pairs build/bench/bench_databook_rebuild
//       'BM_NoCaseRebuild/100000/' 'BM_NoCaseRebuild/100000/' 7 rebuild_ms
// (one command line; likewise /1000000/, and BM_OlderDatabookCheck/N/0/ with
// check_ms, below).

#include "databook/address_search.h"
#include "databook/ado_connect.h"
#include "databook/data_control.h"
#include "databook/databook_check.h"
#include "databook/databook_schema.h"
#include "databook/db_connection.h"
#include "databook/nocase_collation.h"
#include "platform/dialogs/dialogs.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>

namespace {

const QStringList kStreets{QStringLiteral("Elm St"), QStringLiteral("Oak Avenue"), QStringLiteral("Maple Dr"),
                           QStringLiteral("Große Straße"), QStringLiteral("Rue de l'École"), QStringLiteral("Pine Ct"),
                           QStringLiteral("Lakeview Blvd"), QStringLiteral("Schloßgasse"), QStringLiteral("Cedar Ln"),
                           QStringLiteral("Calle Mayor")};
const QStringList kCities{QStringLiteral("Dover"), QStringLiteral("Springfield"), QStringLiteral("Essen"),
                          QStringLiteral("Montréal"), QStringLiteral("Fairview"), QStringLiteral("Benavente"),
                          QStringLiteral("Riverside"), QStringLiteral("Georgetown")};

// The fields and values of listing `i`.
QVariantList Listing(int i)
{
    const QString street = QStringLiteral("%1 %2").arg(100 + i % 9000).arg(kStreets[i % kStreets.size()]);
    const QString city = kCities[(i / 7) % kCities.size()];
    const QString key = QStringLiteral("%1, %2 #%3").arg(street, city).arg(i);
    return {key.toUpper(), street.toUpper(), city.toUpper(), QStringLiteral("DE"), QString::number(19901 + i % 80),
            QStringLiteral("KENT"), QStringLiteral("MLS%1").arg(700000 + i), QStringLiteral("SINGLE FAMILY"),
            150000.0 + i % 500 * 1000.0, QStringLiteral("2004-%1-%2").arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')),
            i % 180, QStringLiteral("MLS"), QStringLiteral("ARMLTH"), QStringLiteral("CONV;0"), QStringLiteral("N;RES;"),
            QStringLiteral("%1 SF").arg(5000 + i % 9000), QStringLiteral("N;RES;"), QStringLiteral("DT2;COLONIAL"),
            QStringLiteral("Q3"), QStringLiteral("C3"), 1950 + i % 70, 5 + i % 6, 2 + i % 4, QStringLiteral("2.1"),
            1200.0 + i % 2400, QStringLiteral("1000SF500SFIN"), QStringLiteral("FWA/CAC"), QStringLiteral("2GA2DW"),
            QStringLiteral("Listing page %1: a bright colonial on a quiet street, near schools and the park.").arg(i)};
}

const char* const kFields = "CENTRALKEY, ADDRESS, CITY, ST, ZIP, COUNTY, MLSNUMBER, PROPTYPE, SELLINGPR, SALEDATE, DOM, "
                            "DATASOURCE, LOCATION, FINANCING, VIEW, SITESIZE, LEASEHOLDFEE, DESIGNAPPL, QUALITY, "
                            "CONDITION, YEARBUILT, TOTALROOMS, BEDROOM, BATH, GLA, BASEMENT, HEATING, GARAGE, NOTES";

// The Databook of `records` listings as that version left it, made once.
QString OlderDatabook(int records)
{
    const QString folder = qEnvironmentVariableIsSet("FF_BENCH_REBUILD_DIR") ? qEnvironmentVariable("FF_BENCH_REBUILD_DIR")
                                                                             : QDir::tempPath();
    const QString path = QStringLiteral("%1/fferry-bench-rebuild-mark2-%2.mdb").arg(folder).arg(records);
    if (QFile::exists(path))
        return path;
    const QString building = path + QStringLiteral(".part");
    QFile::remove(building);
    {
        ff::DbConnection db;
        db.createFile(building);
        db.begin();
        for (const QString& statement : ff::DatabookSchemaStatements())
            db.exec(statement);
        QStringList marks;
        for (int i = 0; i < QString::fromLatin1(kFields).count(QLatin1Char(',')) + 1; ++i)
            marks << QStringLiteral("?");
        const QString insert =
            QStringLiteral("INSERT INTO COMPS (%1) VALUES (%2)").arg(QLatin1String(kFields), marks.join(QLatin1Char(',')));
        for (int i = 0; i < records; ++i)
            db.exec(insert, Listing(i));
        db.commit();
        ff::EnsureAddressSearchIndex(db);
        // That version ordered the address search's lists of records it
        // cannot narrow by their fields' own NOCASE.
        QSqlQuery wide(db.database());
        wide.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND name LIKE '%\\_WIDE' ESCAPE '\\'"));
        QStringList made;
        while (wide.next())
            made << wide.value(0).toString() << wide.value(1).toString().remove(QStringLiteral(" COLLATE BINARY"));
        wide.finish();
        for (qsizetype i = 0; i < made.size(); i += 2) {
            db.exec(QStringLiteral("DROP INDEX %1").arg(ff::DbConnection::quoted(made[i])));
            db.exec(made[i + 1]);
        }
        db.exec(QStringLiteral("PRAGMA user_version = 2"));
    }
    QFile::rename(building, path);
    return path;
}

// A program checks its Databook with its window made: its style and fonts
// are loaded before whatever the check shows.
void WindowMade()
{
    static QLabel made(QStringLiteral("Fieldferry"));
    made.adjustSize();
}

// The older Databook of so many records, or empty with the benchmark
// skipped and told why.
QString OlderDatabookOrSkip(benchmark::State& state, int records)
{
    try {
        return OlderDatabook(records);
    } catch (const ff::AppError& e) {
        state.SkipWithError(("the Databook could not be made: " + e.description()).toStdString().c_str());
        return {};
    }
}

void BM_NoCaseRebuild(benchmark::State& state)
{
    WindowMade();
    const int records = static_cast<int>(state.range(0));
    const QString older = OlderDatabookOrSkip(state, records);
    if (older.isEmpty())
        return;
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.mdb"));
    double ms = 0;
    bool rebuilt = true;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(book);
        QFile::copy(older, book);
        ff::DbConnection db;
        db.openFile(book);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        const ff::NoCaseRebuild done = ff::RebuildNoCaseIndexes(db);
        ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        rebuilt = rebuilt && done.outcome == ff::NoCaseRebuild::Rebuilt && db.noCaseIndexesCurrent();
    }
    if (!rebuilt) {
        state.SkipWithError("the Databook was not brought up to date");
        return;
    }
    state.counters["rebuild_ms"] = ms;
}
BENCHMARK(BM_NoCaseRebuild)->Arg(100000)->Arg(1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// Takes any message or question: the check of a Databook it can read says
// nothing (keys held twice aside, of which this Databook has none).
class SilentDialogs final : public ff::Dialogs {
public:
    void message(const QString& text, const QString&) override { said << text; }
    ff::Answer ask(const QString& text, const QString&, ff::Buttons, std::optional<ff::Answer>) override
    {
        said << text;
        return ff::Answer::No;
    }
    std::optional<QString> input(const QString& prompt, const QString&, const QString&) override
    {
        said << prompt;
        return std::nullopt;
    }
    std::optional<QString> chooseFile(const ff::FileDialogRequest& request) override
    {
        said << request.title;
        return std::nullopt;
    }
    QStringList said;
};

// BM_OlderDatabookCheck/N: the start-up's whole check of that Databook
// (Check4NewListingFields: its records read, the rebuild, what it then
// tells), check_ms; /N/1 the same check of the Databook once brought up to
// date, which rebuilds nothing.
void BM_OlderDatabookCheck(benchmark::State& state)
{
    WindowMade();
    const int records = static_cast<int>(state.range(0));
    const bool current = state.range(1) != 0;
    const QString older = OlderDatabookOrSkip(state, records);
    if (older.isEmpty())
        return;
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.mdb"));
    SilentDialogs dialogs;
    ff::Dialogs* const before = ff::InstallDialogs(&dialogs);
    double ms = 0;
    bool checked = true;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(book);
        QFile::copy(older, book);
        if (current) {
            ff::DbConnection db;
            db.openFile(book);
            ff::RebuildNoCaseIndexes(db);
        }
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        {
            ff::DataControl dc;
            ff::Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
            checked = ff::Check4NewListingFields(dc) && checked;
        }
        ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    ff::InstallDialogs(before);
    if (!checked || !dialogs.said.isEmpty()) {
        state.SkipWithError(("the check failed: " + dialogs.said.join(u'|')).toStdString().c_str());
        return;
    }
    state.counters["check_ms"] = ms;
}
BENCHMARK(BM_OlderDatabookCheck)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
