/*
 * Removes and replaces the program's folder trees by descriptor rather than by path: each step
 * looks at or opens one name in an already open folder, never following a link. RemoveOwnTree
 * checks that a real folder stands at the name, lets RemoveEverythingIn empty it depth first from
 * a full listing (NamesInFolder), then removes it; ReplaceOwnFolder moves the old folder aside
 * before renaming the new one in.
 */
#include "common/own_folder_tree.h"

#include "common/own_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ff {

namespace {

// Deeper than any folder a browser saves; what lies deeper is left.
constexpr int kMostDepth = 64;

// Empties the open folder: its folders are walked into without following a
// link; everything else is unlinked where it stands.
void RemoveEverythingIn(int folder, int depth)
{
    // The whole listing is taken before anything is unlinked, so removals never disturb the
    // reading of the folder.
    for (const QByteArray& name : NamesInFolder(folder)) {
        struct stat info {};
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(info.st_mode)) {
            ::unlinkat(folder, name.constData(), 0);
            continue;
        }
        // A folder past the depth limit stays, and so does each folder holding it, as AT_REMOVEDIR
        // removes only an empty folder.
        if (depth >= kMostDepth)
            continue;
        // Fails when the name was swapped for a link or a file since the fstatat; the name is then
        // skipped.
        const int inner = OpenFolderIn(folder, name);
        if (inner < 0)
            continue;
        RemoveEverythingIn(inner, depth + 1);
        ::close(inner);
        ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    }
}

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

int OpenFolderIn(int folder, const QByteArray& name)
{
    int fd;
    do
        fd = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

std::vector<QByteArray> NamesInFolder(int folder)
{
    std::vector<QByteArray> names;
    // fdopendir takes the descriptor it is given and closedir closes it, so a copy keeps the
    // caller's descriptor open.
    const int copy = ::dup(folder);
    DIR* listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    // The copy shares the folder's reading position with the caller's
    // descriptor: from the start again, whoever read it before.
    ::rewinddir(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

bool RemoveOwnTree(int folder, const QByteArray& name)
{
    struct stat info {};
    // Nothing at the name already counts as removed; any other failure does not.
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return false;
    const int inner = OpenFolderIn(folder, name);
    if (inner < 0)
        return false;
    RemoveEverythingIn(inner, 1);
    ::close(inner);
    // ENOENT means something else removed the folder meanwhile, which is still the wanted outcome.
    return ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

QString ReplaceOwnFolder(int from, const QByteArray& name, int to, const QString& toPath, int aside,
                         const QByteArray& asideName)
{
    const QByteArray toName = QFile::encodeName(QFileInfo(toPath).fileName());
    struct stat info {};
    const bool standing = ::fstatat(to, toName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (standing && !S_ISDIR(info.st_mode))
        return WrongKindText(toPath, WrongKindOfOwnFile(toPath));
    // A rename onto a folder that is not empty fails, so the old folder must leave the name before
    // the new one can take it.
    if (standing && ::renameat(to, toName.constData(), aside, asideName.constData()) != 0)
        return QStringLiteral("%1 could not be replaced: %2").arg(toPath, SystemReason(errno));
    if (!name.isEmpty() && ::renameat(from, name.constData(), to, toName.constData()) != 0) {
        const int error = errno;
        // The old folder goes back: nothing was moved.
        if (standing)
            ::renameat(aside, asideName.constData(), to, toName.constData());
        return QStringLiteral("%1 could not be replaced: %2").arg(toPath, SystemReason(error));
    }
    return {};
}

} // namespace ff
