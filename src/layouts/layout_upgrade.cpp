/*
 * Brings an existing layout database up to the template's tables and columns, then gives an owning
 * prompt to rules stored without one, all inside one transaction. AdoDBCheckSchema opens the
 * template and the layout and refuses a file that lacks PromptCells. For each template table it
 * either creates the table from the template's own CREATE statement or adds the columns the layout
 * lacks. AssignRuleOwners then runs on the data rules and the ORV rules. Any exception rolls the
 * transaction back and is rethrown.
 */
#include "layouts/layout_upgrade.h"

#include "common/error_handling.h"
#include "databook/db_connection.h"
#include "databook/db_errors.h"
#include "layouts/layout_template.h"

#include <QDir>
#include <QSqlQuery>
#include <QStringList>

namespace ff {

namespace {

// Case-insensitive, as SQLite table and column names are.
bool Contains(const QStringList& names, const QString& name)
{
    for (const QString& n : names) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList ColumnNames(DbConnection& db, const QString& table)
{
    QStringList out;
    for (const ColumnInfo& c : db.columns(table))
        out << c.name;
    return out;
}

// A rule stored before rules named their prompt belongs to every prompt
// that has a cell of its cell's name (that is how such files were read):
// the first owner takes the record, each further owner gets a copy.
void AssignRuleOwners(DbConnection& db, const QString& ruleTable, const QString& cellTable,
                      const QString& cellField)
{
    // Every table and field name here is quoted before being pasted into SQL; only the cell name
    // and owners are bound as values.
    const QString rules = DbConnection::quoted(ruleTable);
    const QString cells = DbConnection::quoted(cellTable);
    const QString cell = DbConnection::quoted(cellField);
    // All rule columns except PromptName, so a copy carries every field of the rule and the insert
    // supplies the owner.
    QStringList others;
    for (const QString& c : ColumnNames(db, ruleTable)) {
        if (c.compare(QLatin1String("PromptName"), Qt::CaseInsensitive) != 0)
            others << DbConnection::quoted(c);
    }
    // The orphans are read in full and the query is closed before the inserts and updates below
    // change the same table.
    QList<std::pair<qint64, QString>> orphans;
    {
        QSqlQuery q(db.database());
        q.exec(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE (PromptName IS NULL OR PromptName = '') "
                              "AND %1 IS NOT NULL AND %1 <> ''").arg(cell, rules));
        while (q.next())
            orphans.append({q.value(0).toLongLong(), q.value(1).toString()});
    }
    for (const auto& [rowId, cellName] : orphans) {
        QStringList owners;
        {
            QSqlQuery q(db.database());
            // Owners are compared trimmed and upper-cased, so "ab" and " AB " count as one owner.
            q.prepare(QStringLiteral("SELECT DISTINCT upper(trim(PromptName)) FROM %1 WHERE %2 = ? "
                                     "AND PromptName IS NOT NULL AND trim(PromptName) <> ''").arg(cells, cell));
            q.addBindValue(cellName);
            q.exec();
            while (q.next())
                owners << q.value(0).toString();
        }
        // With owners A, B and C, copies of the rule for B and C are inserted from the row, then
        // the row itself is given A.
        for (qsizetype i = 1; i < owners.size(); ++i)
            db.exec(QStringLiteral("INSERT INTO %1 (%2, PromptName) SELECT %2, ? FROM %1 WHERE rowid = ?")
                        .arg(rules, others.join(QStringLiteral(", "))),
                    {owners[i], rowId});
        // A rule whose cell name no prompt uses stays without an owner.
        if (!owners.isEmpty())
            db.exec(QStringLiteral("UPDATE %1 SET PromptName = ? WHERE rowid = ?").arg(rules),
                    {owners[0], rowId});
    }
}

} // namespace

void AdoDBCheckSchema(const QString& TheEntireFileName)
{
    ProcScope proc("AdoDBCheckSchema");
    // A blank path returns before either database is opened.
    if (TheEntireFileName.trimmed().isEmpty())
        return;
    DbConnection tpl;
    OpenLayoutTemplate(tpl);
    DbConnection layout;
    layout.openFile(TheEntireFileName);
    // Another program's database (a Databook, the link table) is not made
    // into a layout: a layout has at least its prompts.
    if (!Contains(layout.tables(), QStringLiteral("PromptCells")))
        throw AppError(dberr::UnrecognizedFormat,
                       QStringLiteral("The file %1 is not a layout file: it has no prompt table.  It was left "
                                      "as it is.").arg(QDir::toNativeSeparators(TheEntireFileName)));

    // Everything from here on runs in one transaction, so a failure partway leaves no
    // half-upgraded file.
    layout.begin();
    try {
        const QStringList have = layout.tables();
        for (const QString& table : tpl.tables()) {
            if (!Contains(have, table)) {
                // A whole table missing: made as the template has it (the file
                // could never be read without it).
                layout.exec(tpl.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"),
                                       {table}).toString());
                continue;
            }
            // Columns are read and added under the table name that resolveTable gives for the
            // layout.
            const QString real = layout.resolveTable(table);
            const QStringList present = ColumnNames(layout, real);
            for (const ColumnInfo& c : tpl.columns(table)) {
                if (Contains(present, c.name))
                    continue;
                QString type = c.declaredType;
                // Added text columns compare without regard to case.
                if (c.isText())
                    type += QStringLiteral(" COLLATE NOCASE");
                layout.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                .arg(DbConnection::quoted(real), DbConnection::quoted(c.name), type));
            }
        }
        // This runs only after the column pass, because its queries need PromptName in both the
        // rules and the cells tables.
        AssignRuleOwners(layout, QStringLiteral("DataRules"), QStringLiteral("DataCells"), QStringLiteral("DataName"));
        AssignRuleOwners(layout, QStringLiteral("ORVRules"), QStringLiteral("ORVCells"), QStringLiteral("OrvName"));
        layout.commit();
    } catch (...) {
        // The rollback happens before the rethrow, so the caller sees the original error with the
        // file unchanged.
        layout.rollback();
        throw;
    }
}

} // namespace ff
