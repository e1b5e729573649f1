#include "main_window/frm_main_search_host.h"

#include "common/error_handling.h"
#include "databook/frm_sql.h"
#include "main_window/frm_main.h"
#include "platform/controls/flex_grid.h"

#include "ui_frm_main.h"

namespace ff {

namespace {

// A grid before its first fill has no field row: its key is empty then, not
// an error (the form skips empty keys).
QString GridKey(const FlexGrid& grid, int row, int col)
{
    if (row >= grid.Rows() || col >= grid.Cols())
        return {};
    return grid.TextMatrix(row, col);
}

} // namespace

QStringList FrmMainSearchHost::reportAddresses() const
{
    // The sales, alt-comp, listing and rental slots' addresses, in that
    // order; the form leaves out the empty ones.
    QStringList addresses;
    const auto add = [&](const SlotAddresses& held, int last) {
        for (int n = 1; n <= last; ++n)
            addresses << held[n].text;
    };
    add(form_.report.txtCompAddr, 9);
    add(form_.report.txtAltCompAddr, 3);
    add(form_.report.txtListingAddr, 6);
    add(form_.report.txtRentalAddr, 9);
    return addresses;
}

QStringList FrmMainSearchHost::gridKeys() const
{
    // The Databook grid: value to save, then page value; the report grid:
    // Databook value, then appraisal value.
    return {GridKey(form_.msfDatabook(), 0, 3), GridKey(form_.msfDatabook(), 0, 2),
            GridKey(form_.msfOrv(), 0, 2), GridKey(form_.msfOrv(), 0, 1)};
}

void FrmMainSearchHost::takeRecordKey(const QString& key)
{
    form_.ui().txtAddress->setText(key);
    form_.ui().txtDataBookAddress->setText(key);
}

} // namespace ff
