#pragma once
// Opening a layout file by hand, and the labels that show the layout state.

#include <QString>

namespace ff {

class PageRoadHost;
class PromptCells;

// The chosen file when it exists and is not empty, else "".
QString PickLayoutFile(const QString& current, const QString& linked, const QString& chosen);

// The text of the layout label for a path: the path, or the path and
// " was not found." when the file is missing or empty; "" for a blank path
// (the label keeps its text then).
QString LayoutFileLabelText(const QString& path);

// "P:<n> r:<n>" CR LF "A:<n> r:<n>" CR LF "D:<n> r:<n>" over all prompts:
// prompts and their rules, report cells and theirs, data cells and theirs.
QString CellCountsText(PromptCells& prompts);

// The File menu's "Open A Layout File": the user picks a layout (.mdb), it
// becomes the current layout, is loaded, linked to the page's site and
// used to mine the page again.
void FileOpen(PageRoadHost& host);

} // namespace ff
