#include "databook/address_search.h"

#include "common/app_error.h"
#include "databook/db_connection.h"
#include "databook/sql_errors.h"

namespace ff {

namespace {

const QString kIndex = QStringLiteral("COMPS_ADDRESS_SEARCH");

QString TriggerName(const char* what) { return kIndex + QLatin1Char('_') + QLatin1String(what); }
QString WideIndexName(const QString& field) { return QStringLiteral("COMPS_%1_WIDE").arg(field.toUpper()); }

// The index's parts, by name.
QStringList PartNames()
{
    QStringList names{kIndex, TriggerName("INSERT"), TriggerName("DELETE"), TriggerName("UPDATE")};
    for (const QString& field : AddressSearchFields())
        names << WideIndexName(field);
    return names;
}

// A GLOB pattern for a text holding any character that is no plain letter.
QString WidePattern()
{
    static const QString pattern = [] {
        QString cls;
        int start = -1;
        for (int u = 0; u <= 0x180; ++u) {
            const bool plain = u < 0x180 && IsPlainSearchLetter(QChar(u));
            if (plain && start < 0)
                start = u;
            if (!plain && start >= 0) {
                cls += QChar(start);
                if (u - 1 > start)
                    cls += QLatin1Char('-') + QChar(u - 1);
                start = -1;
            }
        }
        return QStringLiteral("*[^%1]*").arg(cls);
    }();
    return pattern;
}

// "field GLOB '<pattern>'": the partial index's condition and the search's
// the same text, so the engine sees the index serves the search.
QString WideCondition(const QString& quotedField)
{
    return QStringLiteral("%1 GLOB '%2'").arg(quotedField, WidePattern());
}

// The spelling of COMPS and of the covered fields in this file; empty when
// a field is missing.
struct Schema {
    QString table;
    QStringList fields;
};

Schema ReadSchema(DbConnection& db)
{
    Schema s;
    s.table = db.resolveTable(QStringLiteral("COMPS"));
    const QList<ColumnInfo> columns = db.columns(s.table);
    for (const QString& wanted : AddressSearchFields()) {
        for (const ColumnInfo& c : columns) {
            if (c.name.compare(wanted, Qt::CaseInsensitive) == 0)
                s.fields << c.name;
        }
    }
    return s;
}

QStringList Quoted(const QStringList& names, const QString& prefix = {})
{
    QStringList out;
    for (const QString& n : names)
        out << prefix + DbConnection::quoted(n);
    return out;
}

// The lists of the records whose text the index cannot narrow. Their order
// serves nothing (the search reads them whole), so it is the engine's plain
// one, which every program of the engine keeps alike; the field's own NOCASE
// is this program's alone.
QStringList WideIndexStatements(const Schema& s)
{
    QStringList out;
    for (const QString& field : s.fields)
        out << QStringLiteral("CREATE INDEX %1 ON %2 (%3 COLLATE BINARY) WHERE %4")
                   .arg(DbConnection::quoted(WideIndexName(field)), DbConnection::quoted(s.table), DbConnection::quoted(field),
                        WideCondition(DbConnection::quoted(field)));
    return out;
}

QStringList CreateStatements(const Schema& s)
{
    const QString fts = DbConnection::quoted(kIndex);
    const QString table = DbConnection::quoted(s.table);
    const QString columns = Quoted(s.fields).join(QStringLiteral(", "));
    const QString newValues = Quoted(s.fields, QStringLiteral("new.")).join(QStringLiteral(", "));
    const QString oldValues = Quoted(s.fields, QStringLiteral("old.")).join(QStringLiteral(", "));
    QString contentName = s.table;
    contentName.replace(QLatin1Char('\''), QStringLiteral("''"));
    const QString insertNew = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (new.rowid, %3);").arg(fts, columns, newValues);
    const QString deleteOld = QStringLiteral("INSERT INTO %1 (%1, rowid, %2) VALUES ('delete', old.rowid, %3);")
                                  .arg(fts, columns, oldValues);
    QStringList out{
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', content_rowid='rowid', "
                       "tokenize='trigram case_sensitive 0')")
            .arg(fts, columns, contentName),
        QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(fts),
        QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3 END")
            .arg(DbConnection::quoted(TriggerName("INSERT")), table, insertNew),
        QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3 END")
            .arg(DbConnection::quoted(TriggerName("DELETE")), table, deleteOld),
        // Any update: a changed row identity moves the entry too.
        QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 BEGIN %3 %4 END")
            .arg(DbConnection::quoted(TriggerName("UPDATE")), table, deleteOld, insertNew),
    };
    return out + WideIndexStatements(s);
}

QStringList DropStatements()
{
    QStringList out;
    for (const char* what : {"INSERT", "DELETE", "UPDATE"})
        out << QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(DbConnection::quoted(TriggerName(what)));
    out << QStringLiteral("DROP TABLE IF EXISTS %1").arg(DbConnection::quoted(kIndex));
    for (const QString& field : AddressSearchFields())
        out << QStringLiteral("DROP INDEX IF EXISTS %1").arg(DbConnection::quoted(WideIndexName(field)));
    return out;
}

// The search text's runs of plain letters that give the index a trigram.
QStringList PlainRuns(const QString& text)
{
    QStringList runs;
    QString run;
    for (const QChar c : text + QChar(0)) {
        if (IsPlainSearchLetter(c)) {
            run += c;
            continue;
        }
        if (run.size() >= 3)
            runs << run;
        run.clear();
    }
    return runs;
}

} // namespace

QStringList AddressSearchFields()
{
    return {QStringLiteral("CENTRALKEY"), QStringLiteral("ADDRESS")};
}

bool IsPlainSearchLetter(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= 0x20 && u <= 0x7E)
        return true;
    // Latin-1 and Latin Extended-A letters fold one to one alike in both,
    // but for those whose case changes the text's length or leaves the
    // alphabet (sharp s, dotted and dotless i, n preceded by apostrophe,
    // long s).
    if (u < 0xC0 || u > 0x17E)
        return false;
    return u != 0xDF && u != 0x130 && u != 0x131 && u != 0x149;
}

bool HasAddressSearchIndex(DbConnection& db)
{
    if (db.dialect() != SqlDialect::Sqlite)
        return false;
    const QStringList names = PartNames();
    QStringList marks(names.size(), QStringLiteral("?"));
    QVariantList values;
    for (const QString& n : names)
        values << n;
    const QVariant found = db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN (%1)")
                                         .arg(marks.join(QStringLiteral(", "))),
                                     values);
    return found.toInt() == names.size();
}

bool EnsureAddressSearchIndex(DbConnection& db)
{
    if (db.dialect() != SqlDialect::Sqlite)
        return false;
    try {
        if (HasAddressSearchIndex(db))
            return true;
        const Schema schema = ReadSchema(db);
        if (schema.fields.size() != AddressSearchFields().size())
            return false;
        db.begin();
        try {
            // A part left over (a trigger dropped by hand) means the rest
            // may be out of step: all of it is made afresh.
            for (const QString& s : DropStatements() + CreateStatements(schema))
                db.exec(s);
            db.commit();
        } catch (...) {
            db.rollback();
            db.refreshSchema();
            throw;
        }
        return true;
    } catch (const DatabookHeld&) {
        throw; // its check is put off until the other program lets go
    } catch (const AppError&) {
        // A file that cannot be written (or an engine without the
        // full-text module) keeps searching without the index.
        return false;
    }
}

void RemakeAddressSearchWideIndexes(DbConnection& db)
{
    const Schema schema = ReadSchema(db);
    for (const QString& field : schema.fields)
        db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(DbConnection::quoted(WideIndexName(field))));
    for (const QString& s : WideIndexStatements(schema))
        db.exec(s);
}

AddressCandidates AddressSearchCandidates(DbConnection& db, const QString& quotedTable, const QString& field,
                                          const QString& text)
{
    bool covered = false;
    for (const QString& f : AddressSearchFields())
        covered = covered || f.compare(field, Qt::CaseInsensitive) == 0;
    const QStringList runs = PlainRuns(text);
    if (!covered || runs.isEmpty() || !HasAddressSearchIndex(db))
        return {};
    QStringList terms;
    for (QString run : runs) {
        run.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        terms << QStringLiteral("{%1} : \"%2\"").arg(field, run);
    }
    const QString quotedField = DbConnection::quoted(field);
    AddressCandidates out;
    out.sql = QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE %1 MATCH ? UNION ALL SELECT rowid FROM %2 WHERE %3)")
                  .arg(DbConnection::quoted(kIndex), quotedTable, WideCondition(quotedField));
    out.values << terms.join(QStringLiteral(" AND "));
    return out;
}

} // namespace ff
