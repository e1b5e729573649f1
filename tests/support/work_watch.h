#pragma once
// Waits that hold on a busy machine. A program at work is known by the work
// it does, not by how soon it is done: a saved page of heavy photos that
// loads in 15 s alone took minutes beside other builds, its page's process
// decoding them all the while, while a load that hangs (a read waiting on a
// FIFO, two threads waiting on each other) does nothing at all. So a wait on
// a program gives up once the program has gone a while without working,
// however long its work takes. A thread that is ready to run but waits for a
// processor the machine has given to others is at work too: counting that
// wait, however busy the machine, a program that goes on is never taken for
// one that hangs.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <unistd.h>

namespace ff::test {

// The time, in ms, that each thread of the process `pid` and of the
// processes below it (a browser engine's page processes) has run or been
// ready to run so far, by the thread's id.
inline QHash<qint64, qint64> ThreadsAtWork(qint64 pid)
{
    QMultiHash<qint64, qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isProcess = false;
        const qint64 id = entry.toLongLong(&isProcess);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
        if (!isProcess || !stat.open(QIODevice::ReadOnly))
            continue; // not a process, or one that ended meanwhile
        // The fields after the name, which may itself hold spaces and
        // parentheses: state, parent, ...
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.insert(fields[1].toLongLong(), id);
    }
    QHash<qint64, qint64> threads;
    QList<qint64> below{pid};
    while (!below.isEmpty()) {
        const qint64 id = below.takeLast();
        below += children.values(id);
        const QString tasks = QStringLiteral("/proc/%1/task").arg(id);
        for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // Nanoseconds on a processor, waiting on a run queue; slices.
            QFile schedstat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
            if (!schedstat.open(QIODevice::ReadOnly))
                continue; // ended meanwhile
            const QList<QByteArray> times = schedstat.readAll().split(' ');
            if (times.size() >= 2)
                threads.insert(task.toLongLong(), (times[0].toLongLong() + times[1].toLongLong()) / 1000000);
        }
    }
    return threads;
}

// Tells whether the processes of `pid` (it and those below it) have gone on
// working: whether their threads have run, or waited to run, `kWorkMs` more
// since it last said so. Only what each thread adds counts: a page's process
// that ends (the engine starts another for the next page) takes its time
// with it, and the work of those that go on must not make that up first. The
// thread `notTheirs` names (one that only changes files under the program,
// standing in for another writer) does not work for them.
class WorkWatch {
public:
    // More than a browser engine's processes use idle in the 30 s that
    // callers wait (their timers, a collection of garbage: a few hundred ms),
    // and less than a page at work is given or made to wait in that time.
    static constexpr qint64 kWorkMs = 2000;

    explicit WorkWatch(qint64 pid, std::function<qint64()> notTheirs = {})
        : pid_(pid), notTheirs_(std::move(notTheirs)), seen_(ThreadsAtWork(pid_))
    {
    }

    bool wentOn()
    {
        const QHash<qint64, qint64> now = ThreadsAtWork(pid_);
        const qint64 notTheirs = notTheirs_ ? notTheirs_() : 0;
        for (auto thread = now.cbegin(); thread != now.cend(); ++thread) {
            if (thread.key() != notTheirs)
                workedMs_ += std::max<qint64>(0, thread.value() - seen_.value(thread.key()));
        }
        seen_ = now;
        if (workedMs_ < kWorkMs)
            return false;
        workedMs_ = 0;
        return true;
    }

private:
    const qint64 pid_;
    const std::function<qint64()> notTheirs_;
    QHash<qint64, qint64> seen_;
    qint64 workedMs_ = 0; // since it last said they went on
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
