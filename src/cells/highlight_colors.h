#pragma once
// The page highlight colours of found prompts and data cells, read from the
// settings file at start-up into gColors.

#include <QString>

namespace ff {

// The colour word of a stored colour name: "Light Blue" gives "Blue" (the
// text after the first blank, trimmed); a name without a blank stays as it
// is. Blanks around the name do not count.
QString ColorAfterBlank(const QString& text);

// Fills gColors from [Preferences] of the settings file; a missing key (or
// a missing file) gives its default. The caller passes the settings file so
// this layer needs no global of the main window.
void ReadHighlightColors(const QString& settingsIniPath);

} // namespace ff
