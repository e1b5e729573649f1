#pragma once
// The report and Databook grids: a QTableWidget spoken to in the grid
// vocabulary the forms were written in. Rows and columns count the fixed
// ones too (all rows are table rows; FixedRows/FixedCols only style them).
// Widths are in twips (15 to a pixel), the unit the stored widths use.
//
// Row and Col name the current cell. Moving it from code fires none of the
// table's user signals (cellClicked, currentCellChanged ...), so handlers
// for the user's moves do not run for code's, and does not scroll the grid
// (scrollTo shows a cell). A row or column the grid does not have raises
// error 30009 or 30010.

#include <QHash>
#include <QTableWidget>
#include <cstdint>

namespace ff {

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rowCount(); }
    void SetRows(int rows);
    int Cols() const { return columnCount(); }
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int n) { fixedRows_ = n; }
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int n) { fixedCols_ = n; }

    int Row() const { return row_; }
    void SetRow(int row);
    int Col() const { return col_; }
    void SetCol(int col);

    // The current cell.
    QString Text() const;
    void SetText(const QString& text);
    std::uint32_t CellBackColor() const;
    void SetCellBackColor(std::uint32_t vbColor);
    std::uint32_t CellForeColor() const;
    void SetCellForeColor(std::uint32_t vbColor);
    bool CellFontBold() const;
    void SetCellFontBold(bool bold);
    int CellAlignment() const { return cellAlignment(row_, col_); }
    // 0: left and top; others as the grid's alignment codes (1 left centre,
    // 3 centre top, 4 centre, 6 right top, 7 right centre ...).
    void SetCellAlignment(int code);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    int Width() const;
    void SetWidth(int twips);
    std::uint32_t BackColor() const { return backColor_; }
    void SetBackColor(std::uint32_t vbColor);

private:
    QTableWidgetItem* cell(int row, int col);
    int cellAlignment(int row, int col) const;
    void checkCell(int row, int col) const;
    void showCurrent();

    int row_ = 0;
    int col_ = 0;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    std::uint32_t backColor_ = 0xFFFFFF;
    // Widths as last set in twips, kept while the pixels still match, so a
    // width read back is the one written.
    int widthTwips_ = -1;
    QHash<int, int> colTwips_;
};

// A stored colour (red in the lowest byte) as a QColor, and back.
QColor VbColorToQColor(std::uint32_t vbColor);
std::uint32_t QColorToVbColor(const QColor& color);

} // namespace ff
