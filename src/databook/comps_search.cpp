/*
 * Builds the comparables search's parameterized SELECT over the COMPS table, and supplies the
 * small text helpers the search form uses. BuildSearchSql resolves the table and feeds each box to
 * a Criteria object in a fixed order. Criteria collects WHERE parts with their bound values in
 * matching order, keeps the range terms for the index choice and keeps the first error it meets.
 * Column names come from the table's schema, are matched without regard to case and are quoted
 * before they enter the text. The other functions read operator words, percent tolerances and city
 * lines without touching the database.
 */
#include "databook/comps_search.h"

#include "common/app_error.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/text_utils.h"
#include "databook/address_search.h"
#include "databook/search_index_choice.h"
#include "databook/column_info.h"
#include "databook/db_connection.h"
#include "databook/db_values.h"

#include <cmath>

namespace ff {

namespace {

const QString kComps = QStringLiteral("COMPS");

// The leading number of a box's text, as every number box reads it.
double NumberOf(const QString& text)
{
    // If Val fails on a box's text, the box counts as 0, so a bad number never stops the search.
    try {
        return Val(text);
    } catch (const AppError&) {
        return 0;
    }
}

// Builds the WHERE part from the criteria in their order.
class Criteria {
public:
    // The schema is read once. column() hands out pointers into this list, which is never changed
    // afterwards.
    Criteria(DbConnection& db, const QString& table) : db_(db), table_(table), columns_(db.columns(table)) {}

    bool empty() const { return parts_.isEmpty(); }
    QString text() const { return parts_.join(QStringLiteral(" AND ")); }
    const QVariantList& values() const { return values_; }
    const QString& error() const { return error_; }

    // The column of a field, quoted; sets the error when the Databook lacks it.
    const ColumnInfo* column(const QString& field)
    {
        for (const ColumnInfo& c : columns_) {
            if (c.name.compare(field, Qt::CaseInsensitive) == 0)
                return &c;
        }
        // Only the first problem is kept; later ones leave it as it is.
        if (error_.isEmpty())
            error_ = QStringLiteral("The Databook's table has no field %1; the search cannot use it.").arg(field);
        return nullptr;
    }

    // The field as text, for comparing with what was typed.
    QString textOf(const ColumnInfo& c) const
    {
        const QString q = DbConnection::quoted(c.name);
        // Non-text columns are cast to TEXT, so a typed "3" can be compared with a number column
        // as text.
        return c.isText() ? q : QStringLiteral("CAST(%1 AS TEXT)").arg(q);
    }

    void equals(const QString& field, const QString& box)
    {
        if (box.trimmed().isEmpty())
            return;
        const ColumnInfo* c = column(field);
        if (!c)
            return;
        // A non-text column binds the trimmed box as its one value. A text column lets the
        // connection build the comparison and its values from the table and column.
        if (!c->isText()) {
            add(db_.textEquals(textOf(*c)), {box.trimmed()});
            return;
        }
        QVariantList values;
        const QString sql = db_.textEquals(table_, c->name, box.trimmed(), values);
        add(sql, values);
    }

    void contains(const QString& field, const QString& box)
    {
        if (box.trimmed().isEmpty())
            return;
        const ColumnInfo* c = column(field);
        if (!c)
            return;
        QString pattern = box.trimmed();
        // The backslash is doubled first, so the escapes added next for % and _ are not doubled
        // again. "5%_" becomes "%5\%\_%" and matches those characters literally anywhere in the
        // field.
        pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
        pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
        add(db_.textLike(textOf(*c)), {QLatin1Char('%') + pattern + QLatin1Char('%')});
        // The address parts' index names the records that can hold the
        // text; the comparison above still decides.
        const AddressCandidates narrowed =
            AddressSearchCandidates(db_, DbConnection::quoted(table_), c->name, box.trimmed());
        // With no candidate SQL, the LIKE alone decides. Otherwise the text index counts as narrow
        // enough to skip the range index.
        if (!narrowed.sql.isEmpty()) {
            add(narrowed.sql, narrowed.values);
            narrowedByText_ = true;
        }
    }

    void range(const QString& field, const QString& valueBox, const QString& toleranceBox)
    {
        if (valueBox.trimmed().isEmpty())
            return;
        const ColumnInfo* c = column(field);
        if (!c)
            return;
        const double v = NumberOf(valueBox), t = NumberOf(toleranceBox);
        // GLA 1500 with tolerance 200 gives BETWEEN 1300 AND 1700; a tolerance read as 0 matches
        // the value exactly.
        addRange(c->name, QStringLiteral("%1 BETWEEN ? AND ?").arg(DbConnection::quoted(c->name)), {v - t, v + t});
    }

    void date(const QString& field, const QString& label, const QString& dateBox, const QString& operatorBox)
    {
        if (dateBox.trimmed().isEmpty())
            return;
        const ColumnInfo* c = column(field);
        if (!c)
            return;
        const QString op = DateOperator(operatorBox);
        // A text that IsDate rejects never reaches ReadDate; a rejected date and an unreadable one
        // give the same message.
        const auto value = IsDate(dateBox) ? ReadDate(dateBox.trimmed()) : std::nullopt;
        if (!value || !value->date.isValid()) {
            if (error_.isEmpty())
                error_ = QStringLiteral("'%1' is not a date.  Type the %2 as mm/dd/yyyy.").arg(dateBox.trimmed(), label);
            return;
        }
        if (op.isEmpty()) {
            if (error_.isEmpty())
                error_ = QStringLiteral("Choose how the %1 compares: %2.").arg(label, DateOperatorWords().join(QStringLiteral(", ")));
            return;
        }
        // A whole day: a stored time of day still counts as that day.
        const QString q = DbConnection::quoted(c->name);
        // Both bounds are converted to the column's storage form, so they compare like the stored
        // values. For 3/15/2020, "<=" keeps everything below 3/16, "=" keeps 3/15 up to before
        // 3/16, and ">=" keeps 3/15 onward.
        const QVariant day = ToStorage(*c, value->date), next = ToStorage(*c, value->date.addDays(1));
        if (op == u"<=")
            addRange(c->name, QStringLiteral("%1 < ?").arg(q), {next});
        else if (op == u"=")
            addRange(c->name, QStringLiteral("(%1 >= ? AND %1 < ?)").arg(q), {day, next});
        else
            addRange(c->name, QStringLiteral("%1 >= ?").arg(q), {day});
    }

    // The index the search walks ("" leaves it to the engine): the
    // narrowest range's, unless the text index already names few records.
    QString indexToWalk() const
    {
        return narrowedByText_ ? QString() : NarrowestRangeIndex(db_, table_, ranges_);
    }

private:
    void add(const QString& part, const QVariantList& values)
    {
        parts_ << part;
        values_ << values;
    }

    // Range terms also go into ranges_ so NarrowestRangeIndex can weigh them; equals and contains
    // parts are never offered to it.
    void addRange(const QString& column, const QString& part, const QVariantList& values)
    {
        add(part, values);
        ranges_.append({column, part, values});
    }

    DbConnection& db_;
    QString table_;
    QList<ColumnInfo> columns_;
    QStringList parts_;
    QVariantList values_;
    QList<RangeTerm> ranges_;
    bool narrowedByText_ = false;
    QString error_;
};

} // namespace

QStringList CompsSelectColumns()
{
    return {QStringLiteral("FRONT"),      QStringLiteral("CENTRALKEY"), QStringLiteral("ADDRESS"),
            QStringLiteral("PHOTOS"),     QStringLiteral("CITY"),       QStringLiteral("ST"),
            QStringLiteral("ZIP"),        QStringLiteral("COUNTY"),     QStringLiteral("NEIGHBORHD"),
            QStringLiteral("CENSUSTRCT"), QStringLiteral("TAXMAPNUM"),  QStringLiteral("GLA"),
            QStringLiteral("SELLINGPR"),  QStringLiteral("PRICEGLA"),   QStringLiteral("BEDROOM"),
            QStringLiteral("BATH"),       QStringLiteral("AGE"),        QStringLiteral("APPRSLTYPE"),
            QStringLiteral("STRCODE"),    QStringLiteral("CTSCODE"),    QStringLiteral("LOADDATE"),
            QStringLiteral("SALEDATE"),   QStringLiteral("PORCHPATI2"), QStringLiteral("BASEMENT"),
            QStringLiteral("PHOTOS"),     QStringLiteral("NOTES")};
}

// parts_ and values_ grow together in this call order, so the n-th "?" of the text gets the n-th
// bound value.
CompsSearchQuery BuildSearchSql(const CompsSearchCriteria& k, DbConnection& db)
{
    CompsSearchQuery out;
    QString table;
    try {
        // If the table cannot be resolved, the build ends with the error's description and no SQL.
        table = db.resolveTable(kComps);
    } catch (const AppError& e) {
        out.error = e.description();
        return out;
    }
    Criteria w(db, table);
    w.equals(QStringLiteral("BEDROOM"), k.txtBedRoom);
    w.equals(QStringLiteral("ST"), k.txtState);
    w.contains(QStringLiteral("ZIP"), k.txtZip);
    w.contains(QStringLiteral("CENTRALKEY"), k.cboSearchKey);
    w.contains(QStringLiteral("ADDRESS"), k.cboAddr);
    w.contains(QStringLiteral("CITY"), k.txtcity);
    w.contains(QStringLiteral("COUNTY"), k.txtCounty);
    w.contains(QStringLiteral("NEIGHBORHD"), k.txtNeighbor);
    w.contains(QStringLiteral("BATH"), k.txtBath);
    w.contains(QStringLiteral("TAXMAPNUM"), k.txtTaxMap);
    w.contains(QStringLiteral("CENSUSTRCT"), k.txtCensus);
    w.contains(QStringLiteral("STRCODE"), k.txtStories);
    w.contains(QStringLiteral("CTSCODE"), k.txtCTS);
    w.contains(QStringLiteral("APPRSLTYPE"), k.txtType);
    w.contains(QStringLiteral("PORCHPATI2"), k.txtPorchPati2);
    w.contains(QStringLiteral("NOTES"), k.txtNotes);
    w.contains(QStringLiteral("DESIGNAPPL"), k.txtdesignappl);
    w.range(QStringLiteral("GLA"), k.txtSQFt, k.txtSQftRange);
    w.range(QStringLiteral("SELLINGPR"), k.txtPrice, k.txtPriceRange);
    w.range(QStringLiteral("AGE"), k.txtage, k.txtAgeRange);
    w.date(QStringLiteral("SALEDATE"), QStringLiteral("sale date"), k.txtSaleDate, k.cboSaleRange);
    w.date(QStringLiteral("LOADDATE"), QStringLiteral("load date"), k.txtLoadDate, k.cboLoadRange);
    w.range(QStringLiteral("PRICEGLA"), k.txtPriceGLA, k.txtPriceGLARange);

    QStringList columns;
    // A missing select column is recorded as an error, just like a missing search field.
    for (const QString& name : CompsSelectColumns()) {
        if (const ColumnInfo* c = w.column(name))
            columns << DbConnection::quoted(c->name);
    }
    const ColumnInfo* saleDate = w.column(QStringLiteral("SALEDATE"));
    const ColumnInfo* key = w.column(QStringLiteral("CENTRALKEY"));
    // Every miss in column() set the error, so past this check saleDate and key are never null.
    if (!w.error().isEmpty()) {
        out.error = w.error();
        return out;
    }
    const QString sale = DbConnection::quoted(saleDate->name);
    QStringList where;
    QVariantList values = w.values();
    if (!w.empty())
        where << w.text();
    if (k.sortGrid) {
        // Only records whose sale date is a date.
        where << (db.dialect() == SqlDialect::Postgres ? QStringLiteral("%1 IS NOT NULL").arg(sale)
                                                        : QStringLiteral("date(%1) IS NOT NULL").arg(sale));
    }
    // Pending sales are dropped only when some criterion was given. Their value is appended after
    // w.values(), matching this part's place after the criteria text; the sortGrid part in between
    // binds nothing.
    if (k.ignorePending && !w.empty()) {
        where << QStringLiteral("%1 <> ?").arg(sale);
        values << ToStorage(*saleDate, QDate(1900, 1, 1));
    }
    out.sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), DbConnection::quoted(table));
    // The index hint stands between the table and WHERE; an empty name adds nothing.
    if (const QString index = w.indexToWalk(); !index.isEmpty())
        out.sql += QStringLiteral(" INDEXED BY ") + DbConnection::quoted(index);
    if (!where.isEmpty())
        out.sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // Newest sale first; records without a sale date last, on both engines.
    out.sql += QStringLiteral(" ORDER BY %1 DESC NULLS LAST, %2").arg(sale, DbConnection::quoted(key->name));
    out.values = values;
    return out;
}

QString DateOperator(const QString& text)
{
    // The text is compared with upper-case words. Any other text, the empty one included, yields
    // "", and Criteria::date then reports the missing operator.
    const QString t = UTrim(text);
    if (t == u"ON OR PRIOR TO")
        return QStringLiteral("<=");
    if (t == u"EQUAL TO")
        return QStringLiteral("=");
    if (t == u"ON OR AFTER")
        return QStringLiteral(">=");
    return {};
}

QStringList DateOperatorWords()
{
    return {QStringLiteral("On or Prior To"), QStringLiteral("Equal To"), QStringLiteral("On or After")};
}

QString AdjustPercent(const QString& value, const QString& tolerance, double percent)
{
    // A nonzero tolerance is kept as typed. An empty or zero one becomes, for value "1500" and
    // percent 10, the number 150.
    if (!tolerance.trimmed().isEmpty() && NumberOf(tolerance) != 0.0)
        return tolerance;
    return NumberText(NumberOf(value) * percent / 100.0);
}

QString Look4Percent(const QString& value, const QString& tolerance)
{
    if (!tolerance.contains(QLatin1Char('%')))
        return tolerance;
    // Value "200000" with tolerance "15%" gives 200000 * 15 / 100 = 30000. "12.5%" of 1001 gives
    // 125.125, which is kept as 125.
    return NumberText(std::floor(NumberOf(value) * NumberOf(tolerance) / 100.0));
}

QString CountyOfCityLine(const QString& line)
{
    // The county is what follows the last digit or dash. In "Springfield, va 22150 Fairfax" the
    // last digit ends 22150, leaving "Fairfax"; a line with no digit or dash is all county.
    qsizetype last = -1;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (IsDigitOrDash(line.mid(i, 1)))
            last = i;
    }
    return (last < 0 ? line : line.mid(last + 1)).trimmed();
}

QString CutTail(const QString& text, const QString& tail)
{
    // Drops as many characters from the end as the tail has, without comparing them with the tail.
    return text.left(text.size() - tail.size());
}

QString ZipOfCityLine(const QString& line)
{
    return KeepDigitsAndDash(line);
}

CityLine SplitCityLine(const QString& line)
{
    CityLine out;
    out.county = CountyOfCityLine(line);
    // The county's length is cut from the end, leaving "Springfield, va 22150 " for the state, zip
    // and city readers.
    const QString rest = CutTail(line, out.county);
    out.state = StateOfCityState(rest);
    out.zip = ZipOfCityLine(rest);
    out.city = CityOfCityState(rest);
    return out;
}

QStringList PropertyTypes()
{
    // Each entry is a code letter, "=", and the type's name.
    return {QStringLiteral("F=Single Family"),  QStringLiteral("C=Condo"),
            QStringLiteral("S=1-4 Unit Sale"),  QStringLiteral("R=1-4 Unit Rental"),
            QStringLiteral("L=Land"),           QStringLiteral("M=Manufactured Housing")};
}

} // namespace ff
