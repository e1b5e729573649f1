/*
 * Checks AdoConnectionClass: its default provider and cursor location, the reset of out-of-range
 * provider numbers, the connection text for each provider kind, and opening a file or a server.
 * The open tests count the Connected and Disconnected signals and check the SourcedError raised on
 * failure. They also check that the password never shows in connection text or in an error
 * description. The server test runs only when a PostgreSQL test server is available.
 */
#include "databook/ado_connection_class.h"
#include "databook/db_errors.h"
#include "databook/databook_schema.h"
#include "databook_fixture.h"
#include "support/postgres_test_server.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::DatabookFile;

TEST(AdoConnectionClassText, ProviderKindsAndConnectionTexts)
{
    AdoConnectionClass c;
    EXPECT_EQ(c.ProviderConst(), 1);
    EXPECT_EQ(c.CursorLocation(), 2);
    // Setting 5 first shows that 0 and 8 do not just leave the old value in place; each resets the
    // provider to 1 and its Jet 3.51 name.
    for (int bad : {0, 8}) {
        c.setProviderConst(5);
        c.setProviderConst(bad);
        EXPECT_EQ(c.ProviderConst(), 1);
        EXPECT_EQ(c.provider(), QStringLiteral("Microsoft.Jet.OLEDB.3.51"));
    }

    struct Case {
        int kind;
        const char* datasource;
        const char* catalog;
        const char* user;
        bool nt;
        const char* udl;
        const char* expected;
    };
    // Kind 2 with NT security swaps catalog and user for Integrated Security. Kind 1 with a UDL
    // file gives only the File Name and ignores the data source. Spacing such as "Initial Catalog
    // = comps" is part of the expected text.
    const Case cases[] = {
        {3, "/data/Comps.mdb", "", "", false, "", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/data/Comps.mdb"},
        {2, "srv", "comps", "ann", false, "", "Provider=sqloledb;Data Source=srv;Initial Catalog = comps;User ID=ann"},
        {2, "srv", "", "ann", true, "", "Provider=sqloledb;Data Source=srv;Integrated Security=SSPI"},
        {4, "ora", "", "", false, "", "Provider=msdaora;Data Source=ora"},
        {6, "/d", "", "", false, "", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d;Extended Properties=dBASE III;"},
        {7, "/x.xls", "", "", false, "", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/x.xls;Extended Properties=Excel 8.0;"},
        {1, "/ignored", "", "", false, "/links/comps.udl", "File Name=/links/comps.udl"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        AdoConnectionClass cc;
        cc.setProviderConst(k.kind);
        cc.setDatasource(QString::fromLatin1(k.datasource));
        cc.setInitialCatalog(QString::fromLatin1(k.catalog));
        cc.setUserID(QString::fromLatin1(k.user));
        cc.setUseNTSecurity(k.nt);
        cc.setUDLFileName(QString::fromLatin1(k.udl));
        // The same password is set on every case, and no connection text may contain it.
        cc.setPassword(QStringLiteral("s3cret!"));
        EXPECT_EQ(cc.connectionString(), QString::fromLatin1(k.expected));
        EXPECT_FALSE(cc.connectionString().contains(QStringLiteral("s3cret")));
    }
}

using AdoConnectionClassOpen = DatabookFile;

TEST_F(AdoConnectionClassOpen, OpenAccessOnAMissingFileRaisesAfterDisconnected)
{
    AdoConnectionClass c;
    int connected = 0, disconnected = 0;
    QObject::connect(&c, &AdoConnectionClass::Connected, [&] { ++connected; });
    QObject::connect(&c, &AdoConnectionClass::Disconnected, [&] { ++disconnected; });
    const QString missing = dir.filePath(QStringLiteral("gone.mdb"));
    try {
        // A missing file must raise a SourcedError from this class and fire Disconnected once and
        // Connected never. The password must stay out of the description, and the file must not be
        // created.
        c.OpenAccess(missing, QStringLiteral("pw-never-shown"));
        FAIL() << "must raise";
    } catch (const SourcedError& e) {
        EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80040001));
        EXPECT_EQ(e.source(), QStringLiteral("AdoConnectionClass"));
        EXPECT_FALSE(e.description().contains(QStringLiteral("pw-never-shown")));
    }
    EXPECT_EQ(disconnected, 1);
    EXPECT_EQ(connected, 0);
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(AdoConnectionClassOpen, ReopensOnTheSecondFile)
{
    const QString second = dir.filePath(QStringLiteral("Second.mdb"));
    {
        DbConnection db;
        db.createFile(second);
        db.exec(QStringLiteral("CREATE TABLE OTHER (X INTEGER)"));
    }
    AdoConnectionClass c;
    int connected = 0;
    QObject::connect(&c, &AdoConnectionClass::Connected, [&] { ++connected; });
    EXPECT_TRUE(c.OpenAccess(path, QString()));
    // A second OpenAccess replaces the first connection. Connected fires again, and the tables and
    // connection text are those of the second file.
    EXPECT_TRUE(c.OpenAccess(second, QString()));
    EXPECT_EQ(connected, 2);
    EXPECT_EQ(c.Connection().tables(), QStringList{QStringLiteral("OTHER")});
    EXPECT_EQ(c.connectionString(),
              QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + second);
}

TEST(AdoConnectionClassServer, TheServerKindOpensAPostgreSQLDatabook)
{
    auto* server = ff::test::PostgresTestServer::instance();
    if (!server)
        GTEST_SKIP() << "No PostgreSQL server for this test: "
                     << ff::test::PostgresTestServer::unavailableReason().toStdString();
    // The database is created on the test server, and its schema is written over a plain
    // connection before the class opens it.
    const ServerAddress address = ReadServerDataSource(server->createDatabase(QStringLiteral("office")));
    {
        DbConnection db;
        db.openServer(address);
        WriteDatabookSchema(db);
    }
    AdoConnectionClass c;
    int connected = 0;
    QObject::connect(&c, &AdoConnectionClass::Connected, [&] { ++connected; });
    // The data source is host and port joined by a colon. An empty password with NT security off
    // is passed here.
    EXPECT_TRUE(c.OpenSQLServer(QStringLiteral("%1:%2").arg(address.host).arg(address.port), address.database,
                                address.user, QString(), false));
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(c.Connection().dialect(), SqlDialect::Postgres);
    EXPECT_EQ(c.Connection().tables(), QStringList{QStringLiteral("COMPS")});

    // The same Databook named as a data source, as a Databook path is.
    AdoConnectionClass byPath;
    // A path under the server's folder ending in the database name opens the same Databook through
    // OpenAccess; its second column is CENTRALKEY.
    EXPECT_TRUE(byPath.OpenAccess(server->serverFolder() + address.database, QString()));
    EXPECT_EQ(byPath.Connection().columns(QStringLiteral("COMPS"))[1].name, QStringLiteral("CENTRALKEY"));

    // A server that is not there raises the class's error.
    AdoConnectionClass nowhere;
    // Nothing answers on port 1 of the local host in this test, so opening raises the class's
    // SourcedError.
    EXPECT_THROW(nowhere.OpenSQLServer(QStringLiteral("127.0.0.1:1"), QStringLiteral("x"), QStringLiteral("ann"),
                                       QStringLiteral("pw"), false),
                 SourcedError);
}
