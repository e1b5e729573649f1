#pragma once
// Making what was written reach the disk, for the writes that must hold
// after a power cut as well as after a kill: a kill leaves everything the
// program handed to the system, a power cut only what reached the disk, and
// in no promised order.

#include <QString>

namespace ff {

// Syncs the folder itself: the names made, renamed or removed in it are on
// the disk when it returns. Nothing is done for a folder that cannot be
// opened (the writes into it failed already).
void SyncFolder(const QString& folder);

// Syncs every file of the file system that holds `path`, in one call
// (syncfs): cheaper than a sync per file for a set of thousands of files
// written together. False, with errno set, when the system reports that
// written data could not reach the disk.
bool SyncFileSystemOf(const QString& path);

} // namespace ff
