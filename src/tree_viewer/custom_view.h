#pragma once
// The custom view: the cell model with only the fields chosen in the field
// chooser (field_chooser.h), in the frame of detail_view.h. Every web cell,
// prompt cell and profile gets its node; a data or report cell gets one when
// its Name is chosen, a rule when its Description is; each chosen field adds
// one node "label" + value.
//
// A data or report cell without a node of its own (Name not chosen) still
// shows its chosen fields and rules: they hang under the prompt's node.
// Report cells show the report image ("VRN"). Rule keys carry the cell's
// position, not the prompt's; a key already taken moves the rule to the
// next free number.

#include <QString>

namespace ff {

class KeyedTree;

void DisplayCustomWebCells(KeyedTree& tree, const QString& groupKey);
void DisplayCustomPromptCells(KeyedTree& tree, const QString& groupKey);
void DisplayCustomPromptProfiles(KeyedTree& tree, const QString& groupKey);
void DisplayCustomDataProfiles(KeyedTree& tree, const QString& groupKey);

} // namespace ff
