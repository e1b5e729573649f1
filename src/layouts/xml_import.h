#pragma once
// An XML file becomes one page, tempxml.htm in the user folder, holding the
// whole file as one record: a row for each text of the document, named by
// the element that holds it.

#include <QString>

namespace ff {

class RecordPageView;

// The page the XML import writes into the user folder.
QString XmlPagePath(const QString& userDir);

// Converts the XML file at path. The document is parsed whole before the
// page is written: a missing or malformed file shows a message naming the
// fault and writes nothing. The record counter is not touched. Returns true
// when the page was written.
bool Parsexml2html(const QString& path, int recordNumber, const QString& userDir,
                   RecordPageView& view);

} // namespace ff
