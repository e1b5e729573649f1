#pragma once
// The summary view ("SUMMARY"): one short node per web cell, prompt cell
// (with its stored rules-applied text, its report cells and the rules of its
// data and report cells by name) and profile, in the frame of detail_view.h.
//
// A data cell has no node of its own here, so its rules hang under the
// prompt's node. Report cells show the report image ("VRN") and data
// profiles the data-profile image. Rule keys carry the cell's position, not
// the prompt's; a key already taken moves the rule to the next free number.

#include <QString>

namespace ff {

class KeyedTree;

void AddWebCellsSummary(KeyedTree& tree, const QString& groupKey);
void AddPromptCellsSummary(KeyedTree& tree, const QString& groupKey);
void AddPromptProfilesSummary(KeyedTree& tree, const QString& groupKey);
void AddDataProfilesSummary(KeyedTree& tree, const QString& groupKey);

} // namespace ff
