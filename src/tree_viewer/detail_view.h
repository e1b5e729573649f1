#pragma once
// The frame every view of the cell tree stands in, and the detailed view
// ("DETAIL"): every web cell, prompt cell (with its rules, data cells and
// report cells) and profile of the cell model, each spelt out field by field.
//
// Keys are a kind word and a running number that starts at 1 for every list
// ("WEB1", "PROMPT12", "PROMPTCELL3DATACELL1"...). Only the root and the
// groups are expanded. The builders read the model and add nodes; the rules
// of prompts, data and report cells run as a preview (rule_results.h).

#include <QString>

namespace ff {

class KeyedTree;

// Binds imLFieldferry16 and adds the root "FIELDFERRY" ("Fieldferry") and
// under it the groups TreeKey(2), (4), (6) and (0), all expanded.
void BuildTreeFrame(KeyedTree& tree);

// Under the group of the given key: one node per web cell ("[Name=x]WEB1 -
// Cell.Data=...", which a node click reads back) with its style and data.
void AddWebCellsDetail(KeyedTree& tree, const QString& groupKey);
// One node per prompt cell ("PROMPT1 (NAME)/applied text") with its fields,
// rules, data cells and report cells. A prompt whose position already has a
// node is passed over, so a second call adds only prompts appended since.
void AddPromptCellsDetail(KeyedTree& tree, const QString& groupKey);
// One node per prompt profile with one node of all its style fields.
void AddPromptProfilesDetail(KeyedTree& tree, const QString& groupKey);
// One node per data profile with one node per style field.
void AddDataProfilesDetail(KeyedTree& tree, const QString& groupKey);

} // namespace ff
