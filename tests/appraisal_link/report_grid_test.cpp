// The report grid: its rows from the field map, and its columns from the
// page, a Databook record and the open report.
#include "appraisal_link/comp_types.h"
#include "appraisal_link/field_map.h"
#include "appraisal_link/orv_field_grid.h"
#include "appraisal_link/report_grid.h"
#include "captured_page.h"
#include "cells/cell_globals.h"
#include "common/color_scheme.h"
#include "common/color_words.h"
#include "databook/databook_schema.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "field_map_fixture.h"
#include "platform/controls/flex_grid.h"
#include "platform/dde_link/dde_link.h"
#include "support/report_peer_process.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <QJsonArray>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::CapturedPage;
using test::FieldMapFile;

// A sales map of comparables 1 and 4 with a "<NO GRID>" twin of the address.
const QList<test::MapRecord> kMap{
    {"ERS", "SALE", "1", "8", "2", "Address", "ADDRESS", "ERS", "1"},
    {"ERS", "SALE", "1", "9", "2", "Proximity", "PROXIMITY", "ERS", "1"},
    {"ERS", "SALE", "1", "11", "2", "Sale Price", "SELLINGPR", "ERS", "1"},
    {"ERS", "SALE", "1", "12", "2", "Condition", "CONDITION", "ERS", "2"},
    {"ERS", "SALE", "1", "28", "2", "Gross Living Area", "GLA", "ERS", "1"},
    {"ERS", "SALE", "1", "100", "2", "<NO GRID>", "ADDRESS", "ERS", "1"},
    {"ERS", "SALE", "4", "8", "2", "Address", "ADDRESS", "ERSCMP46", "1"},
    {"ERS", "SALE", "4", "9", "2", "Proximity", "PROXIMITY", "ERSCMP46", "1"},
    {"ERS", "SALE", "4", "11", "2", "Sale Price", "SELLINGPR", "ERSCMP46", "1"},
    {"ERS", "SALE", "4", "12", "2", "Condition", "CONDITION", "ERSCMP46", "2"},
    {"ERS", "SALE", "4", "28", "2", "Gross Living Area", "GLA", "ERSCMP46", "1"},
    {"ERS", "SALE", "4", "100", "2", "<NO GRID>", "ADDRESS", "ERSCMP46", "1"},
};

class ReportGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        gPlainScheme = {0, QStringLiteral("WHITE"), QStringLiteral("BLACK"), true};
        gOrvInternetScheme = {0, QStringLiteral("Green"), QStringLiteral("White"), false};
        gOrvDatabaseScheme = {0, QStringLiteral("Yellow"), QStringLiteral("Black"), false};
        grid.setObjectName(QStringLiteral("msfOrv"));
        map.connect(fieldMap);
        gTargetTable = QStringLiteral("COMPS");
        SelectFieldMap(fieldMap, QStringLiteral("ERS"), kSalesComps, 1);
        FillOrvGridFields(databook, fieldMap, grid);
    }
    void TearDown() override
    {
        ResetColorSchemes();
        ResetDatabookGlobals();
        gPromptCell.reset();
    }

    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, c);
        return out;
    }
    // The background colour word of each cell of a column that carries one
    // of the test's schemes ("" for plain).
    QStringList paint(int c)
    {
        QStringList out;
        for (int r = 0; r < grid.Rows(); ++r) {
            grid.SetRow(r);
            grid.SetCol(c);
            QString word;
            for (const ColorScheme* s : {&gOrvInternetScheme, &gOrvDatabaseScheme})
                if (grid.CellBackColor() == ColorWordToRGB(s->BGColor))
                    word = s->BGColor;
            out << word;
        }
        return out;
    }

    test::TempDriveRoot root;
    test::ScriptedDialogs dialogs;
    FieldMapFile map{kMap};
    DataControl fieldMap;
    DataControl databook;
    FlexGrid grid;
};

TEST_F(ReportGrid, RowsAreTheGriddedFieldsInMapOrderWithTheirNamesHidden)
{
    EXPECT_EQ(grid.Cols(), 6);
    EXPECT_EQ(column(0), (QStringList{"Address", "Proximity", "Sale Price", "Condition", "Gross Living Area"}));
    EXPECT_EQ(column(5), (QStringList{"ADDRESS", "PROXIMITY", "SELLINGPR", "CONDITION", "GLA"}));
    const int widths[] = {1800, 2600, 2600, 2600, 2600, 0};
    for (int c = 1; c < 6; ++c)
        EXPECT_EQ(grid.ColWidth(c), widths[c]) << c;
    // The descriptions show whole: the column is at least as wide as the
    // widest of them.
    EXPECT_GE(grid.ColWidth(0), widths[0]);
    for (int row = 0; row < grid.Rows(); ++row)
        EXPECT_GE(grid.columnWidth(0), QFontMetrics(grid.item(row, 0)->font()).horizontalAdvance(grid.TextMatrix(row, 0)))
            << grid.TextMatrix(row, 0).toStdString();

    // A rebuild starts from no rows and releases the prompt dialog's templates.
    gFieldMapOrvCells->Add(QStringLiteral("0|1"));
    grid.SetColWidth(1, 0); // a view hid the report column: the widths stay
    SelectFieldMap(fieldMap, QStringLiteral("ERS"), kRentalComps, 1); // no rental map
    FillOrvGridFields(databook, fieldMap, grid);
    EXPECT_EQ(grid.Rows(), 0);
    EXPECT_TRUE(gFieldMapOrvCells.isEmpty());
    EXPECT_EQ(grid.ColWidth(1), 0);
    // The Databook control was pointed at the target on the way.
    EXPECT_FALSE(databook.connectionString().isEmpty());
}

TEST_F(ReportGrid, ThePageColumnTakesTheFirstReportCellOfEachFieldAndMarksItFound)
{
    const auto page = CapturedPage({
        {"SOLD FOR", {{" sellingpr ", "$250,000"}}, {}},
        {"ADDRESS", {{"ADDRESS", "12 Elm St"}}, {}},
        {"PRICE AGAIN", {{"SELLINGPR", "$1"}}, {}}, // a later cell of the same field
        {"COND", {{"CONDITION", "   "}}, {}},        // captured blank
    });
    FillOrvGridFromPage(fieldMap, grid, *page);
    EXPECT_EQ(column(3), (QStringList{"12 Elm St", "", "$250,000", "   ", ""})); // text as captured
    EXPECT_EQ(paint(3), (QStringList{"Green", "", "Green", "", ""}));
    EXPECT_TRUE(page->Item(QStringLiteral("SOLD FOR"))->found);
    EXPECT_TRUE(page->Item(QStringLiteral("SOLD FOR"))->Orvcells()->itemnumber(1)->found);
    EXPECT_FALSE(page->Item(QStringLiteral("PRICE AGAIN"))->found);
    EXPECT_EQ(gPromptCell.peek(), page->Item(QStringLiteral("COND"))); // the last value's prompt

    // The value column was empty: it took the whole page column.
    UpdateOrvGridFromPage(fieldMap, grid, QStringLiteral("ERS"), kSalesComps, *page);
    EXPECT_EQ(column(4), (QStringList{"12 Elm St", "", "$250,000", "", ""}));

    // Once it holds a value, a new page refreshes column 3 only.
    page->Item(QStringLiteral("ADDRESS"))->Orvcells()->itemnumber(1)->DataRulesApplied = QStringLiteral("14 Elm St");
    grid.SetTextMatrix(2, 4, QStringLiteral("$245,000"));
    UpdateOrvGridFromPage(fieldMap, grid, QStringLiteral("ERS"), kSalesComps, *page);
    EXPECT_EQ(column(3).first(), QStringLiteral("14 Elm St"));
    EXPECT_EQ(column(4), (QStringList{"12 Elm St", "", "$245,000", "", ""}));
}

TEST_F(ReportGrid, TheDatabookColumnShowsTheOneRecordOfTheKeyOrStaysAsItWas)
{
    const QString book = root.file(QStringLiteral("Comps.mdb"));
    WriteDatabookTemplate(book);
    {
        DbConnection db;
        db.openFile(book);
        const QString insert = QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS, SELLINGPR, GLA) VALUES (?, ?, ?, ?)");
        db.exec(insert, {"12 ELM ST", "12 Elm St", 250000.0, 1850.0});
        db.exec(insert, {"9 OAK AVE", "9 Oak Ave", 180000.0, QVariant()});
        db.exec(insert, {"9 OAK AVE", "9 Oak Ave", 181000.0, QVariant()});
    }
    gTargetDir = root.path();
    gTargetDataFile = QStringLiteral("Comps.mdb");
    databook.Close();
    databook.setConnectionString(QString()); // connected to the target by the fill

    const QStringList before = column(2);
    FillOrvGridFromRecord(databook, fieldMap, grid, QStringLiteral(" 12 elm st "), 2);
    EXPECT_EQ(column(2), (QStringList{"12 Elm St", "", "250000", "", "1850"}));
    EXPECT_EQ(paint(2), (QStringList{"Yellow", "", "Yellow", "", "Yellow"}));

    for (const char* key : {"9 Oak Ave", "1 Nowhere Rd", "", "   "}) {
        SCOPED_TRACE(key);
        grid.SetTextMatrix(0, 2, QStringLiteral("kept"));
        FillOrvGridFromRecord(databook, fieldMap, grid, QLatin1String(key), 2);
        EXPECT_EQ(column(2), (QStringList{"kept", "", "250000", "", "1850"}));
    }
}

TEST_F(ReportGrid, TheReportColumnAsksForEachFieldOfComparableNOnItsPage)
{
    const QString report = QStringLiteral("/home/ann/Reports/Oak.zap");
    test::ReportPeerProcess peer(QJsonObject{{"reports", QJsonArray{report}},
                                             {"forms", QJsonArray{"ERS", "ERSCMP46"}},
                                             {"fields", QJsonObject{{"ERSCMP46|8|3", "7 Pine Ct"},
                                                                    {"ERSCMP46|11|3", "310,000"},
                                                                    {"ERSCMP46|12|4", "Good"}}}});
    ASSERT_TRUE(peer.started());
    DdeLink link;
    link.SetLinkTimeout(20);
    SelectFieldMap(fieldMap, QStringLiteral("ERS"), kSalesComps, 4); // slot 5's page
    FillOrvGridFromAppraisal(link, fieldMap, grid, 5, report);
    EXPECT_EQ(column(1), (QStringList{"7 Pine Ct", "", "310,000", "Good", ""}));
    QStringList requested;
    for (const QString& line : peer.log())
        if (line.startsWith(QStringLiteral("request ")))
            requested << line.section(QLatin1Char(' '), 1, 1);
    // One request per gridded field; the condition lies two cells on.
    EXPECT_EQ(requested, (QStringList{"ERSCMP46|8|3", "ERSCMP46|9|3", "ERSCMP46|11|3", "ERSCMP46|12|4",
                                      "ERSCMP46|28|3"}));

    // The report program gone: every field reads "".
    peer.kill();
    FillOrvGridFromAppraisal(link, fieldMap, grid, 5, report);
    EXPECT_EQ(column(1), (QStringList{"", "", "", "", ""}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
} // namespace ff
