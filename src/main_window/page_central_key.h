#pragma once
// The record key the loaded page yields: the value the layout's prompts
// capture for the Databook's key field CENTRALKEY. Both grid tabs read the
// record of that key from the Databook.

#include <QString>

namespace ff {

class PromptCells;

// The first data cell (prompts in order, each prompt's data cells in
// order) whose target field is CENTRALKEY (trimmed, any case) gives the
// key: its captured value when it has no rules, else the value its rules
// make of it. "" when no data cell targets the key. gDataCells is left on
// the data cells of the last prompt visited.
QString PageCentralKey(const PromptCells& prompts);

} // namespace ff
