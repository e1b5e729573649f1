/*
 * Builds the prompt-cell view into a KeyedTree. There is a bold root and one bold node per prompt.
 * Under each prompt go its fields and rules group, a report-cell group and a data-cell group, and
 * each cell in those groups gets field nodes and a rules group. Every node goes through AddNode,
 * which adds it expanded and returns null when the tree refuses it; each builder ends its branch
 * on that null. Generated keys come from NextKey, which reads the tree's current node count. A key
 * therefore depends on every node added before it, and the order of the calls fixes every key.
 */
#include "tree_viewer/prompt_cell_view.h"

#include "cells/cell_model.h"
#include "common/text_utils.h"
#include "platform/dialogs/dialogs.h"
#include "tree_viewer/keyed_tree.h"
#include "tree_viewer/rule_results.h"
#include "tree_viewer/tree_keys.h"

#include <QTreeWidgetItem>
#include <utility>
#include <vector>

namespace ff {

namespace {

using Fields = std::vector<std::pair<const char*, QString>>;

// "A" and the number of nodes the tree holds now: the key of the next node.
QString NextKey(const KeyedTree& tree) { return QStringLiteral("A") + Num(tree.count()); }

// Adds an expanded node (bold when asked) under the parent; null when the
// parent is missing.
QTreeWidgetItem* AddNode(KeyedTree& tree, const QString& parentKey, const QString& key, const QString& text,
                         bool bold)
{
    // When the node is not added, r.item is null; callers read that as the end of their branch,
    // and the repeated-key and missing-parent cases are not told apart.
    const TreeAddResult r = tree.add(parentKey, key, text);
    if (r.item) {
        tree.setExpanded(r.item, true);
        if (bold)
            KeyedTree::setBold(r.item, true);
    }
    return r.item;
}

// Field nodes "label" + value, each keyed "A" and the node count (and the
// key word, where the prompt's fields have one).
void AddFieldNodes(KeyedTree& tree, const QString& parentKey, const Fields& fields, bool withKeyWord)
{
    for (const auto& [label, value] : fields) {
        // The count grows by one with each node added, so with 12 nodes in the tree the first
        // field is keyed A12 and the next A13.
        QString key = NextKey(tree);
        const QString word = QString::fromLatin1(label).chopped(1); // the label without its ":"
        // With key words, "BGColor:" at count 12 gives A12BGColor and "Id:" gives A12id;
        // "ApplyRules:" keeps the bare A12.
        if (withKeyWord && word != u"ApplyRules")
            key += word == u"Id" ? QStringLiteral("id") : word;
        AddNode(tree, parentKey, key, QString::fromLatin1(label) + value, false);
    }
}

// A rules group ("<label>" and the count, bold) under the parent, then each
// rule's nodes under it.
void AddRulesGroup(KeyedTree& tree, const QString& parentKey, const QString& label, const rules& list)
{
    // With 20 nodes in the tree the group is keyed A20Rules, and the first rule's head, added
    // next, gets A21.
    const QString groupKey = NextKey(tree) + QStringLiteral("Rules");
    // A group that cannot be added drops all of its rules.
    if (!AddNode(tree, parentKey, groupKey, label + Num(list.Count()), true))
        return;
    // The rules hang under the group's node, so each rule's head and fields sit inside the group.
    for (const auto& r : list)
        AddRuleNodes(tree, *r, groupKey);
}

} // namespace

QString PromptNodeText(const QString& name)
{
    // An empty name is tested through a single blank instead of an empty first character.
    const QString first = name.isEmpty() ? QStringLiteral(" ") : name.left(1);
    return IsDigitOrDash(first) ? name + u'A' : name;
}

void DisplayPromptCellNodes(KeyedTree& tree)
{
    KeyedTree::Batch batch(tree);
    // This view shows no pictures, so the image list is unbound before any node is made.
    tree.setImageList(nullptr);
    tree.clear();
    const QString rootKey = QStringLiteral("PROMPTCELLS");
    const TreeAddResult root = tree.addRoot(rootKey, QStringLiteral("Prompt Cells"));
    tree.setExpanded(root.item, true);
    KeyedTree::setBold(root.item, true);
    for (const auto& prompt : *gPromptCells) {
        const QString text = PromptNodeText(prompt->Name);
        // The key is built from the node text, not the raw name, so a prompt named "5BED" is keyed
        // PROMPTCELL:5BEDA.
        const QString key = QString::fromUtf16(kPromptNodeKeyPrefix) + text;
        // The message only reports the refused node; the loop does not skip this prompt's
        // branches.
        if (!AddNode(tree, rootKey, key, text, true))
            CurrentDialogs().message(QStringLiteral("Key ") + text + QStringLiteral(" is not unique."));
        // On a repeated name the prompt's fields and cells go under the node that
        // holds the key.
        AddPromptCellFieldNodes(tree, *prompt, key);
        // The report-cell group follows the field nodes, and the generated keys depend on this
        // order.
        AddOrvCellNodes(tree, *prompt, key);
        // The data-cell group comes last, after every report cell and its rules.
        AddDataCellNodes(tree, *prompt, key);
    }
}

void AddPromptCellFieldNodes(KeyedTree& tree, const PromptCell& cell, const QString& parentKey)
{
    // What the prompt's rules make of no text at all: usually nothing, but
    // a rule that writes text of its own (today's date) shows it here.
    const QString applied = RulesResult(cell, QString());
    // ApplyRules comes first and gets the bare generated key; the other fields carry their key
    // words.
    AddFieldNodes(tree, parentKey,
                  {{"ApplyRules:", applied},
                   {"BGColor:", cell.BGColor},
                   {"Bold:", TrueFalse(cell.Bold)},
                   {"BreakText:", cell.BreakText},
                   {"Celltype:", cell.Celltype},
                   {"Dataid:", cell.DataId},
                   {"DataText:", cell.DataText},
                   {"Direction:", Num(cell.Direction)},
                   {"Enabled:", TrueFalse(cell.Enabled)},
                   {"FGColor:", cell.FGColor},
                   {"FontFace:", cell.FontFace},
                   {"FontSize:", cell.FontSize},
                   {"Id:", cell.id},
                   {"Index:", cell.Index}},
                  true);
    // The prompt's own rules group sits beside its field nodes, under the prompt's node.
    AddRulesGroup(tree, parentKey, QStringLiteral("Prompt Rules "), *cell.rules());
}

void AddOrvCellNodes(KeyedTree& tree, const PromptCell& cell, const QString& parentKey)
{
    // With 40 nodes in the tree the group is keyed A40OrvCells.
    const QString groupKey = NextKey(tree) + QStringLiteral("OrvCells");
    const auto& cells = *cell.Orvcells();
    if (!AddNode(tree, parentKey, groupKey, QStringLiteral("OrvCells:") + Num(cells.Count()), true))
        return;
    for (const auto& c : cells) {
        // The Name node's key is kept because this cell's rules group is attached under it after
        // the fields.
        const QString nameKey = NextKey(tree);
        // A Name node that cannot be added ends the whole group, and the remaining report cells
        // are not shown.
        if (!AddNode(tree, groupKey, nameKey, QStringLiteral("Name:") + c->Name, true))
            return;
        // A report cell's rules run on its Data, while the prompt's run on empty text.
        const QString applied = RulesResult(*c, c->Data);
        // The fields go under the group, not under the Name node, so each cell's Name node and its
        // fields are siblings.
        AddFieldNodes(tree, groupKey,
                      {{"ApplyRules:", applied},
                       {"BreakText:", c->BreakText},
                       {"CellType:", c->Celltype},
                       {"Data:", c->Data},
                       {"DataIndex:", c->DataIndex},
                       {"Default:", TrueFalse(c->Default)},
                       {"Description:", c->Description},
                       {"Direction:", Num(c->Direction)},
                       {"Enabled:", TrueFalse(c->Enabled)},
                       {"Found:", TrueFalse(c->found)},
                       {"HOffset:", c->HOffset},
                       {"Id:", c->id},
                       {"Index:", c->Index},
                       {"PromptCellName:", c->PromptCellName},
                       {"OrvCell:", c->orvcell},
                       {"OrvRow:", c->OrvRow},
                       {"Relationship:", Num(c->RelationShip)},
                       {"TargetField:", c->TargetField},
                       {"TargetType:", c->TargetType}},
                      false);
        // The report cell's rules hang under its own "Name:" node.
        AddRulesGroup(tree, nameKey, QStringLiteral("Appraisal Rules "), *c->rules());
    }
}

void AddDataCellNodes(KeyedTree& tree, const PromptCell& cell, const QString& parentKey)
{
    // With 60 nodes in the tree the group is keyed A60dataCells.
    const QString groupKey = NextKey(tree) + QStringLiteral("dataCells");
    const auto& cells = *cell.datacells();
    if (!AddNode(tree, parentKey, groupKey, QStringLiteral("Data Cells:") + Num(cells.Count()), true))
        return;
    for (const auto& c : cells) {
        // The Name node's key is not kept, because a data cell's rules group goes under the group
        // rather than under its Name node.
        if (!AddNode(tree, groupKey, NextKey(tree), QStringLiteral("Name:") + c->Name, true))
            return;
        const QString applied = RulesResult(*c, c->Data);
        AddFieldNodes(tree, groupKey,
                      {{"ApplyRules:", applied},
                       {"BreakText:", c->BreakText},
                       {"CellType:", c->Celltype},
                       {"Data:", c->Data},
                       {"DataIndex:", c->DataIndex},
                       {"Default:", TrueFalse(c->Default)},
                       {"Direction:", Num(c->Direction)},
                       {"Enabled:", TrueFalse(c->Enabled)},
                       {"Found:", TrueFalse(c->found)},
                       {"Id:", c->id},
                       {"Index:", c->Index},
                       {"Key:", TrueFalse(c->Key)},
                       {"Name:", c->Name},
                       {"PromptCellName:", c->PromptCellName},
                       {"Relationship:", Num(c->RelationShip)},
                       {"TargetField:", c->TargetField},
                       {"TargetType:", c->TargetType}},
                      false);
        // A data cell's rules group stands beside its fields.
        AddRulesGroup(tree, groupKey, QStringLiteral("Data Rules "), *c->rules());
    }
}

void AddRuleNodes(KeyedTree& tree, const Rule& rule, const QString& parentKey)
{
    // When the head cannot be added, the rule's fields are not added either.
    if (!AddNode(tree, parentKey, NextKey(tree), QStringLiteral("Description:") + rule.Description, true))
        return;
    // The nine fields go under the same parent as the head, beside it rather than beneath it.
    AddFieldNodes(tree, parentKey,
                  {{"Name:", rule.Name},
                   {"Parameter1:", rule.Parameter1},
                   {"Parameter2:", rule.Parameter2},
                   {"ParameterMemo:", rule.ParameterMemo},
                   {"Promptcellname:", rule.PromptCellName},
                   {"Regexp:", rule.regexp},
                   {"RegReplace:", rule.RegReplace},
                   {"Ruletype:", rule.ruletype},
                   {"Targetfield:", rule.TargetField}},
                  false);
}

} // namespace ff
