#pragma once
// Which street address each comparable slot of the open report holds. For
// the forms whose layout is known the address field is read directly; for
// the others one of the appraisal program's macro files leaves the
// addresses in request variables (SC_, RC_, LC_ and the slot number), which
// are then requested. The report connection calls the three readers, in
// the order sales, rentals, listings, once it knows the report and its
// forms; each first empties the nine slots of its kind.

#include "appraisal_link/report_state.h"

#include <QString>
#include <cstdint>

namespace ff {

void VrnReadSalesAddresses(ReportState& report);
void VrnReadRentalAddresses(ReportState& report);
void VrnReadListingAddresses(ReportState& report);

// Whether the report's form list holds the code (both trimmed, any case).
bool ReportHasForm(const ReportState& report, const QString& code);

// The request steps: each requests its kind's three variables into slots
// (first..first+2). The rental 4-6 and 7-9 requests run only when the report
// has MULRNT46 or RENT2, respectively MULRNT79 or RENT3.
void VrnRequestSalesCaptions13(ReportState& report);
void VrnRequestSalesCaptions46(ReportState& report);
void VrnRequestSalesCaptions79(ReportState& report);
void VrnRequestRentalCaptions13(ReportState& report);
void VrnRequestRentalCaptions46(ReportState& report);
void VrnRequestRentalCaptions79(ReportState& report);
void VrnRequestListingCaptions13(ReportState& report);
void VrnRequestListingCaptions46(ReportState& report);

void ClearCompAddrs(ReportState& report);
void ClearRentalAddrs(ReportState& report);
void ClearListingAddrs(ReportState& report);

// The field address of comparable n from that of the first comparable of
// its page ("row|cell") and the distance between comparables' fields:
// n = 1, 4, 7, 10 the address itself; 2, 5, 8 the cell plus the offset;
// 3, 6, 9 the cell plus twice the offset; any other n "".
QString CompFieldAddress(const QString& address, const QString& offset, std::int16_t n);

} // namespace ff
