#pragma once
// How one kind of grid column looks: colour words for background and text,
// and boldness; and the eight schemes the grids paint with. The main window
// fills the schemes from the settings at start-up and after the settings
// form closes; the grid fills and the prompt dialog's grids read them each
// time they paint a cell.

#include <QString>
#include <cstdint>

namespace ff {

struct ColorScheme {
    std::int16_t Col = 0; // a column number; nothing reads it
    QString BGColor;      // colour word of the cell background ("Green", "White" ...)
    QString FGColor;      // colour word of the cell text
    bool FontBold = false;
};

extern ColorScheme gOrvAppraisalScheme;    // report grid, the report's values (column 1)
extern ColorScheme gOrvInternetScheme;     // report grid, the page's values (column 3)
extern ColorScheme gOrvDatabaseScheme;     // report grid, the Databook record (column 2)
extern ColorScheme gOrvWriteScheme;        // report grid, the values to write (column 4)
extern ColorScheme gDatabookScheme;        // Databook grid, the stored record
extern ColorScheme gDatabookCaptureScheme; // Databook grid, the page's values
extern ColorScheme gPlainScheme;           // a cell without a coloured value: WHITE, BLACK, bold
extern ColorScheme gSelectedScheme;        // the marked row of the prompt dialog's grids: Blue, White, bold

// Every scheme empty, as before the first read (tests).
void ResetColorSchemes();

} // namespace ff
