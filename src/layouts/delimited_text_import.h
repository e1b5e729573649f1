#pragma once
// A delimited text file (CSV or TXT) becomes record pages: its first record
// names the fields, every later one is a record (DelimitedRecordReader).

#include <QString>
#include <QStringList>

namespace ff {

class RecordPageView;

// How a line is cut, from its counts of TABs, quotes and commas:
// 4 TABs with quoted fields, 2 TABs, 3 commas with quoted fields, 1 commas,
// 0 a line with at most three of either.
int DelimiterKind(const QString& line);

// Converts the file at path (a "FILE://" prefix is taken off) into
// PAGE1.htm... in the user folder, one page per record; a record with fewer
// fields than names shows "" for the rest, fields past the last name are not
// shown. Returns the number of pages written, or -1 when the file is
// missing, empty or unreadable, or its pages could not all be written or
// would pass the budget of one import (RecordPageSet): nothing is changed
// then, the pages from before stay.
qint64 ParseCSV2Html(const QString& path, int recordNumber, const QString& userDir,
                     RecordPageView& view);

} // namespace ff
