#pragma once
// A Databook file as a program of an older folding of keys writes it: an
// older build of ours, or the engine's own shell. Its connection compares
// NOCASE as that program did, so what it stores lies in that folding's
// order.

#include "databook/databook_schema.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace ff::test {

// How an older build folded the keys of a Databook file's NOCASE indexes:
// the engine's own NOCASE (every letter beyond A-Z compared by its bytes),
// or the fold that made a capital "ẞ" "ß".
enum class OlderFolding { EnginesOwn, CapitalSharpSAsSharpS };

inline int CollateCapitalSharpSAsSharpS(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto fold = [](const void* p, int n) {
        return QString::fromUtf8(static_cast<const char*>(p), n).toUpper().toLower().toUtf8();
    };
    const QByteArray a = fold(p1, n1), b = fold(p2, n2);
    const int c = std::memcmp(a.constData(), b.constData(), static_cast<size_t>(std::min(a.size(), b.size())));
    return c != 0 ? c : static_cast<int>(a.size() - b.size());
}

// A connection of such a program to a file.
class OlderBuild {
public:
    OlderBuild(const QString& path, OlderFolding folding)
        : name_(QStringLiteral("older-build-%1").arg(++count()))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        EXPECT_TRUE(db.open());
        if (folding == OlderFolding::CapitalSharpSAsSharpS) {
            sqlite3* engine = *static_cast<sqlite3* const*>(db.driver()->handle().constData());
            sqlite3_create_collation_v2(engine, "NOCASE", SQLITE_UTF8, nullptr, CollateCapitalSharpSAsSharpS, nullptr);
        }
    }
    ~OlderBuild()
    {
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    OlderBuild(const OlderBuild&) = delete;
    OlderBuild& operator=(const OlderBuild&) = delete;

    // Runs a statement; "" when done, else the engine's words.
    QString run(const QString& sql, const QVariantList& values = {})
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        q.prepare(sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        return q.exec() ? QString() : q.lastError().databaseText();
    }

private:
    static int& count()
    {
        static int n = 0;
        return n;
    }
    QString name_;
};

// A Databook file as an older build wrote it: the shipped schema (with
// `extraSchema` after it) and its records, stored under that build's
// folding.
inline void WriteOlderDatabook(const QString& path, OlderFolding folding, const QStringList& keys,
                               const QStringList& extraSchema = {})
{
    OlderBuild older(path, folding);
    for (const QString& statement : DatabookSchemaStatements() + extraSchema)
        ASSERT_EQ(older.run(statement), QString()) << statement.toStdString();
    for (const QString& key : keys)
        ASSERT_EQ(older.run(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS) VALUES (?, ?)"), {key, key}), QString());
}

// A Databook file as the version before the fold columns left it (its mark
// 2): the shipped schema, its keys (and addresses) stored by this build's
// folding, which was that version's.
inline void WritePreviousVersionDatabook(const QString& path, const QStringList& keys)
{
    DbConnection db;
    db.createFile(path);
    db.begin();
    for (const QString& statement : DatabookSchemaStatements())
        db.exec(statement);
    for (const QString& key : keys)
        db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS) VALUES (?, ?)"), {key, key});
    db.commit();
    db.exec(QStringLiteral("PRAGMA user_version = 2"));
}

} // namespace ff::test
