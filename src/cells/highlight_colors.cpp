// The page highlight colours of found prompts and data cells.

#include "cells/highlight_colors.h"

#include "cells/cell_globals.h"
#include "common/ini_file.h"
#include "common/text_utils.h"

namespace ff {

QString ColorAfterBlank(const QString& text)
{
    // Trimmed first: a name stored with a trailing blank ("Red ") would
    // otherwise give an empty colour and no highlight at all.
    const QString name = TrimBlanks(text);
    if (!name.contains(u' '))
        return name;
    return TrimBlanks(SplitLR(name, QStringLiteral("R"), QStringLiteral(" ")));
}

void ReadHighlightColors(const QString& settingsIniPath)
{
    const QString section = QStringLiteral("Preferences");
    auto read = [&](const char* key, const char* fallback) {
        return IniRead(settingsIniPath, section, QLatin1String(key), QLatin1String(fallback));
    };
    gColors.PromptColor = ColorAfterBlank(read("PromptColor", "Red"));
    gColors.PromptStyle = read("PromptStyle", "Dotted");
    gColors.PromptFontColor = read("PromptFontColor", "FFFFFF");
    gColors.DataColor = ColorAfterBlank(read("DataColor", "Blue"));
    gColors.DataStyle = read("DataStyle", "Dashed");
    gColors.DataFontColor = read("DataFontColor", "FFFFFF");
}

} // namespace ff
