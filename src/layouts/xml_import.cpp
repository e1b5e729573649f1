#include "layouts/xml_import.h"

#include "common/error_handling.h"
#include "layouts/record_page_files.h"
#include "layouts/record_page_text.h"
#include "layouts/record_page_view.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QDomDocument>
#include <QXmlStreamReader>
#include <QFile>

namespace ff {

namespace {

const QString kXmlPageName = QStringLiteral("tempxml.htm");

// Rows in document order; an explicit stack, so a deeply nested file cannot
// exhaust the call stack.
void AppendTextRows(const QDomNode& root, QByteArray& page)
{
    std::vector<QDomNode> pending{root};
    while (!pending.empty()) {
        QDomNode node = pending.back();
        pending.pop_back();
        // CDATA sections are text of the document as well: a value exported
        // inside one is a value like any other.
        if (node.isText() || node.isCDATASection()) {
            page += NameValueLine(node.parentNode().nodeName(), node.nodeValue());
            continue;
        }
        for (QDomNode child = node.lastChild(); !child.isNull(); child = child.previousSibling())
            pending.push_back(child);
    }
}

} // namespace

namespace {

// Qt's document builder spends time that grows with the square of the
// nesting depth (200,000 levels froze the program for minutes); no listing
// export comes near this depth.
constexpr int kMaxXmlDepth = 1000;

// True when the document nests elements deeper than kMaxXmlDepth, found in
// one streaming pass; the file is read again from its start afterwards.
bool NestsTooDeep(QFile& file)
{
    QXmlStreamReader reader(&file);
    int depth = 0;
    bool tooDeep = false;
    while (!reader.atEnd() && !tooDeep) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: tooDeep = ++depth > kMaxXmlDepth; break;
        case QXmlStreamReader::EndElement: --depth; break;
        default: break; // a malformed document is reported by the builder
        }
    }
    file.seek(0);
    return tooDeep;
}

} // namespace

QString XmlPagePath(const QString& userDir)
{
    return UserFolderFile(userDir, kXmlPageName);
}

bool Parsexml2html(const QString& path, int /*recordNumber*/, const QString& userDir,
                   RecordPageView& view)
{
    ProcScope proc("ParseXml2Html");

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        CurrentDialogs().message(QStringLiteral("The XML file %1 could not be opened: %2.  "
                                                "No page was written.")
                                     .arg(path, file.errorString()));
        return false;
    }
    if (NestsTooDeep(file)) {
        CurrentDialogs().message(QStringLiteral("The XML file %1 could not be read: its elements "
                                                "are nested more than %2 levels deep.  No page "
                                                "was written.")
                                     .arg(path)
                                     .arg(kMaxXmlDepth));
        return false;
    }
    QDomDocument doc;
    QString error;
    int errorLine = 0;
    int errorColumn = 0;
    if (!doc.setContent(&file, &error, &errorLine, &errorColumn)) {
        CurrentDialogs().message(QStringLiteral("The XML file %1 could not be read: %2 "
                                                "(line %3, column %4).  No page was written.")
                                     .arg(path, error)
                                     .arg(errorLine)
                                     .arg(errorColumn));
        return false;
    }

    QByteArray page = PageHeadLine(path);
    page += RecordBeginRow(1) + page_piece::kLineEnd;
    AppendTextRows(doc, page);
    page += RecordEndRow() + page_piece::kLineEnd;
    page += PageTailLine();

    const QString pagePath = XmlPagePath(userDir);
    if (!proc.step([&] { WriteUserFolderPage(userDir, kXmlPageName, page); }))
        return false;

    view.yieldEvents(1);
    view.navigate(QUrl::fromLocalFile(pagePath));
    return true;
}

} // namespace ff
