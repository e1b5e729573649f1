#pragma once
// Small helpers the prompt definition dialog's source files share to show
// their controls.

#include "editors/editor_icons.h"

#include <QStringList>

class QListWidget;

namespace ff {

// Shows the items and the selection; a list whose items did not change
// keeps its scroll position.
void ShowList(QListWidget* list, const QStringList& items, int selected);

} // namespace ff
