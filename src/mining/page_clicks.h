#pragma once
// Clicks on the page in capture mode: the clicked element's web cell becomes
// the current one, its prompt (matched, or named by its text) the current
// prompt, and the prompt definition dialog opens for it; afterwards the cell
// is highlighted again. A click in the same second as the end of the last
// handled click, or earlier, is ignored.
//
// Table cells, DIV, FONT, SPAN and links take the first road (the element's
// own web cell by id); phrase elements (B and the like) and P the second
// (the web cell named by the element's key, or by its table cell's). Every
// other element is ignored.

#include "cells/cell_globals.h"

#include <QString>
#include <cstdint>
#include <memory>

namespace ff {

class PageNode;

extern bool gCaptureMode; // read it freely; change it through SetCaptureMode
extern QString gClickStartTime; // date and time of the latest click taken in capture mode
extern QString gClickDoneTime;  // when the last handled click finished

// Turns capture mode on or off (the toolbar's button). The bound page is
// told at once (through the watcher): only while capture mode is on are its
// clicks cancelled.
void SetCaptureMode(bool on);
// Run after every change of capture mode. The page event bridge, which calls
// into this file, installs it, so the clicks' logic needs no bridge.
void SetCaptureModeWatcher(void (*watcher)());

// The document's click handler; always answers false (the page does not
// follow a clicked link while capture works on it).
bool gdoc_onclick(PageNode* source);

// True when the current click is to be ignored.
bool LessThan1Second();

// The handling of one click on `source`.
void ClickedElementToPrompt(PageNode* source);

// Of two element keys, the one that names a web cell of gWebCells, or "".
QString WebCellKeyOfElement(const QString& first, const QString& second);

// Fills the click labels, makes gPromptCell and shows the dialog.
void ShowPromptDialog();

// 1 when the cell has no text (no dialog follows), else 3 with gPromptCell
// ready for the dialog.
std::int16_t PrepareClickedPrompt(const std::shared_ptr<webcell>& cell);

// Empties the click state (tests).
void ResetClickGlobals();

} // namespace ff
