#include "databook/nocase_collation.h"

#include "databook/address_search.h"
#include "databook/data_control_transaction.h"
#include "databook/nocase_rebuild.h"
#include "databook/sql_errors.h"
#include "databook/sqlite_handle.h"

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
    sqlite3* engine = SqliteHandle(db);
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
const QString kGuardWords = QStringLiteral("a newer version of the program has brought this Databook up to date: ");
const QString kGuardKeyed = QStringLiteral("records are added or re-keyed only by that version or a later one.");
const QString kGuardRemoval = QStringLiteral("records are removed only by that version or a later one.");
const QString kGuardFolds = QStringLiteral("the columns ending in _FOLD, by which it finds records, are written only by "
                                           "that version or a later one.");

QString GuardName(const QString& table, const char* what)
{
    return DbConnection::quoted(QStringLiteral("%1_nocase_guard_%2").arg(table, QLatin1String(what)));
}

QStringList QuotedNames(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << DbConnection::quoted(n);
    return out;
}

// The guard of a table: a program whose NOCASE does not count "ẞ" and "ss"
// one (an older folding) may not add a row or change `keyColumns` (any
// field, when they are empty), since its rows would be filed where its own
// folding puts them, or lack their folds; nor remove a row where
// `guardRemoval` (an index in this folding's order, whose entry that
// program would look for in its own). Nor may it give one of `foldColumns`
// a fold other than the one it held: it cannot compute the fold (the
// program's nocase_fold is not its own), and a row whose fold disagrees
// with its text is found by no look-up. NULL it may write (such a row is
// looked up by its text), and the fold it held (a tool that writes every
// field of a row it changes). The rest of a row it may change.
QStringList GuardStatements(const QString& table, const QStringList& keyColumns, bool guardRemoval,
                            const QStringList& foldColumns)
{
    const QString quotedTable = DbConnection::quoted(table);
    const QString otherFolding = QStringLiteral("NOT ('\u1E9E' = 'ss' COLLATE NOCASE)");
    const auto raise = [](const QString& what) {
        return QStringLiteral("BEGIN SELECT RAISE(ABORT, '%1'); END")
            .arg(QString(kGuardWords + what).replace(QLatin1Char('\''), QStringLiteral("''")));
    };
    const auto when = [&](const QString& what) { return QStringLiteral("WHEN %1 %2").arg(otherFolding, raise(what)); };
    // Made afresh: an older mark's guard may cover other columns, in other
    // words.
    QStringList out;
    for (const char* what : {"insert", "delete", "update", "fold"})
        out << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(GuardName(table, what));
    out << QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 %3").arg(GuardName(table, "insert"), quotedTable, when(kGuardKeyed));
    if (guardRemoval)
        out << QStringLiteral("CREATE TRIGGER %1 BEFORE DELETE ON %2 %3").arg(GuardName(table, "delete"), quotedTable, when(kGuardRemoval));
    out << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE %2ON %3 %4")
               .arg(GuardName(table, "update"),
                    keyColumns.isEmpty() ? QString() : QStringLiteral("OF %1 ").arg(QuotedNames(keyColumns).join(QStringLiteral(", "))),
                    quotedTable, when(kGuardKeyed));
    if (!foldColumns.isEmpty()) {
        QStringList changed;
        for (const QString& fold : QuotedNames(foldColumns))
            changed << QStringLiteral("(new.%1 IS NOT old.%1 AND new.%1 IS NOT NULL)").arg(fold);
        out << QStringLiteral("CREATE TRIGGER %1 BEFORE UPDATE OF %2 ON %3 WHEN %4 AND (%5) %6")
                   .arg(GuardName(table, "fold"), QuotedNames(foldColumns).join(QStringLiteral(", ")), quotedTable,
                        otherFolding, changed.join(QStringLiteral(" OR ")), raise(kGuardFolds));
    }
    return out;
}

bool RefusedAsNotUnique(const AppError& e)
{
    const auto* engine = dynamic_cast<const EngineError*>(&e);
    // SQLITE_CONSTRAINT, extended or not, of a UNIQUE index.
    return engine && !engine->fromServer() && (engine->code().toInt() & 0xff) == 19
        && engine->engineMessage().contains(QLatin1String("UNIQUE"));
}

// Runs `make`, the making of a UNIQUE index; where the rows refuse it (two
// rows of one key under today's folding), runs `makePlain` instead and
// names the index in `madeNonUnique`.
template <typename Make, typename MakePlain>
void MakeUniqueOrPlain(DbConnection& db, const QString& name, Make make, MakePlain makePlain, QStringList& madeNonUnique)
{
    db.begin();
    try {
        make();
        db.commit();
    } catch (const AppError& e) {
        db.rollback();
        if (!RefusedAsNotUnique(e))
            throw;
        makePlain();
        madeNonUnique << name;
    }
}

QString WithoutUnique(const QString& createSql)
{
    static const QRegularExpression unique(QStringLiteral("^\\s*CREATE\\s+UNIQUE\\s+INDEX\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString plain = createSql;
    plain.replace(unique, QStringLiteral("CREATE INDEX"));
    return plain;
}

// The folded columns COMPS has, in the schema's spelling, with whether each
// has its fold column already.
struct FoldedTable {
    QString table;
    QStringList columns;
    QStringList withFold;
};

FoldedTable ReadFoldedTable(DbConnection& db)
{
    FoldedTable out;
    for (const QString& t : db.tables()) {
        if (t.compare(QStringLiteral("COMPS"), Qt::CaseInsensitive) == 0)
            out.table = t;
    }
    if (out.table.isEmpty())
        return out;
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT name FROM pragma_table_xinfo(%1)").arg(DbConnection::quoted(out.table))))
        RaiseSqlError(q.lastError(), q.driver());
    QStringList all;
    while (q.next())
        all << q.value(0).toString();
    for (const QString& wanted : FoldedColumns()) {
        for (const QString& c : all) {
            if (c.compare(wanted, Qt::CaseInsensitive) == 0)
                out.columns << c;
            if (c.compare(FoldColumnName(wanted), Qt::CaseInsensitive) == 0)
                out.withFold << wanted;
        }
    }
    return out;
}

// Triggers that fire on any change of a row: they are let go while the
// folds are filled in (which changes no field of the user's) and made again.
QStringList AnyUpdateTriggers(DbConnection& db, const QString& table)
{
    static const QRegularExpression anyUpdate(QStringLiteral("\\bUPDATE\\s+ON\\b"), QRegularExpression::CaseInsensitiveOption);
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? ORDER BY rowid"));
    q.addBindValue(table);
    if (!q.exec())
        RaiseSqlError(q.lastError(), q.driver());
    QStringList out;
    while (q.next()) {
        const QString sql = q.value(1).toString();
        const qsizetype body = sql.indexOf(QStringLiteral("BEGIN"), 0, Qt::CaseInsensitive);
        if (sql.left(body).contains(anyUpdate))
            out << q.value(0).toString() << sql;
    }
    return out;
}

// Adds the fold columns COMPS lacks and fills every fold from its text.
void FillFoldColumns(DbConnection& db, const FoldedTable& t)
{
    const QString table = DbConnection::quoted(t.table);
    QStringList sets;
    for (const QString& c : t.columns) {
        if (!t.withFold.contains(c, Qt::CaseInsensitive))
            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(table, DbConnection::quoted(FoldColumnName(c))));
        sets << QStringLiteral("%1 = nocase_fold(%2)").arg(DbConnection::quoted(FoldColumnName(c)), DbConnection::quoted(c));
    }
    const QStringList triggers = AnyUpdateTriggers(db, t.table);
    for (qsizetype i = 0; i < triggers.size(); i += 2)
        db.exec(QStringLiteral("DROP TRIGGER %1").arg(DbConnection::quoted(triggers[i])));
    db.exec(QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QStringLiteral(", "))));
    for (qsizetype i = 1; i < triggers.size(); i += 2)
        db.exec(triggers[i]);
}

// A row whose text a program of folding 2 changed keeps the fold of its
// old text; its folds are taken away (NULL), so its look-ups find it by
// its text. The program writes the fold with the text, so its own changes
// never meet the condition.
QString StaleFoldStatement(const FoldedTable& t)
{
    QStringList stale;
    QStringList cleared;
    for (const QString& c : t.columns) {
        const QString fold = DbConnection::quoted(FoldColumnName(c));
        const QString text = DbConnection::quoted(c);
        stale << QStringLiteral("(new.%1 IS old.%1 AND new.%2 IS NOT old.%2 COLLATE NOCASE)").arg(fold, text);
        cleared << QStringLiteral("%1 = NULL").arg(fold);
    }
    return QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN "
                          "UPDATE %3 SET %5 WHERE rowid = new.rowid; END")
        .arg(DbConnection::quoted(t.table + QStringLiteral("_fold_stale")), QuotedNames(t.columns).join(QStringLiteral(", ")),
             DbConnection::quoted(t.table), stale.join(QStringLiteral(" OR ")), cleared.join(QStringLiteral(", ")));
}

} // namespace

QStringList FoldedColumns()
{
    return {QStringLiteral("CENTRALKEY"), QStringLiteral("ADDRESS"), QStringLiteral("CITY")};
}

QString FoldColumnName(const QString& column)
{
    return column + QStringLiteral("_FOLD");
}

bool IsFoldColumn(const QString& table, const QString& column)
{
    // Asked for every field a save writes.
    static const QStringList folds = [] {
        QStringList out;
        for (const QString& c : FoldedColumns())
            out << FoldColumnName(c);
        return out;
    }();
    return table.compare(QLatin1String("COMPS"), Qt::CaseInsensitive) == 0 && folds.contains(column, Qt::CaseInsensitive);
}

namespace {

// The file's mark, read inside the caller's transaction.
int FileMark(DbConnection& db)
{
    return db.scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

bool FoldsCurrent(DbConnection& db, const FoldedTable& folded)
{
    return folded.withFold.size() == folded.columns.size() && FileMark(db) >= kFoldColumnsMark;
}

// The folds made and filled, the indexes of the folded columns made
// indexes of their folds; the NOCASE indexes left (an office's own) come
// back, each rebuilt in this folding's order.
QList<NoCaseIndex> MakeFoldIndexes(DbConnection& db, const FoldedTable& folded, QStringList& madeNonUnique)
{
    if (!folded.columns.isEmpty())
        FillFoldColumns(db, folded);
    // The address search's own indexes list the records it cannot narrow;
    // their order serves nothing, so it is the engine's plain one.
    if (HasAddressSearchIndex(db))
        RemakeAddressSearchWideIndexes(db);
    // Each NOCASE index of one folded column becomes an index of its fold,
    // under its own name.
    QList<NoCaseIndex> kept;
    for (const NoCaseIndex& index : NoCaseIndexes(db)) {
        const bool ofFold = index.table == folded.table && index.columns.size() == 1 && !index.sql.isEmpty()
            && folded.columns.contains(index.columns[0], Qt::CaseInsensitive)
            && !index.sql.contains(QStringLiteral("WHERE"), Qt::CaseInsensitive);
        if (!ofFold) {
            kept << index;
            continue;
        }
        const QString name = DbConnection::quoted(index.name);
        const QString make = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)");
        const QString foldColumn = DbConnection::quoted(FoldColumnName(index.columns[0]));
        db.exec(QStringLiteral("DROP INDEX %1").arg(name));
        if (!index.unique) {
            db.exec(make.arg(QString(), name, DbConnection::quoted(folded.table), foldColumn));
            continue;
        }
        MakeUniqueOrPlain(
            db, index.name, [&] { db.exec(make.arg(QStringLiteral("UNIQUE "), name, DbConnection::quoted(folded.table), foldColumn)); },
            [&] { db.exec(make.arg(QString(), name, DbConnection::quoted(folded.table), foldColumn)); }, madeNonUnique);
    }
    // Any other NOCASE index (an office's own) is rebuilt in this folding's
    // order. A UNIQUE one refuses to be rebuilt over two rows that today's
    // folding counts one key (two spellings of "ss" that the older folding
    // let in as two). Both rows stay; the index is made again without
    // UNIQUE, and the caller tells the user.
    for (const NoCaseIndex& index : kept) {
        if (!index.unique || index.sql.isEmpty())
            continue;
        MakeUniqueOrPlain(
            db, index.name, [&] { db.exec(QStringLiteral("REINDEX %1").arg(DbConnection::quoted(index.name))); },
            [&] {
                db.exec(QStringLiteral("DROP INDEX %1").arg(DbConnection::quoted(index.name)));
                db.exec(WithoutUnique(index.sql));
            },
            madeNonUnique);
    }
    db.exec(QStringLiteral("REINDEX NOCASE"));
    return kept;
}

} // namespace

bool FoldColumnsCurrent(DbConnection& db)
{
    return FoldsCurrent(db, ReadFoldedTable(db));
}

QStringList BringNoCaseIndexesUpToDate(DbConnection& db)
{
    QStringList madeNonUnique;
    const FoldedTable folded = ReadFoldedTable(db);
    // A file of the fold columns' mark has its folds and their indexes in
    // order already: only its guards are made again.
    const QList<NoCaseIndex> kept = FoldsCurrent(db, folded) ? NoCaseIndexes(db) : MakeFoldIndexes(db, folded, madeNonUnique);
    // Each table's guard covers the folded columns and every column of its
    // NOCASE indexes (all of its fields where one of them holds an
    // expression), and the folds; a table that keeps a NOCASE index guards
    // its removals.
    struct Guarded {
        QStringList columns;
        QStringList folds;
        bool anyField = false;
        bool removal = false;
    };
    QStringList order;
    QHash<QString, Guarded> guarded;
    if (!folded.columns.isEmpty()) {
        order << folded.table;
        guarded[folded.table].columns = folded.columns;
        for (const QString& c : folded.columns)
            guarded[folded.table].folds << FoldColumnName(c);
    }
    for (const NoCaseIndex& index : kept) {
        if (!guarded.contains(index.table))
            order << index.table;
        Guarded& g = guarded[index.table];
        g.anyField = g.anyField || index.columns.isEmpty();
        g.removal = true;
        for (const QString& c : index.columns)
            if (!g.columns.contains(c, Qt::CaseInsensitive))
                g.columns << c;
    }
    for (const QString& table : order) {
        const Guarded& g = guarded[table];
        for (const QString& statement : GuardStatements(table, g.anyField ? QStringList() : g.columns, g.removal, g.folds))
            db.exec(statement);
    }
    if (!folded.columns.isEmpty())
        db.exec(StaleFoldStatement(folded));
    db.exec(QStringLiteral("PRAGMA user_version = %1").arg(kNoCaseFolding));
    return madeNonUnique;
}

NoCaseRebuild RebuildNoCaseIndexes(DbConnection& db)
{
    NoCaseRebuild done;
    bool foldsCurrent = true;
    try {
        if (db.databookUpToDate())
            return done;
        foldsCurrent = db.noCaseIndexesCurrent();
    } catch (const DatabookHeld&) {
        throw; // what the file is cannot be read now
    } catch (const AppError& e) {
        done.outcome = NoCaseRebuild::NotRebuilt;
        done.why = DatabookHindrance(e);
        return done;
    }
    try {
        if (foldsCurrent) {
            // Only the guard is behind: a moment's work, on this connection
            // (beginWrite makes it, holding the file's lock), tried for a
            // moment only.
            DatabookWait attempt(db, kRebuildWaitMs);
            InOneTransaction(db, [] {}, /*forWriting=*/true);
        } else {
            const FileBroughtUpToDate made = BringFileUpToDate(db.path(), kRebuildWaitMs, db.readOnly());
            done.madeNonUnique = made.madeNonUnique;
            done.keysHeldTwice = made.keysHeldTwice;
        }
        done.outcome = NoCaseRebuild::Rebuilt;
    } catch (const NoCaseRebuildRefused& e) {
        done.outcome = NoCaseRebuild::NotRebuilt;
        done.why = e.why();
    } catch (const DatabookBeingRebuilt&) {
        // Another program is at it: the file is up to date once it ends.
        done.outcome = NoCaseRebuild::PutOff;
    } catch (const AppError& e) {
        const auto* engine = dynamic_cast<const EngineError*>(&e);
        const int code = engine ? engine->code().toInt() & 0xff : 0;
        done.outcome = code == 5 || code == 6 ? NoCaseRebuild::PutOff : NoCaseRebuild::NotRebuilt; // BUSY, LOCKED
        const QString why = DatabookHindrance(e);
        done.why = why.isEmpty() ? e.description() : why;
    }
    // A file whose guard alone is behind is looked up through its indexes
    // all the same: whatever kept the guard from being made (a read-only
    // file, which takes no writes anyway) is no word to the user, and its
    // next write makes it.
    if (foldsCurrent && done.outcome == NoCaseRebuild::NotRebuilt)
        done.outcome = NoCaseRebuild::PutOff;
    return done;
}

QStringList KeysHeldTwice(DbConnection& db)
{
    // Spellings of one key share its fold. The folds held more than once
    // are read from the fold's index alone (a million records' rows are not
    // read for it); only their rows are. Records of one key in one spelling
    // are an older matter the save has always left (it adds one beside
    // them).
    constexpr int kShown = 10;
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT min(\"CENTRALKEY\" COLLATE BINARY), count(*) FROM \"COMPS\" "
                             "WHERE \"CENTRALKEY_FOLD\" IN (SELECT \"CENTRALKEY_FOLD\" FROM \"COMPS\" "
                             "WHERE \"CENTRALKEY_FOLD\" IS NOT NULL GROUP BY \"CENTRALKEY_FOLD\" HAVING count(*) > 1) "
                             "GROUP BY \"CENTRALKEY_FOLD\" HAVING count(DISTINCT upper(\"CENTRALKEY\")) > 1 "
                             "ORDER BY 1 COLLATE NOCASE LIMIT ?"));
    q.addBindValue(kShown + 1);
    QStringList out;
    if (!q.exec())
        return out; // the records stay as they are; only the word is lost
    while (q.next())
        out << (out.size() == kShown ? QStringLiteral("...")
                                      : QStringLiteral("%1 (%2 records)").arg(q.value(0).toString()).arg(q.value(1).toInt()));
    return out;
}

} // namespace ff
