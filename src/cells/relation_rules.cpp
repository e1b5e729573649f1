/*
 * Reads the keys of page-tree nodes that stand in a relation to the current prompt's web cell, and
 * joins the Data of the web cells those keys name for the DATA RELATIONSHIPS rules. Every tree
 * read goes through ReadTree, which sets the procedure name and turns an AppError into "none".
 * ReadKeyAt keeps the nth key, while ReadAllKeys keeps them all. The join helpers look each key up
 * in gWebCells and glue the Data together with a separator. RegisterRelationRules attaches
 * handlers that read gPromptCell's id when they run and append the join to the call's text.
 */
#include "cells/relation_rules.h"

#include "cells/cell_globals.h"
#include "cells/rule_dispatch.h"
#include "common/error_handling.h"
#include "common/number_text.h"
#include "common/text_utils.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_tree_ops.h"

namespace ff {

namespace {

// Reads the tree under the procedure's name; any error ends it with none.
template <class Read>
std::optional<KeyList> ReadTree(const char* procName, Read read)
{
    // The name is set before the read, so it is already in place if the read raises.
    SetProcName(QString::fromLatin1(procName));
    try {
        return read(&CurrentPage().tree);
    } catch (const AppError&) {
        return std::nullopt;
    }
}

// The position n counts from 1. With three keys, n = 0 or n = 4 gives none, and n = 2 gives a list
// holding only the second key.
std::optional<KeyList> PickAt(const KeyList& list, int n)
{
    if (n < 1 || n > list.count())
        return std::nullopt;
    KeyList one;
    one.add(list.item(n));
    return one;
}

// The `n`th of the keys `keys` gives for `key`, alone in its list.
template <class Keys>
std::optional<KeyList> ReadKeyAt(const char* procName, const QString& key, int n, Keys keys)
{
    // PickAt already gives an optional, so "none" here means either an unreadable tree or a
    // position out of range.
    return ReadTree(procName, [&](const PageTree* t) { return PickAt(keys(t, key), n); });
}

// Every key `keys` gives for `key`; none when the tree cannot be read.
template <class Keys>
KeyList ReadAllKeys(const char* procName, const QString& key, Keys keys)
{
    // The list is wrapped only to fit ReadTree's return type. Because of value_or, an unreadable
    // tree and a node with no keys both come out as an empty list.
    return ReadTree(procName, [&](const PageTree* t) { return std::optional<KeyList>(keys(t, key)); })
        .value_or(KeyList());
}

// A P1 that CLngOfText rejects with an AppError counts as 0, which PickAt refuses. A non-numeric
// position such as "abc" therefore picks nothing.
int WholeNumber(const QString& p1)
{
    try {
        return CLngOfText(p1);
    } catch (const AppError&) {
        return 0;
    }
}

} // namespace

std::optional<KeyList> ReadWebCellChild(const QString& key, int n)
{
    return ReadKeyAt("ReadWebCellChild", key, n, TreeChildKeys);
}

std::optional<KeyList> ReadWebCellGrandChild(const QString& key, int n)
{
    return ReadKeyAt("ReadWebCellGrandChild", key, n, TreeGrandChildKeys);
}

KeyList ReadWebCellGreatGrandChild(const QString& key, int n)
{
    // Here a bad position gives an empty list instead of none; JoinRelationData turns either one
    // into the empty text.
    return ReadKeyAt("ReadWebCellGreatGrandC", key, n, TreeGreatGrandChildKeys).value_or(KeyList());
}

std::optional<KeyList> ReadWebCellSibling(const QString& key, int n)
{
    return ReadKeyAt("ReadWebCellSibling", key, n, TreeSiblingKeys);
}

KeyList ReadWebCellChildren(const QString& key)
{
    return ReadAllKeys("ReadWebCellChildren", key, TreeChildKeys);
}

KeyList ReadWebCellGrandChildren(const QString& key)
{
    return ReadAllKeys("ReadWebCellGrandChildr", key, TreeGrandChildKeys);
}

KeyList ReadWebCellgreatGrandChildren(const QString& key)
{
    return ReadAllKeys("ReadWebCellgreatGrand", key, TreeGreatGrandChildKeys);
}

KeyList ReadWebCellSiblings(const QString& key)
{
    return ReadTree("ReadWebCellSiblings", [&](const PageTree* t) {
               KeyList out;
               // The node is looked up only after NodeExists confirms it; an unknown key gives an
               // empty list.
               const PageTreeNode* n = NodeExists(t, key) ? t->find(key) : nullptr;
               if (!n)
                   return std::optional<KeyList>(out);
               // A node at the top level has no parent, so its siblings are the tree's top nodes.
               const auto& siblings = n->parent() ? n->parent()->children() : t->topNodes();
               bool after = false;
               for (const PageTreeNode* s : siblings) {
                   // The add comes before the flag is set, so the node itself is never added. With
                   // siblings A, B, C, D and the node B, the result is C, D.
                   if (after)
                       out.add(s->key());
                   if (s == n)
                       after = true;
               }
               return std::optional<KeyList>(out);
           }).value_or(KeyList());
}

KeyList ExistingWebCellKeys(const KeyList& list)
{
    KeyList out;
    for (const QString& k : list.keys())
        if (gWebCells->ItemExists(k))
            out.add(k);
    return out;
}

// Leading blanks are dropped because a result that is still blank is replaced, not extended. With
// Data " ", "x", "", "y" and separator ",", the result goes " ", then "x", then "x,", then "x,,y".
// Keys without a web cell are filtered out first.
QString JoinRelationData(const std::optional<KeyList>& list, const QString& separator)
{
    if (!list || list->isEmpty())
        return QString();
    QString result;
    const KeyList existing = ExistingWebCellKeys(*list);
    for (const QString& k : existing.keys()) {
        const QString data = gWebCells->Item(k)->Data;
        if (TrimBlanks(result).isEmpty())
            result = data;
        else
            result += separator + data;
    }
    return result;
}

QString JoinTrimmedData(const KeyList& list, const QString& separator)
{
    QString result;
    // A key whose cell lookup comes back empty is passed over.
    for (const QString& k : list.keys()) {
        auto cell = gWebCells->Item(k);
        if (!cell)
            continue;
        const QString d = TrimBlanks(cell->Data);
        // Until a non-blank Data arrives, blanks are skipped outright. With Data "", " a ", "",
        // "b" and separator "-", the result is "a--b".
        if (TrimBlanks(result).isEmpty()) {
            if (!d.isEmpty())
                result = d;
        } else {
            result += separator + d;
        }
    }
    return result;
}

void RegisterRelationRules()
{
    // The prompt's id is read each time a handler runs, not when it is registered.
    auto promptId = [] { return gPromptCell->id; };
    // First handling of APPEND CHILD #: the trimmed join, or the cell's own
    // Data when there is no such child; a blank join goes on to test 89.
    RegisterRule(84, [promptId](RuleCall& c) -> std::optional<QString> {
        const auto list = ReadWebCellChild(promptId(), WholeNumber(c.P1));
        // When there is no such child, or the tree cannot be read, the result is the cell's own
        // Data and not the appended text.
        if (!list)
            return c.cell.Data;
        if (list->isEmpty())
            return QString();
        const QString join = JoinTrimmedData(*list, c.P1);
        if (!TrimBlanks(join).isEmpty())
            return c.text + join;
        // Returning nullopt lets DispatchRule go on to entry 89, which fits the same name.
        return std::nullopt;
    });
    RegisterRule(89, [promptId](RuleCall& c) -> std::optional<QString> {
        // A single picked key needs no separator, so the empty text is passed.
        return c.text + JoinRelationData(ReadWebCellChild(promptId(), WholeNumber(c.P1)), QString());
    });
    RegisterRule(QStringLiteral("APPEND CHILDREN (DATA RELATIONSHIPS)"),
                 [promptId](RuleCall& c) -> std::optional<QString> {
                     return c.text + JoinRelationData(ReadWebCellChildren(promptId()), c.P1);
                 });
    RegisterRule(QStringLiteral("APPEND GRANDCHILD # (DATA RELATIONSHIPS)"),
                 [promptId](RuleCall& c) -> std::optional<QString> {
                     return c.text + JoinRelationData(
                                         ReadWebCellGrandChild(promptId(), WholeNumber(c.P1)), QString());
                 });
    RegisterRule(QStringLiteral("APPEND GRANDCHILDREN (DATA RELATIONSHIPS)"),
                 [promptId](RuleCall& c) -> std::optional<QString> {
                     return c.text + JoinRelationData(ReadWebCellGrandChildren(promptId()), c.P1);
                 });
    RegisterRule(QStringLiteral("APPEND GREAT-GRANDCHILD # (DATA RELATIONSHIPS)"),
                 [promptId](RuleCall& c) -> std::optional<QString> {
                     return c.text + JoinRelationData(
                                         ReadWebCellGreatGrandChild(promptId(), WholeNumber(c.P1)),
                                         QString());
                 });
    RegisterRule(QStringLiteral("APPEND GREAT-GRANDCHILDREN (DATA RELATIONSHIPS)"),
                 [promptId](RuleCall& c) -> std::optional<QString> {
                     return c.text +
                            JoinRelationData(ReadWebCellgreatGrandChildren(promptId()), c.P1);
                 });
    RegisterRule(QStringLiteral("APPEND SIBLING # (DATA RELATIONSHIPS)"),
                 [promptId](RuleCall& c) -> std::optional<QString> {
                     return c.text + JoinRelationData(
                                         ReadWebCellSibling(promptId(), WholeNumber(c.P1)), QString());
                 });
    RegisterRule(QStringLiteral("APPEND SIBLINGS (DATA RELATIONSHIPS)"),
                 [promptId](RuleCall& c) -> std::optional<QString> {
                     return c.text + JoinRelationData(ReadWebCellSiblings(promptId()), c.P1);
                 });
}

} // namespace ff
