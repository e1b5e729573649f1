// A Databook's address as messages show it: every form in which a password
// can be typed into it loses the password and keeps the rest.
#include "databook/shown_data_source.h"

#include <gtest/gtest.h>

using namespace ff;

TEST(ShownDataSource, EveryFormOfAddressLosesItsPasswordAndKeepsTheRest)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        // A server's address.
        {"postgresql://pw12:wrongsecret13@127.0.0.1:5481/", "postgresql://pw12@127.0.0.1:5481/"},
        {"postgresql://pw12:wrongsecret13@127.0.0.1:5481/book", "postgresql://pw12@127.0.0.1:5481/book"},
        {"  POSTGRES://pw12:wrongsecret13@server.example/book", "  POSTGRES://pw12@server.example/book"},
        {"postgresql://:wrongsecret13@server.example/book", "postgresql://server.example/book"},
        {"postgresql://pw12:wrong%40secret13@127.0.0.1:5481/book", "postgresql://pw12@127.0.0.1:5481/book"},
        {"postgresql://pw12:wr@ng/se?cret#13@127.0.0.1:5481/book", "postgresql://pw12@127.0.0.1:5481/book"},
        {"postgresql://pw12:wrongsecret13@h1:5481,h2:5482/book", "postgresql://pw12@h1:5481,h2:5482/book"},
        {"postgresql://pw12@127.0.0.1:5481/book?password=wrongsecret13", "postgresql://pw12@127.0.0.1:5481/book"},
        {"postgresql://pw12@127.0.0.1:5481/book?sslmode=require&password=wrongsecret13&connect_timeout=5",
         "postgresql://pw12@127.0.0.1:5481/book?sslmode=require&connect_timeout=5"},
        {"postgresql://pw12@127.0.0.1:5481/book?pass%77ord=wrongsecret13", "postgresql://pw12@127.0.0.1:5481/book"},
        {"postgresql://pw12@127.0.0.1:5481/book?sslpassword=wrongsecret13#top", "postgresql://pw12@127.0.0.1:5481/book#top"},
        {"postgresql://pw12@127.0.0.1:5481/book?host=%2Frun%2Fpostgresql", "postgresql://pw12@127.0.0.1:5481/book?host=%2Frun%2Fpostgresql"},
        // A server's connection text.
        {"host=127.0.0.1 port=5481 user=pw12 password=wrongsecret13 dbname=book",
         "host=127.0.0.1 port=5481 user=pw12 dbname=book"},
        {"host=127.0.0.1 password = 'wrong secret\\'13' dbname=book", "host=127.0.0.1 dbname=book"},
        {"dbname=book password='wrong secret13", "dbname=book"},
        // ODBC and ADO connection texts.
        {"DSN=book;UID=pw12;PWD=wrong secret13;", "DSN=book;UID=pw12;"},
        {"PWD={wrong;secret}}13};DSN=book", "DSN=book"},
        {"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/book.mdb;Jet OLEDB:Database Password=wrongsecret13",
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/d/book.mdb"},
        {"Driver={PostgreSQL Unicode};Server=h;Password=\"wrong;secret13\";Database=book",
         "Driver={PostgreSQL Unicode};Server=h;Database=book"},
        // Paths and addresses without a password are shown as they are.
        {"/home/ann/Fieldferry/Data/newdata.mdb", "/home/ann/Fieldferry/Data/newdata.mdb"},
        {"/home/ann/pwd=1/my password.mdb", "/home/ann/pwd=1/my password.mdb"},
        {"postgresql://ann@server.example:5432/databook", "postgresql://ann@server.example:5432/databook"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString shown = ShownDataSource(QString::fromUtf8(c.typed));
        EXPECT_EQ(shown, QString::fromUtf8(c.shown));
        EXPECT_FALSE(shown.contains(QLatin1String("secret")));
    }
}
