#pragma once
// Small helpers the prompt definition dialog's source files share to show
// their controls.

#include <QIcon>
#include <QStringList>

class QListWidget;

namespace ff {

// An icon of data/icons (compiled in); the freedesktop theme's icon of
// that name first, where one fits.
QIcon EditorIcon(const char* file, const char* themeName = nullptr);

// Shows the items and the selection; a list whose items did not change
// keeps its scroll position.
void ShowList(QListWidget* list, const QStringList& items, int selected);

} // namespace ff
