#pragma once
// Printing the cell tree: one line per node in pre-order (a node, its whole
// subtree, then its next sibling), each level 500 twips further right, in
// bold where the node is bold. A node longer than the page's width goes on
// over the next lines at its own indent. The lines run on over as many pages
// as they need.
//
// A print job stands for the printer: the form opens one on the default
// printer (tests on a PDF file), the routines write into it, and the caller
// ends it.

#include <QString>
#include <memory>

class QPrinter;
class QTreeWidgetItem;

namespace ff {

inline constexpr int kPrintIndentTwips = 500;

// The message when no printer can be reached.
QString NoPrinterMessage();

class TreePrintJob {
public:
    virtual ~TreePrintJob() = default;
    // The horizontal print position of the next line, in twips from the
    // left margin.
    virtual void setIndent(int twips) = 0;
    virtual void setBold(bool bold) = 0;
    virtual void printLine(const QString& text) = 0;
    // Ends the document: the printer prints it.
    virtual void end() = 0;
};

// A job on a printer, its lines in the printer's default font; a line that
// no longer fits on the page starts a new one. Without a printer, or when it
// cannot start a document, the user is shown NoPrinterMessage() once and
// the result is null.
std::unique_ptr<TreePrintJob> OpenPrintJob(std::shared_ptr<QPrinter> printer);

// OpenPrintJob on the system's default printer.
std::unique_ptr<TreePrintJob> OpenDefaultPrinterJob();

// Prints the node and each of its following siblings, each followed by its
// subtree.
void PrintTree(QTreeWidgetItem* node, TreePrintJob& job);
// The same walk; texts are printed only when the group name, trimmed and
// upper-cased, is "PROMPT CELL GROUP" (positions and bold are set either
// way).
void PrintTreePrompts(QTreeWidgetItem* node, const QString& groupName, TreePrintJob& job);

} // namespace ff
