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

QStringList FrmMainSearchHost::reportAddresses() const { return {}; }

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

void ConnectSearchButtons(frmMain& form)
{
    const auto search = [&form](const char* event) {
        RunEvent(event, [&form] {
            FrmMainSearchHost host(form);
            ShowCompsSearch(host, &form);
        });
    };
    QObject::connect(form.ui().imaOrvDataBook_0, &QToolButton::clicked, &form,
                     [search] { search("imaOrvDataBook_Click"); });
    QObject::connect(form.ui().imaDataDatabook_0, &QToolButton::clicked, &form,
                     [search] { search("imaDataDatabook_Click"); });
}

} // namespace ff
