// The viewer window: the view word, Continue, showing it again, a node
// click that defines a prompt, collapsing siblings, and the buttons that
// search and print.

#include "tree_fixture.h"

#include "pdf_lines.h"
#include "platform/browser/current_page.h"
#include "tree_viewer/frm_tree_detail.h"
#include "tree_viewer/node_actions.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QPrinter>
#include <QTemporaryDir>

using namespace ff;
using namespace ff::test;

namespace {

// Uses a non-fatal check, because ASSERT cannot be used in a function that returns a value. A miss
// is recorded and null is returned.
template <class Control>
Control* Find(frmTreeDetail& form, const char* name)
{
    auto* c = form.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Fixture around one viewer window. Each test sets the view word and activates the form.
class TreeWindow : public TreeViewerTest {
protected:
    // Calls Form_Activate directly, without showing the window, after writing the word the form
    // reads.
    void open(const QString& word)
    {
        Find<QLineEdit>(form, "txtDetail")->setText(word);
        form.Form_Activate();
    }
    QTreeWidget* treeView() { return Find<QTreeWidget>(form, "TreeView"); }
    QPushButton* button(const char* name) { return Find<QPushButton>(form, name); }
    QTreeWidgetItem* node(const QString& key) { return form.tree().find(key); }

    frmTreeDetail form;
};

TEST_F(TreeWindow, TheViewWordChoosesTheView)
{
    AddListingModel();
    struct Case {
        const char* word;
        const char* firstItemKey; // "" when only the frame stands
        bool continueShown;
    };
    // Only the exact word matters, in any case: " DETAIL" with a leading space, an empty word and
    // MEDIUM all leave just the frame, with Continue shown. PROMPTCELLS builds a tree with its own
    // key scheme.
    const Case cases[] = {
        {"detail", "WEB1", false},   {" DETAIL", "", true},  {"", "", true},
        {"SUMMARY", "WEB1", false},  {"MEDIUM", "", true},   {"PROMPTCELLS", "PROMPTCELL:PRICE", false},
    };
    for (const Case& c : cases) {
        // A fresh form for each case, so nodes from an earlier word cannot satisfy a later check.
        frmTreeDetail fresh;
        Find<QLineEdit>(fresh, "txtDetail")->setText(QString::fromLatin1(c.word));
        fresh.Form_Activate();
        const KeyedTree& t = fresh.tree();
        if (*c.firstItemKey) {
            EXPECT_TRUE(t.contains(QString::fromLatin1(c.firstItemKey))) << c.word;
        } else {
            EXPECT_EQ(t.count(), 5) << c.word;
        }
        EXPECT_EQ(Find<QPushButton>(fresh, "cmdContinue")->isHidden(), !c.continueShown) << c.word;
        EXPECT_FALSE(Find<QTreeWidget>(fresh, "TreeView")->isHidden()) << c.word;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// In custom mode, the chooser replaces the tree until Continue is clicked. Ticking WEBCELLKEY12
// chooses the DATA field, and the view then shows only "Data=Price".
TEST_F(TreeWindow, CustomShowsTheChooserUntilContinue)
{
    AddListingModel();
    open("custom");
    EXPECT_TRUE(treeView()->isHidden());
    EXPECT_FALSE(Find<QTreeWidget>(form, "TVWWebCell")->isHidden());
    EXPECT_FALSE(button("cmdContinue")->isHidden());

    QTreeWidgetItem* data = form.chooserTree().find("WEBCELLKEY12");
    data->setCheckState(0, Qt::Checked); // through the window's check event
    button("cmdContinue")->click();

    EXPECT_FALSE(treeView()->isHidden());
    EXPECT_TRUE(Find<QTreeWidget>(form, "TVWWebCell")->isHidden());
    EXPECT_TRUE(button("cmdContinue")->isHidden());
    EXPECT_EQ(ChildTexts(node("WEB1")), QStringList{"Data=Price"});
    EXPECT_EQ(node("PROMPT1")->text(0), "PROMPT1 (PRICE)");
}

TEST_F(TreeWindow, ShowingAgainListsTheModelOnceMore)
{
    AddListingModel();
    Find<QLineEdit>(form, "txtDetail")->setText("DETAIL");
    // Each show() lists the model again. The second listing has exactly two more rows than the
    // first, for BEDS and its NAME node, so the old rows are not kept beside the new ones.
    form.show();
    const auto first = Rows(form.tree());
    form.hide();
    gPromptCells->Add(QStringLiteral("BEDS"));
    form.show();

    EXPECT_EQ(Rows(form.tree()).size(), first.size() + 2);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    form.hide();
}

TEST_F(TreeWindow, ClickingAWebCellNodeDefinesItsPromptOnce)
{
    AddListingWebCell(QStringLiteral("x12"), QStringLiteral("Price"), 3);
    open("DETAIL");
    const QTreeWidgetItem* group = node("PROMPT CELL GROUP");

    // Clicking the root, a group or a field node defines no prompt.
    for (const char* key : {"FIELDFERRY", "PROMPT CELL GROUP", "WEBCELL1ALIGN"})
        emit treeView()->itemClicked(node(key), 0);
    EXPECT_EQ(gPromptCells->Count(), 0);

    // A second click on the same web cell node does not add a second prompt. It defines PRICE from
    // the cell's text and sets the current prompt and web cell.
    emit treeView()->itemClicked(node("WEB1"), 0);
    emit treeView()->itemClicked(node("WEB1"), 0);

    ASSERT_EQ(gPromptCells->Count(), 1);
    EXPECT_EQ(gPromptCells->itemnumber(1)->Name, "PRICE");
    EXPECT_EQ(gPromptCell.peek(), gPromptCells->itemnumber(1));
    EXPECT_EQ(gWebCell.peek(), gWebCells->Item("x12"));
    ASSERT_EQ(group->childCount(), 1);
    EXPECT_EQ(group->child(0)->text(0), "PROMPT1 (PRICE)/Price");
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // A page mined again no longer holds the cell the node names.
    gWebCells = nullptr;
    // With the web cell list gone, defining a prompt from the node reports failure.
    EXPECT_FALSE(DefinePromptFromNode(form.tree(), node("WEB1")));
}

TEST_F(TreeWindow, CollapsingANodeCollapsesItsSiblings)
{
    for (const char* name : {"A", "B", "C", "D"})
        gPromptProfiles->Add(QString::fromLatin1(name));
    open("DETAIL");
    const QTreeWidgetItem* group = node("PROMPT PROFILE GROUP");
    for (int i = 0; i < group->childCount(); ++i)
        group->child(i)->setExpanded(true);

    // The node is collapsed first, and then the handler runs. The handler collapses every sibling
    // of that node.
    group->child(2)->setExpanded(false);
    form.TreeView_Collapse(group->child(2));
    for (int i = 0; i < group->childCount(); ++i)
        EXPECT_FALSE(group->child(i)->isExpanded()) << i;

    // Collapsing the root leaves its children, the groups, expanded.
    node("FIELDFERRY")->setExpanded(false);
    form.TreeView_Collapse(node("FIELDFERRY"));
    EXPECT_TRUE(group->isExpanded());
}

TEST_F(TreeWindow, NodeLevelsCountFromTheRoot)
{
    AddListingModel();
    open("DETAIL");
    EXPECT_EQ(TreeWhatLevel(node("FIELDFERRY")), 1);
    EXPECT_EQ(TreeWhatLevel(node("WEBCELL GROUP")), 2);
    EXPECT_EQ(TreeWhatLevel(node("WEB1")), 3);
    QTreeWidgetItem* deep = node("WEBCELL1DATA");
    // Four nodes are added below WEBCELL1DATA, which is at level 4, reaching level 8. The parent
    // at level 7 reports 7, and the node at level 8 reports 0.
    for (int level = 5; level <= 8; ++level)
        deep = form.tree().addChild(deep, QString::number(level), "deeper").item;
    EXPECT_EQ(TreeWhatLevel(deep->parent()), 7);
    EXPECT_EQ(TreeWhatLevel(deep), 0);
}

TEST_F(TreeWindow, SearchOptionsCanBeClearedAgain)
{
    AddListingModel();
    open("PROMPTCELLS");
    // Reset before each search, so the target-field option of the first search does not carry over
    // into the second.
    button("cmdReset")->click();
    Find<QRadioButton>(form, "optTargetFields")->setChecked(true);
    Find<QLineEdit>(form, "txtSearch")->setText("pricefld");
    button("cmdSearch")->click();
    // The found node is made current and set in bold, and the lower-case search text matches
    // "PRICEFLD".
    EXPECT_TRUE(KeyedTree::isBold(treeView()->currentItem()));
    EXPECT_EQ(treeView()->currentItem()->text(0), "Targetfield:PRICEFLD");

    button("cmdReset")->click();
    Find<QRadioButton>(form, "optNoField")->setChecked(true);
    Find<QCheckBox>(form, "ckbExactMatch")->setChecked(true);
    Find<QLineEdit>(form, "txtSearch")->setText("Data Cells:");
    button("cmdSearch")->click();
    EXPECT_EQ(treeView()->currentItem()->text(0), "Data Cells:1");
}

TEST_F(TreeWindow, PrintButtonsPrintTheWholeTree)
{
    AddListingModel();
    open("PROMPTCELLS");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("tree.pdf");
    // Replaces the print job with a PDF printer writing into the temporary directory, so the
    // printed lines can be read back.
    form.openPrintJob = [&] {
        auto printer = std::make_shared<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return OpenPrintJob(printer);
    };

    for (QPushButton* print : {button("cmdPrint"), button("cmdPrintPrompts")}) {
        print->click();
        const std::vector<PdfLine> lines = ReadPdfLines(pdf);
        // Each button prints one line per tree node, and the first line is the root text in bold.
        ASSERT_EQ(int(lines.size()), form.tree().count()) << print->text().toStdString();
        EXPECT_EQ(lines.front().text, "Prompt Cells");
        EXPECT_TRUE(lines.front().bold);
        // Removed so the next button's check reads only its own output.
        QFile::remove(pdf);
    }
}

// TREEID copies the shared page tree, keeping its parent links. The page is cleared at the end
// because CurrentPage is shared state.
TEST_F(TreeWindow, TheTreeIdViewCopiesThePageTree)
{
    PageTree& page = CurrentPage().tree;
    page.clear();
    page.addTop("ROOT", "ROOT")->setExpanded(true);
    page.add("ROOT", "MS__ID1", "[MS__ID1]HTMLTABLE");
    page.add("MS__ID1", "MS__ID2", "[MS__ID2]HTMLTABLECELL Data:Price");
    open("TREEID");

    EXPECT_EQ(form.tree().count(), 3);
    EXPECT_EQ(node("MS__ID2")->parent(), node("MS__ID1"));
    page.clear();
}

} // namespace
