/*
 * Turns a PostgreSQL sign-in failure, as the driver reports it, into a SignInRefused: a kind, the
 * program's own words for the user, a SQLSTATE-style code and the server's line. read() takes the
 * server's FATAL line and matches it against known refusals in a fixed order. Only for a
 * pg_hba.conf rejection made without TLS does it call the caller's answerWithTls to tell the rules
 * apart. It returns no value where the server was not reached or is starting or stopping.
 */
#include "databook/sign_in_refusal.h"

#include "common/host_helpers.h"
#include "databook/db_connection.h"

#include <QRegularExpression>

namespace ff {

namespace {

// The server's own line of a refusal ("FATAL:  role "x" does not exist"),
// without its severity; "" when the message holds none.
QString ServerLine(const QString& driverText)
{
    // Only the first "FATAL:" is read, up to the end of its line. Without a match, captured(1) is
    // empty, so the result is "".
    static const QRegularExpression fatal(QStringLiteral("FATAL:\\s*([^\\n]*)"));
    return fatal.match(driverText).captured(1).trimmed();
}

// The role libpq signs in as where the address names none.
QString RoleOf(const ServerAddress& server)
{
    // The address's user comes first, then PGUSER, then the name of the signed-in OS user.
    if (!server.user.isEmpty())
        return server.user;
    const QString fromEnvironment = qEnvironmentVariable("PGUSER");
    return fromEnvironment.isEmpty() ? OsUserName() : fromEnvironment;
}

// Where the role's password goes (`put`: "Put it"): a line of the user's
// ~/.pgpass, as for every PostgreSQL client.
QString PasswordFileWords(const QString& put, const QString& address, const ServerAddress& server,
                          const QString& role)
{
    // The placeholders fill the pgpass line as address:database:role, then <password>.
    return QStringLiteral("%1 in this computer's ~/.pgpass, readable only by you, as the line %2:%3:%4:<password>")
        .arg(put, address, server.database, role);
}

} // namespace

// words, code and engineMessage go to ServerNotOpened, and the kind of refusal is kept beside
// them.
SignInRefused::SignInRefused(Refused refused, QString words, QString code, QString engineMessage)
    : ServerNotOpened(std::move(words), std::move(code), std::move(engineMessage)), refused_(refused)
{
}

std::optional<SignInRefused> SignInRefused::read(const QString& address, const ServerAddress& server,
                                                 const QString& driverText,
                                                 const std::function<QString()>& answerWithTls)
{
    const QString at = QStringLiteral("the Databook's server at %1 ").arg(address);
    const QString line = ServerLine(driverText);
    const QString invalid = QStringLiteral("28000");
    QRegularExpressionMatch m;

    // This is tested before a server line is required, so it applies even when the driver's text
    // has no FATAL line. Its engine message is then the driver's first line, trimmed.
    if (driverText.contains(QLatin1String("no password supplied"))) {
        const QString role = RoleOf(server);
        return SignInRefused(Refused::NoPassword,
                             at + QStringLiteral("asks for the password of the role '%1', and this computer gives "
                                                 "none.  ")
                                      .arg(role)
                                 + PasswordFileWords(QStringLiteral("Put it"), address, server, role) + QLatin1Char('.'),
                             QStringLiteral("28P01"), driverText.section(QLatin1Char('\n'), 0, 0).trimmed());
    }
    // Every later case matches this line, so without it only "not reached" is left.
    if (line.isEmpty())
        return std::nullopt; // the server said nothing: it was not reached

    static const QRegularExpression password(QStringLiteral("password authentication failed for user \"(.*)\""));
    // Each test assigns m and checks it in one if-statement. The greedy (.*) runs to the last
    // quote on the line.
    if (m = password.match(line); m.hasMatch()) {
        const QString role = m.captured(1);
        return SignInRefused(Refused::Password,
                             at + QStringLiteral("refused the password of the role '%1'.  ").arg(role)
                                 + PasswordFileWords(QStringLiteral("Put the right one"), address, server, role)
                                 + QStringLiteral(", or ask the server's administrator to set it anew."),
                             QStringLiteral("28P01"), line);
    }
    static const QRegularExpression withoutLogin(QStringLiteral("role \"(.*)\" is not permitted to log in"));
    // A role without LOGIN and a missing role both take 28000. A missing database takes 3D000.
    if (m = withoutLogin.match(line); m.hasMatch())
        return SignInRefused(Refused::RoleWithoutLogin,
                             at + QStringLiteral("does not let the role '%1' sign in: it is a role without LOGIN (a "
                                                 "group's role).  Name your own role in the Databook's address "
                                                 "(postgresql://role@host:port/), or ask the server's administrator "
                                                 "to give the role LOGIN.")
                                      .arg(m.captured(1)),
                             invalid, line);
    static const QRegularExpression noRole(QStringLiteral("role \"(.*)\" does not exist"));
    if (m = noRole.match(line); m.hasMatch())
        return SignInRefused(Refused::NoSuchRole,
                             at + QStringLiteral("has no role '%1'.  Check the role's name in the Databook's address "
                                                 "(postgresql://role@host:port/), or ask the server's "
                                                 "administrator to make it.")
                                      .arg(m.captured(1)),
                             invalid, line);
    static const QRegularExpression noDatabase(QStringLiteral("database \"(.*)\" does not exist"));
    if (m = noDatabase.match(line); m.hasMatch())
        return SignInRefused(Refused::NoSuchDatabase,
                             at + QStringLiteral("has no database '%1'.  Check the Databook's name in the settings, "
                                                 "or ask the server's administrator to make the database.")
                                      .arg(m.captured(1)),
                             QStringLiteral("3D000"), line);

    // The rules (pg_hba.conf) say how each connection was made; libpq
    // tries with TLS first where the server offers it, then without.
    static const QRegularExpression rules(QStringLiteral("(?:pg_hba\\.conf rejects connection|no pg_hba\\.conf "
                                                         "entry) for host \".*\", user \"(.*)\", database \"(.*)\""));
    // Capture 1 is the role and capture 2 the database, in the order the server's line names them.
    if (m = rules.match(line); m.hasMatch()) {
        const QString role = m.captured(1);
        const QString database = m.captured(2);
        Refused refused = Refused::Rules;
        // A refusal whose text already speaks of SSL encryption came over TLS, so it stays Rules.
        // Otherwise the connection is tried again with TLS. An answer that the server does not
        // support SSL gives RulesWithoutTls. An answer that does not mention pg_hba.conf gives
        // TlsDemanded. A second pg_hba.conf refusal leaves Rules.
        if (!driverText.contains(QLatin1String("SSL encryption"))) {
            const QString withTls = answerWithTls();
            if (withTls.contains(QLatin1String("does not support SSL")))
                refused = Refused::RulesWithoutTls;
            else if (!withTls.contains(QLatin1String("pg_hba.conf")))
                refused = Refused::TlsDemanded; // its rules let the connection with TLS through
        }
        const QString who = QStringLiteral("the role '%1' on the database '%2'").arg(role, database);
        QString words;
        // Rules reaches the default branch; only the two TLS kinds get their own words.
        switch (refused) {
        case Refused::TlsDemanded:
            words = at + QStringLiteral("demands TLS of %1 (its sign-in rules, pg_hba.conf, admit it only over TLS), "
                                        "and this computer connected without it.  Let this computer's PostgreSQL "
                                        "connections use TLS: take sslmode=disable out of its settings (PGSSLMODE, "
                                        "~/.pg_service.conf).")
                             .arg(who);
            break;
        case Refused::RulesWithoutTls:
            words = at + QStringLiteral("refuses %1 from this computer (its sign-in rules, pg_hba.conf), and offers "
                                        "no TLS.  Ask the server's administrator to admit the role from this "
                                        "computer, or to turn TLS on where the rules admit it only over TLS.")
                             .arg(who);
            break;
        default:
            words = at + QStringLiteral("refuses %1 from this computer (its sign-in rules, pg_hba.conf).  Ask the "
                                        "server's administrator to admit the role from this computer.")
                             .arg(who);
            break;
        }
        return SignInRefused(refused, words, invalid, line);
    }
    // The server's starting or stopping is no refusal: it is out of reach.
    if (line.startsWith(QLatin1String("the database system is")))
        return std::nullopt;
    // Another refusal the program has no words of its own for (another way
    // of signing in, a server speaking another language): the server's own.
    QString own = line;
    // The server's line becomes a sentence: "x" is shown as "x.", and a line already ending in "."
    // is left as it is.
    if (!own.endsWith(QLatin1Char('.')))
        own += QLatin1Char('.');
    // Every refusal not matched above is reported as Other with 28000 and the server's own words.
    return SignInRefused(Refused::Other, at + QStringLiteral("refused the sign-in: ") + own, invalid, line);
}

} // namespace ff
