/*
 * Holds the viewer dialog's widgets and routes their events to the view builders, the field
 * chooser and the print routines. The constructor builds the frame and the chooser's tree, then
 * wires the buttons and tree signals. Each program-driven show rebuilds the tree for the view word
 * through Form_Activate, and the custom view waits for Continue before it builds. The flag quiet_
 * is shared by every handler: it is set while the program itself changes a tree, so the collapse
 * and check handlers drop the change events that this raises.
 */
#include "tree_viewer/frm_tree_detail.h"

#include "common/error_handling.h"
#include "mining/page_tree_view.h"
#include "platform/browser/current_page.h"
#include "tree_viewer/custom_view.h"
#include "tree_viewer/detail_view.h"
#include "tree_viewer/image_list.h"
#include "tree_viewer/node_actions.h"
#include "tree_viewer/prompt_cell_view.h"
#include "tree_viewer/summary_view.h"
#include "tree_viewer/tree_keys.h"
#include "tree_viewer/tree_search.h"
#include "ui_frm_tree_detail.h"

#include <QShowEvent>
#include <QTreeWidgetItem>

namespace ff {

namespace {

// Sets a flag for as long as it lives.
class Quiet {
public:
    // Restores the earlier value, not false, so nesting works: an outer Quiet sets true, an inner
    // one saves true, and when the inner one ends the flag stays true until the outer one ends.
    explicit Quiet(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Quiet() { flag_ = was_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

private:
    bool& flag_;
    bool was_;
};

// The widgets, made before the keyed trees over them.
Ui::frmTreeDetail* SetUpUi(QDialog* form)
{
    // Raw pointer, deleted in the destructor; the constructor needs it before tree_ and
    // chooserTree_ so they can wrap its widgets.
    auto* ui = new Ui::frmTreeDetail;
    ui->setupUi(form);
    return ui;
}

} // namespace

// Members start in declaration order, and ui comes before the trees, so ui->TreeView and
// ui->TVWWebCell already exist when the keyed trees take them.
frmTreeDetail::frmTreeDetail(QWidget* parent)
    : QDialog(parent), ui(SetUpUi(this)), tree_(ui->TreeView), chooserTree_(ui->TVWWebCell), chooser_(chooserTree_)
{
    {
        // The locals end in reverse order: both batches flush their pending expansions and
        // re-enable painting while quiet_ is still set.
        const Quiet quiet(quiet_);
        KeyedTree::Batch batch(tree_);
        BuildTreeFrame(tree_);
        KeyedTree::Batch chooserBatch(chooserTree_);
        chooser_.build();
    }
    // The connections are made after the build, so the build's own itemChanged events reach no
    // handler.
    connect(ui->cmdSearch, &QPushButton::clicked, this, &frmTreeDetail::cmdSearch_Click);
    connect(ui->cmdReset, &QPushButton::clicked, this, &frmTreeDetail::cmdReset_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmTreeDetail::cmdPrint_Click);
    connect(ui->cmdPrintPrompts, &QPushButton::clicked, this, &frmTreeDetail::cmdPrintPrompts_Click);
    connect(ui->cmdContinue, &QPushButton::clicked, this, &frmTreeDetail::cmdContinue_Click);
    connect(ui->TreeView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node, int) { TreeView_NodeClick(node); });
    connect(ui->TreeView, &QTreeWidget::itemCollapsed, this, &frmTreeDetail::TreeView_Collapse);
    connect(ui->TVWWebCell, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* node, int) { TVWWebCell_NodeCheck(node); });
}

frmTreeDetail::~frmTreeDetail() { delete ui; }

void frmTreeDetail::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as a restore after minimizing;
    // only a show made by the program, such as exec, rebuilds the view.
    if (!event->spontaneous())
        RunEvent("Form_Activate", [this] { Form_Activate(); });
}

void frmTreeDetail::setViewWord(const QString& word) { ui->txtDetail->setText(word); }

void frmTreeDetail::freshFrame()
{
    tree_.clear();
    BuildTreeFrame(tree_);
}

void frmTreeDetail::Form_Activate()
{
    const Quiet quiet(quiet_);
    KeyedTree::Batch batch(tree_);
    // setImageList returns at once when the same list is set again, so repeated activations do not
    // re-apply every icon.
    tree_.setImageList(&FieldferryImages16());
    const QString word = ui->txtDetail->text().toUpper();
    // The word is upper-cased first, so "detail" and "Detail" both pick this branch; a word that
    // matches no branch leaves the frame from the constructor.
    if (word == u"DETAIL") {
        freshFrame();
        AddWebCellsDetail(tree_, TreeKey(kWebCellGroup));
        AddPromptCellsDetail(tree_, TreeKey(kPromptCellGroup));
        AddPromptProfilesDetail(tree_, TreeKey(kPromptProfileGroup));
        AddDataProfilesDetail(tree_, TreeKey(kDataProfileGroup));
        ui->cmdContinue->hide();
    } else if (word == u"SUMMARY") {
        freshFrame();
        AddWebCellsSummary(tree_, TreeKey(kWebCellGroup));
        AddPromptCellsSummary(tree_, TreeKey(kPromptCellGroup));
        AddPromptProfilesSummary(tree_, TreeKey(kPromptProfileGroup));
        AddDataProfilesSummary(tree_, TreeKey(kDataProfileGroup));
        ui->cmdContinue->hide();
    } else if (word == u"CUSTOM") {
        // No tree is built yet: the chooser is shown, and Continue builds the tree from it.
        ui->TreeView->hide();
        ui->TVWWebCell->show();
        ui->cmdContinue->show();
    } else if (word == u"TREEID") {
        TreeCopy(CurrentPage().tree, ui->TreeView);
        // The copy fills the widget without going through the keyed tree, so the key index and
        // node order are read back from the widget's items.
        tree_.adoptWidgetNodes();
        ui->cmdContinue->hide();
    } else if (word == u"PROMPTCELLS") {
        DisplayPromptCellNodes(tree_);
        ui->cmdContinue->hide();
    }
}

void frmTreeDetail::cmdContinue_Click()
{
    RunEvent("cmdContinue_Click", [this] {
        const Quiet quiet(quiet_);
        // Swaps the chooser for the tree, then builds the custom groups into an emptied frame
        // inside one batch.
        ui->cmdContinue->hide();
        ui->TVWWebCell->hide();
        ui->TreeView->show();
        KeyedTree::Batch batch(tree_);
        freshFrame();
        DisplayCustomWebCells(tree_, TreeKey(kWebCellGroup));
        DisplayCustomPromptCells(tree_, TreeKey(kPromptCellGroup));
        DisplayCustomPromptProfiles(tree_, TreeKey(kPromptProfileGroup));
        DisplayCustomDataProfiles(tree_, TreeKey(kDataProfileGroup));
    });
}

void frmTreeDetail::cmdSearch_Click()
{
    RunEvent("cmdSearch_Click", [this] {
        const Quiet quiet(quiet_);
        SearchOptions options;
        // The prefix comes from the three option buttons and picks which fields the search looks
        // at.
        options.prefix = SearchFieldPrefix(ui->optTargetFields->isChecked(), ui->optData->isChecked(),
                                           ui->optApplyRules->isChecked());
        options.matchCase = ui->ckbUpperCase->isChecked();
        options.partial = ui->ckbExactMatch->isChecked();
        SearchTree(tree_, ui->txtSearch->text(), options);
    });
}

void frmTreeDetail::cmdReset_Click()
{
    RunEvent("cmdReset_Click", [this] {
        const Quiet quiet(quiet_);
        ResetTreeMarks(tree_);
    });
}

void frmTreeDetail::print(const std::function<void(QTreeWidgetItem*, TreePrintJob&)>& routine)
{
    // Prints nothing when the tree is empty or no job opens; end is called only after the routine
    // has run over the first node.
    QTreeWidgetItem* first = tree_.first();
    if (!first)
        return;
    const std::unique_ptr<TreePrintJob> job = openPrintJob();
    if (!job)
        return;
    routine(first, *job);
    job->end();
}

void frmTreeDetail::cmdPrint_Click()
{
    RunEvent("cmdPrint_Click", [this] { print(PrintTree); });
}

void frmTreeDetail::cmdPrintPrompts_Click()
{
    RunEvent("cmdPrintPrompts_Click", [this] {
        print([](QTreeWidgetItem* node, TreePrintJob& job) {
            // The routine is given the prompt-cell group's key.
            PrintTreePrompts(node, TreeKey(kPromptCellGroup), job);
        });
    });
}

void frmTreeDetail::TreeView_NodeClick(QTreeWidgetItem* node)
{
    RunEvent("TreeView_NodeClick", [&] {
        const Quiet quiet(quiet_);
        DefinePromptFromNode(tree_, node);
    });
}

void frmTreeDetail::TreeView_Collapse(QTreeWidgetItem* node)
{
    // Collapses that the program makes itself are ignored here.
    if (quiet_)
        return;
    RunEvent("TreeView_Collapse", [&] {
        const Quiet quiet(quiet_);
        // Qualified, because the unqualified name would resolve to this member function, not to
        // the free handler.
        ff::TreeView_Collapse(node);
    });
}

void frmTreeDetail::TVWWebCell_NodeCheck(QTreeWidgetItem* node)
{
    if (quiet_)
        return;
    RunEvent("TVWWebCell_NodeCheck", [&] {
        const Quiet quiet(quiet_);
        // Changing a group's box sets its fields' boxes, which raises itemChanged again; quiet_
        // turns those nested events away, so only the user's own change is handled.
        chooser_.TVWWebCell_NodeCheck(node);
    });
}

void ShowTreeDetail(const QString& viewWord, QWidget* parent)
{
    // The view word must be written before exec: exec shows the dialog, and that show runs
    // Form_Activate.
    frmTreeDetail form(parent);
    form.setViewWord(viewWord);
    form.exec();
}

} // namespace ff
