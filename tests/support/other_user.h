#pragma once
// A second local user for tests of what this user's programs refuse to
// another's: the unprivileged user "nobody", taken on when the tests run as
// root (as the PostgreSQL test server does). Its programs are started with
// setpriv, which becomes the program itself, so the process's id is the
// program's and ending it ends the program. Elsewhere unavailableReason()
// says why the test cannot run.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <pwd.h>
#include <unistd.h>

namespace ff::test {

// Hands a file, or a folder with everything under it, to a user.
inline void ChownTree(const QString& path, uid_t uid, gid_t gid)
{
    if (::chown(QFile::encodeName(path).constData(), uid, gid) != 0)
        return;
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink())
        return;
    for (const QFileInfo& child :
         QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        ChownTree(child.absoluteFilePath(), uid, gid);
}

class OtherUser {
public:
    // "" when the tests can act as another user here.
    static QString unavailableReason()
    {
        if (::geteuid() != 0)
            return QStringLiteral("the tests do not run as root, so they cannot act as another user");
        if (!::getpwnam("nobody") || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            return QStringLiteral("no user 'nobody' or no setpriv to act as it");
        return {};
    }

    static uid_t uid() { return ::getpwnam("nobody")->pw_uid; }
    static gid_t gid() { return ::getpwnam("nobody")->pw_gid; }

    // Hands `path` (and what it holds) to the other user.
    static void give(const QString& path) { ChownTree(path, uid(), gid()); }

    // Starts `program args` as the other user.
    static void start(QProcess& process, const QString& program, const QStringList& args)
    {
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=%1").arg(uid()), QStringLiteral("--regid=%1").arg(gid()),
                                  QStringLiteral("--clear-groups"), QStringLiteral("--"), program} + args);
    }
};

// Sets an environment variable for the object's life.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), previous_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    QByteArray previous_;
    bool had_;
};

} // namespace ff::test
