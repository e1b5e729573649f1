#pragma once
// A large server Databook as an office may have it: made before its key had
// its spelling index (COMPS_CENTRALKEY_SS), used by a role with SELECT,
// INSERT, UPDATE and DELETE on COMPS only, which may not add it. Header
// only, so that scripts/bench_baseline builds it over an older commit too.

#include "databook/databook_schema.h"
#include "databook/db_connection.h"
#include "support/postgres_test_server.h"

#include <QString>

namespace ff::bench {

// Keys with "ss" and without, as long.
inline QString GlassRoadKey(int n) { return QStringLiteral("%1 Glass Road, Dover").arg(n); }
inline QString GladeRoadKey(int n) { return QStringLiteral("%1 Glade Road, Dover").arg(n); }

// A Databook of `records` records on the server (the tests' fast one unless
// given): GlassRoadKey(N) for odd N, GladeRoadKey(N) for even N, without the
// spelling index; its data source as a role with the table's rights only
// (and in `owner`, when given, as the role that made it).
inline QString DatabookWithoutSpellingIndex(int records, ff::test::PostgresTestServer* server = nullptr,
                                            QString* owner = nullptr)
{
    static int databases = 0;
    if (!server)
        server = ff::test::PostgresTestServer::instance();
    const QString name = QStringLiteral("nossindex%1").arg(++databases);
    const QString admin = server->createDatabase(name);
    if (owner)
        *owner = admin;
    ff::DbConnection db;
    db.openDataSource(admin);
    ff::WriteDatabookSchema(db);
    db.exec(QStringLiteral("DROP INDEX IF EXISTS \"COMPS_CENTRALKEY_SS\""));
    db.exec(QStringLiteral("INSERT INTO \"COMPS\" (\"CENTRALKEY\", \"ADDRESS\", \"CITY\") "
                           "SELECT upper(k), upper(split_part(k, ',', 1)), 'DOVER' FROM (SELECT g || CASE WHEN g % 2 = 1 "
                           "THEN ' Glass Road, Dover' ELSE ' Glade Road, Dover' END AS k "
                           "FROM generate_series(1, ?) AS g) AS keys"),
            {records});
    db.exec(QStringLiteral("ANALYZE \"COMPS\""));
    const QString role = QStringLiteral("clerk_") + name;
    db.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    db.exec(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON \"COMPS\" TO %1").arg(role));
    const ff::ServerAddress a = ff::ReadServerDataSource(admin);
    return QStringLiteral("postgresql://%1@%2:%3/%4").arg(role, a.host).arg(a.port).arg(a.database);
}

} // namespace ff::bench
