#pragma once
// frmTreeDetail, "TreeView Detail": the cell model as a tree, in the view
// that the word in its hidden txtDetail names, with search, reset, printing
// and the field chooser of the custom view. The views themselves are plain
// builders over a KeyedTree (detail_view.h, summary_view.h, custom_view.h,
// prompt_cell_view.h); this class holds the widgets and their events.
//
// The view is built whenever the window is shown, into an emptied frame,
// so showing it again lists the model once more instead of failing on the
// keys of the first listing.

#include "tree_viewer/field_chooser.h"
#include "tree_viewer/keyed_tree.h"
#include "tree_viewer/tree_printing.h"

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class frmTreeDetail;
}

class QTreeWidgetItem;

namespace ff {

class frmTreeDetail : public QDialog {
    Q_OBJECT
public:
    explicit frmTreeDetail(QWidget* parent = nullptr);
    ~frmTreeDetail() override;

    // The controls keep their names as objectName (txtDetail, cmdSearch...).
    KeyedTree& tree() { return tree_; }
    KeyedTree& chooserTree() { return chooserTree_; }

    // Where the print buttons print: the default printer unless replaced
    // (tests print to a PDF file). A null job means no printer; the opener
    // has told the user.
    std::function<std::unique_ptr<TreePrintJob>()> openPrintJob = OpenDefaultPrinterJob;

    // Writes the view word into txtDetail, as a caller does before showing.
    void setViewWord(const QString& word);

    // Builds the view of txtDetail (upper-cased): "DETAIL", "SUMMARY",
    // "CUSTOM" (the field chooser; the tree after Continue), "TREEID" (the
    // page tree), "PROMPTCELLS"; any other word builds nothing.
    void Form_Activate();

public slots:
    void cmdSearch_Click();
    void cmdReset_Click();
    void cmdPrint_Click();
    void cmdPrintPrompts_Click();
    void cmdContinue_Click();
    void TreeView_NodeClick(QTreeWidgetItem* node);
    void TreeView_Collapse(QTreeWidgetItem* node);
    void TVWWebCell_NodeCheck(QTreeWidgetItem* node);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui::frmTreeDetail* ui; // made first: the keyed trees stand over its widgets

    // The tree emptied down to its root and groups.
    void freshFrame();
    void print(const std::function<void(QTreeWidgetItem*, TreePrintJob&)>& routine);

    KeyedTree tree_;
    KeyedTree chooserTree_;
    FieldChooser chooser_;
    // True while the program itself changes the trees: their change events
    // then are not the user's.
    bool quiet_ = false;
};

// Opens the viewer modally on the view the word names (written into its
// txtDetail); the Tree menu's "Detail" passes "DETAIL".
void ShowTreeDetail(const QString& viewWord, QWidget* parent = nullptr);

} // namespace ff
