// The main window's two Search buttons open the comparables search form over
// the target Databook; the grids' keys are offered and a picked record's key
// lands in both key boxes.
#include "main_window_fixture.h"
#include "search_form_driver.h"

#include "databook/databook_schema.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "databook/frm_sql.h"
#include "platform/controls/flex_grid.h"
#include "support/form_child.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolButton>

namespace ff::test {
namespace {

class MainWindowSearch : public StartedMainWindow {
protected:
    void SetUp() override
    {
        StartedMainWindow::SetUp();
        gTargetDir = root.file(QStringLiteral("Data/"));
        gTargetDataFile = QStringLiteral("Comps.mdb");
        gTargetTable = QStringLiteral("COMPS");
        QDir().mkpath(gTargetDir);
        WriteDatabookTemplate(TargetDatabookPath());
        DbConnection db;
        db.openFile(TargetDatabookPath());
        for (const auto& [key, date] : {std::pair{"12 ELM ST", "2004-03-07"}, std::pair{"5 RIVER RD", "2004-06-01"}})
            db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS, SALEDATE) VALUES (?, ?, ?)"),
                    {QString::fromLatin1(key), QString::fromLatin1(key), QString::fromLatin1(date)});
    }
    void TearDown() override
    {
        StartedMainWindow::TearDown();
        ResetDatabookGlobals();
    }

    // Clicks a Search button; `onForm` runs on the open form.
    void search(const char* button, std::function<void(frmSql&)> onForm)
    {
        WorkSearchForm(find<QToolButton>(QString::fromLatin1(button)), onForm);
    }

    QString keyBoxes() const
    {
        return find<QLineEdit>(QStringLiteral("txtAddress"))->text() + QLatin1Char('|') +
               find<QLineEdit>(QStringLiteral("txtDataBookAddress"))->text();
    }

    static void fill(FlexGrid& grid, int col, const QString& text)
    {
        grid.SetRows(std::max(grid.Rows(), 1));
        grid.SetCols(std::max(grid.Cols(), col + 1));
        grid.SetTextMatrix(0, col, text);
    }
};

TEST_F(MainWindowSearch, APickedRecordsKeyLandsInBothKeyBoxes)
{
    // Grids not filled yet: the form opens without keys to offer and without
    // a message; closing it leaves the key boxes alone.
    find<QLineEdit>(QStringLiteral("txtAddress"))->setText(QStringLiteral("old key"));
    search("imaOrvDataBook_0", [](frmSql& f) {
        EXPECT_EQ(Items(Child<QComboBox>(&f, "cboSearchKey")), QStringList());
        EXPECT_EQ(f.results().rowCount(), 2);
    });
    EXPECT_EQ(keyBoxes(), QStringLiteral("old key|"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // The grids' first field rows are offered, Databook grid first; the
    // record picked from the report tab's button goes into both boxes.
    fill(form->msfDatabook(), 3, QStringLiteral("5 RIVER RD"));
    fill(form->msfOrv(), 2, QStringLiteral("12 ELM ST"));
    search("imaOrvDataBook_0", [](frmSql& f) {
        EXPECT_EQ(Items(Child<QComboBox>(&f, "cboSearchKey")),
                  (QStringList{QStringLiteral("5 RIVER RD"), QStringLiteral("12 ELM ST")}));
        auto* grid = Child<QTableView>(&f, "grdDatabook");
        grid->setCurrentIndex(f.results().index(1, 0)); // the table's second record
        Child<QPushButton>(&f, "cmdexit")->click();
    });
    EXPECT_EQ(keyBoxes(), QStringLiteral("5 RIVER RD|5 RIVER RD"));

    // The Databook tab's button: a double-click on a result is OK.
    search("imaDataDatabook_0", [](frmSql& f) {
        auto* grid = Child<QTableView>(&f, "grdDatabook");
        const QModelIndex first = f.results().index(0, 0);
        grid->setCurrentIndex(first);
        emit grid->doubleClicked(first);
    });
    EXPECT_EQ(keyBoxes(), QStringLiteral("12 ELM ST|12 ELM ST"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace ff::test
