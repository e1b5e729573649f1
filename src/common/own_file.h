#pragma once
// The program's own files, found by their names in folders that the user's
// other programs write in too: the drive root's lock file, the record pages'
// switch note and .part files, the copy of a handed-over page. Something
// else may stand at such a name: a FIFO, whose open or read waits for a
// writer that never comes; a symbolic link, or a hard link, through which a
// write lands in a file outside the program's folders; a folder. None of
// these is the program's own. Such a file is opened without following a
// link and without waiting, its kind is checked before a byte is read or
// written, and one of the wrong kind is left as it is and named to the user.
//
// The folders on the way count as much as the name: a folder below the drive
// root that is a link to one elsewhere would take every file written in it
// out of the program's folders. Below the drive root each folder is opened
// from the drive root down, one name at a time and without following a
// link, and the file is opened in the last one; a folder on the way that is
// no real folder is named and left as the file would be. (The drive root
// itself is the user's choice, and may be a link.) A path is below the
// drive root when a folder on it is the drive root's very folder (its
// device and inode), however the path spells it: through a link to the
// drive root, or by the real path of a drive root reached through a link.

#include <QString>

#include <sys/types.h>

class QFile;

namespace ff {

// What stands at `path` when it is no plain file of the program's own: "a
// folder", "a symbolic link", "a FIFO", "a socket", "a device", or "a file
// with another name too" (a hard link); "" when it names a plain file or
// nothing at all. The name itself is looked at: a link is not followed.
// (Where a folder of the program's own belongs, a plain file is "a file".)
QString WrongKindOfOwnFile(const QString& path);

// Why such a file was not opened, after its path: "it is a FIFO that
// Fieldferry did not make".
QString WrongKindReason(const QString& kind);

// The message that names such a file, says it is left as it is and asks the
// user to remove it ("<path> is a FIFO that Fieldferry did not make, so it is
// not used.  Fieldferry leaves it as it is; remove it"); without a closing
// full stop, as the error box adds one.
QString WrongKindText(const QString& path, const QString& kind);

// What stands in the way of the program's own folder `folder`, as a message
// (WrongKindText): the folder, or one on the way to it below the drive root,
// that is no real folder (a link to a folder elsewhere, a file); "" when
// none is (or when one is missing). A folder the user chose outside the
// drive root may be a link; there only something that is no folder at all
// (a file, a FIFO) is named. For writers that replace a file of the user's
// own by a rename, where a link at the name itself is theirs, and for
// writers of numbered files into a folder (SAVE PICTURES).
QString OwnFolderWayProblem(const QString& folder);

// What stands in the way of writing the program's own file at `path`, as a
// message (WrongKindText): a folder on the way below the drive root that is
// no real folder (a link to a folder elsewhere, a file), else something of
// the wrong kind at the name itself; "" when neither. For writers that put
// a new file in place by name (QSaveFile, a rename), which follow links.
QString OwnFileWayProblem(const QString& path);

// Makes the program's own folder `folder` and those on the way to it that
// are missing; below the drive root each one is made in the one before,
// found from the drive root down without following a link. "" when the
// folder is there; else the message that names what is in the way
// (WrongKindText) or says why it could not be made.
QString MakeOwnFolder(const QString& folder);

// Opens the program's own folder `folder` to work in it (openat, renameat):
// below the drive root each folder on the way is opened from the drive root
// down without following a link, as OpenOwnFile opens a file's folder; a
// folder the user chose elsewhere is opened by its path. The descriptor
// (close-on-exec), or -1: `problem` then holds the message that names what
// stands in the way (WrongKindText) or the system's reason, and is "" when
// the folder is missing.
int OpenOwnFolder(const QString& folder, QString* problem = nullptr);

// How the program's own file is opened.
enum class OwnFileAccess {
    Read,     // an existing file, to be read
    Update,   // read and written in place; made when missing
    Rewrite,  // emptied and written afresh; made when missing
};

// The outcome of OpenOwnFile.
struct OwnFileOpening {
    int fd = -1;       // the open file (close-on-exec, reads and writes wait as usual); -1 when not opened
    bool missing = false; // Read: nothing stands at the name
    QString wrongKind; // what stands there instead of a plain file (WrongKindOfOwnFile), or instead of a folder on the way
    QString wrongPath; // where it stands: the file's path, or that of the folder on the way
    QString error;     // the system's reason when it could not be opened otherwise

    bool opened() const { return fd >= 0; }
    // Why it was not opened, for a message after the file's path: the
    // wrong kind's reason, else the system's ("" when missing).
    QString reason() const;
    // The message that names what is of the wrong kind (WrongKindText);
    // "" when nothing is.
    QString wrongKindText() const;
};

// Opens the program's own file at `path`. Made files get `permissions`
// (less the user's umask). A FIFO, a socket or a device is never waited on,
// a link never followed, a folder never taken; for Update and Rewrite a
// file that has another name too is refused, and Rewrite empties the file
// only once it has been found a plain file of its own.
OwnFileOpening OpenOwnFile(const QString& path, OwnFileAccess access, mode_t permissions = 0666);

// The same into `file`, which then owns the descriptor (opened Unbuffered
// for writing, so that WriteWhole sees a cut write at once). False when it
// was not opened: `opening` says why.
bool OpenOwnFile(QFile& file, const QString& path, OwnFileAccess access, OwnFileOpening* opening = nullptr);

} // namespace ff
