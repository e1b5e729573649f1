#include "databook/nocase_rebuild.h"

#include "databook/data_control_transaction.h"
#include "databook/db_connection.h"
#include "databook/nocase_collation.h"
#include "databook/rebuild_mark.h"
#include "platform/dialogs/busy_notice.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <exception>
#include <functional>
#include <optional>

namespace ff {

namespace {

// The rebuild writes every page of the table: with the engine's usual page
// cache (2 MB) it spills changed pages to the file hundreds of times, each
// spill syncing the journal to the disk first (55 syncs at 100,000 records,
// where 16 MB takes 11; on a disk whose sync takes 10 ms, seconds at a
// million). A much larger cache costs more in memory taken page by page
// than it saves.
void RebuildSettings(DbConnection& db)
{
    db.exec(QStringLiteral("PRAGMA cache_size = -16384")); // 16 MB, for the rebuild's own connection
}

FileBroughtUpToDate BringUpToDateHere(const QString& path, int waitMs, bool readOnly)
{
    FileBroughtUpToDate done;
    DbConnection db;
    db.openFile(path, readOnly);
    db.setWaitMs(waitMs);
    RebuildSettings(db);
    // beginWrite brings the file up to date, holding its lock.
    InOneTransaction(db, [&] {
        if (!db.rebuiltAtBegin())
            return;
        done.madeNonUnique = db.noCaseIndexesMadeNonUnique();
        // Read within the rebuild's own transaction, through the folds it
        // has just filled.
        done.keysHeldTwice = KeysHeldTwice(db);
    }, /*forWriting=*/true);
    return done;
}

// Runs `work` on a thread of its own and gives back what it gave (or throws
// what it threw) once it has ended; meanwhile this thread's events run,
// the user's input held back, and `notice` is shown.
FileBroughtUpToDate RunBeside(const QString& notice, const std::function<FileBroughtUpToDate()>& work)
{
    std::optional<FileBroughtUpToDate> result;
    std::exception_ptr failure;
    QThread* thread = QThread::create([&] {
        try {
            result = work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    {
        QEventLoop loop;
        QObject::connect(thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        const BusyNotice shown(notice);
        thread->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    thread->wait();
    delete thread;
    if (failure)
        std::rethrow_exception(failure);
    return result.value_or(FileBroughtUpToDate{});
}

} // namespace

bool RebuildsBeside(const QString& path)
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread() && QFileInfo(path).isFile();
}

QString BringingUpToDateNotice(const QString& path)
{
    return QStringLiteral("Bringing the Databook %1 up to date: an older version of the program wrote it, and its "
                          "records are indexed anew, once.  A large Databook takes a while.")
        .arg(QDir::toNativeSeparators(path));
}

void AwaitRebuildByAnother(const QString& path)
{
    constexpr int kLookAgainMs = 200;
    const std::optional<QString> holder = RebuildHolder(path);
    if (!holder || !RebuildsBeside(path))
        return;
    const BusyNotice shown(QStringLiteral("Waiting for %1, which is bringing the Databook %2 up to date: an older "
                                          "version of the program wrote it.  Fieldferry opens it once that is done.")
                               .arg(*holder, QDir::toNativeSeparators(path)));
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (!RebuildHolder(path))
            loop.quit();
    });
    look.start(kLookAgainMs);
    QTimer::singleShot(kMostRebuildWaitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

FileBroughtUpToDate BringFileUpToDate(const QString& path, int waitMs, bool readOnly)
{
    if (!RebuildsBeside(path))
        return BringUpToDateHere(path, waitMs, readOnly);
    return RunBeside(BringingUpToDateNotice(path), [&] { return BringUpToDateHere(path, waitMs, readOnly); });
}

} // namespace ff
