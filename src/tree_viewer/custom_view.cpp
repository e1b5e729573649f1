/*
 * Builds the custom tree view from the global cell lists, showing for each record only the fields
 * whose counterpart in the matching TreePrintTemplates record is chosen. Each record kind has a
 * Rows table that pairs every field's value with its label, its key word and whether the template
 * chose it; ChosenKeys and AddChosenFields then filter that table. Prompt cells lead on to their
 * data and report cells and to those cells' rules, passing the prompt's position n and the cell's
 * position m down so keys can be built. Rule numbers come from FreeNumber, so a rule moves past
 * keys already in the tree.
 */
#include "tree_viewer/custom_view.h"

#include "cells/cell_model.h"
#include "common/text_utils.h"
#include "tree_viewer/field_chooser.h"
#include "tree_viewer/free_number.h"
#include "tree_viewer/keyed_tree.h"
#include "tree_viewer/tree_keys.h"

#include <vector>

namespace ff {

namespace {

// One field of a record as the view may show it.
struct FieldRow {
    // Start of the node text; the field's value is appended straight after it, so the label
    // carries its own "=" or ":".
    const char* label;
    // Joined to a key base, e.g. base "PROMPT1" and word "NAME" give the field node key
    // "PROMPT1NAME".
    const char* word; // ends the field node's key
    QString value;
    // True when the template's matching field passes IsFieldChosen, that is non-blank text or a
    // true flag.
    bool chosen;
};
using Rows = std::vector<FieldRow>;

// Turns a field into node text: text as it stands, a flag through TrueFalse; a field of another
// type must convert to one of these two.
QString Shown(const QString& value) { return value; }
QString Shown(bool value) { return TrueFalse(value); }

// The row of one field: the record's value, chosen by the template's field.
template <class Record, class Field>
FieldRow Row(const Record& record, const Record& chosenBy, Field Record::*field, const char* label,
             const char* word)
{
    // One member pointer reads both records, so the value comes from record and the choice from
    // the same field of chosenBy.
    return {label, word, Shown(record.*field), IsFieldChosen(chosenBy.*field)};
}

// The same for a field read through its accessor.
template <class Record>
FieldRow Row(const Record& record, const Record& chosenBy, const QString& (Record::*read)() const,
             const char* label, const char* word)
{
    // Chosen by overload resolution for a member-function pointer, for fields such as
    // webcell::Align that are read through a const accessor returning const QString&.
    return {label, word, (record.*read)(), IsFieldChosen((chosenBy.*read)())};
}

// The keys the chosen rows add after keyBase.
QStringList ChosenKeys(const QString& keyBase, const Rows& rows)
{
    // Lists the keys a record's chosen fields would take, so FreeNumber can test them before a
    // rule number is fixed; e.g. base "DATACELL2RULE1" with Name chosen gives
    // "DATACELL2RULE1NAME".
    QStringList keys;
    for (const FieldRow& r : rows)
        if (r.chosen)
            keys << keyBase + QLatin1String(r.word);
    return keys;
}

// Adds one node per chosen row, in table order, keyed keyBase + word with text label + value.
// addOrUnder puts it under parentKey, or under fallbackKey when parentKey has no node, as when a
// cell's Name is not chosen.
void AddChosenFields(KeyedTree& tree, const QString& parentKey, const QString& fallbackKey,
                     const QString& keyBase, const Rows& rows)
{
    for (const FieldRow& r : rows)
        if (r.chosen)
            tree.addOrUnder(parentKey, fallbackKey, keyBase + QLatin1String(r.word),
                            QLatin1String(r.label) + r.value);
}

// c supplies the values and t the template's choices; the table's order is the order in which the
// chosen field nodes appear.
Rows WebCellRows(const webcell& c, const webcell& t)
{
    return {Row(c, t, &webcell::Name, "NAME=", "NAME"),
            Row(c, t, &webcell::Align, "Align=", "ALIGN"),
            Row(c, t, &webcell::BGColor, "BgColor=", "BGCOLOR"),
            Row(c, t, &webcell::OriginalBgColor, "OriginalBgColor=", "ORIGINALBGCOLOR"),
            Row(c, t, &webcell::Bold, "Bold=", "BOLD"),
            Row(c, t, &webcell::Data, "Data=", "DATA"),
            Row(c, t, &webcell::DataRulesApplied, "DataRULESAPPLIED=", "DATARULESAPPLIED"),
            Row(c, t, &webcell::DataOffset, "DataOffset=", "DATAOFFSET"),
            Row(c, t, &webcell::FGColor, "FgColor=", "FGCOLOR"),
            Row(c, t, &webcell::OriginalFgColor, "OriginalFgColor=", "ORIGINALFGCOLOR"),
            Row(c, t, &webcell::FontFace, "FontFace=", "FONTFACE"),
            Row(c, t, &webcell::FontSize, "FontSize=", "FONTSIZE"),
            Row(c, t, &webcell::id, "id=", "ID"),
            Row(c, t, &webcell::Index, "index=", "INDEX"),
            Row(c, t, &webcell::Title, "Title=", "TITLE"),
            Row(c, t, &webcell::uniqueid, "UniqueId=", "UNIQUEID"),
            Row(c, t, &webcell::url, "Url=", "URL"),
            Row(c, t, &webcell::BreakText, "BreakText=", "BREAKTEXT"),
            Row(c, t, &webcell::divleft, "DivLeft=", "DIVLEFT"),
            Row(c, t, &webcell::divtop, "DivTop=", "DIVTOP"),
            Row(c, t, &webcell::divwidth, "DivWidth=", "DIVWIDTH"),
            Row(c, t, &webcell::divheight, "DivHeight=", "DIVHEIGHT"),
            Row(c, t, &webcell::Celltype, "CELLTYPE=", "CELLTYPE")};
}

// Prompt cell labels end in ":" rather than "=".
Rows PromptCellRows(const PromptCell& c, const PromptCell& t)
{
    return {Row(c, t, &PromptCell::BGColor, "BGColor:", "BGCOLOR"),
            Row(c, t, &PromptCell::Bold, "Bold:", "BOLD"),
            Row(c, t, &PromptCell::BreakText, "BreakText:", "BREAKTEXT"),
            Row(c, t, &PromptCell::Enabled, "Enabled:", "ENABLED"),
            Row(c, t, &PromptCell::FGColor, "FgColor:", "FGCOLOR"),
            Row(c, t, &PromptCell::FontFace, "FontFace:", "FONTFACE"),
            Row(c, t, &PromptCell::FontSize, "FontSize:", "FONTSIZE"),
            Row(c, t, &PromptCell::id, "Id:", "ID"),
            Row(c, t, &PromptCell::Index, "Index:", "INDEX"),
            Row(c, t, &PromptCell::Name, "Name:", "NAME"),
            Row(c, t, &PromptCell::DataText, "DataText:", "DATATEXT"),
            Row(c, t, &PromptCell::DataId, "DataID:", "DATAID"),
            Row(c, t, &PromptCell::Celltype, "CellType:", "CELLTYPE")};
}

Rows DataCellRows(const datacell& c, const datacell& t)
{
    return {Row(c, t, &datacell::BreakText, "BreakText=", "BreakText"),
            Row(c, t, &datacell::Data, "Data=", "DATA"),
            Row(c, t, &datacell::DataRulesApplied, "DataRuleApplied=", "DATARULESAPPLIED"),
            Row(c, t, &datacell::DataIndex, "Dataindex=", "DATAINDEX"),
            Row(c, t, &datacell::Default, "Default=", "DEFAULT"),
            Row(c, t, &datacell::Enabled, "Enabled=", "ENABLED"),
            Row(c, t, &datacell::id, "ID=", "ID"),
            Row(c, t, &datacell::Index, "Index=", "INDEX"),
            Row(c, t, &datacell::Key, "Key=", "KEY"),
            Row(c, t, &datacell::Name, "Name=", "NAME"),
            Row(c, t, &datacell::PromptCellName, "PromptCellName=", "PROMPTCELLNAME"),
            Row(c, t, &datacell::TargetField, "TargetField=", "TARGETFIELD"),
            Row(c, t, &datacell::TargetType, "TargetType=", "TARGETTYPE"),
            Row(c, t, &datacell::Celltype, "CellType=", "CELLTYPE")};
}

Rows OrvCellRows(const orvcell& c, const orvcell& t)
{
    return {Row(c, t, &orvcell::BreakText, "BreakText=", "BREAKTEXT"),
            Row(c, t, &orvcell::Data, "Data=", "DATA"),
            Row(c, t, &orvcell::DataRulesApplied, "DataRulesApplied=", "DATARulesApplied"),
            Row(c, t, &orvcell::Default, "Default=", "DEFAULT"),
            Row(c, t, &orvcell::Enabled, "Enabled=", "ENABLED"),
            Row(c, t, &orvcell::id, "ID=", "ID"),
            Row(c, t, &orvcell::Index, "Index=", "INDEX"),
            Row(c, t, &orvcell::Name, "Name=", "NAME"),
            Row(c, t, &orvcell::PromptCellName, "PromptCellName=", "PROMPTCELLNAME"),
            Row(c, t, &orvcell::TargetField, "TargetField=", "TARGETFIELD"),
            Row(c, t, &orvcell::TargetType, "TargetType=", "TARGETTYPE"),
            Row(c, t, &orvcell::orvcell, "OrvCell=", "ORVCELL"),
            Row(c, t, &orvcell::OrvRow, "OrvRow=", "ORVROW"),
            Row(c, t, &orvcell::HOffset, "Hoffset=", "HOFFSET"),
            Row(c, t, &orvcell::Description, "Description=", "DESCRIPTION")};
}

// There is no Description row: Description decides whether the rule gets a node of its own, in
// DisplayCustomRules.
Rows RuleRows(const Rule& r, const Rule& t)
{
    return {Row(r, t, &Rule::Name, "Name=", "NAME"),
            Row(r, t, &Rule::Parameter1, "Parameter1=", "PARAMETER1"),
            Row(r, t, &Rule::Parameter2, "Parameter2=", "PARAMETER2"),
            Row(r, t, &Rule::ParameterMemo, "ParameterMemo=", "PARAMETERMEMO"),
            Row(r, t, &Rule::regexp, "Regexp=", "REGEXP"),
            Row(r, t, &Rule::RegReplace, "RegReplace=", "REGREPLACE"),
            Row(r, t, &Rule::ruletype, "RuleType=", "RULETYPE")};
}

// Serves both prompt and data profiles; each caller passes its own template record.
Rows ProfileRows(const ProfileCell& c, const ProfileCell& t)
{
    return {Row(c, t, &ProfileCell::Name, "Name=", "NAME"),
            Row(c, t, &ProfileCell::BGColor, "BgColor=", "BGCOLOR"),
            Row(c, t, &ProfileCell::Bold, "Bold=", "BOLD"),
            Row(c, t, &ProfileCell::FGColor, "FgColor=", "FGCOLOR"),
            Row(c, t, &ProfileCell::FontFace, "FontFace=", "FONTFACE"),
            Row(c, t, &ProfileCell::FontSize, "FontSize=", "FONTSIZE")};
}

// The rules of a data or report cell: each rule's node (Description
// chosen) and its chosen fields, side by side under the cell's node.
void DisplayCustomRules(KeyedTree& tree, const rules& cellRules, const QString& cellKey,
                        const QString& promptKey, const QString& kindWord, int m, const QString& image)
{
    // Filled by the chooser's rule group; its Description decides whether each rule gets a node of
    // its own.
    const Rule& chosenBy = TreePrintTemplates().RuleCellPrint;
    const bool withNode = IsFieldChosen(chosenBy.Description);
    // k holds the number the previous rule took, so each search starts just above it and numbers
    // rise within one cell.
    int k = 0;
    for (const auto& r : cellRules) {
        const Rows rows = RuleRows(*r, chosenBy);
        // The key carries only the cell's position m and not the prompt's, so data cell 1 of every
        // prompt builds "DATACELL1RULE…" keys and a later prompt's rules can meet keys already
        // taken.
        const auto ruleKey = [&](int n) { return kindWord + Num(m) + QStringLiteral("RULE") + Num(n); };
        // The lambda lists every key rule n would add, its chosen fields and its own node when
        // shown, and the number settles where these are free. For example, if an earlier prompt's
        // data cell 1 took DATACELL1RULE1 and DATACELL1RULE2, the next prompt's first rule of data
        // cell 1 becomes RULE3.
        k = FreeNumber(tree, k + 1, [&](int n) {
            QStringList keys = ChosenKeys(ruleKey(n), rows);
            if (withNode)
                keys << ruleKey(n);
            return keys;
        });
        if (withNode)
            tree.addOrUnder(cellKey, promptKey, ruleKey(k), u'-' + r->Description, image);
        // Field nodes use the rule key as their base and the same parents as the rule node, so
        // they stand beside it, not under it.
        AddChosenFields(tree, cellKey, promptKey, ruleKey(k), rows);
    }
}

// A data or report cell of a prompt: its node when Name is chosen, its
// chosen fields, then its rules.
template <class Cell>
void DisplayCustomCell(KeyedTree& tree, const Cell& cell, const Cell& chosenBy, const Rows& rows,
                       const QString& cellKey, const QString& promptKey, const QString& kindWord, int m,
                       const QString& image, const QString& ruleImage)
{
    // The cell node's text is always Name and TargetField, whatever other fields are chosen.
    if (IsFieldChosen(chosenBy.Name))
        tree.add(promptKey, cellKey,
                 QStringLiteral("Name:") + cell.Name + QStringLiteral(" TargetField:") + cell.TargetField, image);
    // Keys take cellKey as base, e.g. "PROMPTCELL1DATACELL2TARGETFIELD"; with no cell node the
    // fields fall back under the prompt.
    AddChosenFields(tree, cellKey, promptKey, cellKey, rows);
    // Rules come after the cell's fields, so under a shared parent the field nodes are added
    // first.
    DisplayCustomRules(tree, *cell.rules(), cellKey, promptKey, kindWord, m, ruleImage);
}

void DisplayCustomDataCells(KeyedTree& tree, const PromptCell& prompt, const QString& promptKey, int n)
{
    const datacell& chosenBy = TreePrintTemplates().DataCellPrint;
    int m = 0;
    for (const auto& c : *prompt.datacells()) {
        // m restarts at 0 for each prompt and is raised before use, so the first cell is numbered
        // 1.
        ++m;
        // This key holds both positions, so it is unique across prompts, unlike the rule keys,
        // which are built from m alone.
        const QString key = QStringLiteral("PROMPTCELL") + Num(n) + QStringLiteral("DATACELL") + Num(m);
        DisplayCustomCell(tree, *c, chosenBy, DataCellRows(*c, chosenBy), key, promptKey,
                          QStringLiteral("DATACELL"), m, QStringLiteral("DATA"), QStringLiteral("DATARULE"));
    }
}

void DisplayCustomOrvCells(KeyedTree& tree, const PromptCell& prompt, const QString& promptKey, int n)
{
    const orvcell& chosenBy = TreePrintTemplates().OrvCellPrint;
    int m = 0;
    for (const auto& c : *prompt.Orvcells()) {
        ++m;
        const QString key = QStringLiteral("PROMPTCELL") + Num(n) + QStringLiteral("ORVCELL") + Num(m);
        // Report cells use the image "VRN" and rule image "ORVRULE" where data cells use "DATA"
        // and "DATARULE".
        DisplayCustomCell(tree, *c, chosenBy, OrvCellRows(*c, chosenBy), key, promptKey,
                          QStringLiteral("ORVCELL"), m, QStringLiteral("VRN"), QStringLiteral("ORVRULE"));
    }
}

} // namespace

void DisplayCustomWebCells(KeyedTree& tree, const QString& groupKey)
{
    const webcell& chosenBy = TreePrintTemplates().WebCellPrint;
    int n = 0;
    for (const auto& w : *gWebCells) {
        // n is raised before use, so keys start at "WEB1".
        const QString key = QStringLiteral("WEB") + Num(++n);
        // A failed add ends the whole list: later web cells get no node.
        if (!tree.add(groupKey, key, key + QStringLiteral(" - ") + w->Data, QStringLiteral("WEB")))
            return;
        // Field keys use the base "WEBCELL" + n, not the node key, and hang under the web cell's
        // own node.
        AddChosenFields(tree, key, key, QStringLiteral("WEBCELL") + Num(n), WebCellRows(*w, chosenBy));
    }
}

void DisplayCustomPromptCells(KeyedTree& tree, const QString& groupKey)
{
    // The trimmed key is the parent of the prompt nodes; each prompt's field keys use "PROMPT" + n
    // as base, e.g. "PROMPT3NAME".
    const QString parentKey = UTrim(groupKey);
    const PromptCell& chosenBy = TreePrintTemplates().PromptCellPrint;
    int n = 0;
    for (const auto& prompt : *gPromptCells) {
        const QString key = QStringLiteral("PROMPT") + Num(++n);
        if (!tree.add(parentKey, key, key + QStringLiteral(" (") + prompt->Name + u')', QStringLiteral("PROMPT")))
            return;
        AddChosenFields(tree, key, key, key, PromptCellRows(*prompt, chosenBy));
        // Data cells go before report cells, and both get n so their keys name this prompt.
        DisplayCustomDataCells(tree, *prompt, key, n);
        DisplayCustomOrvCells(tree, *prompt, key, n);
    }
}

void DisplayCustomPromptProfiles(KeyedTree& tree, const QString& groupKey)
{
    const QString parentKey = UTrim(groupKey);
    const ProfileCell& chosenBy = TreePrintTemplates().ProfilePromptCellPrint;
    int n = 0;
    for (const auto& profile : *gPromptProfiles) {
        const QString key = QStringLiteral("PROFILEPROMPTCELLS") + Num(++n);
        // The profile node's text is only its key.
        if (!tree.add(parentKey, key, key))
            return;
        // A prompt profile's fields stand beside its node, under the group.
        AddChosenFields(tree, groupKey, parentKey, key, ProfileRows(*profile, chosenBy));
    }
}

void DisplayCustomDataProfiles(KeyedTree& tree, const QString& groupKey)
{
    const QString parentKey = UTrim(groupKey);
    const ProfileCell& chosenBy = TreePrintTemplates().ProfileDataCellPrint;
    int n = 0;
    for (const auto& profile : *gDataProfiles) {
        const QString key = QStringLiteral("DATAPROFILE") + Num(++n);
        if (!tree.add(parentKey, key, key))
            return;
        // Unlike a prompt profile's, a data profile's fields hang under the profile's own node.
        AddChosenFields(tree, key, key, key, ProfileRows(*profile, chosenBy));
    }
}

} // namespace ff
