#pragma once
// Folders of the program's own that hold a tree of files: the own files a
// page saved "complete" brings to the hand-over (saved_page_parts.h), in
// the user folder and beside the taken page. Such a folder is put in place
// and removed as a whole, from an open folder down (OpenOwnFolder), and
// nothing something else put in it is followed: a link is removed as a
// link, never what it leads to, and a FIFO is unlinked, never opened.

#include <QByteArray>
#include <QString>

namespace ff {

// Removes the folder `name` of the open folder `folder` with everything in
// it. A plain file, a link or anything else standing at `name` is left: it
// is none of the program's folders. True when no folder stands at `name`
// any more (also when none stood there).
bool RemoveOwnTree(int folder, const QByteArray& name);

// Puts the folder `name` of the open folder `from` in place as the last
// name of `toPath` in the open folder `to` (the folder of `toPath`, on the
// same file system), in place of the program's own folder that stood there,
// which goes; with an empty `name`, that folder only goes. The old folder is
// moved aside first and removed once the new one is in place, so `toPath`
// never holds half of either. "" when done; else why not, and nothing was
// moved: something that is no real folder at `toPath` (WrongKindText), or
// the system's reason.
QString ReplaceOwnFolder(int from, const QByteArray& name, int to, const QString& toPath);

} // namespace ff
