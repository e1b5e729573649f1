/*
 * Maps a comparable type index to its slot array; 0 and any index outside 1 to 6 give the sales
 * slots.
 */
#include "appraisal_link/report_state.h"

namespace ff {

SlotAddresses& ReportState::addresses(int compType)
{
    switch (compType) {
    case 1: return txtRentalAddr;
    case 2: return txtListingAddr;
    case 3: return txtAltCompAddr;
    case 4: return txtReoListingAddr;
    case 5: return txtReo2ListingAddr;
    case 6: return txtSpecificListingAddr;
    default: return txtCompAddr;
    }
}

} // namespace ff
