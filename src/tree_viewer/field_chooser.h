#pragma once
// The field chooser of the custom view (`TVWWebCell`): a tree with a box on
// every node, one group per kind of record and one node per field, and the
// print templates its boxes mark.
//
// A template is an ordinary record of its kind whose fields serve as marks:
// a chosen text field holds "PRINT" ("True" in the rule template), a chosen
// yes/no field true. Changing a field's box marks it, whether the box was
// set or cleared, and nothing clears a mark: the templates live for the
// whole run (closing the viewer keeps them), while the boxes start cleared
// at every opening. Changing a group's box gives its fields that state and
// marks nothing.

#include "cells/cell_model.h"

#include <QString>
#include <memory>

class QTreeWidgetItem;

namespace ff {

class KeyedTree;

struct PrintTemplates {
    webcell WebCellPrint;
    ProfileCell ProfilePromptCellPrint;
    ProfileCell ProfileDataCellPrint;
    PromptCell PromptCellPrint;
    datacell DataCellPrint;
    orvcell OrvCellPrint;
    Rule RuleCellPrint;
};

// The templates of the run, made on first use.
PrintTemplates& TreePrintTemplates();
// Forgets every mark (tests start from here).
void ResetTreeViewerGlobals();

// A template's field is chosen when its text is not blank, or when true.
bool IsFieldChosen(const QString& value);
bool IsFieldChosen(bool value);

// Adds 1 to the counter and gives its new value as text.
QString NodeCounter(int& counter);

class FieldChooser {
public:
    explicit FieldChooser(KeyedTree& tree) : tree_(tree) {}

    // The seven groups in order, the web cells' first (it adds the root).
    void build();
    void AddWebCellChoices();
    void AddProfilePromptChoices();
    void AddProfileDataChoices();
    void AddPromptCellChoices();
    void AddDataCellChoices();
    void AddOrvCellChoices();
    void AddRuleChoices();

    // The user changed the node's box.
    void TVWWebCell_NodeCheck(QTreeWidgetItem* node);
    // The group's fields take the group node's box state.
    void CheckGroupFields(const QString& groupText);

private:
    void addGroup(int index);

    KeyedTree& tree_;
};

} // namespace ff
