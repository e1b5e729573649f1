// A server Databook whose server answers and refuses the sign-in: a wrong
// password, none given where one is needed, a role its rules (pg_hba.conf)
// refuse, a role without LOGIN, a database that is not there, TLS demanded.
// The start and W say what was refused and what to do, in the program's
// words: not that a database is empty, not that the network is lost, and
// never a password, not even one the Databook's address holds.
#include "databook/ado_connection_class.h"
#include "databook/databook_check.h"
#include "databook/databook_save.h"
#include "databook_engines.h"

#include <QByteArray>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

namespace {

// Sets environment variables for a test's while ("" unsets one) and puts
// back what was there.
class EnvironmentFor {
public:
    void set(const char* name, const QString& value)
    {
        if (!saved_.contains(name))
            saved_.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toUtf8());
    }
    ~EnvironmentFor()
    {
        for (auto it = saved_.cbegin(); it != saved_.cend(); ++it) {
            if (it.value())
                qputenv(it.key().constData(), *it.value());
            else
                qunsetenv(it.key().constData());
        }
    }

private:
    QHash<QByteArray, std::optional<QByteArray>> saved_;
};

class ServerSignIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDatabookGlobals();
        server = PostgresTestServer::instance();
        if (!server)
            GTEST_SKIP() << "No PostgreSQL server for this test: "
                         << PostgresTestServer::unavailableReason().toStdString();
        // The roles and rules of this suite, once a server.
        static bool made = false;
        if (!made) {
            DbConnection admin;
            admin.openDataSource(server->serverFolder() + QStringLiteral("postgres"));
            admin.exec(QStringLiteral("CREATE ROLE ff_sign_pw LOGIN PASSWORD 'right one'"));
            admin.exec(QStringLiteral("CREATE ROLE ff_sign_ruled LOGIN"));
            admin.exec(QStringLiteral("CREATE ROLE ff_sign_group NOLOGIN"));
            admin.exec(QStringLiteral("CREATE ROLE ff_sign_tls LOGIN"));
            ASSERT_TRUE(server->addSignInRules({
                QStringLiteral("host all ff_sign_pw 127.0.0.1/32 scram-sha-256"),
                QStringLiteral("host all ff_sign_ruled 127.0.0.1/32 reject"),
                QStringLiteral("hostnossl all ff_sign_tls 127.0.0.1/32 reject"),
            }));
            made = true;
        }
        book = server->createDatabase(QStringLiteral("signin%1").arg(++count));
        // No password from this user's own files or environment.
        environment.set("PGPASSWORD", QString());
        environment.set("PGSSLMODE", QString());
        environment.set("PGPASSFILE", dir.filePath(QStringLiteral("pgpass")));
    }
    void TearDown() override { ResetDatabookGlobals(); }

    // The book's data source signed in as `role` (with `password` in its
    // text where given, which the program does not use).
    QString as(const QString& role, const QString& password = {}, const QString& database = {}) const
    {
        QString source = book;
        source.replace(QStringLiteral("ffadmin@"), role + (password.isEmpty() ? QString() : u':' + password) + u'@');
        if (!database.isEmpty())
            source = source.section(u'/', 0, -2) + u'/' + database;
        return source;
    }

    void writePasswordFile(const QString& line)
    {
        QFile file(dir.filePath(QStringLiteral("pgpass")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(line.toUtf8() + '\n');
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    PostgresTestServer* server = nullptr;
    TempDriveRoot root;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    EnvironmentFor environment;
    QString book;
    static inline int count = 0;
};

TEST_F(ServerSignIn, EachRefusalIsToldAsWhatWasRefusedAndWhatToDo)
{
    const QString at = server->serverFolder().section(u'@', 1).chopped(1); // "127.0.0.1:<port>"
    const QString database = book.section(u'/', -1);
    const struct {
        const char* name;
        QString source;
        QString passwordLine; // the user's ~/.pgpass
        bool tlsOffered;
        const char* sslMode;
        QStringList says; // what was refused, and what to do
    } cases[] = {
        {"a wrong password", as(QStringLiteral("ff_sign_pw")),
         QStringLiteral("%1:%2:ff_sign_pw:wrong one").arg(at, database), false, "",
         {QStringLiteral("refused the password of the role 'ff_sign_pw'"),
          QStringLiteral("Put the right one in this computer's ~/.pgpass"),
          QStringLiteral("%1:%2:ff_sign_pw:<password>").arg(at, database)}},
        {"no password given where one is needed", as(QStringLiteral("ff_sign_pw")), QString(), false, "",
         {QStringLiteral("asks for the password of the role 'ff_sign_pw', and this computer gives none"),
          QStringLiteral("Put it in this computer's ~/.pgpass"),
          QStringLiteral("%1:%2:ff_sign_pw:<password>").arg(at, database)}},
        {"a role the rules reject (its address holding a password)", as(QStringLiteral("ff_sign_ruled"),
                                                                          QStringLiteral("s3cret")),
         QString(), false, "",
         {QStringLiteral("refuses the role 'ff_sign_ruled' on the database '%1' from this computer (its sign-in "
                         "rules, pg_hba.conf)")
              .arg(database),
          QStringLiteral("Ask the server's administrator to admit the role from this computer")}},
        {"a role without LOGIN", as(QStringLiteral("ff_sign_group")), QString(), false, "",
         {QStringLiteral("does not let the role 'ff_sign_group' sign in: it is a role without LOGIN"),
          QStringLiteral("Name your own role in the Databook's address")}},
        {"a database that is not there", as(QStringLiteral("ffadmin"), {}, QStringLiteral("no_such_book")), QString(),
         false, "",
         {QStringLiteral("has no database 'no_such_book'"), QStringLiteral("Check the Databook's name")}},
        {"TLS demanded of a server that offers none", as(QStringLiteral("ff_sign_tls")), QString(), false, "",
         {QStringLiteral("refuses the role 'ff_sign_tls' on the database '%1' from this computer (its sign-in "
                         "rules, pg_hba.conf), and offers no TLS")
              .arg(database),
          QStringLiteral("to turn TLS on where the rules admit it only over TLS")}},
        {"TLS demanded, this computer connecting without", as(QStringLiteral("ff_sign_tls")), QString(), true,
         "disable",
         {QStringLiteral("demands TLS of the role 'ff_sign_tls' on the database '%1'").arg(database),
          QStringLiteral("take sslmode=disable out of its settings")}},
        {"a role the rules reject, with TLS too", as(QStringLiteral("ff_sign_ruled")), QString(), true, "",
         {QStringLiteral("refuses the role 'ff_sign_ruled' on the database '%1' from this computer (its sign-in "
                         "rules, pg_hba.conf).  Ask the server's administrator to admit the role from this computer.")
              .arg(database)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        if (c.passwordLine.isEmpty())
            QFile::remove(dir.filePath(QStringLiteral("pgpass")));
        else
            writePasswordFile(c.passwordLine);
        if (c.tlsOffered && !server->offerTls(true))
            GTEST_SKIP() << "the test server cannot offer TLS here (openssl)";
        environment.set("PGSSLMODE", QString::fromLatin1(c.sslMode));

        DataControl dc;
        Adoconnect(dc, QString(), c.source, QStringLiteral("COMPS"));
        EXPECT_FALSE(Check4NewListingFields(dc));
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(u'|').toStdString();
        const QString atStart = dialogs.messages()[0];
        const QString shown = c.source.contains(QLatin1String("s3cret")) ? as(QStringLiteral("ff_sign_ruled"))
                                                                        : c.source;
        const QString ending = QStringLiteral("  The Databook '%1' was not opened.").arg(shown);
        ASSERT_TRUE(atStart.startsWith(QStringLiteral("The Databook's server at %1 ").arg(at))
                    && atStart.endsWith(ending))
            << atStart.toStdString();
        for (const QString& words : c.says)
            EXPECT_TRUE(atStart.contains(words)) << atStart.toStdString() << "\nlacks: " << words.toStdString();

        dialogs.clear();
        EXPECT_FALSE(SaveDatabookGrid(dc, FieldValueRows({{QStringLiteral("CENTRALKEY"), QStringLiteral("12 Elm St")}})));
        // W says the same, as why the record could not be saved.
        const QString words = atStart.chopped(ending.size());
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("The record of 12 ELM ST could not be saved: the")
                                                  + words.mid(3) + QStringLiteral("  The Databook was left as it was.")});
        for (const QString& text : dialogs.texts() + QStringList{atStart}) {
            for (const char* never : {"empty", "out of reach", "network", "FATAL", "s3cret", "wrong one"})
                EXPECT_FALSE(text.contains(QLatin1String(never))) << text.toStdString();
        }
        if (c.tlsOffered) {
            ASSERT_TRUE(server->offerTls(false));
        }
    }
}

} // namespace

// A password typed into the Databook's address, in any form the settings
// take, is shown by no message of the start's check or of W; a server that
// was never reached (the address names no database, nothing answers at
// it) is not called an empty database.
TEST_F(ServerSignIn, NoMessageShowsAPasswordTypedIntoTheAddress)
{
    const QString at = server->serverFolder().section(u'@', 1).chopped(1); // "127.0.0.1:<port>"
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const QString away = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort()); // nothing answers there
    probe.close();
    const struct {
        const char* form;
        QString source;
        const char* says;
    } cases[] = {
        {"user:password@, no database", QStringLiteral("postgresql://pw12:wrongsecret13@%1/").arg(at),
         "does not name a database on a server"},
        {"user:password@, a database name no address takes", QStringLiteral("postgresql://pw12:wrongsecret13@%1/office databook").arg(at),
         "does not name a database on a server"},
        {"a password holding \"/\" and \"?\"", QStringLiteral("postgresql://pw12:wr/ong?secret13@%1/book").arg(at),
         "does not name a database on a server"},
        {"several hosts", QStringLiteral("postgres://pw12:wrongsecret13@%1,%1/book").arg(at), "does not name a database on a server"},
        {"percent-encoded, a server away", QStringLiteral("postgresql://pw12:wrong%73ecret13@%1/book").arg(away), "is out of reach"},
        {"?password=", QStringLiteral("postgresql://pw12@%1/book?password=wrongsecret13").arg(at), "has no role 'pw12'"},
        {"?password= percent-encoded", QStringLiteral("postgresql://pw12@%1/book?pass%77ord=wrong%73ecret13&sslmode=disable").arg(at),
         "has no role 'pw12'"},
        {"a server's connection text for a folder",
         QStringLiteral("host=127.0.0.1 port=%1 user=pw12 password=wrongsecret13 dbname=book").arg(at.section(u':', 1)),
         "Could not find file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        dialogs.clear();
        DataControl dc;
        Adoconnect(dc, c.source, QString(), QStringLiteral("COMPS"));
        EXPECT_FALSE(Check4NewListingFields(dc));
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(u'|').toStdString();
        EXPECT_TRUE(dialogs.messages()[0].contains(QLatin1String(c.says))) << dialogs.messages()[0].toStdString();
        EXPECT_FALSE(SaveDatabookGrid(dc, FieldValueRows({{QStringLiteral("CENTRALKEY"), QStringLiteral("12 Elm St")}})));
        ASSERT_EQ(dialogs.messages().size(), 2) << dialogs.texts().join(u'|').toStdString();
        EXPECT_TRUE(dialogs.messages()[1].startsWith(QStringLiteral("The record of 12 ELM ST could not be saved: ")))
            << dialogs.messages()[1].toStdString();
        for (const QString& text : dialogs.texts()) {
            for (const char* never : {"secret", "empty"})
                EXPECT_FALSE(text.contains(QLatin1String(never))) << text.toStdString();
        }
    }

    // An ODBC data source holding its password, through the connection
    // class: its description and its failure name no password.
    AdoConnectionClass odbc;
    odbc.setProviderConst(5);
    odbc.setDatasource(QStringLiteral("book;UID=pw12;PWD=wrongsecret13"));
    EXPECT_FALSE(odbc.connectionString().contains(QLatin1String("secret"))) << odbc.connectionString().toStdString();
    try {
        odbc.DataOpen();
        ADD_FAILURE() << "an ODBC data source that is not there opened";
    } catch (const AppError& e) {
        EXPECT_FALSE(e.description().contains(QLatin1String("secret"))) << e.description().toStdString();
    }
}
