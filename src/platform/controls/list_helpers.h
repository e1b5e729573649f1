#pragma once
// Filling, searching, selecting, reordering and exporting the items of list
// and combo boxes. Every helper takes a ListControl, so a QListWidget or a
// QComboBox may be passed directly.
//
// Comparisons: "UTrim-equal" compares trimmed, upper-cased texts;
// "trimmed-equal" compares trimmed texts with case significant. Line lists
// end every item with CR LF. Helpers that change a selection run the list's
// Click handler through the control's own signals (see control_values.h).

#include "platform/controls/list_control.h"

#include <QString>
#include <cstdint>

class QLineEdit;
class QWidget;

namespace ff {

void SelectAllText(QLineEdit* box);

void LstFillFromLines(ListControl list, const QString& text);
void LstFillFromCommaList(ListControl list, const QString& text, bool clearFirst);
QString LstToLines(ListControl list);
QString LstPairsToLines(ListControl list, ListControl second);
void lstCopy(ListControl source, ListControl target);

bool LstContains(ListControl list, const QString& text);
int LstIndexOf(ListControl list, const QString& text, bool matchCase);
void LstAddItem(ListControl list, const QString& text);
void LstAddUnique(ListControl list, const QString& text);
void LstRemoveText(ListControl list, const QString& text);
void LstReplaceText(ListControl list, const QString& oldText, const QString& newText);
void LstMoveToTop(ListControl list, const QString& text);

void LstSelectAllEqualTo(ListControl list, const QString& text, bool matchCase);
void LstSelectAllContaining(ListControl list, const QString& text, bool matchCase);
void lstSelectItem(ListControl list, int index);
void lstUnSelectAll(ListControl list);
void lstDeleteSelected(ListControl list);
std::int16_t lstCountSelected(ListControl list);
QString LstSelectedText(ListControl list);
void LstSelectionToControl(ListControl list, QWidget* target);
void LstCopyIndex(ListControl list, ListControl second);
void LstReselectAfterDelete(ListControl list, int index);

bool LstCanMoveUp(ListControl list);
bool LstCanMoveDown(ListControl list);
void lstSwapUp(ListControl list);
void lstSwapDown(ListControl list);

} // namespace ff
