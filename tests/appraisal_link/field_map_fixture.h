#pragma once
// Field maps for the grid and send tests: the shipped map, or a file with
// the shipped tables holding only the records a test lists.

#include "appraisal_link/field_map.h"
#include "databook/ado_connect.h"
#include "databook/data_control.h"
#include "databook/db_connection.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

namespace ff::test {

// One record of table Comp2vrn.
struct MapRecord {
    QString formType, compType, comp, row, cell, description, fieldName, formName, offset;
};

class FieldMapFile {
public:
    // The shipped map.
    FieldMapFile()
    {
        path_ = dir_.filePath(QStringLiteral("Comp2vrn.mdb"));
        WriteFieldMapFile(path_);
    }
    // The shipped tables with only these records, in this stored order.
    explicit FieldMapFile(const QList<MapRecord>& records) : FieldMapFile()
    {
        DbConnection db;
        db.openFile(path_);
        db.exec(QStringLiteral("DELETE FROM Comp2vrn"));
        for (const MapRecord& r : records)
            db.exec(QStringLiteral("INSERT INTO Comp2vrn (FormType, COMPTYPE, COMP, \"row\", cell, Description,"
                                   " FIELDNAME, formname, \"offset\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    QVariantList{r.formType, r.compType, r.comp, r.row, r.cell, r.description, r.fieldName,
                                 r.formName, r.offset});
    }

    const QString& path() const { return path_; }
    // A control on the map, as start-up connects the window's.
    void connect(DataControl& control) const { control.setConnectionString(JetConnectionText(path_)); }

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace ff::test
