#include "platform/page_network/judged_part_links.h"

#include "common/local_socket_trust.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace ff {

namespace {

const char kFolderPrefix[] = "page-parts-";

// Empties the folder of links opened as `folder` (only links of the
// program's are in such a folder) and removes it, as `name` in `parent`.
void RemoveLinksFolder(int parent, const char* name, int folder)
{
    if (DIR* entries = ::fdopendir(::dup(folder))) {
        while (const dirent* entry = ::readdir(entries)) {
            if (entry->d_name[0] != '.')
                ::unlinkat(folder, entry->d_name, 0);
        }
        ::closedir(entries);
    }
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes the folders of links that processes no longer running left in
// the private folder (a process killed, or one that ended without its
// objects' ends): a running process holds a lock on its own.
void RemoveLeftLinksFolders(const QByteArray& privateFolder)
{
    DIR* folder = ::opendir(privateFolder.constData());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strncmp(entry->d_name, kFolderPrefix, sizeof kFolderPrefix - 1) != 0)
            continue;
        const int left = ::openat(::dirfd(folder), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (left >= 0 && ::flock(left, LOCK_EX | LOCK_NB) == 0)
            RemoveLinksFolder(::dirfd(folder), entry->d_name, left);
        if (left >= 0)
            ::close(left);
    }
    ::closedir(folder);
}

// This process's folder of links, made on first use inside the user's
// private folder (local_socket_trust.h), locked while the process runs and
// removed as it ends; empty when it cannot be had.
class LinksFolder {
public:
    LinksFolder()
    {
        const QByteArray privateFolder = QFile::encodeName(PrivateSocketFolder());
        if (privateFolder.isEmpty())
            return;
        RemoveLeftLinksFolders(privateFolder);
        QByteArray name = privateFolder + '/' + kFolderPrefix + "XXXXXX";
        if (!::mkdtemp(name.data()))
            return;
        locked_ = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (locked_ < 0 || ::flock(locked_, LOCK_EX | LOCK_NB) != 0) {
            ::rmdir(name.constData());
            return;
        }
        path_ = name;
    }
    // A page still holding its links at the end lets them go here.
    ~LinksFolder()
    {
        if (!path_.isEmpty())
            RemoveLinksFolder(AT_FDCWD, path_.constData(), locked_);
        if (locked_ >= 0)
            ::close(locked_);
    }
    const QByteArray& path() const { return path_; }

private:
    QByteArray path_;
    int locked_ = -1;
};

const QByteArray& LinksFolderPath()
{
    static const LinksFolder folder;
    return folder.path();
}

// The extension the engine tells a local file's type by, when it is one.
QByteArray ExtensionOf(const QString& name)
{
    static const QRegularExpression extension(QStringLiteral("\\.([A-Za-z0-9]{1,10})$"));
    const QRegularExpressionMatch match = extension.match(name);
    return match.hasMatch() ? "." + match.captured(1).toLatin1() : QByteArray();
}

} // namespace

int JudgedPartLinks::DefaultMost()
{
    rlimit files {};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return 4096;
    return int(std::clamp<rlim_t>(files.rlim_cur / 4, 16, 4096));
}

JudgedPartLinks::JudgedPartLinks(int most) : most_(most) {}

JudgedPartLinks::~JudgedPartLinks()
{
    for (const Held& held : held_)
        Release(held);
}

QUrl JudgedPartLinks::open(const JudgedPartFile& file, const QString& name)
{
    static quint64 made = 0;
    const QByteArray& folder = LinksFolderPath();
    if (folder.isEmpty() || int(held_.size()) >= most_)
        return {};
    const int descriptor = OpenJudgedPartFile(file);
    if (descriptor < 0)
        return {};
    const QByteArray link = folder + '/' + QByteArray::number(++made) + ExtensionOf(name);
    if (::symlink(("/proc/self/fd/" + QByteArray::number(descriptor)).constData(), link.constData()) != 0) {
        ::close(descriptor);
        return {};
    }
    held_.push_back({descriptor, link, showing_});
    return QUrl::fromLocalFile(QFile::decodeName(link));
}

void JudgedPartLinks::nextShowing()
{
    ++showing_;
    while (!held_.empty() && held_.front().showing + 1 < showing_) {
        Release(held_.front());
        held_.pop_front();
    }
}

void JudgedPartLinks::Release(const Held& held)
{
    ::unlink(held.link.constData());
    ::close(held.descriptor);
}

} // namespace ff
