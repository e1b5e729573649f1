#pragma once
// Folders of the program's own that hold a tree of files: the own files a
// page saved "complete" brings to the hand-over (saved_page_parts.h), in
// the user folder and beside the taken page. Such a folder is put in place
// and removed as a whole, from an open folder down (OpenOwnFolder), and
// nothing something else put in it is followed: a link is removed as a
// link, never what it leads to, and a FIFO is unlinked, never opened.

#include <QByteArray>
#include <QString>

#include <vector>

namespace ff {

// Opens the folder `name` of the open folder `folder` (close-on-exec), never
// through a link; -1 when no real folder stands there.
int OpenFolderIn(int folder, const QByteArray& name);

// The names in the open folder in byte order, "." and ".." left out.
std::vector<QByteArray> NamesInFolder(int folder);

// Removes the folder `name` of the open folder `folder` with everything in
// it. A plain file, a link or anything else standing at `name` is left: it
// is none of the program's folders. True when no folder stands at `name`
// any more (also when none stood there).
bool RemoveOwnTree(int folder, const QByteArray& name);

// Puts the folder `name` of the open folder `from` in place as the last
// name of `toPath` in the open folder `to` (on the same file system). The
// program's own folder that stood there is moved first to `asideName` in
// the open folder `aside`, for the caller to remove (RemoveOwnTree) where
// the time that takes holds nothing up: unlinking a thousand files may wait
// seconds on a busy disk. With an empty `name` the old folder only goes
// aside. `toPath` never holds half of either folder. "" when done; else why
// not, and nothing was moved: something that is no real folder at `toPath`
// (WrongKindText), or the system's reason.
QString ReplaceOwnFolder(int from, const QByteArray& name, int to, const QString& toPath, int aside,
                         const QByteArray& asideName);

} // namespace ff
