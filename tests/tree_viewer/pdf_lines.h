/*
 * Runs poppler's pdftohtml in XML mode on a printed PDF and turns its output into PdfLine records
 * in document order. Two regular-expression passes do the work: the first maps each fontspec id to
 * whether its family name contains "Bold", and the second walks page and text elements together.
 * Each page element updates the current page number and width, which are then copied onto every
 * text line that follows it. If the tool fails or times out, the function records a test failure
 * and returns an empty vector.
 */
#pragma once
// Reading a printed PDF back: each text line with its page, its left edge
// and width in points, the page's width, and whether it is set in a bold
// face (poppler's pdftohtml).

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTextDocumentFragment>
#include <gtest/gtest.h>
#include <vector>

namespace ff::test {

// One line of printed text, as pdftohtml places it.
struct PdfLine {
    int page = 0;
    double left = 0; // points from the page's left edge
    // Points down from the page's top edge, because pdftohtml's XML measures top from the top.
    double top = 0;
    double width = 0; // points
    double pageWidth = 0;
    QString text;
    bool bold = false;
};

inline std::vector<PdfLine> ReadPdfLines(const QString& pdf)
{
    QProcess p;
    // -i skips images, -q silences messages, -stdout sends the XML to the pipe, and -zoom 1 keeps
    // coordinates at one unit per point.
    p.start(QStringLiteral("pdftohtml"),
            {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-q"), QStringLiteral("-stdout"),
             QStringLiteral("-zoom"), QStringLiteral("1"), pdf});
    // A run that takes longer than 30 seconds or exits with a nonzero code yields no lines, so a
    // caller's size check fails too.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftohtml failed on " << pdf.toStdString() << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    const QString xml = QString::fromUtf8(p.readAllStandardOutput());
    QHash<QString, bool> boldFonts;
    // Boldness is judged by font family name alone, keyed by fontspec id.
    static const QRegularExpression fontspec(QString::fromLatin1(R"re(<fontspec id="(\d+)"[^>]*family="([^"]*)")re"));
    for (auto m = fontspec.globalMatch(xml); m.hasNext();) {
        const auto f = m.next();
        boldFonts.insert(f.captured(1), f.captured(2).contains(QStringLiteral("Bold")));
    }
    std::vector<PdfLine> lines;
    // A single alternation keeps page and text elements in document order. Groups 1 and 2 come
    // from a page element, and groups 3 to 7 come from a text element. Because "." does not cross
    // a line break, each text element must sit on one line.
    static const QRegularExpression item(
        QString::fromLatin1(R"re(<page number="(\d+)"[^>]*width="([\d.]+)"|<text top="([\d.]+)" left="([\d.]+)" width="([\d.]+)"[^>]*font="(\d+)"[^>]*>(.*)</text>)re"));
    int page = 0;
    double pageWidth = 0;
    for (auto m = item.globalMatch(xml); m.hasNext();) {
        const auto t = m.next();
        // Group 1 is set only when the page branch matched.
        if (!t.captured(1).isEmpty()) {
            page = t.captured(1).toInt();
            pageWidth = t.captured(2).toDouble();
            continue;
        }
        const QString inner = t.captured(7);
        // fromHtml drops tags and decodes entities. A line also counts as bold when its inner
        // markup opens with <b>, even if its font is not bold.
        lines.push_back({page, t.captured(4).toDouble(), t.captured(3).toDouble(), t.captured(5).toDouble(), pageWidth,
                         QTextDocumentFragment::fromHtml(inner).toPlainText(),
                         boldFonts.value(t.captured(6)) || inner.startsWith(QStringLiteral("<b>"))});
    }
    return lines;
}

} // namespace ff::test
