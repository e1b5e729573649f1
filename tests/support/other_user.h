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
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <pwd.h>
#include <sys/stat.h>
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

namespace ff::test {

// Knocks on a local socket as the other user with tests/programs/socket_probe
// and returns what it saw: "closed", "answered <bytes>", "no answer" or
// "not connected". Events run meanwhile, so a server of this process can
// take the connection.
inline QString ProbeAsOtherUser(const QString& socket, const QStringList& message)
{
    QProcess probe;
    QEventLoop loop;
    QObject::connect(&probe, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&probe, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    OtherUser::start(probe, QStringLiteral(FF_BINARY_DIR "/tests/socket_probe"), QStringList{socket} + message);
    if (probe.state() != QProcess::NotRunning)
        loop.exec();
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished(10000);
    }
    return QString::fromUtf8(probe.readAllStandardOutput()).trimmed() +
           QString::fromUtf8(probe.readAllStandardError()).trimmed();
}

// Lets every user through the folders and into the socket, as a mistake or
// a link through a shared folder would: what is left to refuse another
// user is the server's own check.
inline void OpenToEveryone(const QStringList& folders, const QString& socket)
{
    for (const QString& folder : folders)
        ::chmod(QFile::encodeName(folder).constData(), 0711);
    ::chmod(QFile::encodeName(socket).constData(), 0777);
}

} // namespace ff::test
