/*
 * Prints a tree by walking it in pre-order and sending each node to a TreePrintJob as an indent, a
 * bold state and a line of text. PainterJob paints on a QPrinter. Its begin opens the painter and
 * takes the page height. Its printLine wraps the text and moves a running y down, starting a new
 * page when a line would not fit. Its end closes the painter, and the destructor calls end too. A
 * job handed out by OpenPrintJob has already begun.
 */
#include "tree_viewer/tree_printing.h"

#include "common/text_utils.h"
#include "platform/dialogs/dialogs.h"
#include "tree_viewer/keyed_tree.h"
#include "tree_viewer/tree_keys.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <algorithm>

namespace ff {

namespace {

class PainterJob final : public TreePrintJob {
public:
    explicit PainterJob(std::shared_ptr<QPrinter> printer) : printer_(std::move(printer)) {}
    bool begin()
    {
        if (!painter_.begin(printer_.get()))
            return false;
        pageHeight_ = painter_.viewport().height();
        return true;
    }
    ~PainterJob() override { end(); }

    void setIndent(int twips) override { indent_ = twips; }
    void setBold(bool bold) override
    {
        QFont f = painter_.font();
        f.setBold(bold);
        painter_.setFont(f);
    }
    void printLine(const QString& text) override
    {
        const QFontMetrics metrics(painter_.font(), printer_.get());
        // Twips become device pixels at 1440 to the inch, so an indent of 1000 at 600 dpi gives x
        // = 416; the 64-bit product keeps a large indent from overflowing.
        const int x = int(qint64(indent_) * printer_->resolution() / 1440);
        // A node longer than the page goes on over the next lines at its own
        // indent rather than past the right margin, where it would be lost.
        // A node indented almost to the margin still gets a quarter of the
        // page.
        const int pageWidth = painter_.viewport().width();
        // On a page 4800 wide with x at 4500 the room left is 300, so the width becomes 1200.
        const int width = std::max(pageWidth - x, pageWidth / 4);
        for (const QString& line : WrapToWidth(text, painter_.font(), width)) {
            // The y_ > 0 test draws the first line of each page even when it alone is taller than
            // the page, so no page is ended empty.
            if (y_ > 0 && y_ + metrics.height() > pageHeight_) {
                printer_->newPage();
                y_ = 0;
            }
            // drawText takes the baseline, so the ascent is added to the line's top.
            painter_.drawText(x, y_ + metrics.ascent(), line);
            y_ += metrics.height();
        }
    }
    void end() override
    {
        // end can run twice, once from the caller and once from the destructor, and the active
        // check makes the second call do nothing.
        if (painter_.isActive())
            painter_.end();
    }

private:
    // The text cut into lines of at most `width` device pixels, at word
    // boundaries where it has them; always at least one line.
    QStringList WrapToWidth(const QString& text, const QFont& font, int width)
    {
        QTextLayout layout(text, font, printer_.get());
        QTextOption option;
        // A word wider than the line is broken inside it instead of overrunning the width.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QStringList lines;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            QString part = text.mid(line.textStart(), line.textLength());
            // The blank left at a word break stays on the line before it and is cut off here.
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
        // An empty text gives no line from the layout, so one empty line is added and the node
        // still takes its row.
        if (lines.isEmpty())
            lines << QString();
        return lines;
    }

    std::shared_ptr<QPrinter> printer_;
    QPainter painter_;
    int indent_ = 0;
    int y_ = 0;
    int pageHeight_ = 0;
};

void WalkNode(QTreeWidgetItem* node, int indent, bool printText, TreePrintJob& job)
{
    job.setIndent(indent);
    job.setBold(KeyedTree::isBold(node));
    // When texts are off, the indent and bold state are still sent for each node.
    if (printText)
        job.printLine(node->text(0));
    // Each level of children is printed kPrintIndentTwips further right than its parent.
    for (int i = 0; i < node->childCount(); ++i)
        WalkNode(node->child(i), indent + kPrintIndentTwips, printText, job);
}

// The node, then each of its following siblings.
void Walk(QTreeWidgetItem* node, bool printText, TreePrintJob& job)
{
    if (!node)
        return;
    if (QTreeWidgetItem* parent = node->parent()) {
        // The walk starts at the node's own index, so siblings before it are not printed.
        for (int i = parent->indexOfChild(node); i < parent->childCount(); ++i)
            WalkNode(parent->child(i), 0, printText, job);
    } else if (QTreeWidget* tree = node->treeWidget()) {
        for (int i = tree->indexOfTopLevelItem(node); i < tree->topLevelItemCount(); ++i)
            WalkNode(tree->topLevelItem(i), 0, printText, job);
    } else {
        // A node in no widget and with no parent is printed alone, with its subtree.
        WalkNode(node, 0, printText, job);
    }
}

} // namespace

QString NoPrinterMessage()
{
    return QStringLiteral("No printer could be found.  Check to make sure a default printer is selected or that "
                          "the printer exists and/or turned on (check for paper and toner/ink levels).");
}

std::unique_ptr<TreePrintJob> OpenPrintJob(std::shared_ptr<QPrinter> printer)
{
    // A null or invalid printer falls through to the message.
    if (printer && printer->isValid()) {
        auto job = std::make_unique<PainterJob>(std::move(printer));
        if (job->begin())
            return job;
    }
    // The message is also shown when begin fails, and the job is destroyed on return.
    CurrentDialogs().message(NoPrinterMessage());
    return nullptr;
}

std::unique_ptr<TreePrintJob> OpenDefaultPrinterJob()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // Without a default printer a null printer is passed, which shows the message.
    return OpenPrintJob(info.isNull() ? nullptr : std::make_shared<QPrinter>(info));
}

void PrintTree(QTreeWidgetItem* node, TreePrintJob& job) { Walk(node, true, job); }

void PrintTreePrompts(QTreeWidgetItem* node, const QString& groupName, TreePrintJob& job)
{
    // The group name, trimmed by UTrim, is compared with TreeKey(kPromptCellGroup), "PROMPT CELL
    // GROUP".
    Walk(node, UTrim(groupName) == TreeKey(kPromptCellGroup), job);
}

} // namespace ff
