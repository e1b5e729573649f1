#pragma once
// The pictures of the main window's toolbar: the desktop theme's icon where
// one fits the command, our own small drawing where none does or the theme
// lacks it.

#include <QIcon>

namespace ff {

// Toolbar image `index` (0 capture .. 7 import); index 8 is Help.
QIcon ToolbarIcon(int index);

} // namespace ff
