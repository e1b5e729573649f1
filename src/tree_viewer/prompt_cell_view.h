#pragma once
// The prompt-cell view ("PROMPTCELLS"): every prompt cell of gPromptCells
// with every field, its rules, its report cells and its data cells (each of
// those with every field and its rules), as one fully expanded tree without
// images. Field nodes read "Label:value" with no blank between, which the
// search's field prefixes aim at.
//
// Generated keys are "A" followed by the number of nodes in the tree just
// before the node is added (and a key word for some). A prompt's node is
// keyed in a namespace of its own ("PROMPTCELL:" and its node text), so a
// prompt named like a generated key ("A5", "PROMPTCELLS") cannot collide
// with one; two prompts whose node texts are equal still do, and the second
// one's nodes then go under the first one's node after the message
// "Key <text> is not unique.".

#include <QString>

namespace ff {

class KeyedTree;
struct PromptCell;
struct Rule;

// The prefix of a prompt node's key.
inline constexpr char16_t kPromptNodeKeyPrefix[] = u"PROMPTCELL:";

// A prompt's node text: its Name, with "A" appended when the name begins
// with a digit or "-" ("5BED" gives "5BEDA").
QString PromptNodeText(const QString& name);

// Empties the tree and builds the view into it.
void DisplayPromptCellNodes(KeyedTree& tree);

// The branches of one prompt's subtree, each under the node of parentKey.
void AddPromptCellFieldNodes(KeyedTree& tree, const PromptCell& cell, const QString& parentKey);
void AddOrvCellNodes(KeyedTree& tree, const PromptCell& cell, const QString& parentKey);
void AddDataCellNodes(KeyedTree& tree, const PromptCell& cell, const QString& parentKey);
// One rule's head ("Description:...") and its nine field nodes beside it.
void AddRuleNodes(KeyedTree& tree, const Rule& rule, const QString& parentKey);

} // namespace ff
