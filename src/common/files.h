#pragma once
// Files and paths: presence tests, the trailing folder separator, splitting
// a path for comparison, and the start-up step that installs a waiting copy
// of the updater.
//
// Folders carry a trailing "/" once they have passed CkRSlash and paths are
// built by concatenating such a folder and a file name. Paths keep their case
// for opening; files are found without case (see path_case.h).

#include <QByteArray>
#include <QString>

namespace ff {

// True when the last file dialog was cancelled by the user.
extern bool gDialogCancelled;

// True when `path` names a normal file (not hidden, not a folder) longer than
// 0 bytes. A missing, empty or hidden file and a folder all give false.
bool Fileexists(const QString& path);

// Fileexists of `file` in `folder` (joined with one "/"). A blank folder
// or file gives false: a file is never looked for in the current folder.
bool FileExistsIn(const QString& folder, const QString& file);

// True when `path` names an existing folder or file.
bool Direxists(const QString& path);

// True when `path` names an existing file, empty or hidden ones included.
bool FsoFileExists(const QString& path);

// True when an existing file may not be changed: the system refuses it (a
// read-only folder or storage) or no one has the right to write it (no
// write bit at all, which the user set on purpose, whoever runs the program).
bool IsReadOnlyFile(const QString& path);

// Gives a non-blank `path` one trailing separator: when the trimmed path does
// not end with "/" (or a stored "\"), the variable becomes the trimmed path
// and "/". Returns the variable trimmed; a blank path gives "" and stays.
QString CkRSlash(QString& path);

// Splits a path for comparison (all parts upper case): drive ("C:" or ""),
// folder (up to and including the last separator), name and extension (after
// the first ".", without it). Never use these pieces to open a file.
void ParseFileName(const QString& path, QString& drive, QString& folder, QString& name,
                   QString& extension);
QString FileNameOf(const QString& path);
QString FileExtOf(const QString& path);

// The trimmed text after the first "." ("*.mdb" and "mdb" give "mdb").
QString NormalizeExt(const QString& text);

// Copies a file byte for byte over `target`, which is replaced whole or
// not at all (a reader never sees half a copy). Raises AppError 75 naming
// the file that could not be read or written (something else than a plain
// file at the target's name, a link or a folder, is left: own_file.h), 61
// (disk full) when the disk had no room for the copy.
void CopyFileWhole(const QString& source, const QString& target);
// The same with `data` as the file's bytes.
void WriteFileWhole(const QString& target, const QByteArray& data);

// Notes whether "/G" or "/R" occurs on the command line (either case).
// Nothing acts on them; kept so the start-up reads its switches in one place.
struct CommandSwitches {
    bool g = false;
    bool r = false;
};
CommandSwitches ReadCommandSwitches(const QStringList& arguments);

// When "Update/update.exe" waits under the program folder `appDir`, copies it
// over "update.exe" there and deletes it. Every failure ends it silently: a
// read-only source stays, a target in use stays old.
void InstallPendingUpdater(const QString& appDir);

} // namespace ff
