#pragma once
// How found prompt and data cells are highlighted in the page. Each field is
// also the name of its key in [Preferences] of the settings file.

#include <QString>

namespace ff {

struct myColors {
    QString PromptColor;     // border and background colour of a highlighted prompt
    QString PromptStyle;     // its border style
    QString PromptFontColor; // its text colour
    QString DataColor;       // border and background colour of a highlighted data cell
    QString DataStyle;
    QString DataFontColor;
};

} // namespace ff
