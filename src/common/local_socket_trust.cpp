#include "common/local_socket_trust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Whether a folder or link of the way belongs to this user or to the
// system: no one else may then change where the way leads.
bool OwnedByUsOrSystem(const struct stat& info)
{
    return info.st_uid == ::geteuid() || info.st_uid == 0;
}

// Whether nobody but this user and the system can change what `path` names:
// every folder on the way, and every link followed, belongs to one of them,
// and a folder that others may write in (as /tmp) has the sticky bit, so
// that they cannot move or replace what is ours in it. A user who owns a
// folder on the way, or a link that leads there, could move the socket's
// folder away and let a later copy start beside the running one.
bool NoOneElseControls(const QString& path, int linksFollowed = 0)
{
    if (!QDir::isAbsolutePath(path) || linksFollowed > 40)
        return false;
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    for (qsizetype i = 0; i <= parts.size(); ++i) {
        struct stat info {};
        if (::lstat(QFile::encodeName(at).constData(), &info) != 0 || !OwnedByUsOrSystem(info))
            return false;
        if (S_ISLNK(info.st_mode)) {
            const QString target = QFile::symLinkTarget(at);
            if (target.isEmpty())
                return false;
            const QString rest = QStringList(parts.mid(i)).join(QLatin1Char('/'));
            return NoOneElseControls(rest.isEmpty() ? target : target + QLatin1Char('/') + rest, linksFollowed + 1);
        }
        if (!S_ISDIR(info.st_mode))
            return false;
        if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0)
            return false;
        if (i < parts.size())
            at = (at == QLatin1String("/") ? at : at + QLatin1Char('/')) + parts[i];
    }
    return true;
}

} // namespace

// Every program of this user walks the same list, so they all settle on the
// same folder and find each other there.
QStringList PrivateSocketFolderCandidates()
{
    QStringList folders;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        folders << QDir::cleanPath(runtime) + QStringLiteral("/fieldferry");
    const QString user = QString::number(::geteuid());
    // $TMPDIR as it is written, links and all (QDir::tempPath() would
    // resolve them), so that the way through them is looked at.
    const QString tmp = qEnvironmentVariable("TMPDIR");
    folders << QDir::cleanPath(tmp.isEmpty() || !QDir::isAbsolutePath(tmp) ? QStringLiteral("/tmp") : tmp)
                   + QStringLiteral("/fieldferry-") + user;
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

QString PrivateSocketFolder()
{
    for (const QString& folder : PrivateSocketFolderCandidates()) {
        // The way there is looked at first: a folder is never made where
        // another user could move it.
        if (NoOneElseControls(QFileInfo(folder).path()) && MakePrivateFolder(folder))
            return folder;
    }
    return {};
}

bool IsPrivateSocketFolder(const QString& folder)
{
    struct stat info {};
    return QDir::isAbsolutePath(folder) && NoOneElseControls(QFileInfo(folder).path())
        && ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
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
