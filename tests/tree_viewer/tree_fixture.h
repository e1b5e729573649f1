#pragma once
// What the cell tree suites share: a clean cell model per test, a tree
// widget that is never shown with the keyed tree over it, a small listing
// model (one web cell, one prompt with a rule, a data cell and a report
// cell with two rules) and the node list of a tree read back as rows.

#include "cells/cell_model.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "support/scripted_dialogs.h"
#include "tree_viewer/field_chooser.h"
#include "tree_viewer/keyed_tree.h"

#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace ff::test {

struct NodeRow {
    QString key;
    QString text;
    QString parent; // the parent's key; "" for a top-level node
    QString image;
    bool bold = false;

    bool operator==(const NodeRow&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const NodeRow& r)
    {
        return os << '{' << r.key.toStdString() << " | " << r.text.toStdString() << " | "
                  << r.parent.toStdString() << " | " << r.image.toStdString() << " | " << (r.bold ? "bold" : "-")
                  << '}';
    }
};

inline NodeRow RowOf(const QTreeWidgetItem* item)
{
    return {KeyedTree::keyOf(item), item->text(0), item->parent() ? KeyedTree::keyOf(item->parent()) : QString(),
            KeyedTree::imageOf(item), KeyedTree::isBold(item)};
}

// Every node in the tree's node order.
inline std::vector<NodeRow> Rows(const KeyedTree& tree)
{
    std::vector<NodeRow> rows;
    for (const QTreeWidgetItem* item : tree.nodes())
        rows.push_back(RowOf(item));
    return rows;
}

// The texts of a node's children, in order.
inline QStringList ChildTexts(const QTreeWidgetItem* item)
{
    QStringList texts;
    for (int i = 0; item && i < item->childCount(); ++i)
        texts << item->child(i)->text(0);
    return texts;
}

inline std::shared_ptr<Rule> AddRule(rules& list, const QString& name, const QString& description,
                                     const QString& owner, const QString& p1 = {})
{
    auto r = list.Add(name);
    r->Description = description;
    r->ruletype = QStringLiteral("FUNCTION");
    r->PromptCellName = owner;
    r->Parameter1 = p1;
    return r;
}

inline std::shared_ptr<webcell> AddListingWebCell(const QString& name, const QString& data, int index)
{
    auto c = gWebCells->Add(name);
    c->Name = name; // keeps its case, as a page's element names do
    c->Data = c->DataRulesApplied = c->BreakText = data;
    c->id = name.toUpper();
    c->uniqueid = QStringLiteral("MS__ID%1").arg(index);
    c->Index = QString::number(index);
    c->setAlign(QStringLiteral("left"));
    c->setOriginalBgColor(QStringLiteral("#ffffff"));
    c->setBGColor(c->OriginalBgColor());
    c->setOriginalFgColor(QStringLiteral("#000000"));
    c->setFGColor(c->OriginalFgColor());
    c->setFontFace(QStringLiteral("Arial"));
    c->setFontSize(QStringLiteral("10pt"));
    c->divleft = QString::number(40 + 80 * index);
    c->divtop = QStringLiteral("40");
    c->divwidth = QStringLiteral("80");
    c->divheight = QStringLiteral("18");
    c->setCelltype(QStringLiteral("TD"));
    return c;
}

// The web cell x12 ("Price") and the prompt PRICE: its rule UPPERCASE, the
// data cell LISTPRICE and the report cell PRICEFLD with a page-changing
// rule and APPEND CHARACTER(S) "USD".
inline std::shared_ptr<PromptCell> AddListingModel()
{
    AddListingWebCell(QStringLiteral("x12"), QStringLiteral("Price"), 3);

    auto p = gPromptCells->Add(QStringLiteral("PRICE"));
    p->Data = p->BreakText = QStringLiteral("List Price:");
    p->DataRulesApplied = QStringLiteral("LIST PRICE:");
    p->id = QStringLiteral("X11");
    p->Index = QStringLiteral("2");
    p->Bold = true;
    p->BGColor = QStringLiteral("#ffffff");
    p->FGColor = QStringLiteral("#000000");
    p->FontFace = QStringLiteral("Arial");
    p->FontSize = QStringLiteral("10pt");
    p->DataText = QStringLiteral("$250,000");
    p->DataId = QStringLiteral("X12");
    p->Celltype = QStringLiteral("TD");
    AddRule(*p->rules(), QStringLiteral("R1"), QStringLiteral("UPPERCASE"), QStringLiteral("PRICE"));

    auto d = p->datacells()->Add(QStringLiteral("LISTPRICE"));
    d->TargetField = QStringLiteral("LISTPRICE");
    d->TargetType = QStringLiteral("Currency");
    d->PromptCellName = QStringLiteral("PRICE");
    d->Data = d->DataRulesApplied = d->BreakText = QStringLiteral("$250,000");
    d->RelationShip = 2;
    d->id = QStringLiteral("X12");
    d->Index = QStringLiteral("3");
    d->found = true;
    d->Celltype = QStringLiteral("TD");

    auto o = p->Orvcells()->Add(QStringLiteral("PRICEFLD"));
    o->TargetField = QStringLiteral("PRICEFLD");
    o->TargetType = QStringLiteral("Currency");
    o->PromptCellName = QStringLiteral("PRICE");
    o->Data = o->BreakText = QStringLiteral("$250,000");
    o->DataRulesApplied = QStringLiteral("$250,000USD");
    o->id = QStringLiteral("X12");
    o->Index = QStringLiteral("3");
    o->found = true;
    o->Celltype = QStringLiteral("TD");
    o->orvcell = QStringLiteral("4");
    o->OrvRow = QStringLiteral("12");
    o->HOffset = QStringLiteral("0");
    o->Description = QStringLiteral("Sale price");
    for (auto r : {AddRule(*o->rules(), QStringLiteral("R1"),
                           QStringLiteral("REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)"), QStringLiteral("PRICE")),
                   AddRule(*o->rules(), QStringLiteral("R2"), QStringLiteral("APPEND CHARACTER(S)"),
                           QStringLiteral("PRICE"), QStringLiteral("USD"))})
        r->TargetField = QStringLiteral("PRICEFLD");
    return p;
}

class TreeViewerTest : public ::testing::Test {
protected:
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }

    static void ResetAll()
    {
        ResetCellGlobals();
        ResetRulesEngineGlobals();
        ResetRulePreferences();
        ResetTreeViewerGlobals();
    }

    ScriptedDialogs dialogs;
    QTreeWidget widget;
    KeyedTree tree{&widget};
};

} // namespace ff::test
