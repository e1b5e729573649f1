#pragma once
// The kinds of comparable a report holds (sales, rentals, listings ...),
// as the main window numbers them (its current comparable type), as the
// field map codes them and as the slot captions label them; and the report
// form types whose comparables the program knows how to map.

#include <QString>

namespace ff {

// Indexes of the comparable types.
enum CompType : int {
    kSalesComps = 0,
    kRentalComps = 1,
    kListingComps = 2,
    kAltComps = 3,
    kReoListings = 4,
    kReo2008Listings = 5,
    kSpecificListings = 6,
};

// The report's own code of each comparable type, 0 to 6 (sales, rentals,
// listings, alternates, REO, REO 2008 and specific listings, as field maps
// store them; the texts are in comp_types.cpp); "" for any other index.
QString CompTypeCode(int type);
// "Comp ", "Rental ", "Listing ", "Alt-Comp ", "REO Listing ",
// "REO 2008 Listing ", "Specific Listing " (each ends in a blank); "" for
// any other index.
QString CompTypeLabel(int type);
// The index of a code, compared exactly; 0 (sales) for any other text.
int CompTypeIndex(const QString& code);

// The known form types, each followed by a comma.
extern const QLatin1StringView kKnownFormTypes;
// Whether the code followed by "," occurs in the known form types, letter
// case counting and the code not trimmed: a code that is the tail of a
// listed one (A4 of FA4) and the empty code count as known.
bool IsKnownFormType(const QString& code);

} // namespace ff
