#pragma once
// Who holds the Databook against this program, for the words that tell its
// user why a step waits or gave up. Where that cannot be known (a program
// on another computer that holds a file of a network share, a server that
// does not show other users' sessions) there are no such words, and the
// user is told only that another program holds it.

#include <QDateTime>
#include <QString>

#include <memory>

namespace ff {

class DbConnection;

// Who holds the Databook of `db` now:
// - a file: another program bringing it up to date (rebuild_mark.h), in the
//   words of its mark; else a process of this computer that holds a lock on
//   the file ("sqlite3 of ann on this computer, process 4242"), a writer
//   before a reader;
// - a server: a session holding, or waiting for, a lock that keeps this
//   program's reads or writes out of the Databook's table (an
//   administrator's VACUUM FULL, LOCK TABLE, ALTER TABLE), else a lock of
//   one of its keys (another appraiser's save): "psql of admin on 10.0.0.7,
//   since 10:31" (as much of it as the server shows this user). Asked of
//   the server only while `db` has no transaction open.
// "" when no one is found.
QString DatabookHolder(DbConnection& db);

// "<program> of <user> on <where>, since 10:31" (a time of another day
// with its date), each part left out where it is not known: how the
// program names whoever holds the Databook. Not yet quoted for a message.
QString HolderWords(const QString& program, const QString& user, const QString& where, const QDateTime& since = {});

// Whether another program holds the Databook at a data source now, asked
// without waiting and without holding anything after: a file's lock that
// keeps a writer out, a server's lock on the Databook's table that keeps a
// writer out (asked for with NOWAIT). Its connection stays open between two asks. Asked
// outside any step (databook_wait.h).
class DatabookProbe {
public:
    DatabookProbe();
    ~DatabookProbe();
    DatabookProbe(const DatabookProbe&) = delete;
    DatabookProbe& operator=(const DatabookProbe&) = delete;

    // False also where the Databook cannot be reached or is no Databook:
    // whatever opens it then says so.
    bool heldNow(const QString& source);

private:
    std::unique_ptr<DbConnection> db_;
    QString source_;
};

} // namespace ff
