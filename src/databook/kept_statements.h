#pragma once
// Statements a connection to a file keeps prepared. The engine spends more
// on preparing a statement than on running it (the Databook's table has
// some seventy columns, and a save's statements carry the table's
// triggers), and a long run of saves (the mass transfer) runs the same few
// statements for every record: prepared anew each time, they took nearly
// half of its time. So a file connection keeps the statements it ran last,
// by their text, and runs one again with new values.
//
// A kept statement serves one caller at a time: a caller asking for a text
// whose statement is being read still gets one of its own, which is not
// kept. When the caller is done (BoundStatement ends), the statement is
// reset, so it holds no lock on the file and keeps no transaction open. A
// statement whose last run failed is prepared anew (the engine would report
// the old failure again). Schema changes drop them all (the owner calls
// clear()).

#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace ff {

// A statement run with its bound values: its rows are read through
// query(), forward only. When it ends, the statement is reset (a kept one
// is then free for its next run).
class BoundStatement {
public:
    explicit BoundStatement(std::shared_ptr<QSqlQuery> query) : query_(std::move(query)) {}
    BoundStatement(BoundStatement&&) noexcept = default;
    BoundStatement& operator=(BoundStatement&&) = delete;
    BoundStatement(const BoundStatement&) = delete;
    BoundStatement& operator=(const BoundStatement&) = delete;
    ~BoundStatement()
    {
        if (query_)
            query_->finish();
    }
    QSqlQuery& query() { return *query_; }

private:
    std::shared_ptr<QSqlQuery> query_;
};

class KeptStatements {
public:
    // How many texts are kept: a save's and a look-up's few, and those of
    // whatever else runs between them.
    static constexpr std::size_t kMost = 24;

    // The kept statement of `sql`, prepared, when it is free and its last
    // run went well; else null.
    std::shared_ptr<QSqlQuery> ready(const QString& sql);
    // Keeps `query`, just prepared for `sql`, unless a statement of that
    // text is kept already (in use by another caller); the one run longest
    // ago makes room.
    void keep(const QString& sql, std::shared_ptr<QSqlQuery> query);
    // Lets every statement go (a schema change, a close). A statement in
    // use is let go when its caller is done with it.
    void clear() { kept_.clear(); }

private:
    struct Kept {
        QString sql;
        std::shared_ptr<QSqlQuery> query; // in use while another holds it too
    };
    std::vector<Kept> kept_; // the one run last at the end
};

} // namespace ff
