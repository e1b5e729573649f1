#include "databook/ado_connection_class.h"

#include "databook/db_errors.h"
#include "databook/shown_data_source.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ff {

namespace {
const QString kSource = QStringLiteral("AdoConnectionClass");
}

AdoConnectionClass::AdoConnectionClass(QObject* parent) : QObject(parent)
{
    setProviderConst(1);
}

AdoConnectionClass::~AdoConnectionClass() = default;

void AdoConnectionClass::setProviderConst(std::int32_t kind)
{
    if (kind < 1 || kind > 7)
        kind = 1;
    providerConst_ = kind;
    switch (kind) {
    case 1: provider_ = QStringLiteral("Microsoft.Jet.OLEDB.3.51"); break;
    case 2: provider_ = QStringLiteral("sqloledb"); break;
    case 4: provider_ = QStringLiteral("msdaora"); break;
    case 5: provider_ = QStringLiteral("msdasql.1"); break;
    default: provider_ = QStringLiteral("Microsoft.Jet.OLEDB.4.0"); break;
    }
}

QString AdoConnectionClass::connectionString() const
{
    QString text = udlFileName_.isEmpty()
        ? QStringLiteral("Provider=") + provider_ + QStringLiteral(";Data Source=") + ShownDataSource(datasource_)
        : QStringLiteral("File Name=") + udlFileName_;
    switch (providerConst_) {
    case 2:
        if (!initialCatalog_.isEmpty())
            text += QStringLiteral(";Initial Catalog = ") + initialCatalog_;
        if (useNTSecurity_)
            text += QStringLiteral(";Integrated Security=SSPI");
        else if (!userId_.isEmpty())
            text += QStringLiteral(";User ID=") + userId_;
        break;
    case 6:
        text += QStringLiteral(";Extended Properties=dBASE III;");
        break;
    case 7:
        text += QStringLiteral(";Extended Properties=Excel 8.0;");
        break;
    default:
        break;
    }
    return text;
}

void AdoConnectionClass::openByKind()
{
    switch (providerConst_) {
    case 1:
    case 3:
        // A database password protected the old files; ours carry none, so
        // there is nothing to pass it to. A server Databook may stand in the
        // data source too (postgresql://...).
        connection_.openDataSource(udlFileName_.isEmpty() ? datasource_ : udlFileName_);
        return;
    case 6:
    case 7:
        throw AppError(dberr::UnrecognizedFormat,
                       QStringLiteral("Opening '%1' as a %2 file is not supported.")
                           .arg(datasource_, providerConst_ == 6 ? QStringLiteral("dBASE")
                                                                 : QStringLiteral("spreadsheet")));
    default:
        break;
    }
    if (providerConst_ == 2 || provider_.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0) {
        // The database server of an office: PostgreSQL. The data source is
        // the server, "host" or "host:port"; Windows authentication means
        // the server's own sign-in for this user (no name, no password).
        ServerAddress a;
        a.host = datasource_.trimmed();
        if (const qsizetype colon = a.host.lastIndexOf(QLatin1Char(':')); colon > 0 && !a.host.startsWith(QLatin1Char('/'))) {
            a.port = a.host.mid(colon + 1).toInt();
            a.host = a.host.left(colon);
        }
        a.database = initialCatalog_;
        if (!useNTSecurity_)
            a.user = userId_;
        connection_.openServer(a, useNTSecurity_ ? QString() : password_);
        return;
    }
    // Oracle and ODBC kinds: the data source is an ODBC data source name.
    connection_.openDriver(QStringLiteral("QODBC"), QStringLiteral("DSN=") + datasource_, {}, userId_,
                           password_);
}

bool AdoConnectionClass::DataOpen()
{
    try {
        connection_.close();
        openByKind();
    } catch (const AppError& e) {
        emit Disconnected();
        throw SourcedError(dberr::ComponentError, e.description(), kSource);
    }
    if (!appRole_.isEmpty() && providerConst_ == 2) {
        try {
            // The server's roles carry no password of their own: the role
            // must be granted to the user, and is switched on by name (bound).
            connection_.exec(QStringLiteral("SELECT set_config('role', ?, false)"), {appRole_});
        } catch (const AppError& e) {
            throw SourcedError(e.number(), e.description(), kSource);
        }
    }
    emit Connected();
    return true;
}

bool AdoConnectionClass::OpenAccess(const QString& databaseFile, const QString& password)
{
    setProviderConst(3);
    datasource_ = databaseFile;
    initialCatalog_.clear();
    userId_.clear();
    password_ = password;
    return DataOpen();
}

bool AdoConnectionClass::OpenSQLServer(const QString& server, const QString& database,
                                       const QString& user, const QString& password,
                                       bool useWindowsAuthentication)
{
    setProviderConst(2);
    datasource_ = server;
    initialCatalog_ = database;
    if (useWindowsAuthentication) {
        useNTSecurity_ = true;
    } else {
        useNTSecurity_ = false;
        userId_ = user;
        password_ = password;
    }
    return DataOpen();
}

} // namespace ff
