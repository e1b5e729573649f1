#pragma once
// The first worksheet of an Excel workbook becomes record pages: row 1 names
// the fields, every later row down to the first empty one is a record.

#include <QString>
#include <QStringList>

namespace ff {

class RecordPageView;

// A workbook name with every blank and ":" removed ("List Price:" gives
// "ListPrice").
QString CleanXlsName(const QString& cellText);

// Converts the workbook at path (a "FILE://" prefix is taken off) into
// PAGE1.htm... in the user folder. A workbook that cannot be read, whose
// names repeat, or whose pages would pass the budget of one import
// (RecordPageSet), shows a message and changes no page. Returns the number
// of pages written, or -1 when nothing was converted.
qint64 ParseXLS2Html(const QString& path, int recordNumber, const QString& userDir,
                     RecordPageView& view);

} // namespace ff
