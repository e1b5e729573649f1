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

    // The window does not read the open report's comparable slots yet (the
    // report link fills them once it lands), so no report address is
    // offered.
    QStringList reportAddresses() const override;
    QStringList gridKeys() const override;
    void takeRecordKey(const QString& key) override;

private:
    frmMain& form_;
};

// The Search buttons of the report tab's Databook frame (imaOrvDataBook 0)
// and of the Databook tab's Read Databook frame (imaDataDatabook 0) open the
// search form modally over the window.
void ConnectSearchButtons(frmMain& form);

} // namespace ff
