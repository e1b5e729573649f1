#pragma once
// The files the record pages live in: "PAGE<n>.htm" in the user folder,
// numbered from 1, found without regard to case.
//
// The program writes and removes files only inside the user folder and only
// under its own names: a blank or relative user folder names no folder (never
// the one the program was started from).

#include <QByteArray>
#include <QString>

namespace ff {

// userDir/fileName (the folder may lack its trailing "/"); "" when the user
// folder is blank or relative.
QString UserFolderFile(const QString& userDir, const QString& fileName);

// "PAGE<n>.htm", a record page's file name.
QString RecordPageName(qint64 n);
// userDir/PAGE<n>.htm; "" when there is no user folder (UserFolderFile).
QString RecordPagePath(const QString& userDir, qint64 n);

// The record number of a record page's file name ("page12.HTM" gives 12),
// 0 for any other name (the program never writes "PAGE012.htm").
qint64 RecordPageNumber(const QString& fileName);

// Replaces the file with the content through a new file renamed into place,
// so a reader never sees half a page. Throws AppError 76 (path not found)
// for a blank or relative path and device I/O when the file cannot be
// written.
void WritePageAtomically(const QString& path, const QByteArray& content);
// Its two halves: the content written to path + ".part" (the same errors;
// a ".part" file that could not be written whole is removed; something else
// at that name, a link, a FIFO or a folder, is named and left: own_file.h),
// and that file
// renamed over path (device I/O when it cannot be, the ".part" file
// removed). A set of pages put in place together (RecordPageSet) writes the
// first halves and is switched as one (record_page_switch.h).
QString PagePartPath(const QString& path);
void WritePagePart(const QString& path, const QByteArray& content);
void PutPagePartInPlace(const QString& path);
// The path of the page `fileName` in the user folder; without a user
// folder, AppError 76 names the page that was not written.
QString UserFolderPagePath(const QString& userDir, const QString& fileName);
// WritePageAtomically for the page `fileName` of the user folder (AppError
// 76 as UserFolderPagePath).
void WriteUserFolderPage(const QString& userDir, const QString& fileName, const QByteArray& content);

// Removes the record pages numbered above n from the user folder (any
// spelling of the name), so the folder holds exactly the pages of the last
// conversion and no stale record can be stepped to or mined; the ".part"
// files that killed page writes left go too. No user folder: nothing is
// removed.
void RemoveRecordPagesAbove(const QString& userDir, qint64 n);
// Removes only those ".part" files: every page stays.
void RemoveRecordPageParts(const QString& userDir);

} // namespace ff
