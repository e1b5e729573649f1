#include "databook/databook_wait.h"

#include "databook/databook_holder.h"
#include "databook/db_connection.h"
#include "databook/shown_data_source.h"
#include "platform/dialogs/busy_notice.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QList>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace ff {

namespace {

thread_local DatabookWait* tCurrent = nullptr;

// Between two tries, beside the engine: long enough for the window's
// events, short beside the engine's own wait, so a hold let go meanwhile
// is met at once.
constexpr int kPauseMs = 50;

bool OnTheWindowsThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

QString NoticeText(const QString& holder, const QString& source, int waitMs)
{
    return QStringLiteral("Waiting for another program%1, which holds the Databook %2.  Fieldferry waits for it "
                          "up to %3 seconds.")
        .arg(holder.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(holder),
             QDir::toNativeSeparators(ShownDataSource(source)))
        .arg((waitMs + 999) / 1000);
}

} // namespace

bool HeldByAnother(const AppError& e)
{
    if (dynamic_cast<const DatabookHeld*>(&e))
        return false;
    if (dynamic_cast<const DatabookBeingRebuilt*>(&e))
        return true;
    const auto* engine = dynamic_cast<const EngineError*>(&e);
    if (!engine)
        return false;
    if (engine->fromServer())
        return engine->code() == u"55P03";
    bool ok = false;
    const int code = engine->code().toInt(&ok);
    return ok && (code & 0xff) == 5; // SQLITE_BUSY and its extended codes
}

DatabookWait::DatabookWait(const DbConnection& db) : DatabookWait(db.path(), db.waitMs(), false) {}

DatabookWait::DatabookWait(const DbConnection& db, int waitMs) : DatabookWait(db.path(), waitMs, true) {}

DatabookWait::DatabookWait(const QString& source)
    : DatabookWait(source,
                   DbConnection::stepWaitMs(IsServerDataSource(source) ? SqlDialect::Postgres : SqlDialect::Sqlite),
                   false)
{
}

DatabookWait::DatabookWait(const QString& source, int waitMs, bool ownWait)
    : outer_(tCurrent), root_(tCurrent ? tCurrent->root_ : this), waitMs_(waitMs), ownWait_(ownWait), source_(source)
{
    restart();
    tCurrent = this;
}

void DatabookWait::restart()
{
    deadline_.setRemainingTime(waitMs_);
    if (outer_ && (!ownWait_ || outer_->deadline_ < deadline_))
        deadline_ = outer_->deadline_;
}

void DatabookWait::answered()
{
    // Outermost first: each step keeps no later a deadline than the one
    // around it.
    QList<DatabookWait*> chain;
    for (DatabookWait* step = tCurrent; step; step = step->outer_)
        chain.prepend(step);
    for (DatabookWait* step : chain)
        step->restart();
}

DatabookWait::~DatabookWait()
{
    tCurrent = outer_;
}

DatabookWait* DatabookWait::current()
{
    return tCurrent;
}

int DatabookWait::engineWaitMs() const
{
    return static_cast<int>(std::clamp<qint64>(deadline_.remainingTime(), 0, kEngineWaitMs));
}

void DatabookWait::waitToTryAgain(const AppError& held, DbConnection& db)
{
    DatabookWait& root = *root_;
    const qint64 left = deadline_.remainingTime();
    if (left <= 0) {
        if (const auto* rebuilt = dynamic_cast<const DatabookBeingRebuilt*>(&held))
            throw DatabookHeld(*rebuilt);
        // Whoever holds it now; where no one is found any more (it let go
        // at the last moment), whoever held it when the step first waited.
        QString holder = DatabookHolder(db);
        if (holder.isEmpty())
            holder = holder_;
        throw DatabookHeld(dynamic_cast<const EngineError&>(held), holder, root.waitMs_);
    }
    if (!waited_) {
        waited_ = true;
        holder_ = DatabookHolder(db);
        if (OnTheWindowsThread())
            notice_ = std::make_unique<BusyNotice>(NoticeText(holder_, source_, root.waitMs_));
    }
    const int pause = static_cast<int>(std::min<qint64>(left, kPauseMs));
    if (!OnTheWindowsThread()) {
        QThread::msleep(static_cast<unsigned long>(pause));
        return;
    }
    // The window paints and answers meanwhile; what the user does waits
    // until the step is over, as while the rebuild runs.
    QEventLoop loop;
    QTimer::singleShot(pause, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace ff
