#pragma once
// Globals of the layout files: the current layout file, the prompts read
// by the import of prompt definitions, and where the layout template lives.

#include "cells/auto_new.h"
#include "cells/prompt_cells.h"
#include "layouts/page_road_globals.h" // gCurrentLayoutFile, the layout loaded or saved last

#include <QString>

namespace ff {

extern AutoNew<PromptCells> gImportPromptCells;  // prompts read from another layout

// The template layout file (newfieldferry.mdb in the program folder). When
// the path is empty or the file is missing, new layouts and the schema check
// use the template schema built into the program.
void SetLayoutTemplatePath(const QString& path);
QString LayoutTemplatePath();

void ResetLayoutGlobals();

} // namespace ff
