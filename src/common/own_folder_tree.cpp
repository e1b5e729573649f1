#include "common/own_folder_tree.h"

#include "common/own_file.h"

#include <QFile>
#include <QFileInfo>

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

int OpenFolderAt(int folder, const QByteArray& name)
{
    int fd;
    do
        fd = ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// The names in the open folder, "." and ".." left out.
std::vector<QByteArray> NamesIn(int folder)
{
    std::vector<QByteArray> names;
    const int copy = ::dup(folder);
    if (copy < 0)
        return names;
    DIR* listing = ::fdopendir(copy);
    if (!listing) {
        ::close(copy);
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    return names;
}

// Empties the open folder: its folders are walked into without following a
// link; everything else is unlinked where it stands.
void RemoveEverythingIn(int folder, int depth)
{
    for (const QByteArray& name : NamesIn(folder)) {
        struct stat info {};
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (!S_ISDIR(info.st_mode)) {
            ::unlinkat(folder, name.constData(), 0);
            continue;
        }
        if (depth >= kMostDepth)
            continue;
        const int inner = OpenFolderAt(folder, name);
        if (inner < 0)
            continue;
        RemoveEverythingIn(inner, depth + 1);
        ::close(inner);
        ::unlinkat(folder, name.constData(), AT_REMOVEDIR);
    }
}

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

bool RemoveOwnTree(int folder, const QByteArray& name)
{
    struct stat info {};
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(info.st_mode))
        return false;
    const int inner = OpenFolderAt(folder, name);
    if (inner < 0)
        return false;
    RemoveEverythingIn(inner, 1);
    ::close(inner);
    return ::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT;
}

QString ReplaceOwnFolder(int from, const QByteArray& name, int to, const QString& toPath)
{
    const QByteArray toName = QFile::encodeName(QFileInfo(toPath).fileName());
    const QByteArray aside = toName + ".gone";
    struct stat info {};
    const bool standing = ::fstatat(to, toName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (standing && !S_ISDIR(info.st_mode))
        return WrongKindText(toPath, WrongKindOfOwnFile(toPath));
    // What an earlier run that ended part way left aside.
    RemoveOwnTree(to, aside);
    if (standing && ::renameat(to, toName.constData(), to, aside.constData()) != 0)
        return QStringLiteral("%1 could not be replaced: %2").arg(toPath, SystemReason(errno));
    if (!name.isEmpty() && ::renameat(from, name.constData(), to, toName.constData()) != 0) {
        const int error = errno;
        // The old folder goes back: nothing was moved.
        if (standing)
            ::renameat(to, aside.constData(), to, toName.constData());
        return QStringLiteral("%1 could not be replaced: %2").arg(toPath, SystemReason(error));
    }
    RemoveOwnTree(to, aside);
    return {};
}

} // namespace ff
