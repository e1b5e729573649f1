#include "databook/nocase_collation.h"

#include "databook/data_control_transaction.h"
#include "databook/sql_errors.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

namespace ff {

namespace {

QByteArray FoldedUtf8(QByteArrayView utf8)
{
    return FoldNoCase(QString::fromUtf8(utf8)).toUtf8();
}

// Byte order of UTF-8 is code-point order.
int CompareBytes(QByteArrayView a, QByteArrayView b)
{
    const int c = std::memcmp(a.data(), b.data(), static_cast<size_t>(std::min(a.size(), b.size())));
    if (c != 0)
        return c;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool IsAscii(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

unsigned char LowerAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int CollateNoCase(void*, int n1, const void* p1, int n2, const void* p2)
{
    const QByteArrayView a(static_cast<const char*>(p1), n1);
    const QByteArrayView b(static_cast<const char*>(p2), n2);
    if (IsAscii(a) && IsAscii(b)) {
        // The common case, without a copy: what the engine's NOCASE does.
        const qsizetype n = std::min(a.size(), b.size());
        for (qsizetype i = 0; i < n; ++i) {
            const int d = LowerAscii(static_cast<unsigned char>(a[i])) - LowerAscii(static_cast<unsigned char>(b[i]));
            if (d != 0)
                return d;
        }
        return static_cast<int>(a.size() - b.size());
    }
    return CompareBytes(FoldedUtf8(a), FoldedUtf8(b));
}

// nocase_fold(text): the text as NOCASE compares it, for the engine's LIKE,
// which ignores the case of A-Z only. NULL stays NULL; numbers are read as
// their text.
void FoldFunction(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const QByteArrayView utf8(text, sqlite3_value_bytes(args[0]));
    QByteArray folded;
    if (IsAscii(utf8)) {
        folded.resize(utf8.size());
        std::transform(utf8.begin(), utf8.end(), folded.begin(),
                       [](char c) { return static_cast<char>(LowerAscii(static_cast<unsigned char>(c))); });
    } else {
        folded = FoldedUtf8(utf8);
    }
    sqlite3_result_text(context, folded.constData(), static_cast<int>(folded.size()), SQLITE_TRANSIENT);
}

} // namespace

namespace {
constexpr QChar kCapitalSharpS(0x1E9E);
} // namespace

QString FoldNoCase(QStringView text)
{
    // Upper-casing writes "ß" as "SS" but keeps a capital "ẞ", which
    // lower-casing would make "ß" again.
    QString upper = text.toString().toUpper();
    if (upper.contains(kCapitalSharpS))
        upper.replace(kCapitalSharpS, QStringLiteral("SS"));
    return upper.toLower();
}

int CompareNoCase(QStringView a, QStringView b)
{
    return CompareBytes(FoldNoCase(a).toUtf8(), FoldNoCase(b).toUtf8());
}

void InstallNoCaseCollation(const QSqlDatabase& db)
{
    if (db.driverName() != QLatin1String("QSQLITE") || !db.driver())
        return;
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return;
    sqlite3* engine = *static_cast<sqlite3* const*>(handle.constData());
    if (!engine)
        return;
    sqlite3_create_collation_v2(engine, "NOCASE", SQLITE_UTF8, nullptr, CollateNoCase, nullptr);
    sqlite3_create_function_v2(engine, "nocase_fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, FoldFunction, nullptr, nullptr, nullptr);
}

namespace {

// An index of the file and its table, as the schema holds them.
struct NoCaseIndex {
    QString name;
    QString table;
    QString sql;   // null for one the engine made for a constraint
    bool unique = false;
    QStringList columns; // empty when one of its terms is an expression
};

// The indexes that compare a term through NOCASE, with their tables.
QList<NoCaseIndex> NoCaseIndexes(DbConnection& db)
{
    QList<NoCaseIndex> out;
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT m.name, m.tbl_name, m.sql, il.\"unique\" FROM sqlite_master AS m "
                               "JOIN pragma_index_list(m.tbl_name) AS il ON il.name = m.name "
                               "WHERE m.type = 'index' AND EXISTS (SELECT 1 FROM pragma_index_xinfo(m.name) AS x "
                               "WHERE x.key = 1 AND upper(x.coll) = 'NOCASE') ORDER BY m.rowid")))
        RaiseSqlError(q.lastError(), q.driver());
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toBool(), {}});
    q.finish();
    for (NoCaseIndex& index : out) {
        QSqlQuery c(db.database());
        c.setForwardOnly(true);
        c.prepare(QStringLiteral("SELECT cid, name FROM pragma_index_xinfo(?) WHERE key = 1 ORDER BY seqno"));
        c.addBindValue(index.name);
        if (!c.exec())
            RaiseSqlError(c.lastError(), c.driver());
        bool plain = true;
        while (c.next()) {
            plain = plain && c.value(0).toInt() >= 0;
            index.columns << c.value(1).toString();
        }
        if (!plain)
            index.columns.clear();
    }
    return out;
}

// What a program whose NOCASE folds otherwise is told when it would write
// a guarded table (as its own message of a refused save).
const QString kGuardWords = QStringLiteral(
    "a newer version of the program has brought this Databook up to date: records are added, removed or "
    "re-keyed only by that version or a later one.");

// The guard of a table: a program whose NOCASE does not count "ẞ" and "ss"
// one (an older folding) may not add, remove or re-key a row of it, since it
// would file that row where its own folding puts it. The rest of a row it
// may still change.
QStringList GuardStatements(const QString& table, const QStringList& keyColumns)
{
    const QString quotedTable = DbConnection::quoted(table);
    const QString when = QStringLiteral("WHEN NOT ('\u1E9E' = 'ss' COLLATE NOCASE) BEGIN SELECT RAISE(ABORT, '%1'); END")
                             .arg(QString(kGuardWords).replace(QLatin1Char('\''), QStringLiteral("''")));
    QStringList columns;
    for (const QString& c : keyColumns)
        columns << DbConnection::quoted(c);
    const QString name = QStringLiteral("%1_nocase_guard_%2");
    QStringList out;
    out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON %2 %3")
               .arg(DbConnection::quoted(name.arg(table, QStringLiteral("insert"))), quotedTable, when);
    out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE DELETE ON %2 %3")
               .arg(DbConnection::quoted(name.arg(table, QStringLiteral("delete"))), quotedTable, when);
    // An index with an expression in it may change with any field.
    out << QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE UPDATE %2ON %3 %4")
               .arg(DbConnection::quoted(name.arg(table, QStringLiteral("update"))),
                    columns.isEmpty() ? QString() : QStringLiteral("OF %1 ").arg(columns.join(QStringLiteral(", "))),
                    quotedTable, when);
    return out;
}

bool RefusedAsNotUnique(const AppError& e)
{
    const auto* engine = dynamic_cast<const EngineError*>(&e);
    // SQLITE_CONSTRAINT, extended or not, of a UNIQUE index.
    return engine && !engine->fromServer() && (engine->code().toInt() & 0xff) == 19
        && engine->engineMessage().contains(QLatin1String("UNIQUE"));
}

} // namespace

QStringList BringNoCaseIndexesUpToDate(DbConnection& db)
{
    QStringList madeNonUnique;
    const QList<NoCaseIndex> indexes = NoCaseIndexes(db);
    // A UNIQUE index refuses to be rebuilt over two rows that today's
    // folding counts one key (two spellings of "ss" that the older folding
    // let in as two). Both rows stay; the index is made again without
    // UNIQUE, and the caller tells the user.
    for (const NoCaseIndex& index : indexes) {
        if (!index.unique || index.sql.isEmpty())
            continue;
        db.begin();
        try {
            db.exec(QStringLiteral("REINDEX %1").arg(DbConnection::quoted(index.name)));
            db.commit();
        } catch (const AppError& e) {
            db.rollback();
            if (!RefusedAsNotUnique(e))
                throw;
            static const QRegularExpression unique(QStringLiteral("^\\s*CREATE\\s+UNIQUE\\s+INDEX\\b"),
                                                   QRegularExpression::CaseInsensitiveOption);
            QString plain = index.sql;
            plain.replace(unique, QStringLiteral("CREATE INDEX"));
            db.exec(QStringLiteral("DROP INDEX %1").arg(DbConnection::quoted(index.name)));
            db.exec(plain);
            madeNonUnique << index.name;
        }
    }
    db.exec(QStringLiteral("REINDEX NOCASE"));
    // Each table's guard covers every column of its NOCASE indexes (all of
    // its fields where one of them holds an expression).
    struct Guarded {
        QStringList columns;
        bool anyField = false;
    };
    QStringList order;
    QHash<QString, Guarded> guarded;
    for (const NoCaseIndex& index : indexes) {
        if (!guarded.contains(index.table))
            order << index.table;
        Guarded& g = guarded[index.table];
        g.anyField = g.anyField || index.columns.isEmpty();
        for (const QString& c : index.columns)
            if (!g.columns.contains(c, Qt::CaseInsensitive))
                g.columns << c;
    }
    for (const QString& table : order) {
        const Guarded& g = guarded[table];
        for (const QString& statement : GuardStatements(table, g.anyField ? QStringList() : g.columns))
            db.exec(statement);
    }
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kNoCaseFolding));
    return madeNonUnique;
}

NoCaseRebuild RebuildNoCaseIndexes(DbConnection& db)
{
    NoCaseRebuild done;
    try {
        if (db.noCaseIndexesCurrent())
            return done;
    } catch (const AppError& e) {
        done.outcome = NoCaseRebuild::NotRebuilt;
        done.why = DatabookHindrance(e);
        return done;
    }
    const auto busyWait = [&](int ms) { db.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(ms)); };
    try {
        busyWait(kRebuildWaitMs);
        // beginWrite brings them up to date, holding the file's lock.
        InOneTransaction(db, [] {}, /*forWriting=*/true);
        done.outcome = NoCaseRebuild::Rebuilt;
        done.madeNonUnique = db.noCaseIndexesMadeNonUnique();
    } catch (const NoCaseRebuildRefused& e) {
        done.outcome = NoCaseRebuild::NotRebuilt;
        done.why = e.why();
    } catch (const AppError& e) {
        const auto* engine = dynamic_cast<const EngineError*>(&e);
        const int code = engine ? engine->code().toInt() & 0xff : 0;
        done.outcome = code == 5 || code == 6 ? NoCaseRebuild::PutOff : NoCaseRebuild::NotRebuilt; // BUSY, LOCKED
        const QString why = DatabookHindrance(e);
        done.why = why.isEmpty() ? e.description() : why;
    }
    try {
        busyWait(DbConnection::kFileBusySeconds * 1000);
    } catch (const AppError&) {
        // A connection that cannot take a pragma now fails its next statement.
    }
    return done;
}

} // namespace ff
