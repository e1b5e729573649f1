#pragma once
// A Databook's data source as messages, captions and titles show it: never
// with a password, whatever form its text takes. The program itself never
// uses a password written there (a server's comes from the user's libpq
// password file), but an appraiser may type one anyway.

#include <QString>

namespace ff {

// `source` without any password its text holds:
// - a server's address ("postgresql://", "postgres://"): the password of
//   its "user:password@" goes (the user stays; the password may hold any
//   character, so everything between the user's ":" and the last "@" goes),
//   and so does every query item whose name, percent-encoded or not, names a
//   password ("password", "sslpassword");
// - a connection text of "name=value" pairs, a server's ("host=h
//   password=secret"), an ODBC one ("DSN=x;PWD=secret") or an ADO one
//   ("Jet OLEDB:Database Password=secret"): every pair whose name ends in
//   "password", "passwd" or "pwd", its value quoted ('...', "...", {...}) or
//   not.
// Any other text (a file's path) is shown as it is.
QString ShownDataSource(const QString& source);

} // namespace ff
