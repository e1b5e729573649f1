#pragma once
// A throwaway PostgreSQL server for tests and benchmarks: a cluster made
// with initdb in a temporary folder, started with pg_ctl on a free port of
// the loopback address (trust sign-in, no password), stopped and removed
// when the process ends. Run as root, the server runs as the unprivileged
// user "nobody". Nothing is started where the server programs or Qt's
// PostgreSQL driver are missing: unavailableReason() then says what is.

#include <QString>
#include <QStringList>

namespace ff::test {

// How a database's own text compares and folds (lower(), upper()): the
// provider and locale of its default collation. The cluster's default is
// libc's "C.UTF-8"; libc's "C" folds A-Z only; ICU's "tr-TR" lowers "I" to
// a dotless "ı".
struct DatabaseLocale {
    QString provider = QStringLiteral("libc");
    QString locale = QStringLiteral("C.UTF-8");
};

class PostgresTestServer {
public:
    // How a server's commits reach its disk. Fast: not waited for (fsync
    // and synchronous_commit off), as a test's data need not outlive a
    // crash. Durable: the server's defaults as installed, each commit
    // waiting for the disk, for what costs a commit (benchmarks, counts).
    enum class Commits { Fast, Durable };

    // The server of this process with such commits, started on first use;
    // null when it cannot run here (see unavailableReason()).
    static PostgresTestServer* instance(Commits commits = Commits::Fast);
    static QString unavailableReason();

    ~PostgresTestServer();
    PostgresTestServer(const PostgresTestServer&) = delete;
    PostgresTestServer& operator=(const PostgresTestServer&) = delete;

    using Locale = DatabaseLocale;

    // Makes a new, empty database (UTF-8, a Unicode-aware character type
    // unless `locale` says otherwise) and returns its data source,
    // "postgresql://<user>@127.0.0.1:<port>/<name>". Throws AppError where
    // the server cannot make it (a locale it lacks).
    QString createDatabase(const QString& name, const Locale& locale = {});
    // The data source of the server's folder part (ends with "/"), for
    // joining with a database name as a folder and a file are joined.
    QString serverFolder() const;

    // Ends every connection to the database of `source` but the asker's,
    // from the server's side (as an administrator, a network device or an
    // idle-connection killer does), and waits until they are gone. Returns
    // how many it ended.
    int endConnections(const QString& source);
    // Stops the server (every connection ends) and starts it again on the
    // same port: the tests' restarts. False when pg_ctl failed.
    bool stopServer();
    bool startServer();

    // Puts `lines` before the server's own sign-in rules (pg_hba.conf, whose
    // last lines let every role in without a password) and has the server
    // read them. The lines should name a test's own roles. False when the
    // server did not take them.
    bool addSignInRules(const QStringList& lines);
    // Offers TLS to clients (a self-signed certificate openssl makes) or no
    // longer does. False when it could not (no openssl).
    bool offerTls(bool on);

private:
    // Has the server read its configuration files again, and waits until
    // new connections are made under them.
    bool reloadConfiguration();
    explicit PostgresTestServer(Commits commits) : commits_(commits) {}
    bool start(QString& why);
    void stop();

    Commits commits_;
    QString bin_;
    QString dataDir_;
    QString tempRoot_;
    QString startOptions_;
    int port_ = 0;
    bool asNobody_ = false;
    bool running_ = false;
};

} // namespace ff::test
