// The main window and its own dialogs as a person meets them on a 1280x800
// screen: the window opens at a size that shows every control of each tab,
// the grids open at their first row with their field names whole, and the
// mass transfer's progress shows its whole title.
#include "main_window_fixture.h"

#include "appraisal_link/databook_grid.h"
#include "cells/cell_globals.h"
#include "cells/data_cell.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "databook/databook_schema.h"
#include "databook/databook_target.h"
#include "main_window/fferry_startup.h"
#include "main_window/frm_select_layout.h"
#include "main_window/mass_transfer_progress.h"
#include "platform/controls/flex_grid.h"
#include "support/window_fit.h"

#include <QDir>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTabWidget>

namespace ff::test {
namespace {

std::string Faults(const QStringList& faults) { return faults.join(QLatin1Char('\n')).toStdString(); }

class MainWindowSizes : public MainWindowTest {
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        ResetDatabookGlobals();
    }

    // The window at the size the program opens it with.
    void open()
    {
        form = StartFferry();
        ASSERT_TRUE(form) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(WaitForStartUp(*form));
        ShowAsOpened(form.get());
    }
    QTabWidget* tabs() const { return find<QTabWidget>(QStringLiteral("TabFieldferry")); }

    // An open report of form DT3 (the built-in field map) and a Databook:
    // both grid tabs open.
    void openBothGridTabs()
    {
        form->report.txtFormType = QStringLiteral("DT3");
        gTargetDir = root.file(QStringLiteral("Data/"));
        gTargetDataFile = QStringLiteral("Comps.mdb");
        gTargetTable = QStringLiteral("COMPS");
        QDir().mkpath(gTargetDir);
        WriteDatabookTemplate(TargetDatabookPath());
        FillDatabookGridFields(form->AdoDataBook, form->msfDatabook());
        form->SetTabCaptions();
    }
    void showTab(int tab)
    {
        tabs()->setCurrentIndex(tab);
        ASSERT_EQ(tabs()->currentIndex(), tab);
        ShowAsOpened(form.get());
    }

    // The rows of the grid a person sees.
    static bool RowInView(const FlexGrid& grid, int row)
    {
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        return cell.isValid() && grid.viewport()->rect().contains(cell);
    }
    // Each field name of column 0 has the room its text needs.
    static QStringList CutNames(const FlexGrid& grid)
    {
        QStringList cut;
        for (int row = 0; row < grid.rowCount(); ++row) {
            const QTableWidgetItem* item = grid.item(row, 0);
            if (!item)
                continue;
            const int needed = QFontMetrics(item->font()).horizontalAdvance(item->text());
            if (needed > grid.columnWidth(0) - 4)
                cut << item->text();
        }
        return cut;
    }
};

TEST_F(MainWindowSizes, TheMainWindowOpensShowingEveryControlOfEachTab)
{
    open();
    openBothGridTabs();
    const QSize first = form->size();
    for (int tab : {0, 1, 2}) {
        showTab(tab);
        EXPECT_EQ(form->size(), first) << "tab " << tab;
        EXPECT_EQ(ControlsOutOfView(form.get()), QStringList()) << "tab " << tab << ":\n"
                                                                  << Faults(ControlsOutOfView(form.get()));
    }
}

TEST_F(MainWindowSizes, TheGridsOpenAtTheirFirstRowWithTheirFieldNamesWhole)
{
    open();
    openBothGridTabs();
    // A page whose capture fills the Databook's city.
    const auto prompt = gPromptCells->Add(QStringLiteral("CITY"));
    const auto city = prompt->datacells()->Add(QStringLiteral("CITY"));
    city->TargetField = QStringLiteral("CITY");
    city->DataRulesApplied = QStringLiteral("Dover");

    showTab(2);
    FlexGrid& book = form->msfDatabook();
    ASSERT_GT(book.rowCount(), 20);
    ASSERT_LT(book.rowAt(book.viewport()->height() - 1), book.rowCount() - 1) << "the rows all fit: nothing to test";
    EXPECT_EQ(book.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(RowInView(book, 0));
    int cityRow = -1;
    for (int row = 0; row < book.rowCount(); ++row)
        if (book.TextMatrix(row, 2) == QLatin1String("Dover"))
            cityRow = row;
    ASSERT_GE(cityRow, 0) << "the tab filled the page column";
    EXPECT_TRUE(RowInView(book, cityRow)) << "the row just filled is out of sight";
    EXPECT_EQ(CutNames(book), QStringList());

    showTab(1);
    FlexGrid& report = form->msfOrv();
    ASSERT_GT(report.rowCount(), 20);
    EXPECT_EQ(report.verticalScrollBar()->value(), 0);
    EXPECT_TRUE(RowInView(report, 0));
    EXPECT_EQ(CutNames(report), QStringList());

    // Back to a tab already seen: it opens at the top again.
    book.scrollToBottom();
    showTab(2);
    EXPECT_EQ(book.verticalScrollBar()->value(), 0);
}

// A user who opens the Databook tab before the start-up has filled its grid
// finds it as the tab shows it once started: at its first row, in the
// colours of the page's column.
TEST_F(MainWindowSizes, TheDatabookTabOpenedDuringTheStartUpShowsItsGridAtTheTop)
{
    // The comparables program's settings name a Databook.
    QDir().mkpath(root.file(QStringLiteral("Data")));
    WriteDatabookTemplate(root.file(QStringLiteral("Data/Comps.mdb")));
    root.write(QStringLiteral("Appraise/zolt700.ini"),
               "[DIRECTORIES]\r\nDATADIR=" + root.file(QStringLiteral("Data/")).toUtf8() +
                   "\r\nDATAFILE=Comps.mdb\r\nTABLE=COMPS\r\n");
    form = StartFferry();
    ASSERT_TRUE(form) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(form->isStarted());
    tabs()->setCurrentIndex(2);
    ASSERT_TRUE(WaitForStartUp(*form));
    ShowAsOpened(form.get());
    FlexGrid& book = form->msfDatabook();
    ASSERT_GT(book.rowCount(), 20) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    const auto look = [&] {
        const QTableWidgetItem* value = book.item(0, 1);
        return QStringList{QString::number(book.Row()), QString::number(book.verticalScrollBar()->value()),
                           value ? value->background().color().name() : QStringLiteral("none")};
    };
    const QStringList early = look();
    EXPECT_EQ(early.mid(0, 2), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));

    // The same tab opened again, now that the start-up is over.
    book.scrollToBottom();
    showTab(0);
    showTab(2);
    EXPECT_EQ(early, look());
}

TEST_F(MainWindowSizes, TheMassTransferProgressShowsItsWholeTitle)
{
    start();
    MassTransferProgress progress(form.get(), 12);
    ASSERT_TRUE(progress.step(1, 12));
    auto* dialog = form->findChild<QProgressDialog*>(QLatin1String(MassTransferProgress::kObjectName));
    ASSERT_NE(dialog, nullptr);
    ShowAsOpened(dialog);
    QFont bold = dialog->font();
    bold.setBold(true);
    // The title, and beside it the title bar's own buttons.
    EXPECT_GE(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 100);
    EXPECT_EQ(ControlsOutOfView(dialog), QStringList()) << Faults(ControlsOutOfView(dialog));
    const int width = dialog->width();
    progress.step(12, 12);
    EXPECT_EQ(dialog->width(), width);
    progress.finish();
}

TEST_F(MainWindowSizes, TheLayoutPickerShowsEveryControl)
{
    frmSelectLayout picker;
    picker.fill({QStringLiteral("/home/ann/Fieldferry/Layouts/www.example-listings.com.mdb"),
                 QStringLiteral("/home/ann/Fieldferry/Layouts/second.mdb")});
    ShowAsOpened(&picker);
    EXPECT_EQ(ControlsOutOfView(&picker), QStringList()) << Faults(ControlsOutOfView(&picker));
}

} // namespace
} // namespace ff::test
