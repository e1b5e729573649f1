/*
 * Checks the grid cell helpers on a fresh FlexGrid in each test, held by a unique_ptr so it is
 * deleted when the test ends. Reads and writes go through the msf helpers, which trim the text
 * they read and move the current cell without user events. Direct FlexGrid calls only set up or
 * inspect state. Where a helper might report an error, dialogs are scripted so the test can check
 * that nothing was shown.
 */
#include "common/app_error.h"
#include "common/color_words.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/grid_helpers.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::ScriptedDialogs;

namespace {
// Returns a grid with no parent, so the caller owns it.
FlexGrid* grid(int rows, int cols)
{
    auto* g = new FlexGrid;
    g->SetRows(rows);
    g->SetCols(cols);
    return g;
}
} // namespace

TEST(GridCells, ReadingPastTheLastRowGivesEmptyText)
{
    ScriptedDialogs dialogs;
    std::unique_ptr<FlexGrid> g(grid(3, 2));
    g->SetTextMatrix(1, 1, "  12 Main St  ");
    EXPECT_EQ(msfgettext(*g, 1, 1), "12 Main St");
    // A 3-row grid has rows 0 to 2, so row 3 is one past the end. The read gives empty text and
    // shows no dialog, whereas a missing column on a read, or a bad row on a write, throws
    // AppError.
    EXPECT_EQ(msfgettext(*g, 3, 1), "");
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_THROW(msfgettext(*g, 1, 5), AppError) << "a missing column reaches the caller";
    EXPECT_THROW(msfsettext(*g, 9, 0, "x"), AppError);
}

TEST(GridCells, TextColorGrowsATooSmallGridOneRowAtATime)
{
    std::unique_ptr<FlexGrid> g(grid(5, 3));
    ColorScheme scheme;
    scheme.BGColor = "Green";
    scheme.FGColor = "White";
    scheme.FontBold = true;
    // Row 7 of a 5-row grid: Rows() must become 8, just enough for indexes 0 to 7, and the rows
    // added on the way (5 and 6) stay blank.
    msfgridTextcolor(*g, 7, 2, "$250,000", scheme);
    EXPECT_EQ(g->Rows(), 8);
    EXPECT_EQ(g->TextMatrix(7, 2), "$250,000");
    EXPECT_EQ(g->TextMatrix(5, 2), "");
    EXPECT_EQ(g->TextMatrix(6, 2), "");
    g->SetRow(7);
    g->SetCol(2);
    EXPECT_EQ(g->CellBackColor(), ColorWordToRGB("Green"));
    EXPECT_EQ(g->CellForeColor(), ColorWordToRGB("White"));
    EXPECT_TRUE(g->CellFontBold());

    // Alignment is set to 4 first, so the second call is seen resetting it to 0 as well as
    // clearing bold.
    g->SetCellAlignment(4);
    scheme.FontBold = false;
    msfgridTextcolor(*g, 7, 2, "x", scheme);
    EXPECT_FALSE(g->CellFontBold()) << "normal weight even when it was bold";
    EXPECT_EQ(g->CellAlignment(), 0);
}

TEST(GridCells, RowMinusOneLeavesTheGridUntouched)
{
    std::unique_ptr<FlexGrid> g(grid(2, 2));
    ColorScheme scheme;
    scheme.BGColor = "Red";
    msfgridTextcolor(*g, -1, 1, "x", scheme);
    msfgridTextcolor(*g, -5, 1, "x", scheme);
    EXPECT_EQ(g->Rows(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(g->TextMatrix(r, c), "");
}

TEST(GridCells, FindRowComparesWithoutCaseButNotBlanks)
{
    std::unique_ptr<FlexGrid> g(grid(4, 2));
    g->SetTextMatrix(2, 0, "Sale Price");
    g->SetTextMatrix(3, 0, "List Price ");
    EXPECT_EQ(msffindrow(*g, 0, "SALE PRICE"), 2);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(msffindrow(*g, 0, "List Price"), -1);
    EXPECT_EQ(g->Row(), 3) << "left on the last row looked at";
}

TEST(GridCells, FitWidthAddsTwoHundredFifty)
{
    std::unique_ptr<FlexGrid> g(grid(1, 6));
    const int widths[] = {1800, 2600, 2600, 2600, 2600, 0};
    int sum = 0;
    for (int c = 0; c < 6; ++c) {
        g->SetColWidth(c, widths[c]);
        // Summing ColWidth rather than the array matches what the grid actually stored, including
        // the zero-width last column. If every width is stored as set, 1800 + 4 × 2600 + 0 =
        // 12200, so the expected Width is 12450.
        sum += g->ColWidth(c);
    }
    msffitwidth(*g);
    EXPECT_EQ(g->Width(), sum + 250);
}

TEST(GridCells, CodeMovesTheCurrentCellWithoutUserEvents)
{
    std::unique_ptr<FlexGrid> g(grid(3, 3));
    int moves = 0;
    QObject::connect(g.get(), &QTableWidget::currentCellChanged, [&] { ++moves; });
    msfsettext(*g, 2, 2, "x");
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->currentRow(), 2);
}
