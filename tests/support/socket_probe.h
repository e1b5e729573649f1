#pragma once
// Knocking on a local socket as the other local user (other_user.h) with
// tests/programs/socket_probe, and opening a socket to every user so that
// what is left to refuse the other user is the server's own check.

#include "support/other_user.h"

#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <sys/stat.h>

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
