/*
 * Cell-level grid helpers built on FlexGrid's current-cell model: each sets Row and Col first,
 * then reads or writes through the current-cell properties, so the grid's current cell is left at
 * the last one touched. Errors from FlexGrid either reach the caller or are handled per step
 * inside a ProcScope: msfgettext gives "" for a missing row, and msfgridTextcolor adds a row and
 * tries again.
 */
#include "platform/controls/grid_helpers.h"

#include "common/color_words.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/form_helpers.h"

#include <QFontMetrics>
#include <algorithm>
#include <functional>

namespace ff {

void msfsettext(FlexGrid& grid, int row, int col, const QString& text)
{
    grid.SetRow(row);
    grid.SetCol(col);
    grid.SetText(text);
}

QString msfgettext(FlexGrid& grid, int row, int col)
{
    ProcScope proc("msfgettext");
    // Only the missing-row error ends the function, with ""; any other error is passed on.
    const auto missingRow = [](const AppError& e) { return e.number() == err::BadGridRow ? ErrLeave : ErrRaise; };
    QString text;
    if (!proc.step([&] { grid.SetRow(row); }, missingRow))
        return QString();
    if (!proc.step([&] { grid.SetCol(col); }, missingRow))
        return QString();
    // The text comes back trimmed with TrimBlanks.
    if (!proc.step([&] { text = TrimBlanks(grid.Text()); }, missingRow))
        return QString();
    return text;
}

std::int32_t msfgetbackcolor(FlexGrid& grid, int row, int col)
{
    grid.SetRow(row);
    grid.SetCol(col);
    return static_cast<std::int32_t>(grid.BackColor());
}

int msffindrow(FlexGrid& grid, int col, const QString& text)
{
    grid.SetCol(col);
    // Each SetRow moves the current cell without scrolling; texts compare upper-cased and
    // untrimmed.
    const QString wanted = text.toUpper();
    for (int r = 0; r < grid.Rows(); ++r) {
        grid.SetRow(r);
        if (grid.Text().toUpper() == wanted)
            return r;
    }
    return -1;
}

void msfgridTextcolor(FlexGrid& grid, int row, int col, const QString& text, const ColorScheme& scheme)
{
    ProcScope proc("msfgridTextcolor");
    if (row < 0)
        return; // -1: a field without a grid row; below it nothing sensible either
    // A missing row: grow the grid by one and run the step again.
    const auto growRow = [&grid](const AppError& e) {
        if (e.number() != err::BadGridRow)
            return ErrRaise;
        grid.SetRows(grid.Rows() + 1);
        return ErrRetry;
    };
    // The steps run in order and each is retried on its own; colours come from the scheme's colour
    // words through ColorWordToRGB.
    const std::function<void()> steps[] = {
        [&] { grid.SetRow(row); },
        [&] { grid.SetCol(col); },
        [&] { grid.SetText(text); },
        [&] { grid.SetCellBackColor(ColorWordToRGB(scheme.BGColor)); },
        [&] { grid.SetCellForeColor(ColorWordToRGB(scheme.FGColor)); },
        [&] { grid.SetCellFontBold(scheme.FontBold); },
        [&] { grid.SetCellAlignment(0); },
    };
    for (const auto& step : steps) {
        if (!proc.step(step, growRow))
            return;
    }
}

void msffitwidth(FlexGrid& grid)
{
    std::int16_t sum = 0;
    for (int c = 0; c < grid.Cols(); ++c)
        sum = static_cast<std::int16_t>(sum + grid.ColWidth(c));
    grid.SetWidth(sum + 250);
}

void FitColumnToTexts(FlexGrid& grid, int col)
{
    // Room for the cell's margins and its grid line beside the text.
    constexpr int kCellPadding = 12;
    int widest = 0;
    for (int row = 0; row < grid.rowCount(); ++row)
        if (const QTableWidgetItem* cell = grid.item(row, col))
            widest = std::max(widest, QFontMetrics(cell->font()).horizontalAdvance(cell->text()));
    // kCellPadding is in pixels. Example: a widest text of 88 px gives 100 px, stored as 1500
    // twips, which ColWidth then reads back exactly.
    const int pixels = widest + kCellPadding;
    if (pixels > grid.columnWidth(col))
        grid.SetColWidth(col, PixelsToTwips(pixels));
}

} // namespace ff
