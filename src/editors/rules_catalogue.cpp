/*
 * Reads the rule catalogue, which ships as an embedded SQL script, and sorts its rows into picker
 * categories. RulesCatalogueConnectionText writes that script out as a file in the program folder
 * when none is found there, and OpenRulesCatalogue points a DataControl at it read-only.
 * AdoSelectDescription narrows the selection, and ReadRuleCatalogue turns each selected row into a
 * RuleCatalogueRow. FillRuleCategories then sorts those rows into eight lists for one cell kind.
 * The DataControl's current row is the state these functions share, and reading moves it.
 */
#include "editors/rules_catalogue.h"

#include "common/app_error.h"
#include "common/error_handling.h"
#include "common/files.h"
#include "common/path_case.h"
#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "databook/databook_schema.h"
#include "databook/db_connection.h"
#include "databook/db_errors.h"

#include <QDir>
#include <QFile>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it is wrapped in a file-level function. It
// registers the embedded resources before the rules.sql path is read.
static void InitEditorsData() { Q_INIT_RESOURCE(editors_data); }

namespace ff {

bool RuleCatalogueRow::offeredFor(RuleKind kind) const
{
    switch (kind) {
    case RuleKind::Prompt: return PromptRule;
    case RuleKind::Data: return DataRule;
    case RuleKind::Orv: return OrvRule;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

int RuleCatalogueRow::firstCategory() const
{
    // The flag order matches kAppendCategory through kMiscCategory, so the index returned is the
    // category number. For example, a row flagged Remove and Math gives 1.
    const bool flags[] = {Append, Remove, Replace, Extract, Case, Math, Misc};
    for (int i = 0; i < int(std::size(flags)); ++i)
        if (flags[i])
            return i;
    return -1;
}

QStringList RulesCatalogueStatements()
{
    InitEditorsData();
    return BuiltInSqlScript(QStringLiteral(":/editors/rules.sql"),
                            QStringLiteral("The rules catalogue is missing from the program."));
}

void WriteRulesCatalogueFile(const QString& path)
{
    WriteSqlScriptFile(path, RulesCatalogueStatements(),
                       QStringLiteral("The rules catalogue could not be written to %1."));
}

QString RulesCatalogueConnectionText(const QString& appDir)
{
    QString folder = appDir;
    CkRSlash(folder);
    const QString path = FindPathNoCase(folder + kRulesCatalogueFile);
    // Only a missing file is written. An existing catalogue is used as it stands, even if it
    // differs from the shipped one.
    if (!Fileexists(path)) {
        QDir().mkpath(folder);
        WriteRulesCatalogueFile(path);
    }
    return JetConnectionText(path);
}

void OpenRulesCatalogue(DataControl& adorules, const QString& appDir)
{
    adorules.setMode(DataControl::kAdModeRead);
    adorules.setConnectionString(RulesCatalogueConnectionText(appDir));
    adorules.setRecordSource(RecordSource::all(kRulesCatalogueTable));
    adorules.Refresh();
}

void AdoSelectDescription(DataControl& adorules, const QString& description)
{
    ProcScope proc("AdoSelectDescription");
    // The Description is a bound value: a name holding a quote selects its
    // own row instead of breaking the statement.
    RecordSource source = RecordSource::all(kRulesCatalogueTable);
    // A Description of only blanks adds no filter, so every row is selected.
    if (!description.trimmed().isEmpty())
        source.filter(QStringLiteral("Description"), description);
    // If setting the source fails, Refresh is skipped.
    if (!proc.step([&] { adorules.setRecordSource(source); }))
        return;
    proc.step([&] { adorules.Refresh(); });
}

RuleCatalogueRow ReadRuleCatalogueRow(DataControl& adorules)
{
    RuleCatalogueRow row;
    auto text = [&](const char* field) { return adogetfield(adorules, QLatin1StringView(field)); };
    auto flag = [&](const char* field) { return adogetfieldtf(adorules, QLatin1StringView(field)); };
    row.Description = text("Description");
    row.PromptRule = flag("PromptRule");
    row.DataRule = flag("DataRule");
    row.OrvRule = flag("OrvRule");
    row.Append = flag("Append");
    row.Remove = flag("Remove");
    row.Replace = flag("Replace");
    row.Extract = flag("Extract");
    row.Case = flag("Case");
    row.Math = flag("Math");
    row.Misc = flag("Misc");
    row.Favorites = flag("Favorites");
    row.dialogrequired = flag("dialogrequired");
    row.dialogtitle = text("dialogtitle");
    row.dialogData = text("dialogData");
    row.DialogForm = text("DialogForm");
    row.DialogPrompt1 = text("DialogPrompt1");
    row.DialogPrompt2 = text("DialogPrompt2");
    row.regexpression = text("regexpression");
    row.regreplace = text("regreplace");
    row.Ruletype = text("Ruletype");
    // Explanation is a memo field, so it is read through the memo getter and trimmed here.
    row.Explanation = adogetFieldmemo(adorules, QStringLiteral("Explanation")).trimmed();
    return row;
}

QList<RuleCatalogueRow> ReadRuleCatalogue(DataControl& adorules)
{
    QList<RuleCatalogueRow> rows;
    if (!adorules.hasRecordset())
        return rows;
    Recordset& records = adorules.recordset();
    // An empty selection returns at once, so MoveFirst is never called on it.
    if (records.RecordCount() == 0)
        return rows;
    // The loop leaves the recordset at end of file, which moves the control's current row for any
    // later reader.
    for (records.MoveFirst(); !records.eof(); records.MoveNext())
        rows.append(ReadRuleCatalogueRow(adorules));
    return rows;
}

RuleCategoryLists FillRuleCategories(const QList<RuleCatalogueRow>& rows, RuleKind kind)
{
    RuleCategoryLists lists;
    for (const RuleCatalogueRow& row : rows) {
        if (row.offeredFor(kind)) {
            const int category = row.firstCategory();
            // A row offered for the kind but with no category flag is left out unless it is a
            // favourite.
            if (category >= 0)
                lists[category].append(row.Description);
        }
        // Favorites ignores the kind flags. A row offered only for prompts but flagged Favorites
        // still lands in list 7 of the Data lists.
        if (row.Favorites)
            lists[kFavoritesCategory].append(row.Description);
    }
    return lists;
}

} // namespace ff
