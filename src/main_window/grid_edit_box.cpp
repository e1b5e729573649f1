/*
 * Lays a line edit over one grid cell, records that cell's row and column at opening, and on
 * commit writes the edit's text back to that recorded cell.
 */
#include "main_window/grid_edit_box.h"

#include "platform/controls/flex_grid.h"

#include <QLineEdit>

namespace ff {

bool GridEditBox::isOpen() const { return !box_.isHidden(); }

void GridEditBox::openOverCurrent(const QString& text, bool shifted)
{
    // 20 and 30 twips at 15 twips a pixel.
    const int dx = shifted ? 1 : 0;
    const int dy = shifted ? 2 : 0;
    row_ = grid_.Row();
    col_ = grid_.Col();
    const QRect cell = grid_.visualRect(grid_.model()->index(row_, col_));
    // Cell coordinates are viewport-relative, so they are mapped into the box's parent, which must
    // be an ancestor of the viewport.
    const QPoint corner = grid_.viewport()->mapTo(box_.parentWidget(), cell.topLeft());
    // For example, a 80x20 cell at (100,40), shifted, gives a box at (99,38) sized 79x18.
    box_.setGeometry(corner.x() - dx, corner.y() - dy, cell.width() - dx, cell.height() - dy);
    box_.setText(text);
    box_.raise();
    box_.show();
}

void GridEditBox::commit()
{
    if (box_.isHidden())
        return;
    box_.hide();
    // The grid may have shrunk since opening, so a cell out of range is skipped.
    if (row_ >= 0 && row_ < grid_.Rows() && col_ >= 0 && col_ < grid_.Cols())
        grid_.SetTextMatrix(row_, col_, box_.text());
}

void GridEditBox::clear()
{
    box_.clear();
    box_.hide();
}

} // namespace ff
