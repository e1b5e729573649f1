#pragma once
// The files the record pages live in: "PAGE<n>.htm" in the user folder,
// numbered from 1, found without regard to case.

#include <QByteArray>
#include <QString>

namespace ff {

// userDir/PAGE<n>.htm (the folder may lack its trailing "/").
QString RecordPagePath(const QString& userDir, qint64 n);

// The record number of a record page's file name ("page12.HTM" gives 12),
// 0 for any other name.
qint64 RecordPageNumber(const QString& fileName);

// Replaces the file with the content through a new file renamed into place,
// so a reader never sees half a page. Throws AppError (device I/O) when the
// file cannot be written.
void WritePageAtomically(const QString& path, const QByteArray& content);

// Removes the record pages numbered above n from the user folder (any
// spelling of the name), so the folder holds exactly the pages of the last
// conversion and no stale record can be stepped to or mined.
void RemoveRecordPagesAbove(const QString& userDir, qint64 n);

} // namespace ff
