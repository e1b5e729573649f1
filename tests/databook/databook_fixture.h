#pragma once
// A small Databook-like file in a temporary folder for the data-access tests.

#include "databook/ado_connect.h"
#include "databook/data_control.h"
#include "databook/db_connection.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ff::test {

class DatabookFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Comps.mdb"));
        DbConnection db;
        db.createFile(path);
        db.exec(QStringLiteral(
            "CREATE TABLE COMPS (CENTRALKEY INTEGER PRIMARY KEY, ADDRESS VARCHAR(40) COLLATE NOCASE,"
            " STREET VARCHAR(6), SHORTCODE VARCHAR(5), NOTE TEXT, GLA REAL, SELLINGPR REAL,"
            " PRICE DOUBLE, ROOMS SMALLINT, UNITS INTEGER, FEE CURRENCY, SALEDATE DATETIME,"
            " POOL BIT)"));
        db.exec(QStringLiteral("CREATE TABLE EMPTYONE (NAME VARCHAR(10), SIZE INTEGER)"));
    }

    // A control on every record of COMPS.
    void open(DataControl& dc, const QString& table = QStringLiteral("COMPS"))
    {
        Adoconnect(dc, dir.path() + QLatin1Char('/'), QStringLiteral("Comps.mdb"), table);
        dc.Refresh();
    }

    // A control positioned on a new, saved record of COMPS.
    void openOnNewRecord(DataControl& dc)
    {
        open(dc);
        dc.recordset().AddNew();
        dc.recordset().setValue(QStringLiteral("ADDRESS"), QStringLiteral("1 Test Lane"));
        dc.recordset().Update();
    }

    // The stored value of a field of the first COMPS row, read directly.
    QVariant stored(const QString& field)
    {
        DbConnection db;
        db.openFile(path);
        return db.scalar(QStringLiteral("SELECT %1 FROM COMPS ORDER BY rowid LIMIT 1")
                             .arg(DbConnection::quoted(field)));
    }

    // Closes `dc` and empties COMPS, so the next case starts from no rows.
    void closeAndEmpty(DataControl& dc)
    {
        dc.Close();
        DbConnection db;
        db.openFile(path);
        db.exec(QStringLiteral("DELETE FROM COMPS"));
    }

    QTemporaryDir dir;
    QString path;
};

} // namespace ff::test
