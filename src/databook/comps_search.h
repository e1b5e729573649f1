#pragma once
// The comparables search by example: the texts of the search form's boxes
// become one SELECT over the Databook's COMPS table, newest sale first.
// Every search text reaches the database as a bound value (a text finds
// what it literally says: "%", "_" and "'" included); names come from the
// Databook's own schema; dates are checked before any query runs.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace ff {

class DbConnection;

// The search boxes, by the form's control names.
struct CompsSearchCriteria {
    QString txtBedRoom, txtState, txtZip, cboSearchKey, cboAddr, txtcity, txtCounty, txtNeighbor,
        txtBath, txtTaxMap, txtCensus, txtStories, txtCTS, txtType, txtPorchPati2, txtNotes,
        txtdesignappl;
    QString txtSQFt, txtSQftRange, txtPrice, txtPriceRange, txtage, txtAgeRange, txtPriceGLA,
        txtPriceGLARange;
    QString txtSaleDate, cboSaleRange, txtLoadDate, cboLoadRange;
    bool sortGrid = false;      // ckbSortGrid: only records with a sale date
    bool ignorePending = false; // ckbIgnorePending: no pending sales (sale date 1/1/1900)
};

// A query ready to run, or the reason none can run.
struct CompsSearchQuery {
    QString sql;
    QVariantList values;
    QString error; // set: say it and run nothing
};

// The query of the criteria on the Databook of `db` (its COMPS table).
CompsSearchQuery BuildSearchSql(const CompsSearchCriteria& criteria, DbConnection& db);

// The column list the result shows (PHOTOS twice, as the grid always had it).
QStringList CompsSelectColumns();

// "<=" for "On or Prior To", "=" for "Equal To", ">=" for "On or After"
// (any case, blanks around); "" for any other text.
QString DateOperator(const QString& text);
// The three operator words, in the order the operator boxes list them.
QStringList DateOperatorWords();

// The tolerance box's text when it gets the focus: an empty or zero
// tolerance becomes the value's number times percent / 100.
QString AdjustPercent(const QString& value, const QString& tolerance, double percent);
// The tolerance box's text when it loses the focus: "15%" becomes the whole
// part of value * 15 / 100; a text without "%" stays.
QString Look4Percent(const QString& value, const QString& tolerance);

// A city line of the settings' city list ("Springfield, va 22150 Fairfax").
struct CityLine {
    QString city, state, zip, county;
};
CityLine SplitCityLine(const QString& line);
QString CountyOfCityLine(const QString& line);
QString CutTail(const QString& text, const QString& tail);
QString ZipOfCityLine(const QString& line);

// The six property types of the type box, and the code letter of one.
QStringList PropertyTypes();

} // namespace ff
