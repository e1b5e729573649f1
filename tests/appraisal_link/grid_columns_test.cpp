// Copying a grid column into the value column by the four modes, erasing,
// and which column is the value column.
#include "appraisal_link/grid_columns.h"
#include "common/color_words.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/grid_helpers.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

// Fixture with a six-column grid named as the report grid, so its value column is 4; copied cells
// are painted with the internet scheme.
class GridColumns : public ::testing::Test {
protected:
    void SetUp() override
    {
        gPlainScheme = ColorScheme{0, QStringLiteral("WHITE"), QStringLiteral("BLACK"), true};
        internet = ColorScheme{0, QStringLiteral("Green"), QStringLiteral("White"), false};
        grid.setObjectName(QStringLiteral("msfOrv"));
        grid.SetCols(6);
    }
    void TearDown() override { ResetColorSchemes(); }

    // Rows of (source column 3, value column 4).
    void fill(const QList<std::pair<QString, QString>>& rows)
    {
        // Starts from no rows, and each write extends the grid to its row, so the grid ends with
        // exactly one row per pair.
        grid.SetRows(0);
        for (int r = 0; r < rows.size(); ++r) {
            msfgridTextcolor(grid, r, 3, rows[r].first, gPlainScheme);
            msfgridTextcolor(grid, r, 4, rows[r].second, gPlainScheme);
        }
    }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, c);
        return out;
    }
    // True for each cell whose background is the internet scheme's, which marks a copied cell.
    QList<bool> painted(int c)
    {
        QList<bool> out;
        for (int r = 0; r < grid.Rows(); ++r) {
            grid.SetRow(r);
            grid.SetCol(c);
            out << (grid.CellBackColor() == ColorWordToRGB(internet.BGColor));
        }
        return out;
    }

    FlexGrid grid;
    ColorScheme internet;
};

TEST_F(GridColumns, EachModeCopiesTheRowsItShouldAndPaintsBothCells)
{
    // Rows: source and value both full; source full, value blank; source
    // blank, value full; both blank.
    const QList<std::pair<QString, QString>> rows{
        {"12 Elm St", "9 Oak Ave"}, {"1,850", ""}, {"", "kept"}, {"", ""}};
    const struct {
        const char* name;
        int mode;
        QStringList value;
        QList<bool> paintedSource;
        QList<bool> paintedValue;
    } cases[] = {
        {"Select All", kSelectAll, {"12 Elm St", "1,850", "", ""}, {true, true, true, true}, {true, true, true, true}},
        {"Select If Full", kSelectIfFull, {"12 Elm St", "1,850", "kept", ""}, {true, true, false, false},
         {true, true, false, false}},
        {"Select If Needed", kSelectIfNeeded, {"9 Oak Ave", "1,850", "kept", ""}, {false, true, false, false},
         {false, true, false, false}},
        {"unknown mode", 7, {"9 Oak Ave", "", "kept", ""}, {false, false, false, false}, {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fill(rows);
        SelectGridColumn(grid, 3, c.mode, internet);
        EXPECT_EQ(column(4), c.value);
        EXPECT_EQ(column(3), (QStringList{"12 Elm St", "1,850", "", ""})); // the source keeps its text
        EXPECT_EQ(painted(3), c.paintedSource);
        EXPECT_EQ(painted(4), c.paintedValue);
    }
}

TEST_F(GridColumns, EraseEmptiesOnlyTheGivenColumnAndPaintsItPlain)
{
    fill({{"12 Elm St", "9 Oak Ave"}, {"1,850", "2,000"}});
    SelectGridColumn(grid, 3, kSelectAll, internet);
    // Erasing clears column 4 back to plain, while column 3 keeps the paint from the copy.
    SelectGridColumn(grid, 4, kEraseColumn, internet);
    EXPECT_EQ(column(4), (QStringList{"", ""}));
    EXPECT_EQ(painted(4), (QList<bool>{false, false}));
    EXPECT_EQ(column(3), (QStringList{"12 Elm St", "1,850"}));
    EXPECT_EQ(painted(3), (QList<bool>{true, true}));
}

TEST_F(GridColumns, TheDatabookGridsValueColumnIsThreeAnyOtherGridsFour)
{
    FlexGrid databook;
    databook.setObjectName(QStringLiteral("MSFDatabook"));
    databook.SetCols(4);
    msfgridTextcolor(databook, 0, 0, QStringLiteral("ADDRESS"), gPlainScheme);
    msfgridTextcolor(databook, 0, 2, QStringLiteral("12 Elm St"), gPlainScheme);
    // "MSFDatabook" still gives 3, so the name is compared without case.
    EXPECT_EQ(GridValueColumn(databook), 3);
    SelectGridColumn(databook, 2, kSelectAll, internet);
    EXPECT_EQ(databook.TextMatrix(0, 3), QStringLiteral("12 Elm St"));

    FlexGrid other;
    other.setObjectName(QStringLiteral("msfSomething"));
    EXPECT_EQ(GridValueColumn(other), 4);
    EXPECT_EQ(GridValueColumn(grid), 4);
}

TEST_F(GridColumns, AColumnIsEmptyOnlyWhenEveryCellIsBlank)
{
    FlexGrid databook;
    databook.setObjectName(QStringLiteral("msfDatabook"));
    databook.SetCols(4);
    // A grid with no rows counts as empty.
    EXPECT_TRUE(IsGridColumnEmpty(databook, 3)); // no rows
    for (int r = 0; r < 5; ++r)
        msfgridTextcolor(databook, r, 3, QStringLiteral("  "), gPlainScheme);
    EXPECT_TRUE(IsGridColumnEmpty(databook, 3));
    msfgridTextcolor(databook, 4, 3, QStringLiteral("x"), gPlainScheme); // the last row only
    EXPECT_FALSE(IsGridColumnEmpty(databook, 3));

    EnsureGridRows(databook, 9);
    // Asking for row index 9 gives 10 rows, so the index exists.
    EXPECT_EQ(databook.Rows(), 10);
    EnsureGridRows(databook, 2); // never smaller
    EXPECT_EQ(databook.Rows(), 10);
}

} // namespace
} // namespace ff
