#pragma once
// What the main window knows of the open appraisal report: its name, its
// form type and forms, the link it talks through, and the address each
// comparable slot holds. The report connection fills it; the slot buttons,
// the report grid and the send read it. The main window owns one.

#include "platform/dde_link/dde_link.h"

#include <QString>
#include <QStringList>
#include <array>

namespace ff {

// What one comparable slot holds. `unknown` marks a slot whose address
// could not be read (no answer, or an answer that is no address): the slot
// may hold a comparable, so writing into it asks first.
struct SlotAddress {
    QString text;
    bool unknown = false;

    void clear() { text.clear(); unknown = false; }
    // Whether writing into the slot may overwrite a comparable.
    bool occupied() const { return unknown || !text.trimmed().isEmpty(); }
};

// Slots 1 to 9 (index 0 is not used).
using SlotAddresses = std::array<SlotAddress, 10>;

struct ReportState {
    DdeLink txtdde;              // the link of the whole main window
    QString txtFormType;         // the report's form type (its first form code)
    QString txtVrnReport;        // the report's name, from which its topic is made
    QStringList lstActiveForms;  // the report's form codes

    SlotAddresses txtCompAddr;      // 0 sales
    SlotAddresses txtRentalAddr;    // 1 rentals
    SlotAddresses txtListingAddr;   // 2 listings (only 1-6 are ever read)
    SlotAddresses txtAltCompAddr;   // 3 alt-comps (1-6; never read)
    SlotAddresses txtReoListingAddr;      // 4 REO listings (1-3; never read)
    SlotAddresses txtReo2ListingAddr;     // 5 REO 2008 listings (1-3; never read)
    SlotAddresses txtSpecificListingAddr; // 6 specific listings (1-6; never read)

    // The slots of a comparable type (0 to 6); the sales slots for any other.
    SlotAddresses& addresses(int compType);
};

} // namespace ff
