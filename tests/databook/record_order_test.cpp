// A selection ordered by the numbers its texts start with, on both engines.
#include "databook/ado_fields.h"
#include "databook_engines.h"

#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

using RecordOrder = OnEachEngine;
INSTANTIATE_TEST_SUITE_P(Engines, RecordOrder, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(RecordOrder, TextsOrderByTheirLeadingNumberThenAsStored)
{
    const QString source = newDatabase();
    createTable(source, QStringLiteral("MAP"), {{"ROWNO", "TEXT(10)"}, {"CELLNO", "TEXT(10)"}, {"NAME", "TEXT(20)"}});
    {
        DbConnection db;
        db.openDataSource(source);
        const QString insert = QStringLiteral("INSERT INTO \"MAP\" (\"ROWNO\", \"CELLNO\", \"NAME\") VALUES (?, ?, ?)");
        for (const QVariantList& r : QList<QVariantList>{{"10", "12", "a"}, {"9", "1", "b"}, {"10", "2", "c"},
                                                         {"100", "1", "d"}, {" 7", "1", "e"}, {"x", "1", "f"},
                                                         {"2.5", "1", "g"}, {"10", "2", "h"}})
            db.exec(insert, r);
    }
    DataControl dc;
    dc.setConnectionString(source);
    RecordSource selection = RecordSource::all(QStringLiteral("MAP"));
    selection.orderBy = QStringList{QStringLiteral("ROWNO"), QStringLiteral("CELLNO")};
    selection.orderByNumber = true;
    dc.setRecordSource(selection);
    dc.Refresh();
    QString order;
    for (Recordset& rs = dc.recordset(); !rs.eof(); rs.MoveNext())
        order += adogetfield(dc, QStringLiteral("NAME"));
    // "x" starts with no number (0); the two "10|2" keep their stored order.
    EXPECT_EQ(order, QStringLiteral("fgebchad"));
}
