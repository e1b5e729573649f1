#pragma once
// The engine's own shell (Debian's sqlite3), run as an office's IT runs it
// beside the program, for the tests of what it may do to a Databook file and
// of whether it gets in while the program holds the file.

#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

namespace ff::test {

// What the shell prints for `sql` on `book` (its errors after its output);
// the test fails where it does not run or end.
inline QString SqliteShell(const QString& book, const QString& sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {book, sql});
    const bool ended = shell.waitForFinished(60000);
    EXPECT_TRUE(ended) << "sqlite3 " << sql.toStdString();
    if (!ended) {
        shell.kill();
        shell.waitForFinished(5000);
    }
    return QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError()).trimmed();
}

// Whether the shell's write would get in now, without waiting: false while
// a connection holds the file's write lock ("database is locked").
inline bool ShellGetsTheWriteLock(const QString& book)
{
    return !SqliteShell(book, QStringLiteral("PRAGMA busy_timeout = 0; BEGIN IMMEDIATE; ROLLBACK;"))
                .contains(QLatin1String("database is locked"));
}

} // namespace ff::test
