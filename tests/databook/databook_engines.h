#pragma once
// Databook tests that run on both engines: an SQLite file and a database on
// the throwaway PostgreSQL server (skipped, saying why, where that server
// cannot run). Each test gets a temporary drive root and scripted dialogs.

#include "databook/ado_connect.h"
#include "databook/recordset.h"
#include "databook/data_control.h"
#include "databook/databook_host.h"
#include "databook/databook_schema.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "support/postgres_test_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace ff::test {

enum class Engine { Sqlite, Postgres };

inline std::string EngineName(const ::testing::TestParamInfo<Engine>& info)
{
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

// A column of a test table: its name and its type as the old schema texts
// write it ("TEXT(50)", "DOUBLE", "DATE", "LONG", "MEMO").
using ColumnSpec = std::pair<QString, QString>;

class OnEachEngine : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        ResetDatabookGlobals();
        if (GetParam() == Engine::Postgres) {
            server = PostgresTestServer::instance();
            if (!server)
                GTEST_SKIP() << "No PostgreSQL server for this test: "
                             << PostgresTestServer::unavailableReason().toStdString();
        }
    }
    void TearDown() override { ResetDatabookGlobals(); }

    // An empty database; its data source (a file path or a server address).
    QString newDatabase()
    {
        const QString name = QStringLiteral("db%1").arg(++count_);
        if (GetParam() == Engine::Postgres)
            return server->createDatabase(name);
        const QString path = dir.filePath(name + QStringLiteral(".mdb"));
        DbConnection db;
        db.createFile(path);
        db.exec(QStringLiteral("PRAGMA user_version = 1")); // writes the file's header
        return path;
    }

    // A new Databook made from the shipped schema.
    QString newDatabook()
    {
        const QString source = newDatabase();
        DbConnection db;
        db.openDataSource(source);
        WriteDatabookSchema(db);
        return source;
    }

    // A server Databook as an office's own script or an older load of the
    // schema makes it: the program's table, fields and indexes, but no
    // collation nocase (its text compares as the database's own).
    QString newServerDatabookWithoutNoCase()
    {
        const QString source = server->createDatabase(QStringLiteral("plain%1").arg(++count_));
        DbConnection db;
        db.openDataSource(source);
        for (QString statement : DatabookSchemaStatements(SqlDialect::Postgres)) {
            if (statement.contains(QStringLiteral("CREATE COLLATION"), Qt::CaseInsensitive))
                continue;
            db.exec(statement.remove(QStringLiteral(" COLLATE nocase"), Qt::CaseInsensitive));
        }
        EXPECT_FALSE(db.scalar(QStringLiteral("SELECT to_regcollation('nocase') IS NOT NULL")).toBool());
        return source;
    }

    // Creates a table in the engine's own words.
    static void createTable(const QString& source, const QString& table, const QList<ColumnSpec>& columns)
    {
        DbConnection db;
        db.openDataSource(source);
        QStringList defs;
        for (const auto& [name, type] : columns)
            defs << DbConnection::quoted(name) + QLatin1Char(' ') + ColumnTypeSql(type, db.dialect());
        db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(DbConnection::quoted(table), defs.join(QStringLiteral(", "))));
    }

    static void connect(DataControl& dc, const QString& source, const QString& table = QStringLiteral("COMPS"))
    {
        Adoconnect(dc, QString(), source, table);
    }

    // Every record of a table as text lines "field=value|..." in a stable
    // order, read on a connection of its own.
    static QStringList dump(const QString& source, const QString& table = QStringLiteral("COMPS"))
    {
        DataControl dc;
        connect(dc, source, table);
        dc.Refresh();
        QStringList out;
        Recordset& rs = dc.recordset();
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext()) {
            QStringList line;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                line << rs.field(i).name.toUpper() + QLatin1Char('=')
                        + (v.isNull() ? QStringLiteral("<null>") : v.toString());
            }
            out << line.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }

    // Holds the Databook busy for writers on `holder`, a session of its own,
    // as another program's write or an office's long report may: a file's
    // write lock, a server's table locked against writers. Readers go on.
    void holdBusy(DbConnection& holder, const QString& source) const
    {
        holder.openDataSource(source);
        holder.begin();
        const QString comps = DbConnection::quoted(holder.resolveTable(QStringLiteral("COMPS")));
        if (GetParam() == Engine::Sqlite)
            holder.exec(QStringLiteral("UPDATE %1 SET rowid = rowid WHERE 0").arg(comps));
        else
            holder.exec(QStringLiteral("LOCK TABLE %1 IN SHARE MODE").arg(comps));
    }

    static int count(const QString& source, const QString& table = QStringLiteral("COMPS"))
    {
        DbConnection db;
        db.openDataSource(source);
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(DbConnection::quoted(db.resolveTable(table)))).toInt();
    }

    PostgresTestServer* server = nullptr;
    TempDriveRoot root;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;

private:
    int count_ = 0;
};

// A host that records what the commands asked of the main window.
struct RecordingHost final : DatabookHost {
    void SetMainTitle() override { ++titles; }
    void setTargetMenuChecks(bool maker, bool clickForms) override { ticks = {maker, clickForms}; }
    QString activeReportPath() override { return reportPath; }
    void databookConnected(bool checkPutOff) override { connected << checkPutOff; }
    int titles = 0;
    std::pair<bool, bool> ticks{false, false};
    QString reportPath;
    QList<bool> connected; // each databookConnected, whether its check was put off
};

} // namespace ff::test
