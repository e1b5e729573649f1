#pragma once
// The main window as the comparables search form sees it: the keys its two
// grids show are offered as search texts, and the key of the record the
// appraiser picks goes into both key boxes (the report tab's txtAddress,
// the Databook tab's txtDataBookAddress), where Find and the grids' record
// reading take it from.

#include "databook/comps_search_host.h"

namespace ff {

class frmMain;

class FrmMainSearchHost final : public CompsSearchHost {
public:
    explicit FrmMainSearchHost(frmMain& form) : form_(form) {}

    // The addresses the open report's comparable slots hold.
    QStringList reportAddresses() const override;
    QStringList gridKeys() const override;
    void takeRecordKey(const QString& key) override;

private:
    frmMain& form_;
};

} // namespace ff
