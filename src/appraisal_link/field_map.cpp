/*
 * Locates, builds and queries the Comp2vrn field map. FieldMapConnectionText picks the map file,
 * writing the built-in script into the program folder when none is found. SelectFieldMap narrows a
 * data control to one form type, comparable type and page. ForEachGriddedRecord walks that
 * selection so the grids can number their rows from it, and the connection setters only copy the
 * working connection globals into a control.
 */
#include "appraisal_link/field_map.h"

#include "appraisal_link/comp_types.h"
#include "common/app_error.h"
#include "common/files.h"
#include "common/number_text.h"
#include "common/path_case.h"
#include "common/text_utils.h"
#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "databook/databook_schema.h"
#include "databook/db_connection.h"
#include "databook/db_errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The built-in map is a Qt resource, which must be registered before its ":/appraisal_link" path
// can be opened; FieldMapStatements calls this on every use.
static void InitAppraisalLinkResources() { Q_INIT_RESOURCE(appraisal_link_data); }

namespace ff {

QStringList FieldMapStatements()
{
    InitAppraisalLinkResources();
    return BuiltInSqlScript(QStringLiteral(":/appraisal_link/comp2vrn.sql"),
                            QStringLiteral("The field map is missing from the program."));
}

void WriteFieldMapFile(const QString& path)
{
    WriteSqlScriptFile(path, FieldMapStatements(), QStringLiteral("The field map could not be written to %1."));
}

QString FieldMapConnectionText(const QString& appDir, const QString& comparablesAppDir)
{
    QString programFolder = appDir;
    CkRSlash(programFolder);
    // The program folder's own copy wins over the comparables program's; CkRSlash above makes the
    // folder end in a separator so the file name joins onto it.
    const QString own = FindPathNoCase(programFolder + kFieldMapFile);
    if (Fileexists(own))
        return JetConnectionText(own);
    QString comparablesFolder = comparablesAppDir;
    // A blank comparables folder skips that search altogether.
    if (!TrimBlanks(comparablesFolder).isEmpty()) {
        CkRSlash(comparablesFolder);
        const QString theirs = FindPathNoCase(comparablesFolder + kFieldMapFile);
        if (Fileexists(theirs))
            return JetConnectionText(theirs);
    }
    // Neither map was found: the folder is made first so the write has a place to go, and a failed
    // write raises out of this function.
    QDir().mkpath(programFolder);
    WriteFieldMapFile(own);
    return JetConnectionText(own);
}

void SetFieldMapConnection(DataControl& control)
{
    control.setConnectionString(gFieldMapConnection);
}

void SetLayoutLinkConnection(DataControl& control)
{
    control.setConnectionString(gLayoutLinkConnection);
}

void SelectFieldMap(DataControl& control, const QString& formType, int type, int comparable)
{
    // The form type is a bound value: a report's form code never becomes
    // part of the statement.
    RecordSource source = RecordSource::all(QStringLiteral("Comp2vrn"));
    source.filter(QStringLiteral("FormType"), formType)
        .filter(QStringLiteral("COMPTYPE"), CompTypeCode(type))
        .filter(QStringLiteral("COMP"), IntToText(static_cast<std::int16_t>(comparable)));
    source.orderBy = QStringList{QStringLiteral("row"), QStringLiteral("cell")};
    // Numeric ordering keeps row 10 after row 9, where a text sort would put it after row 1.
    source.orderByNumber = true;
    control.setRecordSource(source);
    control.Refresh();
}

bool IsGriddedRecord(DataControl& fieldMap)
{
    return UTrim(adogetfield(fieldMap, QStringLiteral("Description"))) != kNoGridDescription;
}

void ForEachGriddedRecord(DataControl& fieldMap, const std::function<void(int row)>& visit)
{
    if (fieldMap.recordSource().isEmpty()) {
        SetFieldMapConnection(fieldMap);
        return;
    }
    // The walk starts from the first record whatever record the control stood on before.
    AdoGotoTop(fieldMap);
    Recordset& records = fieldMap.recordset();
    int row = 0;
    for (; !records.eof(); records.MoveNext()) {
        // Only gridded records advance the row count: records A, "<NO GRID>", B give rows 0 and 1,
        // so the count follows grid rows, not records.
        if (IsGriddedRecord(fieldMap))
            visit(row++);
    }
}

} // namespace ff
