#include "appraisal_link/ado_select.h"

#include "common/error_handling.h"
#include "common/text_utils.h"
#include "databook/data_control.h"

namespace ff {

namespace {

void Select(ProcScope& proc, DataControl& control, const QString& table, const QString& field,
            const QString& value)
{
    RecordSource source = RecordSource::all(TrimBlanks(table));
    if (!TrimBlanks(value).isEmpty())
        source.filter(field, value);
    if (!proc.step([&] { control.setRecordSource(source); }))
        return;
    proc.step([&] { control.Refresh(); });
}

} // namespace

void AdoSelect(DataControl& control, const QString& table, const QString& field, const QString& value)
{
    ProcScope proc("AdoSelect");
    Select(proc, control, table, field, value);
}

bool AdoRecordExists(DataControl& control, const QString& table, const QString& field, const QString& value)
{
    ProcScope proc("AdoRecordExists");
    Select(proc, control, table, field, UTrim(value));
    bool one = false;
    bool counted = false;
    if (!proc.step([&] {
            one = control.recordset().RecordCount() == 1;
            counted = true;
        }))
        return false;
    // A count that failed and was ignored counts as the one record: the
    // old test went on into its "exists" branch.
    return counted ? one : true;
}

} // namespace ff
