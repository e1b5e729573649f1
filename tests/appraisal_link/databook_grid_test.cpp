// The Databook grid: the target table's fields, a stored record, the page,
// and the value column saved through the Databook's save.
#include "appraisal_link/databook_grid.h"
#include "appraisal_link/grid_columns.h"
#include "captured_page.h"
#include "common/color_scheme.h"
#include "common/color_words.h"
#include "databook/ado_fields.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "platform/controls/flex_grid.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

using test::CapturedPage;

// Fixture that writes a Databook file with two COMPS records under a temporary drive root, points
// the target globals at it and fills the grid's field rows before each test; TearDown puts back
// the colour schemes and target globals that SetUp and the tests change.
class DatabookGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three schemes are set to known colour words so that cell backgrounds can be
        // compared; the plain scheme is the background of a cell that holds no selected or stored
        // value.
        gPlainScheme = {0, QStringLiteral("WHITE"), QStringLiteral("BLACK"), true};
        gDatabookCaptureScheme = {0, QStringLiteral("Cyan"), QStringLiteral("Black"), false};
        gOrvDatabaseScheme = {0, QStringLiteral("Yellow"), QStringLiteral("Black"), false};
        // The name matters: GridValueColumn gives column 3 for a grid named as the Databook grid,
        // so copies and the save use column 3 here.
        grid.setObjectName(QStringLiteral("msfDatabook"));
        const QString book = root.file(QStringLiteral("Data/Comps.mdb"));
        QDir().mkpath(root.file(QStringLiteral("Data")));
        // The table layout has to exist before the inserts below and before the fill reads the
        // table's fields.
        WriteDatabookTemplate(book);
        DbConnection db;
        db.openFile(book);
        const QString insert =
            QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS, CITY, SELLINGPR, BEDROOM) VALUES (?, ?, ?, ?, ?)");
        db.exec(insert, {"12 ELM ST", "12 Elm St", "Dover", 250000.0, 3});
        // This record leaves BEDROOM null, which the record column has to show as an empty cell.
        db.exec(insert, {"9 OAK AVE", "9 Oak Ave", "Milford", 180000.0, QVariant()});
        gTargetDir = root.file(QStringLiteral("Data"));
        gTargetDataFile = QStringLiteral("Comps.mdb");
        gTargetTable = QStringLiteral("COMPS");
        // Runs only after the target globals are set, because the fill finds the table through
        // them.
        FillDatabookGridFields(databook, grid);
    }
    void TearDown() override
    {
        ResetColorSchemes();
        ResetDatabookGlobals();
    }

    // The row whose column 0 holds the field name, or -1 from indexOf when no row has that name.
    int row(const char* field) { return fields().indexOf(QLatin1String(field)); }
    // Column 0 read top to bottom; row 0 is already a field, so the grid has no header row.
    QStringList fields()
    {
        QStringList out;
        for (int r = 0; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, 0);
        return out;
    }
    QString cell(const char* field, int column) { return grid.TextMatrix(row(field), column); }

    test::TempDriveRoot root;
    test::ScriptedDialogs dialogs;
    DataControl databook;
    FlexGrid grid;
};

TEST_F(DatabookGrid, ARecordAndThePageSelectedAndSavedAsOneRecord)
{
    // One row per field of the table, in its order.
    ASSERT_EQ(grid.Cols(), 4);
    EXPECT_EQ(fields().mid(0, 4), (QStringList{"FRONT", "CENTRALKEY", "ADDRESS", "ADDRESS2"}));
    EXPECT_EQ(fields().size(), 67);
    // SetUp set the directory without a trailing slash, and the fill leaves it with one.
    EXPECT_EQ(gTargetDir, root.file(QStringLiteral("Data/")));

    // The key is given in lower case and still finds "12 ELM ST", and the stored 250000.0 comes
    // back as "250000" with no decimals.
    FillDatabookGridFromRecord(databook, grid, QStringLiteral("12 elm st"));
    EXPECT_EQ(cell("ADDRESS", 1), QStringLiteral("12 Elm St"));
    EXPECT_EQ(cell("SELLINGPR", 1), QStringLiteral("250000"));

    // NOSUCHFIELD and the blank target name match no row and are dropped, and the lower-case
    // "sellingpr" still lands on SELLINGPR.
    const auto page = CapturedPage({
        {"ADDRESS", {}, {{"CENTRALKEY", "12 ELM ST"}, {"ADDRESS", "12 Elm Street"}}},
        {"PRICE", {}, {{"SELLINGPR", "$262,500"}, {"NOSUCHFIELD", "lost"}, {" ", "no target"}}},
        {"PRICE AGAIN", {}, {{"sellingpr", "$265,000"}}}, // a later cell wins
        {"ROOMS", {}, {{"BEDROOM", "4"}}},
    });
    FillDatabookGridFromPage(grid, *page);
    EXPECT_EQ(cell("SELLINGPR", 2), QStringLiteral("$265,000"));
    // CITY is not on the page, so its page cell stays empty and does not take the record's value.
    EXPECT_EQ(cell("CITY", 2), QString());

    // The record first, then what the page adds over it.
    SelectGridColumn(grid, kDatabookRecordColumn, kSelectAll, gOrvDatabaseScheme);
    SelectGridColumn(grid, kDatabookPageColumn, kSelectIfFull, gDatabookCaptureScheme);
    EXPECT_EQ(cell("CITY", 3), QStringLiteral("Dover"));
    EXPECT_EQ(cell("ADDRESS", 3), QStringLiteral("12 Elm Street"));

    dialogs.answer(Answer::Yes); // the key's record exists: overwrite it
    DatabookGridFlexRows rows(grid);
    ASSERT_TRUE(SaveDatabookGrid(databook, rows));
    SelectCompByKey(databook, QStringLiteral("12 ELM ST"));
    // A count of one shows that the save replaced the stored record for the key and did not add a
    // second one.
    ASSERT_EQ(databook.recordset().RecordCount(), 1);
    EXPECT_EQ(AdoGetTextByFieldName(databook, QStringLiteral("ADDRESS")), QStringLiteral("12 Elm Street"));
    EXPECT_EQ(AdoGetTextByFieldName(databook, QStringLiteral("CITY")), QStringLiteral("Dover"));
    // The page's "$265,000" reads back as "265000", so it went into the numeric field without its
    // sign and grouping.
    EXPECT_EQ(AdoGetTextByFieldName(databook, QStringLiteral("SELLINGPR")), QStringLiteral("265000"));
    EXPECT_EQ(AdoGetTextByFieldName(databook, QStringLiteral("BEDROOM")), QStringLiteral("4"));
}

TEST_F(DatabookGrid, AKeyWithoutARecordEmptiesTheRecordColumn)
{
    // Each key's record replaces the last; a key without one shows none,
    // never the record of the key before.
    for (const char* key : {"", "   ", "1 Nowhere Rd"}) {
        SCOPED_TRACE(key);
        // Each pass loads a record first, so that the fill with the next key has something to
        // clear.
        FillDatabookGridFromRecord(databook, grid, QStringLiteral("9 Oak Ave"));
        ASSERT_EQ(cell("CITY", 1), QStringLiteral("Milford"));
        EXPECT_EQ(cell("BEDROOM", 1), QString());
        // The empty key, a blank key and a key with no stored record must all leave every row of
        // column 1 empty.
        FillDatabookGridFromRecord(databook, grid, QLatin1String(key));
        for (int r = 0; r < grid.Rows(); ++r)
            EXPECT_EQ(grid.TextMatrix(r, 1), QString()) << grid.TextMatrix(r, 0).toStdString();
        grid.SetRow(row("CITY"));
        grid.SetCol(1);
        EXPECT_EQ(grid.CellBackColor(), ColorWordToRGB(gPlainScheme.BGColor)); // not as a stored value
    }
}

TEST_F(DatabookGrid, AMissingTargetLeavesControlAndGridAsTheyWere)
{
    // A marker in the record column shows whether the failed fill touches the grid.
    grid.SetTextMatrix(0, 1, QStringLiteral("kept"));
    const QString connection = databook.connectionString();
    // Points the target at a file that does not exist, so the fill finds no table to read.
    gTargetDataFile = QStringLiteral("Gone.mdb");
    FillDatabookGridFields(databook, grid);
    EXPECT_EQ(databook.connectionString(), connection);
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("kept"));
    EXPECT_EQ(fields().size(), 67);
}

} // namespace
} // namespace ff
