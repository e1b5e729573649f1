// The comparables search over a Databook of 100k records: with the usual
// criteria (a city, a price range, sales since a date, a living area with
// its tolerance), and by a part of the address. Each is timed as it runs
// now and as it ran before (arg 0): the combined search left to the
// engine's own choice of index, the address search on a Databook file
// without its trigram index. Compare the two only in paired, interleaved
// runs (scripts/bench_pairs). The time covers building the query, its run
// and reading every found record.

#include "databook/comps_search.h"
#include "databook/databook_schema.h"
#include "databook/db_connection.h"
#include "support/postgres_test_server.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

constexpr int kRecords = 100000;
const char* const kCities[] = {"Springfield", "Dover", "Fairfax", "Reno", "Boise", "Camden", "Salem", "Auburn",
                               "Clinton", "Franklin", "Georgetown", "Greenville", "Madison", "Marion", "Oxford",
                               "Riverside", "Arlington", "Ashland", "Bristol", "Milford"};

// Fills COMPS with kRecords sales spread over towns, prices, areas and 25 years.
void Fill(ff::DbConnection& db)
{
    const QString table = ff::DbConnection::quoted(db.resolveTable(QStringLiteral("COMPS")));
    db.begin();
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("INSERT INTO %1 (\"CENTRALKEY\", \"ADDRESS\", \"CITY\", \"ST\", \"SELLINGPR\", \"GLA\", "
                             "\"BEDROOM\", \"SALEDATE\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(table));
    const QDate first(2000, 1, 1);
    // 64-bit steps: the spreading products pass the range of an int.
    for (qint64 i = 0; i < kRecords; ++i) {
        const QString key = QStringLiteral("%1 MAIN ST UNIT %2").arg(i % 997).arg(i);
        q.addBindValue(key);
        q.addBindValue(key);
        q.addBindValue(QString::fromLatin1(kCities[i % 20]));
        q.addBindValue(QStringLiteral("VA"));
        q.addBindValue(80000.0 + (i * 7919 % 720000));
        q.addBindValue(800.0 + (i * 104729 % 3200));
        q.addBindValue(static_cast<int>(1 + i % 6));
        q.addBindValue(first.addDays(i * 31 % 9131).toString(Qt::ISODate));
        q.exec();
    }
    db.commit();
    if (db.dialect() == ff::SqlDialect::Postgres)
        db.exec(QStringLiteral("ANALYZE"));
}

ff::CompsSearchCriteria Combined()
{
    ff::CompsSearchCriteria k;
    k.txtcity = QStringLiteral("Springfield");
    k.txtPrice = QStringLiteral("250000");
    k.txtPriceRange = QStringLiteral("25000");
    k.txtSaleDate = QStringLiteral("01/01/2020");
    k.cboSaleRange = QStringLiteral("On or After");
    k.txtSQFt = QStringLiteral("1800");
    k.txtSQftRange = QStringLiteral("270");
    return k;
}

ff::CompsSearchCriteria AddressPart()
{
    ff::CompsSearchCriteria k;
    k.cboAddr = QStringLiteral("main st unit 4711");
    return k;
}

// `asBefore`: without the index the query now names (the engine's choice).
void Search(benchmark::State& state, ff::DbConnection& db, const ff::CompsSearchCriteria& k, bool asBefore = false)
{
    qint64 found = 0;
    for (auto _ : state) {
        ff::CompsSearchQuery query = ff::BuildSearchSql(k, db);
        if (asBefore)
            query.sql.remove(QRegularExpression(QStringLiteral(" INDEXED BY \\S+")));
        QSqlQuery q(db.database());
        q.setForwardOnly(true);
        q.prepare(query.sql);
        for (const QVariant& v : query.values)
            q.addBindValue(v);
        if (!q.exec()) {
            state.SkipWithError("the search failed");
            return;
        }
        found = 0;
        while (q.next())
            ++found;
    }
    state.counters["found"] = static_cast<double>(found);
}

// The Databook file of 100k records, made and filled once per process (the
// runner calls a benchmark several times to size its runs); `indexed`:
// with the address search's index, else as a Databook made before it.
QString DatabookFile(bool indexed)
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("Comps.mdb"));
        ff::WriteDatabookTemplate(file);
        ff::DbConnection db;
        db.openFile(file);
        Fill(db);
        return file;
    }();
    static const QString bare = [] {
        const QString file = dir.filePath(QStringLiteral("Bare.mdb"));
        QFile::copy(path, file);
        ff::DbConnection db;
        db.openFile(file);
        for (const char* s : {"DROP TRIGGER COMPS_ADDRESS_SEARCH_INSERT", "DROP TRIGGER COMPS_ADDRESS_SEARCH_DELETE",
                              "DROP TRIGGER COMPS_ADDRESS_SEARCH_UPDATE", "DROP TABLE COMPS_ADDRESS_SEARCH",
                              "DROP INDEX COMPS_CENTRALKEY_WIDE", "DROP INDEX COMPS_ADDRESS_WIDE"})
            db.exec(QString::fromLatin1(s));
        db.exec(QStringLiteral("VACUUM"));
        return file;
    }();
    return indexed ? path : bare;
}

void BM_SearchDatabookFile(benchmark::State& state)
{
    ff::DbConnection db;
    db.openFile(DatabookFile(true));
    Search(state, db, Combined(), state.range(0) == 0);
}
BENCHMARK(BM_SearchDatabookFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_AddressSearchDatabookFile(benchmark::State& state)
{
    ff::DbConnection db;
    db.openFile(DatabookFile(state.range(0) != 0));
    Search(state, db, AddressPart());
}
BENCHMARK(BM_AddressSearchDatabookFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SearchDatabookServer(benchmark::State& state)
{
    auto* server = ff::test::PostgresTestServer::instance();
    if (!server) {
        state.SkipWithError(("no PostgreSQL server: " + ff::test::PostgresTestServer::unavailableReason()).toStdString().c_str());
        return;
    }
    static const QString source = [server] {
        const QString made = server->createDatabase(QStringLiteral("search"));
        ff::DbConnection db;
        db.openDataSource(made);
        ff::WriteDatabookSchema(db);
        Fill(db);
        return made;
    }();
    ff::DbConnection db;
    db.openDataSource(source);
    Search(state, db, Combined());
}
BENCHMARK(BM_SearchDatabookServer)->Unit(benchmark::kMillisecond);

} // namespace
