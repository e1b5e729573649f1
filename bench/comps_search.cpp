// The comparables search over a Databook of 100k records with the usual
// criteria (a city, a price range, sales since a date, a living area with
// its tolerance), through the indexes the Databook schema declares: the
// query, its run and reading every found record.

#include "databook/comps_search.h"
#include "databook/databook_schema.h"
#include "databook/db_connection.h"
#include "support/postgres_test_server.h"

#include <benchmark/benchmark.h>

#include <QDate>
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

void Search(benchmark::State& state, ff::DbConnection& db)
{
    ff::CompsSearchCriteria k;
    k.txtcity = QStringLiteral("Springfield");
    k.txtPrice = QStringLiteral("250000");
    k.txtPriceRange = QStringLiteral("25000");
    k.txtSaleDate = QStringLiteral("01/01/2020");
    k.cboSaleRange = QStringLiteral("On or After");
    k.txtSQFt = QStringLiteral("1800");
    k.txtSQftRange = QStringLiteral("270");
    qint64 found = 0;
    for (auto _ : state) {
        const ff::CompsSearchQuery query = ff::BuildSearchSql(k, db);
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

// The runner calls a benchmark several times (to size its runs); each
// Databook is made and filled once per process, on its first call.
void BM_SearchDatabookFile(benchmark::State& state)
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
    ff::DbConnection db;
    db.openFile(path);
    Search(state, db);
}
BENCHMARK(BM_SearchDatabookFile)->Unit(benchmark::kMillisecond);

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
    Search(state, db);
}
BENCHMARK(BM_SearchDatabookServer)->Unit(benchmark::kMillisecond);

} // namespace
