// A Databook an office shares on a server, set up as the README says: a
// group role owns the database and each appraiser's role is a member of it.
// Whoever starts first makes the Databook; every other appraiser may then
// open, search and write it.
#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "databook/data_control.h"
#include "databook/databook_check.h"
#include "databook/databook_host.h"
#include "databook/databook_save.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "support/postgres_test_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

TEST(OfficeDatabook, EveryAppraiserOfTheOfficeRoleMayUseTheDatabookTheFirstOneMade)
{
    PostgresTestServer* server = PostgresTestServer::instance();
    if (!server)
        GTEST_SKIP() << "No PostgreSQL server for this test: " << PostgresTestServer::unavailableReason().toStdString();
    TempDriveRoot root;
    ScriptedDialogs dialogs;
    ResetDatabookGlobals();

    const QString adminSource = server->createDatabase(QStringLiteral("office"));
    {
        DbConnection admin;
        admin.openDataSource(adminSource);
        for (const char* sql : {"CREATE ROLE appraisers NOLOGIN", "CREATE ROLE ann LOGIN IN ROLE appraisers",
                                "CREATE ROLE bob LOGIN IN ROLE appraisers", "ALTER DATABASE office OWNER TO appraisers"})
            admin.exec(QString::fromLatin1(sql));
    }
    const ServerAddress address = ReadServerDataSource(adminSource);
    const auto as = [&](const char* user) {
        return QStringLiteral("postgresql://%1@%2:%3/%4").arg(QString::fromLatin1(user), address.host)
            .arg(address.port).arg(address.database);
    };

    // Ann starts first: the empty database becomes a Databook.
    DataControl ann;
    Adoconnect(ann, QString(), as("ann"), QStringLiteral("COMPS"));
    ASSERT_TRUE(Check4NewListingFields(ann)) << dialogs.texts().join(u'\n').toStdString();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("is now a Databook")));
    dialogs.clear();

    // Bob's start passes the same check, and he stores a listing that Ann
    // then finds.
    DataControl bob;
    Adoconnect(bob, QString(), as("bob"), QStringLiteral("COMPS"));
    ASSERT_TRUE(Check4NewListingFields(bob)) << dialogs.texts().join(u'\n').toStdString();
    const FieldValueRows rows({{QStringLiteral("FRONT"), QString()},
                               {QStringLiteral("CENTRALKEY"), QStringLiteral("12 Elm St, Dover")},
                               {QStringLiteral("SELLINGPR"), QStringLiteral("250,000")}});
    ASSERT_TRUE(SaveDatabookGrid(bob, rows)) << dialogs.texts().join(u'\n').toStdString();
    SelectCompByKey(ann, QStringLiteral("12 elm st, dover"));
    ASSERT_EQ(ann.recordset().RecordCount(), 1);
    EXPECT_EQ(AdoGetTextByFieldName(ann, QStringLiteral("SELLINGPR")), QStringLiteral("250000"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
    ResetDatabookGlobals();
}
