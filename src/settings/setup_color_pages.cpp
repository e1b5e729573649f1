/*
 * Holds the tables the colour pages are built from. PreviewCells fixes the five preview cells and
 * their schemes. ColorFrames builds seven frames: the two highlight frames by hand and the five
 * grid frames through GridFrame, which picks its preview cell by index. LiveValue turns a column
 * into the QString it edits, either in gColors or in a scheme.
 */
#include "settings/setup_color_pages.h"

#include "cells/cell_globals.h"

#include <vector>

namespace ff {

const QStringList& ColorWords()
{
    static const QStringList words = {"White", "Silver", "Gray", "Black", "Maroon", "Red", "Yellow", "Lime",
                                      "Olive", "Green", "Teal", "Aqua", "Blue", "Navy", "Purple", "Fuchsia"};
    return words;
}

const QStringList& BorderStyleWords()
{
    static const QStringList words = {"Dashed", "Dotted", "Double", "Groove", "Inset",
                                      "None", "Outset", "Ridge", "Solid"};
    return words;
}

// Order matters: GridFrame indexes this vector, so index 4, the Database column of msfOrv, is the
// one fraOrv uses.
const std::vector<PreviewCell>& PreviewCells()
{
    static const std::vector<PreviewCell> cells = {
        {"msfDatabook", 0, "Database", &gDatabookScheme},
        {"msfDatabook", 1, "Fieldferry", &gDatabookCaptureScheme},
        {"msfOrv", 0, "Appraisal", &gOrvAppraisalScheme},
        {"msfOrv", 1, "Fieldferry", &gOrvInternetScheme},
        {"msfOrv", 2, "Database", &gOrvDatabaseScheme},
    };
    return cells;
}

namespace {

// Highlight columns carry a member of myColors and no scheme; LiveValue reads gColors whenever
// this member pointer is set.
ColorColumn Highlight(const char* list, const char* label, bool style, bool equal, QString myColors::*field)
{
    return {list, label, style, equal, field, nullptr, nullptr};
}

ColorColumn Grid(const char* list, const char* label, ColorScheme* scheme, QString ColorScheme::*field)
{
    // Grid columns never offer style words and are matched by containment, since equalMatch is
    // false.
    return {list, label, false, false, nullptr, scheme, field};
}

ColorFrame GridFrame(const char* frame, const char* button, const char* bold, const char* bgList,
                     const char* bgLabel, const char* fgList, const char* fgLabel, const char* fontDefault,
                     int preview)
{
    // The reference points into a static vector, so &cell stays valid for as long as the frames
    // exist.
    const PreviewCell& cell = PreviewCells()[preview];
    // Grid frames have only two columns: the third is empty and columnCount is 2. Their defaults
    // line up with this: background White, text fontDefault, and no third word.
    return {frame,
            button,
            bold,
            {Grid(bgList, bgLabel, cell.scheme, &ColorScheme::BGColor),
             Grid(fgList, fgLabel, cell.scheme, &ColorScheme::FGColor),
             {}},
            2,
            {"White", fontDefault, ""},
            &cell};
}

} // namespace

const std::vector<ColorFrame>& ColorFrames()
{
    // Each highlight frame feeds three gColors fields. For Prompt: PromptColor matched by
    // containment, then PromptStyle from the border-style words and PromptFontColor, both matched
    // by equality, with defaults Yellow, None and Black.
    static const std::vector<ColorFrame> frames = {
        {"FraPrompt",
         "cmddefaultPromptColors",
         "",
         {Highlight("lstPromptColors", "lblpromptcolor", false, false, &myColors::PromptColor),
          Highlight("lstPromptStyles", "lblPromptStyle", true, true, &myColors::PromptStyle),
          Highlight("lstPromptFontColors", "lblPromptFontcolor", false, true, &myColors::PromptFontColor)},
         3,
         {"Yellow", "None", "Black"},
         nullptr},
        {"fraData",
         "cmdDefaultDataColors",
         "",
         {Highlight("lstDataColors", "lblDataColor", false, false, &myColors::DataColor),
          Highlight("lstDataStyles", "lblDataStyle", true, true, &myColors::DataStyle),
          Highlight("lstDataFontColors", "lblDataFontColor", false, true, &myColors::DataFontColor)},
         3,
         {"Green", "None", "White"},
         nullptr},
        GridFrame("fraDataBook", "cmdDefaultDatabook", "ckbDatabook", "lstDatabookBGColor", "lblDataBookBGColor",
                  "lstDataBookFGColor", "lblDatabookFGColor", "Blue", 0),
        GridFrame("fraDataBookCapture", "cmdDefaultFieldferry", "ckbDatabookCapture", "lstDatabookCaptureBGColor",
                  "lblDatabookCaptureBGColor", "lstDatabookCaptureFGColor", "lblDatabookCaptureFGColor", "Red", 1),
        GridFrame("fraOrvAppraisal", "cmdDefaultOrvAppraisal", "ckbOrvAppraisal", "lstOrvAppraisalBGColor",
                  "lblOrvAppraisalBGColor", "lstOrvAppraisalFGColor", "lblOrvAppraisalFGColor", "Lime", 2),
        GridFrame("fraOrvInternetFontColor", "cmdDefaultOrvInternet", "ckbOrvInternet", "lstOrvInternetBGColor",
                  "lblOrvInternetBGColor", "lstOrvInternetFGColor", "lblOrvInternetFGColor", "Red", 3),
        GridFrame("fraOrv", "cmdDefaultOrvDatabase", "ckbOrvDatabase", "lstOrvDatabaseBGColor",
                  "lblOrvDatabaseBGColor", "lstOrvDatabaseFGColor", "lblOrvDatabaseFGColor", "Blue", 4),
    };
    return frames;
}

QString& LiveValue(const ColorColumn& column)
{
    // A set highlight member wins; grid columns reach their scheme's BGColor or FGColor through
    // the member pointer.
    if (column.highlight)
        return gColors.*column.highlight;
    return (*column.scheme).*column.schemeField;
}

} // namespace ff
