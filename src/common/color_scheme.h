#pragma once
// How one kind of grid column looks: colour words for background and text,
// and boldness.

#include <QString>
#include <cstdint>

namespace ff {

struct ColorScheme {
    std::int16_t Col = 0; // a column number; nothing reads it
    QString BGColor;      // colour word of the cell background ("Green", "White" ...)
    QString FGColor;      // colour word of the cell text
    bool FontBold = false;
};

} // namespace ff
