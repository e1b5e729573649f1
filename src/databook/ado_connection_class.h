#pragma once
// One database connection described by its parts (provider kind, data
// source, catalog, user, password, application role). The Jet kinds open
// the program's SQLite files (or a server Databook named by a
// "postgresql://" data source); the server kind (2) and a provider named
// PostgreSQL open a PostgreSQL database through Qt's driver; the Oracle and
// ODBC kinds an ODBC data source.
//
// Passwords never appear in a text: connectionString() describes the
// connection without them, they reach the driver as separate arguments and
// the application role is switched on with bound values.

#include "databook/db_connection.h"

#include <QObject>
#include <QString>
#include <cstdint>

namespace ff {

class AdoConnectionClass : public QObject {
    Q_OBJECT
public:
    explicit AdoConnectionClass(QObject* parent = nullptr);
    ~AdoConnectionClass() override;

    std::int32_t ProviderConst() const { return providerConst_; }
    void setProviderConst(std::int32_t kind); // out of 1..7 stores 1
    const QString& AppRole() const { return appRole_; }
    void setAppRole(const QString& v) { appRole_ = v; }
    const QString& AppRolePassword() const { return appRolePassword_; }
    void setAppRolePassword(const QString& v) { appRolePassword_ = v; }
    std::int32_t CursorLocation() const { return cursorLocation_; }
    void setCursorLocation(std::int32_t v) { cursorLocation_ = v; }
    const QString& datasource() const { return datasource_; }
    void setDatasource(const QString& v) { datasource_ = v; }
    const QString& InitialCatalog() const { return initialCatalog_; }
    void setInitialCatalog(const QString& v) { initialCatalog_ = v; }
    const QString& Password() const { return password_; }
    void setPassword(const QString& v) { password_ = v; }
    const QString& provider() const { return provider_; }
    void setProvider(const QString& v) { provider_ = v; }
    const QString& UDLFileName() const { return udlFileName_; }
    void setUDLFileName(const QString& v) { udlFileName_ = v; }
    bool UseNTSecurity() const { return useNTSecurity_; }
    void setUseNTSecurity(bool v) { useNTSecurity_ = v; }
    const QString& UserID() const { return userId_; }
    void setUserID(const QString& v) { userId_ = v; }

    // The open connection, shared with the caller.
    DbConnection& Connection() { return connection_; }

    // Opens (closing an open connection first). Returns true, or emits
    // Disconnected and throws SourcedError 0x80040001 from
    // "AdoConnectionClass" with the failure's description.
    bool DataOpen();
    // The connection text, with every password left out.
    QString connectionString() const;
    bool OpenAccess(const QString& databaseFile, const QString& password);
    bool OpenSQLServer(const QString& server, const QString& database, const QString& user,
                       const QString& password, bool useWindowsAuthentication);

signals:
    void Connected();
    void Disconnected();

private:
    void openByKind();

    DbConnection connection_;
    QString appRole_;
    QString appRolePassword_;
    std::int32_t cursorLocation_ = 2;
    QString datasource_;
    QString initialCatalog_;
    QString password_;
    QString provider_ = QStringLiteral("Microsoft.Jet.OLEDB.3.51");
    std::int32_t providerConst_ = 1;
    QString udlFileName_;
    bool useNTSecurity_ = false;
    QString userId_;
};

} // namespace ff
