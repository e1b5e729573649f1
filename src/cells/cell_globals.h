#pragma once
// The shared cell model of the running program. Each global makes a fresh
// empty object when used while empty (see AutoNew); assign nullptr to empty
// one, or a shared pointer to replace it.

#include "cells/auto_new.h"
#include "cells/my_colors.h"
#include "cells/profile_cells.h"
#include "cells/prompt_cells.h"
#include "cells/web_cells.h"

namespace ff {

extern AutoNew<WebCells> gWebCells;         // the web cells of the page in the browser
extern AutoNew<webcell> gWebCell;           // the web cell being worked on
extern AutoNew<PromptCells> gPromptCells;   // the prompts of the current layout
extern AutoNew<PromptCell> gPromptCell;     // the prompt being worked on
extern AutoNew<datacells> gDataCells;
extern AutoNew<datacell> gDataCell;
extern AutoNew<Orvcells> gOrvCells;
extern AutoNew<orvcell> gOrvCell;
extern AutoNew<rules> gPromptRules;
extern AutoNew<rules> gDataRules;
extern AutoNew<rules> gOrvRules;
extern AutoNew<Rule> gPromptRule;
extern AutoNew<Rule> gDataRule;
extern AutoNew<Rule> gOrvRule;
extern AutoNew<ProfileCells> gPromptProfiles; // styles of prompt text
extern AutoNew<ProfileCells> gDataProfiles;   // styles of data text
extern myColors gColors;                      // page highlight colours

// Empties every global of the cell model (tests start from here).
void ResetCellGlobals();

} // namespace ff
