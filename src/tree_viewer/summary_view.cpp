/*
 * Fills the summary view's groups with short nodes, one builder per group, each node keyed by a
 * kind word and a running position. Web-cell listing stops at the first node that cannot be added.
 * For each prompt the builder adds its applied-rules text, then the rules of its data cells, then
 * its report cells with their rules. Rule nodes go through addOrUnder, so they land under the
 * prompt's node when their cell's key names no node. Each rule takes the number FreeNumber
 * returns, starting one past the last one used.
 */
#include "tree_viewer/summary_view.h"

#include "cells/cell_model.h"
#include "tree_viewer/free_number.h"
#include "tree_viewer/keyed_tree.h"
#include "tree_viewer/tree_keys.h"

namespace ff {

namespace {

// One node per rule ("-" and its name) under the parent, keyed by the
// kind word, the cell's position and the rule's number.
void AddRulesSummary(KeyedTree& tree, const rules& cellRules, const QString& parentKey,
                     const QString& fallbackKey, const QString& kindWord, int cellNumber, const QString& image)
{
    int i = 0;
    for (const auto& r : cellRules) {
        // The third rule of data cell 2 is keyed DATACELL2RULE3.
        const auto key = [&](int n) { return kindWord + Num(cellNumber) + QStringLiteral("RULE") + Num(n); };
        // Starting from i + 1 numbers one cell's rules 1, 2, 3 and so on, moving on only past a
        // key that is taken.
        i = FreeNumber(tree, i + 1, [&](int n) { return QStringList{key(n)}; });
        // The result is not checked, so a rule that cannot be placed is simply left out.
        tree.addOrUnder(parentKey, fallbackKey, key(i), u'-' + r->Description, image);
    }
}

} // namespace

void AddWebCellsSummary(KeyedTree& tree, const QString& groupKey)
{
    int n = 0;
    for (const auto& w : *gWebCells) {
        // Numbering starts at 1: the first web cell is keyed WEB1 and reads "WEB1 - " followed by
        // its Data.
        const QString key = QStringLiteral("WEB") + Num(++n);
        // The first web cell that cannot be added ends the list.
        if (!tree.add(groupKey, key, key + QStringLiteral(" - ") + w->Data, QStringLiteral("WEB")))
            return;
    }
}

void AddPromptCellsSummary(KeyedTree& tree, const QString& groupKey)
{
    int p = 0;
    for (const auto& prompt : *gPromptCells) {
        const QString key = QStringLiteral("PROMPT") + Num(++p);
        // The third prompt is keyed PROMPT3 and reads "PROMPT3 (" with its Name and ")".
        if (!tree.add(groupKey, key, key + QStringLiteral(" (") + prompt->Name + u')', QStringLiteral("PROMPT")))
            return;
        // The stored text: this view runs no rules.
        tree.add(key, key + QStringLiteral("applyrules"),
                 QStringLiteral("applyrules:Applyrules:") + prompt->DataRulesApplied);
        int d = 0;
        for (const auto& c : *prompt->datacells()) {
            ++d;
            // The detailed view's key of the data cell, which this view does
            // not add: the rules fall back to the prompt's node.
            const QString cellKey = QStringLiteral("PROMPTCELL") + Num(p) + QStringLiteral("DATACELL") + Num(d);
            // A key such as PROMPTCELL3DATACELL2 names no node here, so these rules fall back to
            // the prompt's node.
            AddRulesSummary(tree, *c->rules(), cellKey, key, QStringLiteral("DATACELL"), d,
                            QStringLiteral("DATARULE"));
        }
        int r = 0;
        for (const auto& c : *prompt->Orvcells()) {
            ++r;
            const QString cellKey = QStringLiteral("PROMPTCELL") + Num(p) + QStringLiteral("ORVCELL") + Num(r);
            // A report cell whose node cannot be added is skipped along with its rules, and the
            // next report cell is tried.
            if (!tree.add(key, cellKey,
                          QStringLiteral("Name:") + c->Name + QStringLiteral(" TargetField:") + c->TargetField,
                          QStringLiteral("VRN")))
                continue;
            AddRulesSummary(tree, *c->rules(), cellKey, key, QStringLiteral("ORVCELL"), r, QStringLiteral("ORVRULE"));
        }
    }
}

void AddPromptProfilesSummary(KeyedTree& tree, const QString& groupKey)
{
    // Profiles are numbered from 1 to Count, and each node's text is its key; prompt profiles get
    // no image.
    for (int n = 1; n <= gPromptProfiles->Count(); ++n) {
        const QString key = QStringLiteral("PROMPTPROFILE") + Num(n);
        tree.add(groupKey, key, key);
    }
}

void AddDataProfilesSummary(KeyedTree& tree, const QString& groupKey)
{
    for (int n = 1; n <= gDataProfiles->Count(); ++n) {
        const QString key = QStringLiteral("DATAPROFILE") + Num(n);
        tree.add(groupKey, key, key, QStringLiteral("DATAPROFILE"));
    }
}

} // namespace ff
