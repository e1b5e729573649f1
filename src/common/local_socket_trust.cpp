#include "common/local_socket_trust.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cerrno>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ff {

bool MakePrivateFolder(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // Whatever is there now must be ours: a folder another user made first,
    // or a link to one, would let that user listen under our names.
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return false;
    return true;
}

namespace {

// The folders a socket may live in, in the order they are tried; every
// program of this user walks the same list, so they all settle on the same
// folder and find each other there.
QStringList SocketFolderCandidates()
{
    QStringList folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        folders << QDir::cleanPath(runtime) + QStringLiteral("/fieldferry");
    const QString user = QString::number(::geteuid());
    folders << QDir::tempPath() + QStringLiteral("/fieldferry-") + user;
    // The temporary folder is shared: another local user may make our name
    // there first. No other user can make a folder in our home, so the one
    // there always comes to be ours, and the running copy keeps its guard.
    QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home)) {
        const passwd* account = ::getpwuid(::geteuid());
        home = account && account->pw_dir ? QFile::decodeName(account->pw_dir) : QString();
    }
    if (!home.isEmpty() && QDir::isAbsolutePath(home))
        folders << QDir::cleanPath(home) + QStringLiteral("/.fieldferry-") + user;
    return folders;
}

} // namespace

QString PrivateSocketFolder()
{
    for (const QString& folder : SocketFolderCandidates()) {
        if (MakePrivateFolder(folder))
            return folder;
    }
    return {};
}

bool SocketPeerIsThisUser(qintptr socketDescriptor)
{
    if (socketDescriptor < 0)
        return false;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
}

} // namespace ff
