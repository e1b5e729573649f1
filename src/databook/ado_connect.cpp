/*
 * Helpers that point a data control at a table of a database file, select and filter its records,
 * move to and find records, and test for or add fields. Each routine runs its work in steps of a
 * ProcScope named for it, and an answer function picks what each error does: ErrLeave, ErrRaise or
 * ErrResumeNext. The routines that open their own DbConnection catch every AppError, and they show
 * a message only for a file that is not a database. New columns get their type from ColumnTypeSql
 * and their name checked by IsPlainName before any ALTER TABLE text is built. SetTextColumnSize
 * rebuilds a table to change a column's size.
 */
#include "databook/ado_connect.h"

#include "common/error_handling.h"
#include "databook/db_errors.h"
#include "platform/dialogs/dialogs.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>

namespace ff {

namespace {

// Joins `folder` and `file` with nothing between them, so `folder` must end with its separator.
// Adoconnect passes command type 0 and AdoconnectTable passes 1, and both set the whole table as
// the record source.
void Connect(DataControl& dc, const QString& folder, const QString& file, const QString& table,
             int commandType, const char* procName)
{
    ProcScope proc(procName);
    proc.step([&] {
        dc.setMode(3);
        dc.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;;Data Source=")
                               + (folder + file).trimmed()
                               + QStringLiteral(";Persist Security Info=False"));
        dc.setCommandType(commandType);
        dc.setRecordSource(RecordSource::all(table.trimmed()));
    });
}

// Ends an operation that reports nothing, but still names a file that is not
// a database: the user must learn why nothing happened.
void ShowIfForeignFile(const AppError& e)
{
    if (e.number() == dberr::UnrecognizedFormat)
        CurrentDialogs().message(e.description());
}

// Finds the first `sep` with case, and returns the whole text when there is none.
QString SplitLeft(const QString& text, const QString& sep)
{
    const qsizetype at = text.indexOf(sep);
    return at < 0 ? text : text.left(at);
}

// Returns the text after the first `sep`, or the whole text when `sep` is absent, so SqlTableName
// gets the whole text when it holds no FROM.
QString SplitRight(const QString& text, const QString& sep)
{
    const qsizetype at = text.indexOf(sep);
    return at < 0 ? text : text.mid(at + sep.size());
}

// A column type of the old schema texts in the engine's words; empty when
// it is not one we know. Text compares without case, as it always did (a
// server compares it folded, see DbConnection::textEquals).
} // namespace

// Example: "TEXT(50)" gives "VARCHAR(50) COLLATE NOCASE" on a file and "VARCHAR(50)" on a server.
// The pattern and the table match exactly, so `type` must come trimmed and uppercase, as
// AppendColumn passes it.
QString ColumnTypeSql(const QString& type, SqlDialect dialect)
{
    const bool server = dialect == SqlDialect::Postgres;
    static const QRegularExpression sized(QStringLiteral("^(TEXT|VARCHAR|CHAR)\\s*\\(\\s*(\\d{1,5})\\s*\\)$"));
    if (const auto m = sized.match(type); m.hasMatch()) {
        const int n = m.captured(2).toInt();
        // A size of 0 or 40000 gives an empty result, which AppendColumn takes as an unknown type,
        // so it adds nothing.
        if (n < 1 || n > 32767)
            return {};
        return server ? QStringLiteral("VARCHAR(%1)").arg(n) : QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(n);
    }
    if (type == u"TEXT" || type == u"MEMO" || type == u"LONGTEXT")
        return server ? QStringLiteral("TEXT") : QStringLiteral("TEXT COLLATE NOCASE");
    static const QHash<QString, QString> serverWords = {
        {QStringLiteral("LONG"), QStringLiteral("INTEGER")},
        {QStringLiteral("INTEGER"), QStringLiteral("INTEGER")},
        {QStringLiteral("INT"), QStringLiteral("INTEGER")},
        {QStringLiteral("SHORT"), QStringLiteral("SMALLINT")},
        {QStringLiteral("SMALLINT"), QStringLiteral("SMALLINT")},
        {QStringLiteral("BYTE"), QStringLiteral("SMALLINT")},
        {QStringLiteral("DOUBLE"), QStringLiteral("DOUBLE PRECISION")},
        {QStringLiteral("FLOAT"), QStringLiteral("DOUBLE PRECISION")},
        {QStringLiteral("SINGLE"), QStringLiteral("REAL")},
        {QStringLiteral("REAL"), QStringLiteral("REAL")},
        {QStringLiteral("CURRENCY"), QStringLiteral("NUMERIC(19,4)")},
        {QStringLiteral("MONEY"), QStringLiteral("NUMERIC(19,4)")},
        {QStringLiteral("DATETIME"), QStringLiteral("TIMESTAMP")},
        {QStringLiteral("DATE"), QStringLiteral("DATE")},
        {QStringLiteral("BIT"), QStringLiteral("BOOLEAN")},
        {QStringLiteral("YESNO"), QStringLiteral("BOOLEAN")},
        {QStringLiteral("LOGICAL"), QStringLiteral("BOOLEAN")},
        {QStringLiteral("BOOLEAN"), QStringLiteral("BOOLEAN")}};
    // On a file the known word is kept as it is ("LONG" stays "LONG"); on a server the mapped word
    // is used ("LONG" becomes "INTEGER").
    const auto it = serverWords.constFind(type);
    if (it == serverWords.constEnd())
        return {};
    return server ? *it : type;
}

namespace {

// A letter or underscore, then letters, digits or underscores, 64 characters at most. Names that
// fail this are refused before they reach ALTER TABLE text.
bool IsPlainName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return re.match(name).hasMatch();
}

bool HasColumn(DbConnection& db, const QString& table, const QString& field)
{
    // Compares without case, so "address" finds a column named "ADDRESS".
    for (const ColumnInfo& c : db.columns(table)) {
        if (c.name.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// A field test's answer to an error: no record set or no such field means
// the field is absent.
ErrAnswer FieldAbsent(const AppError& e)
{
    return (e.number() == err::ObjectNotSet || e.number() == err::ItemNotFound) ? ErrLeave : ErrRaise;
}

// Selects `fieldList` ("*" for every field) of `table`, filtered on
// `keyField` unless `value` is blank, and reads it, under the caller's
// procedure.
void SelectFields(ProcScope& proc, DataControl& dc, const QString& table, const QString& fieldList,
                  const QString& keyField, const QString& value)
{
    RecordSource source;
    source.table = table.trimmed();
    // Any list but "*" becomes one entry holding the whole text, so "A, B" stays one entry.
    if (fieldList.trimmed() != u"*")
        source.fields = QStringList{fieldList.trimmed()};
    if (!value.trimmed().isEmpty())
        source.filter(keyField, value.trimmed());
    // Refresh runs only after the record source was set; a step that fails skips it.
    if (!proc.step([&] { dc.setRecordSource(source); }))
        return;
    proc.step([&] { dc.Refresh(); });
}

} // namespace

QString JetConnectionText(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path
        + QStringLiteral(";Persist Security Info=False;Mode=ReadWrite|Share Deny None;");
}

void Adoconnect(DataControl& dc, const QString& folder, const QString& file, const QString& table)
{
    Connect(dc, folder, file, table, 0, "Adoconnect");
}

void AdoconnectTable(DataControl& dc, const QString& folder, const QString& file, const QString& table)
{
    Connect(dc, folder, file, table, 1, "AdoconnectTable");
}

void AdoSelectFieldsKey(DataControl& dc, const QString& table, const QString& fieldList,
                        const QString& keyField, const QString& value)
{
    ProcScope proc("AdoSelectFieldsKey");
    SelectFields(proc, dc, table, fieldList, keyField, value);
}

void AdoSelectFields(DataControl& dc, const QString& table, const QString& fieldList, const QString& value)
{
    ProcScope proc("AdoSelectFields");
    SelectFields(proc, dc, table, fieldList, fieldList, value); // the one field is the key too
}

void AdoSelectLayoutLink(DataControl& dc, const QString& site)
{
    ProcScope proc("AdoSelectFields");
    RecordSource source = RecordSource::all(QStringLiteral("LayoutLink"));
    source.filter(QStringLiteral("WebSite"), site.trimmed().toUpper());
    if (!proc.step([&] { dc.setRecordSource(source); }))
        return;
    proc.step([&] { dc.Refresh(); });
}

void AdoGotoTop(DataControl& dc)
{
    ProcScope proc("AdoGotoTop");
    proc.step([&] {
        Recordset& rs = dc.recordset();
        // An empty record set is not moved, so MoveFirst never runs with no records.
        if (rs.RecordCount() > 0)
            rs.MoveFirst();
    });
}

bool AdoFindRec(DataControl& dc, const QString& field, const QString& value)
{
    ProcScope proc("AdoFindRec");
    bool found = false;
    // With a missing item, no current record or no record set, the step ends and `found` stays
    // false. An overflow shows a message and resumes after the failing call, which also leaves
    // false.
    const auto expected = [](const AppError& e) {
        switch (e.number()) {
        case err::ItemNotFound:
        case err::NoCurrentRecord:
        case err::ObjectNotSet:
            return ErrLeave;
        case err::Overflow:
            CurrentDialogs().message(QStringLiteral("Error 6 G.. notify programmer"));
            return ErrResumeNext;
        default:
            return ErrRaise;
        }
    };
    proc.step([&] { found = dc.recordset().Find(field, value, true); }, expected);
    return found;
}

bool IsUserTable(const QString& table)
{
    static const QStringList system = {
        QStringLiteral("MSYSRELATIONSHIPS"), QStringLiteral("MSYSACES"),
        QStringLiteral("MSYSOBJECTS"),       QStringLiteral("MSYSACCESSOBJECTS"),
        QStringLiteral("MSYSQUERIES"),       QStringLiteral("MSYSACCESSXML")};
    const QString upper = table.toUpper();
    // The name is compared in uppercase, so "MSysObjects" is left out; an empty name is never
    // listed.
    return !upper.isEmpty() && !system.contains(upper);
}

void ListTables(const QString& path, QStringList& list)
{
    ProcScope proc("ListTables");
    // A blank path, or a file path that does not exist, returns with `list` untouched. A server
    // data source is tried without the existence check.
    if (path.trimmed().isEmpty() || (!IsServerDataSource(path) && !QFileInfo::exists(path)))
        return;
    try {
        DbConnection db;
        db.openDataSource(path);
        const QStringList tables = db.tables(); // the engine's own tables are not listed
        // The list is cleared only after the tables were read, so a failed open or listing keeps
        // the caller's old list.
        list.clear();
        for (const QString& t : tables) {
            if (IsUserTable(t))
                list << t;
        }
    } catch (const AppError& e) {
        // Every AppError ends here, and only a file that is not a database is reported.
        ShowIfForeignFile(e);
    }
}

bool AdoFieldexists2(DataControl& dc, const QString& field)
{
    ProcScope proc("AdoFieldexists2");
    bool found = false;
    proc.step([&] {
        const Recordset& rs = dc.recordset();
        // Both sides are trimmed and uppercased, so " Name" matches a field named "NAME".
        const QString wanted = field.trimmed().toUpper();
        for (const ColumnInfo& c : rs.fields()) {
            if (c.name.trimmed().toUpper() == wanted) {
                found = true;
                return;
            }
        }
    }, FieldAbsent);
    return found;
}

bool AdoFieldexists(DataControl& dc, QString& field)
{
    ProcScope proc("AdoFieldexists");
    // The caller's text is trimmed and uppercased in place.
    field = field.trimmed().toUpper();
    bool found = false;
    proc.step([&] {
        const Recordset& rs = dc.recordset();
        // With no current record there is no value to read, so the record set's field list decides
        // instead.
        if (rs.RecordCount() == 0 || !rs.hasCurrent()) {
            found = AdoFieldexists2(dc, field);
            return;
        }
        // Reading the value is the test: a missing field throws, FieldAbsent turns that into
        // false, and the next line is never reached.
        rs.value(field);
        found = true;
    }, FieldAbsent);
    return found;
}

bool AppendColumn(DbConnection& db, const QString& table, const QString& field, const QString& type)
{
    // An unknown type, or a name IsPlainName refuses, returns false with nothing changed.
    QString declared = ColumnTypeSql(type.trimmed().toUpper(), db.dialect());
    if (declared.isEmpty() || !IsPlainName(field.trimmed()))
        return false;
    // A server Databook made from the program's schema compares its text
    // without case through its collation nocase; a text field added later
    // (the upgrade's listing fields) compares the same way.
    if (db.dialect() == SqlDialect::Postgres && ColumnFromDeclaredType(field, declared).isText()
        && db.scalar(QStringLiteral("SELECT to_regcollation(?) IS NOT NULL"), {QStringLiteral("nocase")}).toBool())
        declared += QStringLiteral(" COLLATE nocase");
    const QString realTable = db.resolveTable(table);
    // A column that already exists, in any case, returns false, so a second call adds nothing.
    if (HasColumn(db, realTable, field.trimmed()))
        return false;
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                .arg(DbConnection::quoted(realTable), DbConnection::quoted(field.trimmed()), declared));
    return true;
}

void AdoAppendField(const QString& file, QString& table, QString& field, QString& type)
{
    ProcScope proc("AdoAppendField");
    // All three texts are trimmed and uppercased in place for the caller. Whether the column was
    // added is not reported.
    table = table.trimmed().toUpper();
    field = field.trimmed().toUpper();
    type = type.trimmed().toUpper();
    try {
        DbConnection db;
        db.openDataSource(file);
        AppendColumn(db, table, field, type);
    } catch (const AppError& e) {
        ShowIfForeignFile(e);
    }
}

void AdoDbAppendFieldProperties(const QString& file, const QString& table, const QString& field,
                                std::int16_t size)
{
    ProcScope proc("AdoDbAppendFieldProperti");
    // A refused name or a size below 1 returns before any file is opened.
    if (!IsPlainName(field.trimmed()) || size < 1)
        return;
    DbConnection db;
    const auto quietly = [](const AppError& e) {
        ShowIfForeignFile(e);
        // These four numbers end the step quietly: a field already there, a file that is not a
        // database (shown first), a missing file and a missing table. Any other error is raised.
        return (e.number() == dberr::FieldAlreadyDefined || e.number() == dberr::UnrecognizedFormat
                || e.number() == dberr::FileNotFound || e.number() == dberr::TableNotFound)
            ? ErrLeave
            : ErrRaise;
    };
    proc.step([&] {
        db.openFile(file);
        const QString realTable = db.resolveTable(table);
        // An existing field is thrown as FieldAlreadyDefined, so `quietly` ends the step without
        // adding the column.
        if (HasColumn(db, realTable, field.trimmed()))
            throw AppError(dberr::FieldAlreadyDefined, QStringLiteral("Field already defined."));
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 VARCHAR(%3) COLLATE NOCASE")
                    .arg(DbConnection::quoted(realTable), DbConnection::quoted(field.trimmed()))
                    .arg(size));
    }, quietly);
}

// Changes the column's declared type to VARCHAR(size) by rebuilding the table, since the engine
// cannot change a column's type in place. It reads sqlite_master, so it serves only a Databook
// file.
void SetTextColumnSize(DbConnection& db, const QString& table, const QString& column, int size)
{
    const QString realTable = db.resolveTable(table);
    const QString createSql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"),
                                        {realTable}).toString();
    // The index texts are read before the rename. The indexes move with the renamed table and are
    // dropped with it, and they are made again from these texts at the end.
    QStringList indexSql;
    {
        QSqlQuery q(db.database());
        q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='index' AND tbl_name=? AND sql IS NOT NULL"));
        q.addBindValue(realTable);
        q.exec();
        while (q.next())
            indexSql << q.value(0).toString();
    }
    // The column's definition: its name (bare, quoted or bracketed), then its
    // type words and an optional size.
    const QString name = QRegularExpression::escape(column);
    // The match must start after "(" or ",", so text elsewhere in the definition is not taken for
    // the column. Capture 1 keeps the separator and the name, so only the type word and its size
    // are replaced.
    const QRegularExpression def(
        QStringLiteral("([(,]\\s*(?:\"%1\"|\\[%1\\]|`%1`|%1)\\s+)[A-Za-z]+(?:\\s*\\(\\s*\\d+\\s*\\))?")
            .arg(name),
        QRegularExpression::CaseInsensitiveOption);
    QString newSql = createSql;
    const auto m = def.match(newSql);
    if (!m.hasMatch())
        throw AppError(err::ItemNotFound, QStringLiteral("No column %1 in %2.").arg(column, realTable));
    // Example: `, "WebSite" TEXT(50) COLLATE NOCASE` becomes `, "WebSite" VARCHAR(255) COLLATE
    // NOCASE`, and the words after the size stay.
    newSql.replace(m.capturedStart(), m.capturedLength(),
                   m.captured(1) + QStringLiteral("VARCHAR(%1)").arg(size));
    // A column already declared with exactly this text needs no rebuild.
    if (newSql == createSql)
        return;

    const QString old = QStringLiteral("ff_resize_") + realTable;
    db.begin();
    try {
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(DbConnection::quoted(realTable),
                                                                  DbConnection::quoted(old)));
        db.exec(newSql);
        // SELECT * copies by position, which holds because only a type changed and the columns
        // keep their order.
        db.exec(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(DbConnection::quoted(realTable),
                                                                      DbConnection::quoted(old)));
        db.exec(QStringLiteral("DROP TABLE %1").arg(DbConnection::quoted(old)));
        for (const QString& s : indexSql)
            db.exec(s);
        db.commit();
    } catch (...) {
        db.rollback();
        throw;
    }
}

void WidenLayoutLinkWebsite(const QString& path)
{
    try {
        DbConnection db;
        db.openFile(path);
        // A missing table or column throws and is dropped below; only a file that is not a
        // database is shown.
        SetTextColumnSize(db, QStringLiteral("LayoutLink"), QStringLiteral("WebSite"), 255);
    } catch (const AppError& e) {
        ShowIfForeignFile(e);
    }
}

QString SqlTableName(QString& sql)
{
    // The caller's text is uppercased in place, which lets the uppercase keywords match however
    // the query spelled them.
    sql = sql.toUpper();
    const QString rest = SplitRight(sql, QStringLiteral("FROM")).trimmed();
    const QString cut = SplitLeft(rest, QStringLiteral("WHERE"));
    // Example: "select a from t where x=1" gives "T " with its trailing space. When the text after
    // FROM starts with WHERE, the cut is empty and the whole rest is returned.
    return cut.trimmed().isEmpty() ? rest : cut;
}

QString AdoGetDataSourceFromConnection(const QString& connectionText)
{
    // Example: "Provider=P;Data Source=/data/a.mdb;Mode=1" gives "/DATA/A.MDB". With no key the
    // whole text comes back uppercased, and with no later ";" everything after the key is
    // returned.
    const QString text = connectionText.trimmed().toUpper();
    const QString key = QStringLiteral("DATA SOURCE=");
    const qsizetype at = text.indexOf(key);
    if (at < 0)
        return text;
    const qsizetype start = at + key.size();
    const qsizetype end = text.indexOf(QLatin1Char(';'), start);
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

} // namespace ff
