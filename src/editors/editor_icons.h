#pragma once
// The editors' button pictures: our own SVGs (data/icons), or the desktop
// theme's icon of that name where one fits.

#include <QIcon>

namespace ff {

QIcon EditorIcon(const char* file, const char* themeName = nullptr);

} // namespace ff
