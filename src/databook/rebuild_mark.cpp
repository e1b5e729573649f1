#include "databook/rebuild_mark.h"

#include "common/held_file_lock.h"
#include "common/host_helpers.h"
#include "common/text_utils.h"
#include "databook/databook_holder.h"
#include "databook/sql_errors.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <sys/stat.h>

namespace ff {

namespace {

// How often a program kept out looks whether the rebuild has ended.
constexpr int kLookAgainMs = 100;
// A mark being read by another program at the moment it is taken is tried
// again a few times; a rebuild does not wait longer for it.
constexpr int kTakeTries = 5;
constexpr int kTakeAgainMs = 10;

// A field of the note as the other program's message names it: one line,
// printable, short.
QString NoteField(const QByteArray& line)
{
    QString text = QString::fromUtf8(line).trimmed();
    for (QChar& c : text) {
        if (!c.isPrint())
            c = QLatin1Char('?');
    }
    return text.left(64);
}

} // namespace

QString RebuildMarkPath(const QString& databookPath)
{
    // Beside the file itself, also where its name is a link to it (a folder
    // on the way that is a link leads to the same folder either way). Asked
    // at every save: a link is resolved only where there is one.
    struct stat st {};
    QString file = databookPath;
    if (::lstat(QFile::encodeName(databookPath).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const QString real = QFileInfo(databookPath).canonicalFilePath();
        if (!real.isEmpty())
            file = real;
    }
    return file + QStringLiteral(".rebuilding");
}

RebuildMark::RebuildMark(const QString& databookPath) : path_(RebuildMarkPath(databookPath))
{
    // Readable by the office's other appraisers, whose programs read it.
    auto lock = std::make_unique<HeldFileLock>(path_, 0644);
    for (int tries = 0; tries < kTakeTries; ++tries) {
        const HeldFileLock::Outcome outcome = lock->tryTake();
        if (outcome == HeldFileLock::Outcome::Taken)
            break;
        if (outcome != HeldFileLock::Outcome::HeldElsewhere)
            return;
        QThread::msleep(kTakeAgainMs);
    }
    if (!lock->held())
        return;
    const QString note = OsUserName() + QLatin1Char('\n') + QSysInfo::machineHostName() + QLatin1Char('\n')
        + QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char('\n');
    lock->writeNote(note.toUtf8());
    lock_ = std::move(lock);
}

RebuildMark::~RebuildMark()
{
    // Removed while still held: another program that opens it in between
    // finds it held, then gone.
    if (lock_)
        QFile::remove(path_);
}

bool RebuildMark::taken() const
{
    return lock_ != nullptr;
}

std::optional<QString> RebuildHolder(const QString& databookPath)
{
    const QString path = RebuildMarkPath(databookPath);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    const std::optional<QByteArray> note = HeldFileLock::noteWhileHeld(path);
    if (!note)
        return std::nullopt;
    const QList<QByteArray> lines = note->split('\n');
    const QString user = NoteField(lines.value(0));
    const QString host = NoteField(lines.value(1));
    const QDateTime since = QDateTime::fromString(QString::fromLatin1(lines.value(2)).trimmed(), Qt::ISODate);
    return QuotedInMessage(HolderWords(QStringLiteral("Fieldferry"), user, host, since));
}

void WaitForRebuildByAnother(const QString& databookPath, int waitMs)
{
    std::optional<QString> holder = RebuildHolder(databookPath);
    if (!holder)
        return;
    // Waited for as the file's lock is: a small file's rebuild ends within a
    // save's wait, and the save then goes in.
    QElapsedTimer waited;
    waited.start();
    while (holder && waited.elapsed() < waitMs) {
        QThread::msleep(kLookAgainMs);
        holder = RebuildHolder(databookPath);
    }
    if (holder)
        throw DatabookBeingRebuilt(*holder);
}

} // namespace ff
