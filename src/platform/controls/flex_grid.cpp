/*
 * Implements FlexGrid over QTableWidget: row_ and col_ hold the current cell apart from the
 * table's current item, and every per-cell property reads or writes the item at (row_, col_).
 * Getters go through checkCell and never create items, so an unwritten cell answers defaults.
 * Setters go through cell(), which creates a non-editable item on demand. Changes of size, moves
 * of the current cell and item creation run under a QSignalBlocker. Widths are converted between
 * twips and pixels, and the twips last written are kept so that an exact value reads back.
 */
#include "platform/controls/flex_grid.h"

#include "common/app_error.h"

#include <QHeaderView>
#include <QSignalBlocker>

namespace ff {

namespace {
// Raised with the text "Invalid Col value" for any column outside 0..Cols-1.
constexpr std::int32_t kBadGridCol = 30010;
// Integer division throughout: 100 twips set becomes 6 pixels.
constexpr int kTwipsPerPixel = 15;
} // namespace

// Red sits in bits 0-7, green in 8-15 and blue in 16-23; higher bits are ignored. Example:
// 0x0000FF gives pure red.
QColor VbColorToQColor(std::uint32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

std::uint32_t QColorToVbColor(const QColor& c)
{
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}

// Headers are hidden because every row and column, the fixed ones included, is an ordinary table
// cell.
FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(2, 2, parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
}

void FlexGrid::SetRows(int rows)
{
    if (rows < 0)
        RaiseError(err::InvalidProperty);
    const QSignalBlocker block(this);
    setRowCount(rows);
    // Keeps row_ inside the new range. Example: with row_ 8, SetRows(5) sets row_ to 4. An empty
    // grid leaves row_ at 0, which checkCell then rejects.
    if (row_ >= rows)
        row_ = rows > 0 ? rows - 1 : 0;
}

void FlexGrid::SetCols(int cols)
{
    if (cols < 0)
        RaiseError(err::InvalidProperty);
    const QSignalBlocker block(this);
    setColumnCount(cols);
    if (col_ >= cols)
        col_ = cols > 0 ? cols - 1 : 0;
}

void FlexGrid::showCurrent()
{
    // Code's moves reach no handler of the user's moves, and leave the view
    // where it stands: code walks a grid cell by cell to fill or read it,
    // and would otherwise leave it scrolled to the last cell it touched.
    // The user's own moves still scroll.
    const QSignalBlocker block(this);
    // setCurrentCell scrolls to the cell only while autoScroll is on, so it is turned off for this
    // call and then restored.
    const bool scrolls = hasAutoScroll();
    setAutoScroll(false);
    // With zero rows or columns, row_ and col_ at 0 name no cell, and the table's current cell is
    // left as it is.
    if (row_ < rowCount() && col_ < columnCount())
        setCurrentCell(row_, col_);
    setAutoScroll(scrolls);
}

void FlexGrid::SetRow(int row)
{
    // The check comes before the store, so a failed SetRow leaves row_ unchanged.
    if (row < 0 || row >= rowCount())
        RaiseError(err::BadGridRow);
    row_ = row;
    showCurrent();
}

void FlexGrid::SetCol(int col)
{
    if (col < 0 || col >= columnCount())
        RaiseError(kBadGridCol, QStringLiteral("Invalid Col value"));
    col_ = col;
    showCurrent();
}

void FlexGrid::checkCell(int row, int col) const
{
    if (row < 0 || row >= rowCount())
        RaiseError(err::BadGridRow);
    if (col < 0 || col >= columnCount())
        RaiseError(kBadGridCol, QStringLiteral("Invalid Col value"));
}

QTableWidgetItem* FlexGrid::cell(int row, int col)
{
    checkCell(row, col);
    // A cell never written has no item yet.
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        const QSignalBlocker block(this);
        it = new QTableWidgetItem;
        // Items made here cannot be edited by the user; their values change only through these
        // setters.
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        setItem(row, col, it);
    }
    return it;
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    checkCell(row, col);
    const QTableWidgetItem* it = item(row, col);
    // An unwritten cell reads "" and is not given an item.
    return it ? it->text() : QString();
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) { cell(row, col)->setText(text); }

QString FlexGrid::Text() const { return TextMatrix(row_, col_); }
void FlexGrid::SetText(const QString& text) { SetTextMatrix(row_, col_, text); }

std::uint32_t FlexGrid::CellBackColor() const
{
    checkCell(row_, col_);
    const QTableWidgetItem* it = item(row_, col_);
    const QBrush b = it ? it->background() : QBrush();
    // A cell without its own background shows the grid's BackColor, so that value is returned.
    return b.style() == Qt::NoBrush ? backColor_ : QColorToVbColor(b.color());
}

void FlexGrid::SetCellBackColor(std::uint32_t vbColor) { cell(row_, col_)->setBackground(VbColorToQColor(vbColor)); }

std::uint32_t FlexGrid::CellForeColor() const
{
    checkCell(row_, col_);
    const QTableWidgetItem* it = item(row_, col_);
    const QBrush b = it ? it->foreground() : QBrush();
    // A cell without its own foreground reads 0.
    return b.style() == Qt::NoBrush ? 0 : QColorToVbColor(b.color());
}

void FlexGrid::SetCellForeColor(std::uint32_t vbColor) { cell(row_, col_)->setForeground(VbColorToQColor(vbColor)); }

bool FlexGrid::CellFontBold() const
{
    checkCell(row_, col_);
    const QTableWidgetItem* it = item(row_, col_);
    return it && it->font().bold();
}

void FlexGrid::SetCellFontBold(bool bold)
{
    QTableWidgetItem* it = cell(row_, col_);
    QFont f = it->font();
    f.setBold(bold);
    it->setFont(f);
}

int FlexGrid::cellAlignment(int row, int col) const
{
    checkCell(row, col);
    const QTableWidgetItem* it = item(row, col);
    // The code last set is stored in the item's data at UserRole + 1 and read back as it is, not
    // worked out from the Qt flags; an unwritten cell gives 0.
    return it ? it->data(Qt::UserRole + 1).toInt() : 0;
}

void FlexGrid::SetCellAlignment(int code)
{
    // The codes run by horizontal position first: 0-2 left, 3-5 centre, 6-8 right, each top,
    // middle and bottom. Example: 7 is right and vertically centred.
    static const Qt::Alignment byCode[] = {
        Qt::AlignLeft | Qt::AlignTop,    Qt::AlignLeft | Qt::AlignVCenter,    Qt::AlignLeft | Qt::AlignBottom,
        Qt::AlignHCenter | Qt::AlignTop, Qt::AlignCenter,                     Qt::AlignHCenter | Qt::AlignBottom,
        Qt::AlignRight | Qt::AlignTop,   Qt::AlignRight | Qt::AlignVCenter,   Qt::AlignRight | Qt::AlignBottom,
    };
    if (code < 0 || code > 8)
        RaiseError(err::InvalidProperty);
    QTableWidgetItem* it = cell(row_, col_);
    it->setTextAlignment(byCode[code]);
    it->setData(Qt::UserRole + 1, code);
}

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= columnCount())
        RaiseError(kBadGridCol, QStringLiteral("Invalid Col value"));
    const auto kept = colTwips_.constFind(col);
    // The stored twips count only while they still give the column's pixel width. Example: 1000
    // twips set gives 66 px and reads back 1000; after a resize to 80 px the width reads 1200.
    if (kept != colTwips_.constEnd() && kept.value() / kTwipsPerPixel == columnWidth(col))
        return kept.value();
    return columnWidth(col) * kTwipsPerPixel;
}

void FlexGrid::SetColWidth(int col, int twips)
{
    if (col < 0 || col >= columnCount())
        RaiseError(kBadGridCol, QStringLiteral("Invalid Col value"));
    // The pixel width is twips / 15, truncated.
    setColumnWidth(col, twips / kTwipsPerPixel);
    colTwips_.insert(col, twips);
}

int FlexGrid::Width() const
{
    // The same rule applies to the grid's width; -1 means it was never set.
    if (widthTwips_ >= 0 && widthTwips_ / kTwipsPerPixel == width())
        return widthTwips_;
    return width() * kTwipsPerPixel;
}

void FlexGrid::SetWidth(int twips)
{
    resize(twips / kTwipsPerPixel, height());
    widthTwips_ = twips;
}

void FlexGrid::SetBackColor(std::uint32_t vbColor)
{
    // BackColor is kept as written; the palette's Base colour paints the cells that have no
    // background of their own.
    backColor_ = vbColor;
    QPalette p = palette();
    p.setColor(QPalette::Base, VbColorToQColor(vbColor));
    setPalette(p);
}

} // namespace ff
