/*
 * Writes the report grid's values into one comparable slot of the open report.
 * WriteCompToAppraisal runs the caller's caption update, asks before overwriting an occupied slot
 * 1-9, and then calls SendCompData. SendCompData selects the field map for the report's form type,
 * comparable type and slot page. It takes the form name from the map's first record, then pokes
 * each mapped grid value at the address CompFieldAddress gives for slot n. Every step runs under
 * one ProcScope, and its handler ends the send when the report program stops answering or a record
 * is missing.
 */
#include "appraisal_link/comp_send.h"

#include "appraisal_link/comp_addresses.h"
#include "appraisal_link/comp_types.h"
#include "appraisal_link/field_map.h"
#include "appraisal_link/report_grid.h"
#include "appraisal_link/report_state.h"
#include "appraisal_link/vrn_conversation.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "platform/controls/grid_helpers.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

namespace {

// The first comparable of n's page of three; 0 outside the nine slots.
int PageOfSlot(int n)
{
    // For example, n=5 gives (4/3)*3+1 = 4, and n=9 gives 7. Both 0 and 10 give 0.
    return n >= 1 && n <= 9 ? (n - 1) / 3 * 3 + 1 : 0;
}

} // namespace

bool WriteCompToAppraisal(const CompSendParts& parts, int compType, int n,
                          const std::function<void()>& setSlotCaptions)
{
    if (setSlotCaptions)
        setSlotCaptions();
    // A slot number outside 1-9 sends without asking.
    if (n >= 1 && n <= 9) {
        const SlotAddress& slot = parts.report.addresses(compType)[n];
        if (slot.occupied()) {
            const QString address = TrimBlanks(slot.text);
            // A slot whose address could not be read may hold a comparable
            // all the same: it is named by its caption.
            const QString named = address.isEmpty() ? CompTypeLabel(compType) + QString::number(n) : address;
            if (CurrentDialogs().ask(QStringLiteral("Overwrite ") + named, QString(), Buttons::YesNo) != Answer::Yes)
                return false;
        }
    }
    SendCompData(parts, n, CompTypeCode(compType));
    return true;
}

void SendCompData(const CompSendParts& parts, int n, const QString& compTypeCode)
{
    ProcScope proc("SendCompData");
    bool ended = false;
    // Failures with no answer or a timeout show a message and set `ended`. A missing current
    // record sets `ended` silently. Every other error is raised again. `ended` is what stops the
    // loop below.
    const auto expected = [&ended](const AppError& e) {
        switch (e.number()) {
        case err::DdeNoAnswer:
        case err::DdeTimeout:
            CurrentDialogs().message(
                QStringLiteral("The appraisal software does not appear to be running.  Please restart and try again."));
            ended = true;
            return ErrLeave;
        case err::NoCurrentRecord:
            ended = true;
            return ErrLeave;
        default:
            return ErrRaise;
        }
    };
    DataControl& map = parts.fieldMap;
    const int type = CompTypeIndex(compTypeCode);
    // The map is selected by page, so its row and cell addresses are those of comparable 1, 4 or
    // 7. CompFieldAddress shifts them to n.
    if (!proc.step([&] { SelectFieldMap(map, parts.report.txtFormType, type, PageOfSlot(n)); },
                   expected))
        return;
    QString formName;
    if (!proc.step(
            [&] {
                // The form name is read once, from the first record, and is used as the form for
                // every poke.
                AdoGotoTop(map);
                formName = adogetfield(map, QStringLiteral("FORMNAME"));
            },
            expected))
        return;
    const QString topic = QStringLiteral("VRN|") + TrimBlanks(parts.report.txtVrnReport);
    Recordset* records = nullptr;
    if (!proc.step([&] { records = &map.recordset(); }, expected))
        return;
    // `ended` is tested before each record, so a handled failure stops the send before the next
    // field. Pokes already made stay in the report.
    for (; !records->eof() && !ended; records->MoveNext()) {
        proc.step(
            [&] {
                const QString field = adogetfield(map, QStringLiteral("FIELDNAME"));
                // A record without a field name ties to no grid row.
                if (field.isEmpty() || UTrim(field) == u"PROXIMITY")
                    return;
                const int row = msffindrow(parts.msfOrv, kOrvFieldNameColumn, field);
                // A field missing from the grid's name column sends nothing.
                if (row < 0)
                    return;
                const QString value = msfgettext(parts.msfOrv, row, kOrvValueColumn);
                const QString address = TrimBlanks(
                    CompFieldAddress(adogetfield(map, QStringLiteral("row")) + QLatin1Char('|')
                                         + adogetfield(map, QStringLiteral("cell")),
                                     adogetfield(map, QStringLiteral("offset")), std::int16_t(n)));
                VrnPoke(parts.report.txtdde, topic, formName + QLatin1Char('|') + address, value);
            },
            expected);
    }
}

} // namespace ff
