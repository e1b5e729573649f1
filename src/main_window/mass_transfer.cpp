#include "main_window/mass_transfer.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "common/dialog_results.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "databook/data_control.h"
#include "databook/databook_save.h"

namespace ff {

namespace {

const QString kKeyField = QStringLiteral("CENTRALKEY");

// The overwrite question is asked unless a "to all" answer was given.
bool MustAsk(std::int16_t answer)
{
    return answer != kYesNoYesToAll && answer != kYesNoNoToAll;
}

bool MayOverwrite(std::int16_t answer)
{
    return answer == kYesNoYes || answer == kYesNoYesToAll;
}

} // namespace

QString FindCentralKeyValue(const PromptCells& prompts, const QString& fieldText, bool useRules)
{
    Q_UNUSED(fieldText);
    QString key;
    bool first = true;
    for (const auto& prompt : prompts.NewEnum()) {
        for (const auto& cell : prompt->datacells()->NewEnum()) {
            if (DataCellTargetField(*cell) != kKeyField)
                continue;
            if (useRules) {
                key = DataCellValue(*cell);
            } else if (first) {
                key = cell->Data;
            }
            first = false;
        }
    }
    return key;
}

bool IsNotBlank(const QString& text) { return !text.trimmed().isEmpty(); }
QString DataCellTargetField(const datacell& cell) { return cell.TargetField; }
QString DataCellValue(const datacell& cell) { return cell.DataRulesApplied; }

FieldValueRows PageValueRows(const PromptCells& prompts)
{
    FieldValueRows rows;
    for (const auto& prompt : prompts.NewEnum()) {
        for (const auto& cell : prompt->datacells()->NewEnum()) {
            if (!UTrim(DataCellTargetField(*cell)).isEmpty())
                rows.append(DataCellTargetField(*cell), DataCellValue(*cell));
        }
    }
    return rows;
}

MassTransferResult MassFieldferry(MassTransferHost& host, DataControl& databook)
{
    ProcScope proc("MassFieldferry");
    MassTransferResult result;
    gYesNoAnswer = 0;
    const int n = host.recordCount();
    for (int i = 1; i <= n; ++i) {
        if (!host.progress(i, n)) {
            result.cancelled = true;
            break;
        }
        if (!host.showRecord(i)) {
            result.failed = true;
            break;
        }
        const QString key = FindCentralKeyValue(*gPromptCells, kKeyField, true);
        if (!IsNotBlank(key)) {
            ++result.skipped;
            continue;
        }
        SelectCompByKey(databook, key);
        // Two or more records of the key count as none: one more is added.
        const bool exists = databook.recordset().RecordCount() == 1;
        if (exists) {
            if (MustAsk(gYesNoAnswer))
                gYesNoAnswer = host.askOverwrite(QStringLiteral("Overwrite ") + key + QStringLiteral("?"));
            if (gYesNoAnswer == kYesNoCancel) {
                result.cancelled = true;
                break;
            }
            if (!MayOverwrite(gYesNoAnswer)) {
                ++result.skipped;
                continue;
            }
        }
        // The key is stored trimmed and upper-cased, as the single save
        // stores it, so the record is found again by it.
        if (!SaveCompRecord(databook, PageValueRows(*gPromptCells), key, exists)) {
            result.failed = true;
            break;
        }
        ++(exists ? result.overwritten : result.added);
    }
    return result;
}

} // namespace ff
