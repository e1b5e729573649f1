#pragma once
// The report peer (tests/programs/report_peer) as a child process for one
// test: started on a script under the current drive root (make the test's
// TempDriveRoot first), its log read back line by line, and ended, killed
// or stopped on demand. Every wait is bounded. It may run as the other
// local user (other_user.h), with an environment of the test's choosing.

#include "support/other_user.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/types.h>

namespace ff::test {

// The comparable-slot macros a report peer answers (macro file -> the slot
// variables it sets): the first `setPerPage` slots of each page of three are
// set, each to value(variable name).
inline QJsonObject SlotMacros(int setPerPage, const std::function<QString(const QString& var)>& value)
{
    const struct {
        const char* file;
        const char* prefix;
        int first;
    } sets[] = {{"KVDSALE1.BAS", "SC_", 1}, {"KVDSALE2.BAS", "SC_", 4}, {"KVDSALE3.BAS", "SC_", 7},
                {"KVDRENT1.BAS", "RC_", 1}, {"KVDRENT2.BAS", "RC_", 4}, {"KVDRENT3.BAS", "RC_", 7},
                {"KVDLIST1.BAS", "LC_", 1}, {"KVDLIST2.BAS", "LC_", 4}};
    QJsonObject macros;
    for (const auto& set : sets) {
        QJsonObject vars;
        for (int k = set.first; k < set.first + setPerPage; ++k) {
            const QString var = QLatin1String(set.prefix) + QString::number(k);
            vars.insert(var, value(var));
        }
        macros.insert(QLatin1String(set.file), vars);
    }
    return macros;
}

struct ReportPeerOptions {
    bool asOtherUser = false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

class ReportPeerProcess {
public:
    explicit ReportPeerProcess(const QJsonObject& script, const ReportPeerOptions& options = {})
    {
        const QString scriptPath = dir_.filePath(QStringLiteral("script.json"));
        QFile file(scriptPath);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write(QJsonDocument(script).toJson());
        file.close();
        QFile(logPath()).open(QIODevice::WriteOnly);
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.setProcessEnvironment(options.environment);
        const QString program = QStringLiteral(FF_BINARY_DIR "/tests/report_peer");
        if (options.asOtherUser) {
            OtherUser::give(dir_.path());
            OtherUser::start(process_, program, {scriptPath, logPath()});
        } else {
            process_.start(program, {scriptPath, logPath()});
        }
        if (!process_.waitForStarted(10000))
            return;
        QByteArray out;
        while (!out.contains("ready\n") && process_.waitForReadyRead(10000))
            out += process_.readAllStandardOutput();
        started_ = out.contains("ready\n");
    }

    ~ReportPeerProcess()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill(); // a stopped process ends on SIGKILL too
            process_.waitForFinished(10000);
        }
    }

    ReportPeerProcess(const ReportPeerProcess&) = delete;
    ReportPeerProcess& operator=(const ReportPeerProcess&) = delete;

    bool started() const { return started_; }
    // Once a peer that did not start has ended: its exit code.
    int exitCode()
    {
        process_.waitForFinished(10000);
        return process_.exitCode();
    }
    bool running() const { return process_.state() == QProcess::Running; }
    QString stderrText() { return QString::fromUtf8(process_.readAllStandardError()); }

    // Every step the peer logged, in order.
    QStringList log() const
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    void clearLog() const { QFile(logPath()).resize(0); }

    // Ends the peer at once and waits (bounded) until it is gone.
    void kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }
    // Freezes the peer: it still holds its socket, but answers nothing.
    void stop() { ::kill(pid_t(process_.processId()), SIGSTOP); }
    // Lets a stopped peer go on: it answers what waited for it.
    void resume() { ::kill(pid_t(process_.processId()), SIGCONT); }

private:
    QString logPath() const { return dir_.filePath(QStringLiteral("peer.log")); }

    QTemporaryDir dir_;
    QProcess process_;
    bool started_ = false;
};

} // namespace ff::test
