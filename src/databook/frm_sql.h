#pragma once
// The comparables search form "Search Fields": search boxes over the
// Databook's COMPS table, the result grid (newest sale first) and the key
// of the current result, which OK hands to the main window. The query is
// built by BuildSearchSql (comps_search.h); this class holds what needs the
// widgets.

#include "databook/comps_search.h"
#include "databook/comps_search_host.h"
#include "databook/db_connection.h"

#include <QDialog>
#include <QSqlQuery>
#include <memory>

class QSqlQueryModel;
class QLineEdit;
class QCheckBox;

namespace Ui {
class frmSql;
}

namespace ff {

// Opens the search form modally on the target Databook (gTargetDir,
// gTargetDataFile) and waits until it is closed. True when OK handed a key
// to the host (host.takeRecordKey ran); false when the window was closed.
bool ShowCompsSearch(CompsSearchHost& host, QWidget* parent = nullptr);

class frmSql : public QDialog {
    Q_OBJECT
public:
    explicit frmSql(CompsSearchHost& host, QWidget* parent = nullptr);
    ~frmSql() override;

    // The search boxes as the query reads them.
    CompsSearchCriteria criteria() const;
    // The result grid's model (the last search's records).
    QSqlQueryModel& results() { return *model_; }

public slots:
    void cmdSearch_Click();
    void cmdClear_Click();
    void cmdexit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadForm();
    void connectDatabook();
    void wireCompanions();
    void labelEvent(QObject* label, bool doubleClick);
    void showCurrentRecord();
    // The rows of `sql` for the grid, scrollable; throws the engine's error.
    QSqlQuery selected(const QString& sql, const QVariantList& values);
    void sortBoxClicked(QCheckBox* box);
    void cboCity_Click();

    std::unique_ptr<Ui::frmSql> ui_;
    CompsSearchHost& host_;
    DbConnection db_;
    QSqlQueryModel* model_ = nullptr;
    bool loading_ = false;
};

} // namespace ff
