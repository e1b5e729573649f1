#pragma once
// What the comparables search form needs of the main window: the addresses
// and keys it offers as search texts, and where the chosen record's key goes.
// The main window implements it (tests do in a few lines) and opens the form
// with ShowCompsSearch (frm_sql.h).

#include <QString>
#include <QStringList>

namespace ff {

class CompsSearchHost {
public:
    virtual ~CompsSearchHost() = default;
    // The comparable addresses of the open report, blank ones included:
    // txtCompAddr 1 to 9, txtAltCompAddr 1 to 3, txtListingAddr 1 to 6,
    // txtRentalAddr 1 to 9.
    virtual QStringList reportAddresses() const = 0;
    // The keys the grids show, in this order: the Databook grid's first field
    // row, column 3 (value to save) then column 2 (page value); the report
    // grid's first field row, column 2 (Databook value) then column 1
    // (appraisal value).
    virtual QStringList gridKeys() const = 0;
    // OK: the key goes into txtAddress and then txtDataBookAddress of the
    // main window, unchanged, also when it is empty.
    virtual void takeRecordKey(const QString& key) = 0;
};

} // namespace ff
