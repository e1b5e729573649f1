/*
 * Defines the shared cell-model globals and one call that empties them all. The AutoNew globals
 * are emptied with reset, and the colours are rebuilt from defaults.
 */
#include "cells/cell_globals.h"

namespace ff {

AutoNew<WebCells> gWebCells;
AutoNew<webcell> gWebCell;
AutoNew<PromptCells> gPromptCells;
AutoNew<PromptCell> gPromptCell;
AutoNew<datacells> gDataCells;
AutoNew<datacell> gDataCell;
AutoNew<Orvcells> gOrvCells;
AutoNew<orvcell> gOrvCell;
AutoNew<rules> gPromptRules;
AutoNew<rules> gDataRules;
AutoNew<rules> gOrvRules;
AutoNew<Rule> gPromptRule;
AutoNew<Rule> gDataRule;
AutoNew<Rule> gOrvRule;
AutoNew<ProfileCells> gPromptProfiles;
AutoNew<ProfileCells> gDataProfiles;
myColors gColors;

void ResetCellGlobals()
{
    gWebCells.reset();
    gWebCell.reset();
    gPromptCells.reset();
    gPromptCell.reset();
    gDataCells.reset();
    gDataCell.reset();
    gOrvCells.reset();
    gOrvCell.reset();
    gPromptRules.reset();
    gDataRules.reset();
    gOrvRules.reset();
    gPromptRule.reset();
    gDataRule.reset();
    gOrvRule.reset();
    gPromptProfiles.reset();
    gDataProfiles.reset();
    // gColors is a plain value, not an AutoNew, so a fresh default-built object is assigned in its
    // place.
    gColors = myColors{};
}

} // namespace ff
