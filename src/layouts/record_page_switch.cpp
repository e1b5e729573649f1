#include "layouts/record_page_switch.h"

#include "common/app_error.h"
#include "common/disk_sync.h"
#include "common/own_file.h"
#include "common/whole_write.h"
#include "layouts/record_page_files.h"
#include "layouts/record_page_set.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace ff {

namespace {

const QString kNoteName = QStringLiteral("RecordPages.switch");

QString Folder(const QString& userDir) { return QDir(userDir.trimmed()).path(); }

QString SystemReason() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Something else than the program's note at the note's name (a FIFO, a
// link, a folder), or a user folder that is a link to a folder elsewhere, is
// named to the user and left as it is, and with it the record pages: read,
// it could hold the program forever or lead it to a file elsewhere, and the
// note written over a link would land outside the user folder. `text` is
// the message that names it (WrongKindText).
[[noreturn]] void RaiseWrongKindOfNote(const QString& text) { RaiseError(err::DeviceIO, text); }

// The note, written whole and on the disk with its name when this returns.
void WriteNote(const QString& userDir, qint64 count)
{
    const QString path = RecordPageSwitchNotePath(userDir);
    // QSaveFile writes to the file a link leads to, and through a linked
    // folder: nothing but a note of the program's own (or none) may stand
    // at the name, in the program's own folders.
    if (const QString problem = OwnFileWayProblem(path); !problem.isEmpty())
        RaiseWrongKindOfNote(problem);
    QSaveFile note(path);
    // QSaveFile syncs the note's content before it takes its name.
    if (!note.open(QIODevice::WriteOnly | QIODevice::Unbuffered)
        || !WriteWhole(note, QByteArray::number(count) + '\n') || !note.commit())
        RaiseWriteFailure(note, path, err::DeviceIO);
    SyncFolder(Folder(userDir));
}

// The count the note names; nullopt without a note. A note that cannot be
// read, or names more pages than a set may have, names no page: whatever set
// it switched to, only an empty folder is sure not to mix two.
std::optional<qint64> NotedCount(const QString& userDir)
{
    const QString path = RecordPageSwitchNotePath(userDir);
    if (path.isEmpty())
        return std::nullopt;
    QFile note;
    OwnFileOpening opening;
    const bool opened = OpenOwnFile(note, path, OwnFileAccess::Read, &opening);
    if (opening.missing)
        return std::nullopt;
    if (!opening.wrongKind.isEmpty())
        RaiseWrongKindOfNote(opening.wrongKindText());
    bool ok = false;
    const qint64 count = opened ? note.read(64).trimmed().toLongLong(&ok) : 0;
    return ok && count >= 0 && count <= kMostRecordPages ? count : 0;
}

} // namespace

std::function<void()>& RecordPageWriteStepHook()
{
    static std::function<void()> hook;
    return hook;
}

void RecordPageWriteStep()
{
    if (const auto& hook = RecordPageWriteStepHook())
        hook();
}

QString RecordPageSwitchNotePath(const QString& userDir) { return UserFolderFile(userDir, kNoteName); }

void CommitRecordPageSet(const QString& userDir, qint64 count)
{
    if (RecordPageSwitchNotePath(userDir).isEmpty())
        return;
    // The pages' own writes skip a sync each (thousands of them took
    // minutes); one sync of the file system puts them all on the disk.
    if (!SyncFileSystemOf(Folder(userDir)))
        RaiseError(err::DeviceIO, QStringLiteral("Cannot write %1: %2").arg(userDir.trimmed(), SystemReason()));
    RecordPageWriteStep();
    WriteNote(userDir, count);
    RecordPageWriteStep();
}

void PutCommittedRecordPagesInPlace(const QString& userDir, qint64 count)
{
    const QString note = RecordPageSwitchNotePath(userDir);
    for (qint64 n = 1; n <= count; ++n) {
        const QString page = RecordPagePath(userDir, n);
        const QString part = PagePartPath(page);
        const bool renamed = std::rename(QFile::encodeName(part).constData(), QFile::encodeName(page).constData()) == 0;
        const int error = errno;
        // A .part file that is gone took its name in an earlier run.
        if (!renamed && !(error == ENOENT && !QFile::exists(part))) {
            // Any other failure leaves new pages among old ones: the folder
            // goes over to no record page at all, by a note of its own, so
            // that a kill during the clearing cannot leave a mix either.
            const QString why = QString::fromLocal8Bit(std::strerror(error));
            try {
                WriteNote(userDir, 0);
            } catch (const AppError&) {
                // The clearing goes on without it.
            }
            RemoveRecordPagesAbove(userDir, 0);
            SyncFolder(Folder(userDir));
            QFile::remove(note);
            RaiseError(err::DeviceIO, QStringLiteral("Cannot write %1: %2").arg(page, why));
        }
        RecordPageWriteStep();
    }
    RemoveRecordPagesAbove(userDir, count);
    RecordPageWriteStep();
    if (note.isEmpty())
        return;
    SyncFolder(Folder(userDir));
    RecordPageWriteStep();
    // Once the pages stand, the note has done its work; a note whose
    // removal a power cut loses is finished again at the next start, to the
    // same end.
    QFile::remove(note);
    RecordPageWriteStep();
}

bool FinishInterruptedRecordPageSwitch(const QString& userDir)
{
    const std::optional<qint64> count = NotedCount(userDir);
    if (!count)
        return false;
    PutCommittedRecordPagesInPlace(userDir, *count);
    return true;
}

void SettleRecordPages(const QString& userDir)
{
    if (!FinishInterruptedRecordPageSwitch(userDir))
        RemoveRecordPageParts(userDir);
}

} // namespace ff
