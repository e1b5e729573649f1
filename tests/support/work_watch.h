#pragma once
// Waits that hold on a busy machine. A program at work is known by the work
// it does, not by how soon it is done: a saved page of heavy photos that
// loads in 5 s alone took over 30 s beside other builds, its page's process
// decoding them all the while, while a load that hangs (a read waiting on a
// FIFO, two threads waiting on each other) does nothing at all. So a wait on
// a program gives up once the program has gone a while without working,
// however long its work takes.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <unistd.h>

namespace ff::test {

// The processor time, in ms, that the process `pid` and every process below
// it (a browser engine's page processes) have used so far; 0 when it has
// ended.
inline qint64 ProcessTreeCpuMs(qint64 pid)
{
    struct Process {
        qint64 parent;
        qint64 ticks;
    };
    QHash<qint64, Process> processes;
    QMultiHash<qint64, qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isProcess = false;
        const qint64 id = entry.toLongLong(&isProcess);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue; // not a process, or one that ended meanwhile
        // The fields after the name, which may itself hold spaces and
        // parentheses: state, parent, ... user time (the 12th), system time.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            continue;
        const qint64 parent = fields[1].toLongLong();
        processes.insert(id, {parent, fields[11].toLongLong() + fields[12].toLongLong()});
        children.insert(parent, id);
    }
    qint64 ticks = 0;
    QList<qint64> below{pid};
    while (!below.isEmpty()) {
        const qint64 id = below.takeLast();
        ticks += processes.value(id).ticks;
        below += children.values(id);
    }
    return ticks * 1000 / ::sysconf(_SC_CLK_TCK);
}

// Tells whether the processes of `pid` (it and those below it) have gone on
// working: whether they have used `kWorkMs` more of processor time since it
// last said so. What `notTheirs` counts (a thread that only changes files
// under the program, standing in for another writer) is not their work.
class WorkWatch {
public:
    // More than a browser engine's processes use idle in the 30 s that
    // callers wait (their timers, a collection of garbage: a few hundred ms),
    // and less than a page at work gets of a processor in that time however
    // busy the machine.
    static constexpr qint64 kWorkMs = 2000;

    explicit WorkWatch(qint64 pid, std::function<qint64()> notTheirs = {})
        : pid_(pid), notTheirs_(std::move(notTheirs)), mark_(worked())
    {
    }

    bool wentOn()
    {
        const qint64 now = worked();
        if (now - mark_ < kWorkMs)
            return false;
        mark_ = now;
        return true;
    }

private:
    qint64 worked() const { return ProcessTreeCpuMs(pid_) - (notTheirs_ ? notTheirs_() : 0); }

    const qint64 pid_;
    const std::function<qint64()> notTheirs_;
    qint64 mark_;
};

// Waits for `program` to end while it works; false once it has gone
// `quietMs` without working (nor ending).
inline bool EndsWhileWorking(QProcess& program, int quietMs = 30000)
{
    WorkWatch work(program.processId());
    QElapsedTimer quiet;
    quiet.start();
    while (program.state() != QProcess::NotRunning && !program.waitForFinished(250)) {
        if (work.wentOn())
            quiet.restart();
        else if (quiet.elapsed() >= quietMs)
            return false;
    }
    return true;
}

// Inside a program with an event loop: runs `stalled` once the program and
// the processes below it have gone `quietMs` without working, nor being told
// to have gone on (`wentOn`: a page's load progressed).
class StallBound {
public:
    StallBound(int quietMs, std::function<void()> stalled, std::function<qint64()> notOurs = {})
        : quietMs_(quietMs), stalled_(std::move(stalled)), work_(::getpid(), std::move(notOurs))
    {
        look_.setInterval(500);
        QObject::connect(&look_, &QTimer::timeout, &look_, [this] {
            if (work_.wentOn())
                quiet_.restart();
            else if (quiet_.elapsed() >= quietMs_) {
                stop();
                stalled_();
            }
        });
    }

    void start()
    {
        wentOn();
        look_.start();
    }
    void stop() { look_.stop(); }
    bool isActive() const { return look_.isActive(); }
    void wentOn() { quiet_.restart(); }

private:
    const int quietMs_;
    const std::function<void()> stalled_;
    WorkWatch work_;
    QElapsedTimer quiet_;
    QTimer look_;
};

} // namespace ff::test
