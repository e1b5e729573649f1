// Printing the tree to a PDF file and reading the lines back: indents by
// level, bold where the node is bold, page breaks that lose no line, and the
// message when there is no printer.

#include "tree_fixture.h"

#include "pdf_lines.h"
#include "tree_viewer/tree_printing.h"

#include <QPrinter>
#include <QTemporaryDir>

using namespace ff;
using namespace ff::test;

namespace {

// Each test prints to tree.pdf in a temporary folder and reads the printed lines back with their
// position, page and boldness.
class TreePrinting : public TreeViewerTest {
protected:
    // Every call returns a new printer that writes to the same file, so each job in a loop
    // overwrites the file before it is read.
    std::shared_ptr<QPrinter> pdfPrinter()
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    }

    QTemporaryDir dir;
    // dir is declared before pdf, so it already exists when pdf is set from it.
    QString pdf = dir.filePath(QStringLiteral("tree.pdf"));
};

TEST_F(TreePrinting, EachLevelPrintsFurtherRightAndBoldNodesPrintBold)
{
    const auto root = tree.addRoot("R", "Fieldferry");
    tree.addChild(root.item, "A", "Beds");
    const auto b = tree.addChild(root.item, "B", "Baths");
    tree.addChild(b.item, "C", "Full baths");
    KeyedTree::setBold(b.item, true);

    auto job = OpenPrintJob(pdfPrinter());
    ASSERT_TRUE(job);
    PrintTree(tree.first(), *job);
    job->end();

    const std::vector<PdfLine> lines = ReadPdfLines(pdf);
    ASSERT_EQ(lines.size(), 4u);
    // Twenty twips make one point, so this is one level's indent in the points that PdfLine
    // positions use.
    const double indentPoints = kPrintIndentTwips / 20.0;
    const struct {
        const char* text;
        int level;
        bool bold;
    } expected[] = {{"Fieldferry", 0, false}, {"Beds", 1, false}, {"Baths", 1, true}, {"Full baths", 2, false}};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].text, expected[i].text);
        // Positions are measured from the root's line, so the page margin cancels out; a tolerance
        // of one point allows for rounding.
        EXPECT_NEAR(lines[i].left - lines[0].left, expected[i].level * indentPoints, 1.0) << expected[i].text;
        EXPECT_EQ(lines[i].bold, expected[i].bold) << expected[i].text;
        if (i > 0) {
            EXPECT_GT(lines[i].top, lines[i - 1].top);
        }
    }
}

TEST_F(TreePrinting, ALongTreeRunsOverPagesWithoutLosingALine)
{
    // Nodes 1, 11, 21 and so on hang under the root, and each node after them under the one
    // before, which gives chains ten levels deep. The three-digit numbers ("Node 007") let the
    // text check confirm print order.
    const auto root = tree.addRoot("R", "Node 000");
    QTreeWidgetItem* parent = root.item;
    for (int i = 1; i < 300; ++i) {
        // Ten levels deep, then back to the root's children.
        const auto node = tree.addChild(i % 10 == 1 ? root.item : parent, QString::number(i),
                                        QStringLiteral("Node %1").arg(i, 3, 10, QLatin1Char('0')));
        parent = node.item;
    }

    auto job = OpenPrintJob(pdfPrinter());
    ASSERT_TRUE(job);
    PrintTree(tree.first(), *job);
    job->end();

    const std::vector<PdfLine> lines = ReadPdfLines(pdf);
    ASSERT_EQ(lines.size(), 300u);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(lines[std::size_t(i)].text, QStringLiteral("Node %1").arg(i, 3, 10, QLatin1Char('0')));
    // Three hundred lines fill more than one page, so the last line is on page 3 or later.
    EXPECT_GE(lines.back().page, 3);
    // Top positions start again on each new page, so only lines that share a page are compared.
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].page == lines[i - 1].page) {
            EXPECT_GT(lines[i].top, lines[i - 1].top) << i;
        }
}

TEST_F(TreePrinting, ANodeLongerThanThePageWrapsAtItsIndentAndLosesNoWord)
{
    // A rule's memo or a page's text can run far past a page's width.
    QStringList words;
    // Ninety words, memo01 to memo90, joined by spaces after "ParameterMemo=", make one node far
    // wider than a page.
    for (int i = 1; i <= 90; ++i)
        words << QStringLiteral("memo%1").arg(i, 2, 10, QLatin1Char('0'));
    const QString longText = QStringLiteral("ParameterMemo=") + words.join(QLatin1Char(' '));
    const auto root = tree.addRoot("R", "Fieldferry");
    const auto group = tree.addChild(root.item, "G", "Rules");
    tree.addChild(group.item, "L", longText);
    tree.addChild(group.item, "N", "Next node");

    auto job = OpenPrintJob(pdfPrinter());
    ASSERT_TRUE(job);
    PrintTree(tree.first(), *job);
    job->end();

    const std::vector<PdfLine> lines = ReadPdfLines(pdf);
    // Root, group, at least two pieces of the long node, and "Next node".
    ASSERT_GE(lines.size(), 5u) << "the long node took one line";
    EXPECT_EQ(lines.front().text, "Fieldferry");
    EXPECT_EQ(lines.back().text, "Next node");
    // Everything between the group's line and the last line is a piece of the long node.
    const std::vector<PdfLine> wrapped(lines.begin() + 2, lines.end() - 1);
    QStringList printed;
    for (const PdfLine& line : wrapped) {
        printed << line.text;
        EXPECT_NEAR(line.left, wrapped.front().left, 1.0) << line.text.toStdString();
        // Inside the right margin, as wide as the left one.
        EXPECT_LE(line.left + line.width, line.pageWidth - lines.front().left + 1.0) << line.text.toStdString();
    }
    // Joining the pieces with single spaces gives back the exact text, so lines break only at
    // spaces and no word is lost or split.
    EXPECT_EQ(printed.join(QLatin1Char(' ')), longText);
    // The long node sits two levels deep, and every wrapped piece keeps that indent.
    EXPECT_NEAR(wrapped.front().left - lines.front().left, 2 * kPrintIndentTwips / 20.0, 1.0);
    EXPECT_GT(lines.back().top, wrapped.back().top);
}

TEST_F(TreePrinting, PromptPrintingPrintsOnlyForThePromptGroup)
{
    const auto root = tree.addRoot("R", "Prompt Cells");
    tree.addChild(root.item, "A", "PRICE");

    // The padded lower-case group name still counts as the prompt group and prints both nodes,
    // while the web cell group prints no line.
    for (const auto& [group, lines] : {std::pair<QString, std::size_t>{" prompt cell group ", 2},
                                       std::pair<QString, std::size_t>{"WEBCELL GROUP", 0}}) {
        auto job = OpenPrintJob(pdfPrinter());
        ASSERT_TRUE(job);
        PrintTreePrompts(tree.first(), group, *job);
        job->end();
        EXPECT_EQ(ReadPdfLines(pdf).size(), lines) << group.toStdString();
    }
}

TEST_F(TreePrinting, NoPrinterSaysSoOnce)
{
    // A null printer and a file in a folder that does not exist both fail to open, and each
    // failure shows the message once, giving two messages.
    EXPECT_FALSE(OpenPrintJob(nullptr));
    auto unwritable = std::make_shared<QPrinter>();
    unwritable->setOutputFormat(QPrinter::PdfFormat);
    unwritable->setOutputFileName(dir.filePath(QStringLiteral("missing/folder/tree.pdf")));
    EXPECT_FALSE(OpenPrintJob(unwritable));
    EXPECT_EQ(dialogs.messages(), (QStringList{NoPrinterMessage(), NoPrinterMessage()}));
    EXPECT_TRUE(NoPrinterMessage().startsWith("No printer could be found.  Check"));
}

} // namespace
