#pragma once
// The toolbar's two commands that open a file from the disk: Browse (any
// page or export, from the program folder) and Import (exports, from the
// import folder). XML, CSV, TXT and XLS files become record pages; any
// other file is shown as it is.

#include <QString>

namespace ff {

class ImportHost;

void Browse(ImportHost& host);
// The toolbar's Browse: Browse, then the layout linked to the file address
// shown (or to its path, the key Save Association(s) gives a file), looked
// up without a current layout, loaded and mined when its file exists.
void BrowseThenLoadLinkedLayout(ImportHost& host);
void Import(ImportHost& host);

// Loads and mines with the layout linked to the file address, or else to
// the file's path (the key Save Association(s) gives a file).
void LoadImportLayout(const QString& address, ImportHost& host);

} // namespace ff
