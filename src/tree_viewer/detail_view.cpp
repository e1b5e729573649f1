/*
 * Builds the frame shared by the tree views, and the detailed view, which writes out every field
 * of every cell in the global lists. BuildTreeFrame adds the root and four group nodes; each
 * Add…Detail function then finds its group by key and adds one node per record, with one or more
 * text nodes of fields below it. Prompt cells lead to their rules, data cells and report cells,
 * and each data or report cell leads to its own rules, with positions p, d and r passed down to
 * build keys. The node texts of prompts, data and report cells end with RulesResult, the preview
 * of the cell's rules applied to its Data.
 */
#include "tree_viewer/detail_view.h"

#include "cells/cell_model.h"
#include "tree_viewer/free_number.h"
#include "tree_viewer/image_list.h"
#include "tree_viewer/keyed_tree.h"
#include "tree_viewer/rule_results.h"
#include "tree_viewer/tree_keys.h"

#include <QTreeWidgetItem>

namespace ff {

namespace {

// The detail text of a data or report cell's rule.
QString CellRuleText(const Rule& r)
{
    // Shared by the rules of data and report cells; the label "CellName" shows the rule's
    // TargetField.
    return QStringLiteral("Name=") + r.Name + QStringLiteral(", PromptCellName=") + r.PromptCellName +
           QStringLiteral(", CellName=") + r.TargetField + QStringLiteral(", Description=") + r.Description +
           QStringLiteral(", Parameter1=") + r.Parameter1 + QStringLiteral(", Parameter2=") + r.Parameter2 +
           QStringLiteral(", Parametermemo=") + r.ParameterMemo + QStringLiteral(", Regexp=") + r.regexp +
           QStringLiteral(", RegReplace=") + r.RegReplace + QStringLiteral(", RuleType=") + r.ruletype;
}

void AddPromptRulesDetail(KeyedTree& tree, const PromptCell& prompt, QTreeWidgetItem* node, int p)
{
    // i holds the number the previous rule took, so the next search starts just above it.
    int i = 0;
    for (const auto& r : *prompt.rules()) {
        // The detail key names the rule, not the prompt, and so repeats
        // across prompts holding a rule of that name at that position.
        const auto ruleKey = [&](int n) {
            // The rule name appears twice, e.g. a rule named X of prompt 2 at number 1 gives
            // "PromptCELL2RULEXX1".
            return QStringLiteral("PromptCELL") + Num(p) + QStringLiteral("RULE") + r->Name + r->Name + Num(n);
        };
        const auto detailKey = [&](int n) { return QStringLiteral("A") + r->Name + Num(n); };
        // The rule key and its detail key are tested as a pair, so the number chosen is free for
        // both; repeats of the detail key across prompts push later rules to higher numbers.
        i = FreeNumber(tree, i + 1, [&](int n) { return QStringList{ruleKey(n), detailKey(n)}; });
        // The rule node shows only the Description; all fields go into its child.
        const TreeAddResult rule = tree.addChild(node, ruleKey(i), QStringLiteral("Description:") + r->Description,
                                                 QStringLiteral("PROMPTRULE"));
        tree.addChild(rule.item, detailKey(i),
                      QStringLiteral(" Name=") + r->Name + QStringLiteral(", PromptCellName=") + r->PromptCellName +
                          QStringLiteral(", Description=") + r->Description + QStringLiteral(", Parameter1=") +
                          r->Parameter1 + QStringLiteral(", Parameter2=") + r->Parameter2 +
                          QStringLiteral(", ParameterMemo=") + r->ParameterMemo + QStringLiteral(", Regexp=") +
                          r->regexp + QStringLiteral(", RegReplace=") + r->RegReplace +
                          QStringLiteral(", RuleType=") + r->ruletype);
    }
}

void AddDataRulesDetail(KeyedTree& tree, const datacell& cell, QTreeWidgetItem* node, int d)
{
    int i = 0;
    // The key holds d, the data cell's position inside its prompt, plus the rule name, so the
    // first data cells of two prompts with a rule of the same name meet on one key and the second
    // rule is numbered higher.
    for (const auto& r : *cell.rules()) {
        const auto ruleKey = [&](int n) {
            return QStringLiteral("DATACELL") + Num(d) + QStringLiteral("RULE") + r->Name + Num(n);
        };
        // The "NAME" detail key is tested along with the rule key, since both are added.
        i = FreeNumber(tree, i + 1, [&](int n) { return QStringList{ruleKey(n), ruleKey(n) + QStringLiteral("NAME")}; });
        const QString key = ruleKey(i);
        const TreeAddResult rule =
            tree.addChild(node, key, QStringLiteral("Name:") + r->Name, QStringLiteral("DATARULE"));
        // The detail node hangs under the rule node, keyed rule key + "NAME".
        tree.addChild(rule.item, key + QStringLiteral("NAME"), CellRuleText(*r));
    }
}

void AddDataCellsDetail(KeyedTree& tree, const PromptCell& prompt, QTreeWidgetItem* node, int p)
{
    int d = 0;
    for (const auto& c : *prompt.datacells()) {
        // d restarts for each prompt, so the first data cell is DATACELL1.
        ++d;
        const QString K = QStringLiteral("PROMPTCELL") + Num(p) + QStringLiteral("DATACELL") + Num(d);
        // Computed once and shown in the cell node's text.
        const QString applied = RulesResult(*c, c->Data);
        const TreeAddResult cell =
            tree.addChild(node, K,
                          QStringLiteral("Name:") + c->Name + QStringLiteral(" TargetField:") + c->TargetField +
                              QStringLiteral("/ApplyRules:") + applied,
                          QStringLiteral("DATA"), QStringLiteral("DATA"));
        // A cell whose node can't be added is skipped and the later cells are still tried, where
        // the web, prompt and profile builders stop their whole list.
        if (!cell)
            continue;
        // First detail node: names, data, direction, relationship, data index, break text and id.
        tree.addChild(cell.item, K + QStringLiteral("NAME"),
                      QStringLiteral("Name=") + c->Name + QStringLiteral(", PromptcellName=") + c->PromptCellName +
                          QStringLiteral(", Data=") + c->Data + QStringLiteral(", Datarulesapplied=") +
                          c->DataRulesApplied + QStringLiteral(", Direction=") + DirectionWord(c->Direction) +
                          QStringLiteral(", RelationShip=") + Num(c->RelationShip) +
                          QStringLiteral(", Dataindex=") + c->DataIndex + QStringLiteral(", BreakText=") +
                          c->BreakText + QStringLiteral(", ID=") + c->id);
        // Second detail node, keyed "NAME2" so it stays apart from the first: index, the Key and
        // Default flags, target, Found flag and cell type.
        tree.addChild(cell.item, K + QStringLiteral("NAME2"),
                      QStringLiteral("Name=") + c->Name + QStringLiteral(", Index=") + c->Index +
                          QStringLiteral(", Key=") + TrueFalse(c->Key) + QStringLiteral(", Default=") +
                          TrueFalse(c->Default) + QStringLiteral(", TargetField=") + c->TargetField +
                          QStringLiteral(", TargetType=") + c->TargetType + QStringLiteral(", Found=") +
                          TrueFalse(c->found) + QStringLiteral(", CellType=") + c->Celltype);
        // The cell's rules go under the cell node and are keyed by d.
        AddDataRulesDetail(tree, *c, cell.item, d);
    }
}

// The rule's detail node stands beside the rule node, under the report
// cell, unlike a data cell's.
void AddOrvRulesDetail(KeyedTree& tree, const orvcell& cell, QTreeWidgetItem* node, int r)
{
    int i = 0;
    for (const auto& rule : *cell.rules()) {
        const auto ruleKey = [&](int n) {
            // Like the data cell rule keys, these hold only the report cell's position r and the
            // rule name, so they can repeat across prompts.
            return QStringLiteral("ORVCELL") + Num(r) + QStringLiteral("RULE") + rule->Name + Num(n);
        };
        i = FreeNumber(tree, i + 1, [&](int n) { return QStringList{ruleKey(n), ruleKey(n) + QStringLiteral("NAME2")}; });
        const QString key = ruleKey(i);
        // Both the rule node and its detail node take node, the report cell's item, as parent.
        tree.addChild(node, key, QStringLiteral("Name:") + rule->Name, QStringLiteral("ORVRULE"));
        tree.addChild(node, key + QStringLiteral("NAME2"), CellRuleText(*rule));
    }
}

void AddOrvCellsDetail(KeyedTree& tree, const PromptCell& prompt, QTreeWidgetItem* node, int p)
{
    int r = 0;
    for (const auto& c : *prompt.Orvcells()) {
        ++r;
        const QString O = QStringLiteral("PROMPTCELL") + Num(p) + QStringLiteral("ORVCELL") + Num(r);
        const QString applied = RulesResult(*c, c->Data);
        const TreeAddResult cell =
            tree.addChild(node, O,
                          QStringLiteral("Name:") + c->Name + QStringLiteral(" TargetField:") + c->TargetField +
                              QStringLiteral("/ApplyRules:") + applied,
                          QStringLiteral("VRN"), QStringLiteral("VRN"));
        // Same as for data cells: the cell is skipped, the loop goes on.
        if (!cell)
            continue;
        // The two detail nodes are keyed "DATA" and "DATA2" under the report cell.
        tree.addChild(cell.item, O + QStringLiteral("DATA"),
                      QStringLiteral("Data=") + c->Data + QStringLiteral(", Direction=") +
                          DirectionWord(c->Direction) + QStringLiteral(", BreakText=") + c->BreakText +
                          QStringLiteral(", ID=") + c->id + QStringLiteral(", Index=") + c->Index +
                          QStringLiteral(", Name=") + c->Name + QStringLiteral(", PromptCellName=") +
                          c->PromptCellName + QStringLiteral(", CellType=") + c->Celltype);
        tree.addChild(cell.item, O + QStringLiteral("DATA2"),
                      QStringLiteral("Data=") + c->Data + QStringLiteral(", TargetField=") + c->TargetField +
                          QStringLiteral(", TargetType=") + c->TargetType + QStringLiteral(", Found=") +
                          TrueFalse(c->found) + QStringLiteral(", BreakText=") + c->BreakText +
                          QStringLiteral(", Default=") + TrueFalse(c->Default) + QStringLiteral(", OrvCell=") +
                          c->orvcell + QStringLiteral(", OrvRow=") + c->OrvRow + QStringLiteral(", HOffset=") +
                          c->HOffset + QStringLiteral(", Description=") + c->Description);
        // The rules go under the report cell node and are keyed by r.
        AddOrvRulesDetail(tree, *c, cell.item, r);
    }
}

} // namespace

void BuildTreeFrame(KeyedTree& tree)
{
    // The image list is bound before any node is added; the nodes here name their images by key.
    tree.setImageList(&FieldferryImages16());
    const TreeAddResult root =
        tree.addRoot(QStringLiteral("FIELDFERRY"), QStringLiteral("Fieldferry"), QStringLiteral("FIELDFERRY"),
                     QStringLiteral("FIELDFERRY"));
    // Without a root nothing else is added.
    if (!root)
        return;
    tree.setExpanded(root.item, true);
    // The table's order is the order of the groups under the root: prompt profiles, data profiles,
    // prompt cells, web cells.
    const struct {
        int group;
        const char* image;
    } groups[] = {{kPromptProfileGroup, "PROMPTPROFILE"},
                  {kDataProfileGroup, "DATAPROFILE"},
                  {kPromptCellGroup, "PROMPT"},
                  {kWebCellGroup, "WEB"}};
    for (const auto& g : groups) {
        const QString image = QString::fromLatin1(g.image);
        // Key and text are both TreeKey(group), the key the Add…Detail functions look up; a group
        // that fails to add is left out and the next is still tried.
        const TreeAddResult node = tree.addChild(root.item, TreeKey(g.group), TreeKey(g.group), image, image);
        if (node)
            tree.setExpanded(node.item, true);
    }
}

void AddWebCellsDetail(KeyedTree& tree, const QString& groupKey)
{
    // The group is looked up once by key, and every web cell node is added under it.
    QTreeWidgetItem* group = tree.find(groupKey);
    int n = 0;
    for (const auto& w : *gWebCells) {
        ++n;
        const QString key = QStringLiteral("WEB") + Num(n);
        const TreeAddResult item = tree.addChild(
            group, key, QStringLiteral("[Name=") + w->Name + u']' + key + QStringLiteral(" - Cell.Data=") + w->Data,
            QStringLiteral("WEB"), QStringLiteral("WEB"));
        // A failed add stops the list; later web cells get no node.
        if (!item)
            return;
        // Detail keys use "WEBCELL" + n plus a suffix, kept apart from the node key "WEB" + n.
        const QString cellKey = QStringLiteral("WEBCELL") + Num(n);
        // Style fields, read through the accessors, in one node.
        tree.addChild(item.item, cellKey + QStringLiteral("ALIGN"),
                      QStringLiteral("Align=") + w->Align() + QStringLiteral(", BgColor=") + w->BGColor() +
                          QStringLiteral(", FgColor=") + w->FGColor() + QStringLiteral(", Bold=") + TrueFalse(w->Bold) +
                          QStringLiteral(", OriginalBgColor=") + w->OriginalBgColor() +
                          QStringLiteral(", OriginalFgColor=") + w->OriginalFgColor() + QStringLiteral(", FontFace=") +
                          w->FontFace() + QStringLiteral(", FontSize=") + w->FontSize() + QStringLiteral(", id=") + w->id +
                          QStringLiteral(", Index=") + w->Index + QStringLiteral(", UniqueId=") + w->uniqueid +
                          QStringLiteral(", CellType=") + w->Celltype());
        // Data and layout fields in a second node.
        tree.addChild(item.item, cellKey + QStringLiteral("DATA"),
                      QStringLiteral(", Data=") + w->Data + QStringLiteral(", Datarulesapplied=") +
                          w->DataRulesApplied + QStringLiteral(", DataOffset=") + w->DataOffset() +
                          QStringLiteral(", BreakText=") + w->BreakText + QStringLiteral(", DivLeft=") + w->divleft +
                          QStringLiteral(", DivTop=") + w->divtop + QStringLiteral(", DivWidth=") + w->divwidth +
                          QStringLiteral(", DivHeight=") + w->divheight);
    }
}

void AddPromptCellsDetail(KeyedTree& tree, const QString& groupKey)
{
    QTreeWidgetItem* group = tree.find(groupKey);
    const ImageList* images = tree.imageList();
    // The selected image is the image list's key at index 2, and an empty key when no list is
    // bound.
    const QString selected = images ? images->keyAt(2) : QString();
    int p = 0;
    for (const auto& prompt : *gPromptCells) {
        ++p;
        const QString key = QStringLiteral("PROMPT") + Num(p);
        // Only the key is checked; p still rises for a skipped prompt, so later prompts keep their
        // position numbers.
        if (tree.nodeExists(key))
            continue;
        // Shown both in the prompt node's text and in its "NAME" child.
        const QString applied = RulesResult(*prompt, prompt->Data);
        const TreeAddResult node =
            tree.addChild(group, key, key + QStringLiteral(" (") + prompt->Name + QStringLiteral(")/") + applied,
                          QStringLiteral("PROMPT"), selected);
        if (!node)
            return;
        const PromptCell& c = *prompt;
        tree.addChild(node.item, key + QStringLiteral("NAME"),
                      QStringLiteral("Name:") + c.Name + QStringLiteral(", Apply:") + applied +
                          QStringLiteral(", Direction:") + DirectionWord(c.Direction) + QStringLiteral(", Id:") +
                          c.id + QStringLiteral(", Data:") + c.Data + QStringLiteral(", Datarulesapplied=") +
                          c.DataRulesApplied + QStringLiteral(", Index:") + c.Index + QStringLiteral(", BGColor:") +
                          c.BGColor + QStringLiteral(", FgColor:") + c.FGColor + QStringLiteral(", Bold:") +
                          TrueFalse(c.Bold) + QStringLiteral(", FontFace:") + c.FontFace +
                          QStringLiteral(", FontSize:") + c.FontSize + QStringLiteral(", BreakText:") + c.BreakText +
                          QStringLiteral(", DataText:") + c.DataText + QStringLiteral(", DataId:") + c.DataId +
                          QStringLiteral(", CellType:") + c.Celltype);
        // Order under the prompt node: its rules, then data cells, then report cells, each given p
        // for its keys.
        AddPromptRulesDetail(tree, c, node.item, p);
        AddDataCellsDetail(tree, c, node.item, p);
        AddOrvCellsDetail(tree, c, node.item, p);
    }
}

void AddPromptProfilesDetail(KeyedTree& tree, const QString& groupKey)
{
    QTreeWidgetItem* group = tree.find(groupKey);
    int n = 0;
    for (const auto& pr : *gPromptProfiles) {
        ++n;
        const QString key = QStringLiteral("PROMPTPROFILE") + Num(n);
        // The profile node's text is only its key.
        const TreeAddResult node = tree.addChild(group, key, key);
        if (!node)
            return;
        // All the style fields go into one node keyed "BGCOLOR".
        tree.addChild(node.item, key + QStringLiteral("BGCOLOR"),
                      QStringLiteral("BgColor=") + pr->BGColor + QStringLiteral(", Bold=") + TrueFalse(pr->Bold) +
                          QStringLiteral(", FgColor=") + pr->FGColor + QStringLiteral(", FontFace=") + pr->FontFace +
                          QStringLiteral(", FontSize=") + pr->FontSize + QStringLiteral(", FontColor=") +
                          pr->FontColor);
    }
}

void AddDataProfilesDetail(KeyedTree& tree, const QString& groupKey)
{
    QTreeWidgetItem* group = tree.find(groupKey);
    int n = 0;
    for (const auto& pr : *gDataProfiles) {
        ++n;
        const QString key = QStringLiteral("DATAPROFILE") + Num(n);
        const TreeAddResult node = tree.addChild(group, key, key);
        if (!node)
            return;
        // Each pair gives one node: the suffix ends its key, e.g. "DATAPROFILE2FONTSIZE", and the
        // text is label plus value.
        const std::pair<const char*, QString> fields[] = {
            {"BGCOLOR", QStringLiteral("BgColor=") + pr->BGColor},
            {"BOLD", QStringLiteral("Bold=") + TrueFalse(pr->Bold)},
            {"FGCOLOR", QStringLiteral("FgColor=") + pr->FGColor},
            {"FONTFACE", QStringLiteral("FontFace=") + pr->FontFace},
            {"FONTSIZE", QStringLiteral("FontSize=") + pr->FontSize},
            {"FONTCOLOR", QStringLiteral("FontColor=") + pr->FontColor}};
        // Nodes are added in the table's order.
        for (const auto& [suffix, text] : fields)
            tree.addChild(node.item, key + QLatin1String(suffix), text);
    }
}

} // namespace ff
