#pragma once
// The text box laid over one cell of a grid while its value is typed. The
// box remembers the cell it lies over, so a commit lands in that cell even
// when code has moved the grid's current cell meanwhile (the grid's fills
// move it without telling the window).

#include <QString>

class QLineEdit;

namespace ff {

class FlexGrid;

class GridEditBox {
public:
    GridEditBox(FlexGrid& grid, QLineEdit& box) : grid_(grid), box_(box) {}

    FlexGrid& grid() const { return grid_; }
    QLineEdit& box() const { return box_; }
    bool isOpen() const;

    // Lays the box over the grid's current cell and shows it with `text`.
    // Shifted: 20 twips left of and 30 above the cell's corner, as much
    // narrower and lower than the cell (the keyboard's and the Databook
    // grid's box).
    void openOverCurrent(const QString& text, bool shifted);
    // Writes the box's text into its cell and hides it; nothing when the box
    // is hidden or its cell is gone (the grid was rebuilt).
    void commit();
    // Empties and hides the box (the typed text is dropped).
    void clear();

private:
    FlexGrid& grid_;
    QLineEdit& box_;
    int row_ = -1;
    int col_ = -1;
};

} // namespace ff
