#include "databook/shown_data_source.h"

#include "databook/db_connection.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace ff {

namespace {

bool NamesAPassword(const QString& name)
{
    const QString n = name.trimmed().toLower();
    return n.endsWith(QLatin1String("password")) || n.endsWith(QLatin1String("passwd"))
        || n.endsWith(QLatin1String("pwd"));
}

// A server address's query items but those whose name names a password,
// read as the client library reads it (percent-encoded or not).
QString WithoutPasswordItems(const QString& query)
{
    QStringList kept;
    for (const QString& item : query.split(QLatin1Char('&'))) {
        if (!NamesAPassword(QUrl::fromPercentEncoding(item.section(QLatin1Char('='), 0, 0).toUtf8())))
            kept << item;
    }
    return kept.join(QLatin1Char('&'));
}

// A server's address without the password of its user information and of
// its query. Read as text, not as a URL: an address that no URL reader
// takes (a blank, several hosts, a bad port, a "/" or "?" typed into the
// password) is shown too.
QString WithoutAddressPasswords(const QString& text)
{
    const qsizetype start = text.indexOf(QLatin1String("://")) + 3;
    QString out = text;
    // Everything up to the last "@": a password may hold any character.
    const qsizetype at = out.lastIndexOf(QLatin1Char('@'));
    const qsizetype colon = out.indexOf(QLatin1Char(':'), start);
    if (at > start && colon >= 0 && colon < at) {
        const QString user = out.mid(start, colon - start);
        out = out.left(start) + (user.isEmpty() ? QString() : user + QLatin1Char('@')) + out.mid(at + 1);
    }
    const qsizetype query = out.indexOf(QLatin1Char('?'), start);
    if (query < 0)
        return out;
    const qsizetype fragment = out.indexOf(QLatin1Char('#'), query);
    const QString items = WithoutPasswordItems(out.mid(query + 1, fragment < 0 ? -1 : fragment - query - 1));
    return out.left(query) + (items.isEmpty() ? QString() : QLatin1Char('?') + items)
        + (fragment < 0 ? QString() : out.mid(fragment));
}

// A text of "name=value" pairs without those whose name names a password.
// Pairs stand apart by ";" (ODBC, ADO) or by blanks (a server's connection
// text, whose next pair begins with a name and "="); a value may be quoted
// ('...' with "\" escapes, "...", {...} with "}}" for "}"), and an
// unfinished quote runs to the end.
QString WithoutPasswordPairs(const QString& text)
{
    static const QRegularExpression pair(QStringLiteral(
        "(^|[;\\s])\\s*([A-Za-z_][\\w .:-]*?)\\s*=\\s*"
        "('(?:[^'\\\\]|\\\\.)*'?|\"[^\"]*\"?|\\{(?:[^}]|\\}\\})*\\}?|[^;]*?)"
        "(?=;|\\s+[A-Za-z_][\\w.]*\\s*=|$)"));
    QString out;
    qsizetype from = 0;
    for (auto it = pair.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!NamesAPassword(m.captured(2)))
            continue;
        out += text.mid(from, m.capturedStart(0) - from);
        from = m.capturedEnd(0);
        // A first pair takes its ";" with it.
        if (m.captured(1).isEmpty() && from < text.size() && text[from] == QLatin1Char(';'))
            ++from;
    }
    return from == 0 ? text : out + text.mid(from);
}

} // namespace

QString ShownDataSource(const QString& source)
{
    return WithoutPasswordPairs(IsServerDataSource(source) ? WithoutAddressPasswords(source) : source);
}

} // namespace ff
