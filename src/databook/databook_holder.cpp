#include "databook/databook_holder.h"

#include "common/app_error.h"
#include "common/lock_holders.h"
#include "common/text_utils.h"
#include "databook/databook_wait.h"
#include "databook/db_connection.h"
#include "databook/rebuild_mark.h"

#include <QDateTime>
#include <QFile>
#include <QSqlQuery>

#include <sys/stat.h>

namespace ff {

namespace {

// The bytes of a file on which the engine takes its locks (its pending
// byte, its reserved byte and the range of its readers' locks).
constexpr qint64 kEngineLockFirstByte = 0x40000000;
constexpr qint64 kEngineLockLastByte = kEngineLockFirstByte + 2 + 510 - 1;

QString FileHolder(const QString& path)
{
    if (const std::optional<QString> rebuilding = RebuildHolder(path))
        return *rebuilding;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    const QList<FileLockHolder> holders = PosixLockHolders(static_cast<quint64>(st.st_dev),
                                                           static_cast<quint64>(st.st_ino), kEngineLockFirstByte,
                                                           kEngineLockLastByte);
    if (holders.isEmpty())
        return {};
    const FileLockHolder& h = holders.first();
    return QuotedInMessage(HolderWords(h.program.isEmpty() ? QStringLiteral("a program") : h.program, h.user,
                                       QStringLiteral("this computer"))
                           + QStringLiteral(", process %1").arg(h.pid));
}

QString ServerHolder(DbConnection& db)
{
    if (db.transactionDepth() > 0)
        return {};
    QString table;
    try {
        table = db.resolveTable(QStringLiteral("COMPS"));
    } catch (const AppError&) {
        return {};
    }
    // A lock on the table that keeps a read or a write out (asked for and
    // waited on too: those asked after it wait behind it), then a lock of
    // one of its keys (DbConnection::holdKey). Other users' sessions show
    // their user and program; their computer and times only to those who
    // may see them.
    QSqlQuery q(db.database());
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT COALESCE(a.application_name, ''), COALESCE(a.usename, ''), "
        "COALESCE(a.client_hostname, host(a.client_addr), ''), EXTRACT(EPOCH FROM a.xact_start)::float8 "
        "FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
        "WHERE l.pid <> pg_backend_pid() AND ("
        "(l.locktype = 'relation' AND l.relation = to_regclass(?) "
        "AND l.database = (SELECT oid FROM pg_database WHERE datname = current_database()) "
        "AND l.mode IN ('ShareLock', 'ShareRowExclusiveLock', 'ExclusiveLock', 'AccessExclusiveLock')) "
        "OR (l.locktype = 'advisory' AND l.objsubid = 2 AND l.classid = (hashtext(?)::bigint & 4294967295)::oid)) "
        "ORDER BY l.locktype = 'relation' DESC, l.mode = 'AccessExclusiveLock' DESC, l.granted DESC, a.xact_start "
        "LIMIT 1"));
    q.addBindValue(DbConnection::quoted(table));
    q.addBindValue(DbConnection::keyLockClass(table));
    if (!q.exec() || !q.next())
        return {};
    const QString program = q.value(0).toString().trimmed();
    // A client that gives no name of its own is named by its session.
    return QuotedInMessage(HolderWords(program.isEmpty() ? QStringLiteral("a session") : program,
                                       q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                                       q.value(3).isNull() ? QDateTime()
                                                           : QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(
                                                                 q.value(3).toDouble() * 1000.0))));
}

} // namespace

QString HolderWords(const QString& program, const QString& user, const QString& where, const QDateTime& since)
{
    QString words = program;
    if (!user.isEmpty())
        words += QStringLiteral(" of ") + user;
    if (!where.isEmpty())
        words += QStringLiteral(" on ") + where;
    if (since.isValid()) {
        const QDateTime local = since.toLocalTime();
        words += QStringLiteral(", since ")
            + local.toString(local.date() == QDate::currentDate() ? QStringLiteral("HH:mm")
                                                                  : QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    return words;
}

DatabookProbe::DatabookProbe() = default;

DatabookProbe::~DatabookProbe() = default;

bool DatabookProbe::heldNow(const QString& source)
{
    try {
        if (!db_ || source_ != source || !db_->isOpen()) {
            db_ = std::make_unique<DbConnection>();
            source_ = source;
            db_->openDataSource(source);
            db_->setWaitMs(0);
        }
        db_->useFileAtItsName();
        const auto heldBy = [](const AppError& e) { return HeldByAnother(e); };
        if (db_->dialect() == SqlDialect::Postgres) {
            const QString table = DbConnection::quoted(db_->resolveTable(QStringLiteral("COMPS")));
            db_->begin();
            try {
                db_->exec(QStringLiteral("LOCK TABLE %1 IN ROW EXCLUSIVE MODE NOWAIT").arg(table));
            } catch (const AppError& e) {
                db_->rollback();
                return heldBy(e);
            }
            db_->rollback();
            return false;
        }
        // (A file this user may only read refuses the write: no one's hold.)
        db_->exec(QStringLiteral("BEGIN IMMEDIATE"));
        db_->exec(QStringLiteral("ROLLBACK"));
        return false;
    } catch (const AppError& e) {
        const bool held = HeldByAnother(e);
        if (!held)
            db_.reset(); // opened anew at the next ask
        return held;
    }
}

QString DatabookHolder(DbConnection& db)
{
    if (!db.isOpen())
        return {};
    return db.dialect() == SqlDialect::Postgres ? ServerHolder(db) : FileHolder(db.path());
}

} // namespace ff
