#pragma once
// Another program that holds a Databook for long, as an office meets it: the
// engine's own shell (Debian's sqlite3) in a transaction begun EXCLUSIVE,
// as its VACUUM of a large file, a backup tool or another program's long
// write holds a file; psql holding the Databook's table with LOCK TABLE ...
// IN ACCESS EXCLUSIVE MODE, as an administrator's VACUUM FULL, CLUSTER or
// ALTER TABLE holds it on a server. It holds until it is let go, for a
// minute at most.

#include "common/lock_holders.h"
#include "databook/databook_holder.h"
#include "databook/db_connection.h"
#include "support/wait_for.h"

#include <QFile>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <gtest/gtest.h>

#include <limits>
#include <sys/stat.h>

namespace ff::test {

class OtherProgramHold {
public:
    static constexpr int kHoldsForMs = 60000;

    // Starts holding the Databook at `source` (a file's path or a server's
    // address) and returns once it holds it; the test fails where it does
    // not within a while.
    explicit OtherProgramHold(const QString& source) : source_(source)
    {
        if (IsServerDataSource(source)) {
            program_ = QStringLiteral("psql");
            process_.start(program_, {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"),
                                      QStringLiteral("ON_ERROR_STOP=1"), source});
            process_.write("BEGIN;\nLOCK TABLE \"COMPS\" IN ACCESS EXCLUSIVE MODE;\n");
        } else {
            program_ = QStringLiteral("sqlite3");
            process_.start(program_, {source});
            process_.write("BEGIN EXCLUSIVE;\n");
        }
        QTimer::singleShot(kHoldsForMs, &process_, [this] { letGo(); });
        DatabookProbe probe;
        held_ = WaitFor([&] { return probe.heldNow(source_); }, 20000);
        EXPECT_TRUE(held_) << program_.toStdString() << " did not take " << source_.toStdString() << ": "
                           << process_.readAllStandardError().toStdString();
    }
    ~OtherProgramHold() { end(); }
    OtherProgramHold(const OtherProgramHold&) = delete;
    OtherProgramHold& operator=(const OtherProgramHold&) = delete;

    bool held() const { return held_; }
    // The name its process goes by, which the program's words give.
    const QString& program() const { return program_; }
    // Whether the program can name it: a server shows its sessions; a file's
    // holder is named where this computer's kernel lists its locks (a
    // sandbox may list none).
    bool named() const
    {
        if (IsServerDataSource(source_))
            return true;
        struct stat st {};
        return ::stat(QFile::encodeName(source_).constData(), &st) == 0
            && !PosixLockHolders(static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), 0,
                                 std::numeric_limits<qint64>::max())
                    .isEmpty();
    }
    // How the program's words begin the holder's name: "(sqlite3 of ", or
    // nothing where it cannot name it.
    QString namedAs() const { return named() ? QStringLiteral("(%1 of ").arg(program_) : QString(); }
    // Ends its transaction and the program, without waiting for it (from a
    // timer while the program under test waits for the Databook).
    void letGo()
    {
        if (process_.state() == QProcess::NotRunning || letGo_)
            return;
        letGo_ = true;
        process_.write("ROLLBACK;\n");
        process_.closeWriteChannel();
    }

    // Lets go and waits until it has ended.
    void end()
    {
        letGo();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    QString source_;
    QString program_;
    QProcess process_;
    bool held_ = false;
    bool letGo_ = false;
};

} // namespace ff::test
