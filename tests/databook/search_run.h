#pragma once
// Runs a search the search form built, as the form does: its SQL prepared
// and every text bound.
#include "databook/comps_search.h"
#include "databook/db_connection.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace ff::test {

// The query after it ran, before its first row; a search that could not be
// built or run fails the test that asked.
inline QSqlQuery RunSearch(DbConnection& db, const CompsSearchQuery& q)
{
    EXPECT_TRUE(q.error.isEmpty()) << q.error.toStdString();
    QSqlQuery run(db.database());
    EXPECT_TRUE(run.prepare(q.sql)) << q.sql.toStdString();
    for (const QVariant& v : q.values)
        run.addBindValue(v);
    EXPECT_TRUE(run.exec()) << q.sql.toStdString();
    return run;
}

} // namespace ff::test
