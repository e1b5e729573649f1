#pragma once
// Re-capture: the page shown in the main browser becomes the current web
// cells again and every prompt of the loaded layout is matched against it
// afresh. The pass drops the old web cells, takes the browser's document as
// gdoc (the document in hand while the page shows it unchanged: a repeat
// capture takes no new snapshot), walks it (a repeat capture takes back
// the cells its last walk made, which are what a walk would make again),
// clears what the last pass left in the targets and runs the matching pass
// twice, letting pending events run between its steps.
//
// A re-capture asked for while one runs (from an event during its yields)
// runs once after it, never inside it; the pointer always comes back.
// The mining host is told when the passes are over (pageCaptured).

#include <QString>

namespace ff {

class PageDocument;

extern bool gContainsFrames;

void ReCapture();

// Drops gWebCells when it holds a cell (its next use makes an empty one).
void ClearMyWebCells();
// found = false on every data and report cell of every prompt.
void ClearFoundFlags();
// Empties Data and DataRulesApplied of the prompt's targets that hold a value.
void ClearDataCellValues(const struct PromptCell& prompt);
void ClearOrvCellValues(const struct PromptCell& prompt);
// Hides the frame browser and shows the main one.
void ShowMainBrowser();
// The layout file's ContainsFrames setting; false for a blank path, a file
// that is absent or empty, a Settings table without records or a null value.
bool ReadContainsFrames(const QString& path);

// True while a re-capture runs.
bool ReCaptureRunning();

} // namespace ff
