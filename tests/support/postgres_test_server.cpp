/*
 * Starts and manages one throwaway PostgreSQL server per commit kind for the whole test process.
 * instance() creates a server on first call for each kind, keeps it in a static holder, records
 * why it failed otherwise, and registers an exit handler whose reset runs the destructor and so
 * stop(). start() runs initdb into a temporary folder, then pg_ctl on a free loopback port. The
 * other methods open short-lived connections to the "postgres" database as the superuser to end
 * sessions, reload configuration, switch TLS or create databases. When the process is root, each
 * server program runs through runuser as "nobody", and the files it needs are handed to that user.
 */
#include "postgres_test_server.h"

#include "other_user.h"
#include "wait_for.h"

#include "databook/db_connection.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace ff::test {

namespace {

// The role initdb makes the cluster's owner; every administrative connection signs in as it, with
// no password under trust sign-in.
const QString kSuperUser = QStringLiteral("ffadmin");

// A single string for both commit kinds, so a later failure replaces an earlier one's text; it
// stays empty while nothing has failed.
QString& Reason()
{
    static QString reason;
    return reason;
}

// The newest installed server's program folder ("" when none).
QString ServerBinFolder()
{
    QDir base(QStringLiteral("/usr/lib/postgresql"));
    QStringList versions = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Numeric collation sorts version folders newest first, e.g. "9.6", "16", "13" become "16",
    // "13", "9.6", so "16" is not put after "9.6" as plain text order would.
    std::sort(versions.begin(), versions.end(), [&](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& v : versions) {
        const QString bin = base.filePath(v + QStringLiteral("/bin"));
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable() && QFileInfo(bin + QStringLiteral("/pg_ctl")).isExecutable())
            return bin;
    }
    // Fallback when no version folder has both programs: the folder of the initdb found on PATH.
    const QString initdb = QStandardPaths::findExecutable(QStringLiteral("initdb"));
    const QString pgctl = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
    return !initdb.isEmpty() && !pgctl.isEmpty() ? QFileInfo(initdb).absolutePath() : QString();
}

// Port 0 lets the system pick a free port; the probe closes on return, so another process can take
// the port before pg_ctl binds it, which is why start() retries. Returns 0 when listening fails.
int FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// One server a kind of commits.
std::unique_ptr<PostgresTestServer>& Holder(PostgresTestServer::Commits commits)
{
    static std::unique_ptr<PostgresTestServer> servers[2];
    // Index 0 holds the Fast server, 1 the Durable one.
    return servers[commits == PostgresTestServer::Commits::Durable ? 1 : 0];
}

} // namespace

PostgresTestServer* PostgresTestServer::instance(Commits commits)
{
    static bool tried[2] = {false, false};
    // Set before the attempt, so a failed start is never retried: later calls just return null,
    // and unavailableReason() says why.
    bool& triedThis = tried[commits == Commits::Durable ? 1 : 0];
    if (!triedThis) {
        triedThis = true;
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
            Reason() = QStringLiteral("Qt's PostgreSQL driver (QPSQL, package libqt6sql6-psql) is not installed");
        } else {
            // The constructor is private, hence new rather than make_unique.
            std::unique_ptr<PostgresTestServer> s(new PostgresTestServer(commits));
            QString why;
            if (s->start(why))
                Holder(commits) = std::move(s);
            else
                Reason() = why;
        }
        // Stop the server when the process ends, whatever the tests did.
        if (commits == Commits::Durable)
            std::atexit([] { Holder(Commits::Durable).reset(); });
        else
            std::atexit([] { Holder(Commits::Fast).reset(); });
    }
    // Null when the driver is missing or start() failed.
    return Holder(commits).get();
}

QString PostgresTestServer::unavailableReason()
{
    return Reason();
}

bool PostgresTestServer::start(QString& why)
{
    bin_ = ServerBinFolder();
    if (bin_.isEmpty()) {
        why = QStringLiteral("the PostgreSQL server programs (initdb, pg_ctl; package postgresql) are not installed");
        return false;
    }
    QTemporaryDir temp(QDir::tempPath() + QStringLiteral("/ff-pg-XXXXXX"));
    if (!temp.isValid()) {
        why = QStringLiteral("no temporary folder for the cluster");
        return false;
    }
    // The cluster must outlive this function; stop() removes the folder instead.
    temp.setAutoRemove(false);
    tempRoot_ = temp.path();
    dataDir_ = tempRoot_ + QStringLiteral("/data");
    // Passed to -k, so the server's Unix socket lives in this private folder.
    QDir().mkpath(tempRoot_ + QStringLiteral("/socket"));

    // The server refuses to run as root.
    asNobody_ = ::geteuid() == 0;
    if (asNobody_) {
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || QStandardPaths::findExecutable(QStringLiteral("runuser")).isEmpty()) {
            why = QStringLiteral("running as root without the user 'nobody' or runuser to start the server as");
            return false;
        }
        // Lets "nobody" write the data and socket folders that root created.
        ChownTree(tempRoot_, nobody->pw_uid, nobody->pw_gid);
    }
    // Merges stdout and stderr into `output`; succeeds only on a normal exit with code 0 within
    // `timeoutMs`.
    auto run = [&](const QString& program, const QStringList& args, int timeoutMs, QString& output) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(tempRoot_);
        if (asNobody_)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} + args);
        else
            p.start(program, args);
        const bool done = p.waitForFinished(timeoutMs);
        output = QString::fromLocal8Bit(p.readAll());
        return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };

    QString out;
    if (!run(bin_ + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), dataDir_, QStringLiteral("-U"), kSuperUser, QStringLiteral("--auth=trust"),
              QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
             120000, out)) {
        why = QStringLiteral("initdb failed: ") + out.right(400);
        return false;
    }
    // Up to five tries, each with a fresh port, in case another process took the port FreePort
    // found.
    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
        port_ = FreePort();
        QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1")
                              .arg(port_)
                              .arg(tempRoot_ + QStringLiteral("/socket"));
        if (commits_ == Commits::Fast)
            options += QStringLiteral(" -c fsync=off -c synchronous_commit=off -c full_page_writes=off");
        // Kept so startServer() restarts with the same port and commit settings.
        startOptions_ = options;
        // -w makes pg_ctl wait until the server accepts connections, for at most 60 s (-t); the 90
        // s process limit is longer so pg_ctl's own limit is reached first.
        running_ = run(bin_ + QStringLiteral("/pg_ctl"),
                       {QStringLiteral("-D"), dataDir_, QStringLiteral("-o"), options, QStringLiteral("-l"),
                        tempRoot_ + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("-t"),
                        QStringLiteral("60"), QStringLiteral("start")},
                       90000, out);
    }
    if (!running_) {
        QFile log(tempRoot_ + QStringLiteral("/server.log"));
        log.open(QIODevice::ReadOnly);
        why = QStringLiteral("pg_ctl could not start the server: ") + out.right(300) + QString::fromLocal8Bit(log.readAll().right(400));
        // Removes the temporary folder; running_ is false here, so no signal is sent.
        stop();
        return false;
    }
    return true;
}

void PostgresTestServer::stop()
{
    // Plain signals rather than pg_ctl: this also runs after the test's
    // application object has gone. SIGQUIT is the server's immediate stop.
    if (running_) {
        QFile pidFile(dataDir_ + QStringLiteral("/postmaster.pid"));
        // The first line of postmaster.pid is the server's process id; 0 when the file cannot be
        // read.
        const pid_t pid = pidFile.open(QIODevice::ReadOnly) ? pidFile.readLine().trimmed().toInt() : 0;
        if (pid > 0 && ::kill(pid, SIGQUIT) == 0) {
            // Signal 0 only checks that the process still exists; 500 polls of 20 ms bound the
            // wait at about 10 s.
            for (int i = 0; i < 500 && ::kill(pid, 0) == 0; ++i) {
                const timespec pause{0, 20'000'000};
                ::nanosleep(&pause, nullptr);
            }
        }
        running_ = false;
    }
    if (!tempRoot_.isEmpty())
        QDir(tempRoot_).removeRecursively();
    // Cleared so a second stop() (the destructor after a failed start) removes nothing again.
    tempRoot_.clear();
}

PostgresTestServer::~PostgresTestServer()
{
    stop();
}

namespace {

// Runs a server program as the server's user with a 90 s bound; true only on a normal exit with
// code 0.
bool RunServerProgram(const QString& program, const QStringList& args, bool asNobody, const QString& folder)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setWorkingDirectory(folder);
    if (asNobody)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    return p.waitForFinished(90000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

int PostgresTestServer::endConnections(const QString& source)
{
    const QString database = source.section(QLatin1Char('/'), -1);
    ff::DbConnection admin;
    admin.openDataSource(serverFolder() + QStringLiteral("postgres"));
    // The second argument waits until each connection is gone.
    return admin
        .scalar(QStringLiteral("SELECT count(*) FILTER (WHERE pg_terminate_backend(pid, 10000)) FROM pg_stat_activity "
                               "WHERE datname = ? AND pid <> pg_backend_pid()"),
                {database})
        .toInt();
}

bool PostgresTestServer::stopServer()
{
    // Fast mode rolls back open transactions and disconnects clients rather than waiting for them
    // to leave.
    return RunServerProgram(bin_ + QStringLiteral("/pg_ctl"),
                            {QStringLiteral("-D"), dataDir_, QStringLiteral("-m"), QStringLiteral("fast"),
                             QStringLiteral("-w"), QStringLiteral("stop")},
                            asNobody_, tempRoot_);
}

bool PostgresTestServer::startServer()
{
    // With the options of its first start: the same port, the same commits.
    return RunServerProgram(bin_ + QStringLiteral("/pg_ctl"),
                            {QStringLiteral("-D"), dataDir_, QStringLiteral("-l"), tempRoot_ + QStringLiteral("/server.log"),
                             QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("start"),
                             QStringLiteral("-o"), startOptions_},
                            asNobody_, tempRoot_);
}

bool PostgresTestServer::reloadConfiguration()
{
    const QString postgres = serverFolder() + QStringLiteral("postgres");
    const auto loadTime = [&] {
        ff::DbConnection admin;
        admin.openDataSource(postgres);
        return admin.scalar(QStringLiteral("SELECT pg_conf_load_time()")).toDateTime();
    };
    // Read on its own connection before the reload, to compare against after it.
    const QDateTime before = loadTime();
    {
        ff::DbConnection admin;
        admin.openDataSource(postgres);
        // pg_reload_conf() only signals the server; it returns before the files are read, hence
        // the wait below.
        if (!admin.scalar(QStringLiteral("SELECT pg_reload_conf()")).toBool())
            return false;
    }
    // A new connection's load time is the server's once it has read them.
    return WaitFor([&] { return loadTime() > before; }, 30000);
}

bool PostgresTestServer::addSignInRules(const QStringList& lines)
{
    // Rules are matched top to bottom and the first match decides, so lines written ahead of the
    // existing ones take precedence.
    QFile rules(dataDir_ + QStringLiteral("/pg_hba.conf"));
    if (!rules.open(QIODevice::ReadOnly))
        return false;
    const QByteArray theServers = rules.readAll();
    rules.close();
    // Written in place: the file keeps its owner, the server's user.
    if (!rules.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    rules.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n' + theServers);
    rules.close();
    return reloadConfiguration();
}

bool PostgresTestServer::offerTls(bool on)
{
    if (on) {
        // The server's default key and certificate file names in its data folder, so no setting
        // has to point at them.
        const QString key = dataDir_ + QStringLiteral("/server.key");
        const QString certificate = dataDir_ + QStringLiteral("/server.crt");
        // Made once per cluster; later calls reuse the existing pair.
        if (!QFileInfo::exists(certificate)) {
            const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
            if (openssl.isEmpty())
                return false;
            QProcess make;
            make.setProcessChannelMode(QProcess::MergedChannels);
            make.start(openssl, {QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-x509"),
                                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-nodes"),
                                 QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-keyout"),
                                 key, QStringLiteral("-out"), certificate});
            if (!make.waitForFinished(60000) || make.exitStatus() != QProcess::NormalExit || make.exitCode() != 0)
                return false;
            // The server refuses a private key that group or others may read.
            QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
            // The server running as "nobody" must own the files it reads.
            if (asNobody_) {
                const passwd* nobody = ::getpwnam("nobody");
                ChownTree(key, nobody->pw_uid, nobody->pw_gid);
                ChownTree(certificate, nobody->pw_uid, nobody->pw_gid);
            }
        }
    }
    {
        ff::DbConnection admin;
        admin.openDataSource(serverFolder() + QStringLiteral("postgres"));
        // ALTER SYSTEM writes the automatic configuration file, which takes effect on the reload
        // below; RESET returns ssl to its default.
        admin.exec(on ? QStringLiteral("ALTER SYSTEM SET ssl = on") : QStringLiteral("ALTER SYSTEM RESET ssl"));
    }
    return reloadConfiguration();
}

QString PostgresTestServer::serverFolder() const
{
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/").arg(kSuperUser).arg(port_);
}

QString PostgresTestServer::createDatabase(const QString& name, const Locale& locale)
{
    ff::DbConnection admin;
    admin.openDataSource(serverFolder() + QStringLiteral("postgres"));
    // The name and the locale are the test's own (letters, digits, "_",
    // "-" and "."); neither can be bound.
    const auto literal = [](QString text) { return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
    // Provider "ICU" with locale "tr-TR" gives "LOCALE_PROVIDER icu ICU_LOCALE 'tr-TR' LC_COLLATE
    // 'C.UTF-8' LC_CTYPE 'C.UTF-8'"; the ICU path still names libc settings, fixed at C.UTF-8.
    const QString folding = locale.provider.compare(QStringLiteral("icu"), Qt::CaseInsensitive) == 0
        ? QStringLiteral("LOCALE_PROVIDER icu ICU_LOCALE %1 LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'").arg(literal(locale.locale))
        : QStringLiteral("LC_COLLATE %1 LC_CTYPE %1").arg(literal(locale.locale));
    // template0 is used because a database may take a locale or encoding other than its template's
    // only when copied from template0.
    admin.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' %2")
                   .arg(ff::DbConnection::quoted(name), folding));
    return serverFolder() + name;
}

} // namespace ff::test
