#pragma once
// A server Databook's server that answered and refused the sign-in: told in
// the program's words, saying what was refused (the password, the role, the
// database's name, the server's demand for TLS) and what to do, never as a
// lost network or an empty database. No password ever stands in the words:
// the client library's messages hold none, and the names come from them or
// from the Databook's address, which holds none either.

#include "databook/sql_errors.h"

#include <QString>
#include <functional>
#include <optional>

namespace ff {

struct ServerAddress;

class SignInRefused : public ServerNotOpened {
public:
    enum class Refused {
        Password,           // a wrong password
        NoPassword,         // the server asks for one and none is given
        Rules,              // the server's sign-in rules (pg_hba.conf) refuse the role from here
        RulesWithoutTls,    // the same over a connection without TLS, where the server offers none
        RoleWithoutLogin,   // a role that may not sign in (a group role)
        NoSuchRole,
        NoSuchDatabase,
        TlsDemanded,        // the rules admit the role only over TLS, and this computer connected without
        Other,              // the server's own words: a refusal the program has none for
    };

    // The refusal that the client library's message on an open that failed
    // tells, or none (the server was not reached, or refused for another
    // reason). `address` is "host:port"; `server` names the role and the
    // database where the message does not. `answerWithTls` opens the same
    // connection demanding TLS and returns the client library's message
    // ("" when it opened); it is asked only where the rules refused a
    // connection made without TLS, to tell whether they demand TLS.
    static std::optional<SignInRefused> read(const QString& address, const ServerAddress& server,
                                             const QString& driverText,
                                             const std::function<QString()>& answerWithTls);

    Refused refused() const noexcept { return refused_; }

private:
    SignInRefused(Refused refused, QString words, QString code, QString engineMessage);
    Refused refused_;
};

} // namespace ff
