/*
 * Finds which address each of the nine comparable slots of the open report holds, for sales,
 * rentals and listings. Each reader empties its kind's slots, then calls ReadGroup once per page
 * of three. The first DirectRead row whose form the report has reads the address fields straight
 * from the report. Without such a row, a MacroStep sends a macro and requests the variables it
 * leaves, through RequestSlots. All reads of one reader share a single DdeStep on the report's
 * link. CompFieldAddress derives a later comparable's field address from that of the first
 * comparable of its page.
 */
#include "appraisal_link/comp_addresses.h"

#include "appraisal_link/vrn_conversation.h"
#include "common/error_handling.h"
#include "common/number_text.h"
#include "common/text_utils.h"
#include "platform/dde_link/dde_link.h"

#include <initializer_list>
#include <vector>

namespace ff {

namespace {

// One row of a discovery table: when the report has form `has`, the boxes
// from `firstSlot` on are read from `form`|row|cell for each cell in order.
struct DirectRead {
    const char* has;
    // This may differ from `has`. A 2065 listing report is tested for form 2065 but read from
    // LIST13, and the FR4, FA4 and SRI listing rows all read LIST46.
    const char* form;
    int row;
    std::vector<int> cells;
    // Slots run on from here, one per cell. The DT3 sales row's four cells from slot 1 fill slots
    // 1 to 4.
    int firstSlot;
};

// A macro step of a group: when `when` is empty or the report has one of
// its forms, the macro runs and `request` fetches the variables it set.
struct MacroStep {
    // An empty list makes the step unconditional, as for sales 1-3 and listings 1-3.
    std::vector<const char*> when;
    const char* macro;
    void (*request)(ReportState&);
};

bool HasAny(const ReportState& report, const std::vector<const char*>& codes)
{
    for (const char* code : codes)
        if (ReportHasForm(report, QLatin1String(code)))
            return true;
    return false;
}

// The first table row whose form the report has decides; without one the
// macro step applies, if its condition holds.
void ReadGroup(ReportState& report, SlotAddresses& boxes, const std::vector<DirectRead>& table,
               const MacroStep& otherwise)
{
    for (const DirectRead& read : table) {
        if (!ReportHasForm(report, QLatin1String(read.has)))
            continue;
        int slot = read.firstSlot;
        for (int cell : read.cells) {
            const QString address = QStringLiteral("%1|%2|%3").arg(QLatin1String(read.form)).arg(read.row).arg(cell);
            // The field's text as the report holds it: not trimmed, not tested.
            boxes[slot].text = VrnGetAddress(report.txtdde, report.txtVrnReport, address);
            boxes[slot].unknown = false;
            ++slot;
        }
        // Only the first matching row is read. Later rows and the macro step are skipped.
        return;
    }
    // This is reached only when no table row matched.
    if (otherwise.when.empty() || HasAny(report, otherwise.when)) {
        VrnSendScript(report.txtdde, QLatin1String(otherwise.macro));
        otherwise.request(report);
    }
}

// Requests prefix+k into slot k for k = first..first+2.
void RequestSlots(ReportState& report, SlotAddresses& boxes, const char* prefix, int first)
{
    DdeLink& link = report.txtdde;
    for (int k = first; k < first + 3; ++k) {
        // The "NULL" sentinel is set before each request. `answered` is sampled before
        // LoopWhileNull, so it records whether a reply had replaced the sentinel by the time the
        // request returned.
        link.SetText(QStringLiteral("NULL"));
        VrnRequestGlobalVar2(link, QLatin1String(prefix) + QString::number(k));
        const bool answered = link.Text() != QLatin1String("NULL");
        LoopWhileNull(link);
        const QString reply = link.Text();
        // A reply of only blanks leaves the slot known and empty. A non-blank reply that
        // VrnCheckReply turns into "" marks the slot unknown.
        boxes[k].text = VrnCheckReply(reply);
        // No answer, or an answer that is no address, says nothing of what
        // the slot holds: it counts as occupied, so it is not overwritten
        // without asking.
        boxes[k].unknown = !answered || (boxes[k].text.isEmpty() && !TrimBlanks(reply).isEmpty());
    }
}

void RequestSales(ReportState& report, int first, const char* procName)
{
    ProcScope proc(procName);
    // Sales requests run inside a ProcScope step. The rental and listing requests call
    // RequestSlots without one.
    proc.step([&] { RequestSlots(report, report.txtCompAddr, "SC_", first); });
}

void ClearSlots(SlotAddresses& boxes)
{
    // Only slots 1 to 9 are emptied; index 0 is left as it is.
    for (int k = 1; k <= 9; ++k)
        boxes[k].clear();
}

} // namespace

bool ReportHasForm(const ReportState& report, const QString& code)
{
    // The code is normalised once. Each form is normalised at its comparison, so " dt3 " in the
    // form list matches "DT3".
    const QString wanted = UTrim(code);
    for (const QString& form : report.lstActiveForms)
        if (UTrim(form) == wanted)
            return true;
    return false;
}

void VrnRequestSalesCaptions13(ReportState& report) { RequestSales(report, 1, "VrnRequestSalesCaptions13"); }
void VrnRequestSalesCaptions46(ReportState& report) { RequestSales(report, 4, "VrnRequestSalesCaptions46"); }
void VrnRequestSalesCaptions79(ReportState& report) { RequestSales(report, 7, "VrnRequestSalesCaptions79"); }

void VrnRequestRentalCaptions13(ReportState& report) { RequestSlots(report, report.txtRentalAddr, "RC_", 1); }

void VrnRequestRentalCaptions46(ReportState& report)
{
    if (HasAny(report, {"MULRNT46", "RENT2"}))
        RequestSlots(report, report.txtRentalAddr, "RC_", 4);
}

void VrnRequestRentalCaptions79(ReportState& report)
{
    if (HasAny(report, {"MULRNT79", "RENT3"}))
        RequestSlots(report, report.txtRentalAddr, "RC_", 7);
}

void VrnRequestListingCaptions13(ReportState& report) { RequestSlots(report, report.txtListingAddr, "LC_", 1); }
void VrnRequestListingCaptions46(ReportState& report) { RequestSlots(report, report.txtListingAddr, "LC_", 4); }

void ClearCompAddrs(ReportState& report) { ClearSlots(report.txtCompAddr); }
void ClearRentalAddrs(ReportState& report) { ClearSlots(report.txtRentalAddr); }
void ClearListingAddrs(ReportState& report) { ClearSlots(report.txtListingAddr); }

void VrnReadSalesAddresses(ReportState& report)
{
    // One wait for the whole group, however many slots and macros it reads.
    DdeStep bound(report.txtdde);
    // Clearing first means that slots no group reaches stay empty instead of keeping the previous
    // report's addresses.
    ClearCompAddrs(report);
    SlotAddresses& boxes = report.txtCompAddr;
    // The DT3 row fills slots 1 to 4. That is why the 4-6 group below is skipped for DT3 and only
    // slots 7-9 remain to read.
    ReadGroup(report, boxes, {{"DT3", "DT3", 42, {2, 3, 4, 5}, 1}},
              {{}, "KVDSALE1.BAS", VrnRequestSalesCaptions13});
    // A DT3 report holds its fourth comparable on its main form.
    if (!ReportHasForm(report, QStringLiteral("DT3")))
        ReadGroup(report, boxes,
                  {{"ERSCMP46", "ERSCMP46", 15, {2, 3, 4}, 4},
                   {"ER4CMP46", "ER4CMP46", 11, {2, 3, 4}, 4},
                   {"ER5CMP46", "ER5CMP46", 11, {2, 3, 4}, 4},
                   {"LARCMPS", "LARCMPS", 10, {2, 3, 4}, 4},
                   {"FR4CMP46", "FR4CMP46", 10, {2, 3, 4}, 4},
                   {"2065_C46", "2065_C46", 11, {2, 3, 4}, 4}},
                  {{"FR2C46", "CMP46", "CMPS46"}, "KVDSALE2.BAS", VrnRequestSalesCaptions46});
    // Slots 7-9 are read whether or not the report is DT3.
    ReadGroup(report, boxes,
              {{"ERSCMP79", "ERSCMP79", 15, {2, 3, 4}, 7},
               {"FR4CMP79", "FR4CMP79", 10, {2, 3, 4}, 7},
               {"2065_C79", "2065_C79", 11, {2, 3, 4}, 7}},
              {{"FR2C79", "CMP79", "CMPS79"}, "KVDSALE3.BAS", VrnRequestSalesCaptions79});
}

void VrnReadRentalAddresses(ReportState& report)
{
    DdeStep bound(report.txtdde);
    ClearRentalAddrs(report);
    ErrClearRentals(report.txtdde);
    SlotAddresses& boxes = report.txtRentalAddr;
    ReadGroup(report, boxes,
              {{"MUL", "MUL", 177, {2, 3, 4}, 1},
               {"71A", "71A", 344, {1, 2, 3}, 1},
               {"71B", "71B", 133, {1, 2, 3}, 1},
               {"SRI", "SRI", 102, {2, 3, 4}, 1}},
              {{"RENT2"}, "KVDRENT1.BAS", VrnRequestRentalCaptions13});
    ReadGroup(report, boxes,
              {{"MULRNT46", "MULRNT46", 14, {2, 3, 4}, 4},
               {"71ARNT46", "71ARNT46", 14, {1, 2, 3}, 4},
               {"71BRNT46", "71BRNT46", 10, {1, 2, 3}, 4},
               {"SRIRNT46", "SRIRNT46", 10, {2, 3, 4}, 4}},
              {{"ER3", "ER4", "ER5"}, "KVDRENT2.BAS", VrnRequestRentalCaptions46});
    ReadGroup(report, boxes,
              {{"MULRNT79", "MULRNT79", 14, {2, 3, 4}, 7},
               {"71ARNT79", "71ARNT79", 14, {1, 2, 3}, 7},
               {"71BRNT79", "71BRNT79", 10, {1, 2, 3}, 7},
               {"SRIRNT79", "SRIRNT79", 10, {2, 3, 4}, 7}},
              {{"ER3", "ER4", "ER5", "RENT3", "MUL"}, "KVDRENT3.BAS", VrnRequestRentalCaptions79});
}

void VrnReadListingAddresses(ReportState& report)
{
    DdeStep bound(report.txtdde);
    ClearListingAddrs(report);
    ErrClearListings(report.txtdde);
    SlotAddresses& boxes = report.txtListingAddr;
    // The rows are tried in this order, so a report holding both ER4 and MUL is read from ER4 row
    // 277.
    ReadGroup(report, boxes,
              {{"ER4", "ER4", 277, {2, 3, 4}, 1},
               {"ER5", "ER5", 280, {2, 3, 4}, 1},
               {"MUL", "MUL", 42, {2, 3, 4}, 1},
               {"ERS", "ERS", 282, {2, 3, 4}, 1},
               {"BMA", "BMA", 92, {2, 3, 4}, 1},
               {"2065", "LIST13", 10, {2, 3, 4}, 1}},
              {{}, "KVDLIST1.BAS", VrnRequestListingCaptions13});
    ReadGroup(report, boxes,
              {{"MULLST46", "MULLST46", 13, {2, 3, 4}, 4},
               {"FR4", "LIST46", 10, {2, 3, 4}, 4},
               {"FA4", "LIST46", 10, {2, 3, 4}, 4},
               {"SRI", "LIST46", 10, {2, 3, 4}, 4}},
              {{"ERS", "LIST46"}, "KVDLIST2.BAS", VrnRequestListingCaptions46});
}

// "row|cell" is split at "|", and the cell is shifted by a multiple of the offset chosen by n's
// place in its page. For example, "42|2" with offset "20": n=3 gives "42|" plus 2+2*20, which is
// "42|42"; n=5 gives "42|22"; n=7 gives "42|2" unchanged.
QString CompFieldAddress(const QString& address, const QString& offset, std::int16_t n)
{
    const QString left = SplitLR(address, QStringLiteral("L"), QStringLiteral("|"));
    const QString right = SplitLR(address, QStringLiteral("R"), QStringLiteral("|"));
    int times = 0;
    switch (n) {
    case 1: case 4: case 7: case 10: return address;
    case 2: case 5: case 8: times = 1; break;
    case 3: case 6: case 9: times = 2; break;
    // n=0, n above 10 or a negative n yields an empty address.
    default: return {};
    }
    return left + QLatin1Char('|') + DoubleToText(Val(right) + times * Val(offset));
}

} // namespace ff
