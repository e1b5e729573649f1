/*
 * Runs the sales search once on each database engine. BuildSearchSql turns a CompsSearchCriteria
 * into SQL with bound values, and test::RunSearch runs it against a Databook that SetUp fills from
 * kComps. The keys helper gives the street number of each record found, in result order, so
 * expected lists read as numbers. Other tests cover accented letters, text that could break SQL,
 * refused dates and missing columns, and the helpers for tolerances, city lines and date
 * operators.
 */
#include "databook/comps_search.h"
#include "databook_engines.h"
#include "search_run.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

namespace {

// One sale row for SetUp. Its key text goes into both CENTRALKEY and ADDRESS, and an empty sold
// string is stored as NULL instead of a date.
struct Comp {
    const char* key;
    const char* city;
    const char* st;
    const char* zip;
    int bedrooms;
    double gla;
    double price;
    const char* sold; // ISO, "" for none
    const char* notes;
};

// A Databook of two dozen sales in a few towns: pending sales (sold
// 1/1/1900), one without a sale date, keys with "'", "%" and "_".
const Comp kComps[] = {
    {"101 ELM ST", "Springfield", "VA", "22150", 3, 1500, 250000, "2004-06-01", "Corner lot"},
    {"102 ELM ST", "Springfield", "VA", "22150", 3, 1700, 265000, "2004-03-07", "New roof"},
    {"103 OAK AVE", "Springfield", "VA", "22152", 4, 2100, 320000, "2003-11-20", ""},
    {"104 OAK AVE", "Fairfax", "VA", "22030", 3, 1450, 240000, "2004-01-15", "Seller's market"},
    {"105 PINE RD", "Fairfax", "VA", "22031", 2, 1100, 180000, "2002-05-05", ""},
    {"106 PINE RD", "Dover", "DE", "19901", 3, 1300, 150000, "1900-01-01", "Pending"},
    {"107 O'NEIL RD", "Dover", "DE", "19901", 3, 1725, 210000, "2004-02-29", "Agent: O'Neil"},
    {"108 MAIN ST", "Dover", "DE", "19904", 4, 2500, 350000, "", "No sale date"},
    {"109 100% LANE", "Reno", "NV", "89501", 3, 1275, 199000, "2001-07-04", ""},
    {"110 UNDER_SCORE WAY", "Reno", "NV", "89502", 2, 980, 149000, "2004-03-08", ""},
    {"111 PLAIN ST", "Reno", "NV", "89501", 5, 3000, 450000, "2004-12-31", ""},
    {"112 HILL CT", "Springfield", "IL", "62701", 3, 1600, 175000, "2004-03-07", ""},
    {"113 LAKE DR", "Boise", "ID", "83702", 3, 1850, 230000, "2003-08-12", ""},
    {"114 LAKE DR", "Boise", "ID", "83702", 4, 2250, 289000, "2003-09-30", ""},
    {"115 RIVER RD", "Boise", "ID", "83704", 2, 1050, 140000, "2002-10-10", ""},
    {"116 BAY ST", "Dover", "DE", "19901", 3, 1550, 205000, "1900-01-01", "Pending"},
    {"117 MILL LN", "Fairfax", "VA", "22030", 3, 1525, 255000, "2004-04-04", ""},
    {"118 MILL LN", "Fairfax", "VA", "22030", 4, 1999, 299000, "2004-05-05", ""},
    {"119 PARK PL", "Reno", "NV", "89503", 3, 1400, 187000, "2003-01-02", ""},
    {"120 PARK PL", "Reno", "NV", "89503", 1, 750, 99000, "2003-02-03", ""},
    {"121 GLEN RD", "Springfield", "VA", "22150", 3, 1480, 248000, "2002-12-12", ""},
    {"122 GLEN RD", "Springfield", "VA", "22153", 3, 1630, 259000, "2001-01-01", ""},
    {"123 ASH WAY", "Dover", "DE", "19904", 2, 990, 129000, "2000-06-30", ""},
    {"124 ASH WAY", "Dover", "DE", "19904", 3, 1350, 168000, "2000-07-31", ""},
};

// A fixture run once per engine. Each run makes a new Databook and inserts every row of kComps
// through bound parameters, so keys holding ', % or _ go in exactly as written.
class CompsSearch : public OnEachEngine {
protected:
    void SetUp() override
    {
        OnEachEngine::SetUp();
        // A skipped run makes no Databook and inserts nothing.
        if (IsSkipped())
            return;
        book = newDatabook();
        db.openDataSource(book);
        // resolveTable gives the name this engine holds for COMPS, and quoted wraps it as an
        // identifier for pasting into the statement.
        const QString table = DbConnection::quoted(db.resolveTable(QStringLiteral("COMPS")));
        for (const Comp& c : kComps) {
            QVariant sold = *c.sold ? QVariant(QString::fromLatin1(c.sold)) : QVariant();
            db.exec(QStringLiteral("INSERT INTO %1 (\"CENTRALKEY\", \"ADDRESS\", \"CITY\", \"ST\", \"ZIP\", \"BEDROOM\", \"GLA\", "
                                   "\"SELLINGPR\", \"SALEDATE\", \"NOTES\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(table),
                    {QString::fromLatin1(c.key), QString::fromLatin1(c.key), QString::fromLatin1(c.city),
                     QString::fromLatin1(c.st), QString::fromLatin1(c.zip), c.bedrooms, c.gla, c.price, sold,
                     QString::fromLatin1(c.notes)});
        }
    }

    // The keys the criteria find, in the order of the result.
    QStringList keys(const CompsSearchCriteria& k)
    {
        const CompsSearchQuery q = BuildSearchSql(k, db);
        EXPECT_FALSE(q.sql.contains(QStringLiteral("O'Neil"))); // no text of the user's in the SQL
        QSqlQuery run = test::RunSearch(db, q);
        QStringList out;
        // Column 1 holds text that starts with the street number, since key and address share one
        // text. Its first word is kept, so "107 O'NEIL RD" becomes "107".
        while (run.next())
            out << run.value(1).toString().section(QLatin1Char(' '), 0, 0);
        return out;
    }

    QString book;
    DbConnection db;
};

// Splits a list of numbers separated by spaces. Thanks to SkipEmptyParts, an empty list gives no
// entries, which the row expecting nothing in the hostile-text test needs.
QStringList Keys(const char* list)
{
    return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Each TEST_P below runs twice, on SQLite and on PostgreSQL, and EngineName names each run.
INSTANTIATE_TEST_SUITE_P(Engines, CompsSearch, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(CompsSearch, CriteriaFindTheirRecordsNewestSaleFirst)
{
    struct Case {
        const char* name;
        CompsSearchCriteria criteria;
        const char* keys;
    };
    // Starts from default criteria and lets one lambda fill in only the boxes a case tests.
    const auto with = [](auto set) {
        CompsSearchCriteria k;
        set(k);
        return k;
    };
    // Results come newest sale first: 111 (12/31/2004), then 101, 118 and so on down to the
    // pending sales dated 1/1/1900, and 108 with no date comes last. Ties come in the listed
    // order: 102 before 112, both sold 3/7/2004, and 106 before 116. The sort box drops only 108.
    const Case cases[] = {
        {"nothing filled: every record, no sale date last", {},
         "111 101 118 117 110 102 112 107 104 103 114 113 120 119 121 115 105 109 122 124 123 106 116 108"},
        {"sort box: only records with a sale date", with([](auto& k) { k.sortGrid = true; }),
         "111 101 118 117 110 102 112 107 104 103 114 113 120 119 121 115 105 109 122 124 123 106 116"},
        {"pending box alone adds nothing", with([](auto& k) { k.ignorePending = true; }),
         "111 101 118 117 110 102 112 107 104 103 114 113 120 119 121 115 105 109 122 124 123 106 116 108"},
        {"bedrooms 3, zip 22150, both boxes", with([](auto& k) {
             // Three bedrooms in zip 22150 are 101, 102 and 121; the pending box removes nothing
             // here, since none of them is pending.
             k.txtBedRoom = QStringLiteral("3");
             k.txtZip = QStringLiteral("22150");
             k.sortGrid = k.ignorePending = true;
         }),
         "101 102 121"},
        {"state in lower case; pending sales and no date left out", with([](auto& k) {
             // The state is trimmed and matched without case. Here the pending box takes effect,
             // unlike when it is ticked alone: of the DE rows it drops the pending 106 and 116 and
             // the undated 108, leaving 107, 124 and 123.
             k.txtState = QStringLiteral(" de ");
             k.ignorePending = true;
         }),
         "107 124 123"},
        {"GLA 1500, tolerance never entered: the value itself", with([](auto& k) { k.txtSQFt = QStringLiteral("1500"); }),
         "101"},
        {"GLA 1500 +/- 225", with([](auto& k) {
             // 1500 ± 225 spans 1275 to 1725 with both ends included, so 109 at 1275 and 107 at
             // 1725 are found. With no tolerance the search matches 1500 exactly; it does not use
             // the 15% that AdjustPercent fills in.
             k.txtSQFt = QStringLiteral("1500");
             k.txtSQftRange = QStringLiteral("225");
         }),
         "101 117 102 112 107 104 119 121 109 122 124 106 116"},
        {"price 250000 +/- 12500", with([](auto& k) {
             // 250000 ± 12500 spans 237500 to 262500, which takes in 104 at 240000 and 122 at
             // 259000 but leaves out 102 at 265000.
             k.txtPrice = QStringLiteral("250000");
             k.txtPriceRange = QStringLiteral("12500");
         }),
         "101 117 104 121 122"},
        {"city contains, any case", with([](auto& k) { k.txtcity = QStringLiteral("SPRING"); }),
         "101 102 112 103 121 122"},
        {"sold on or after 03/07/2004 in Springfield", with([](auto& k) {
             // Both Springfields would match the city, but 3/7/2004 itself is included, so 102 and
             // 112 join 101.
             k.txtcity = QStringLiteral("Springfield");
             k.txtSaleDate = QStringLiteral("03/07/2004");
             k.cboSaleRange = QStringLiteral("On or After");
         }),
         "101 102 112"},
        {"sold on 3/7/2004", with([](auto& k) {
             // The same date without leading zeros must find both sales of that day.
             k.txtSaleDate = QStringLiteral("3/7/2004");
             k.cboSaleRange = QStringLiteral("equal to");
         }),
         "102 112"},
        {"sold on or before 1/1/2001 (pending sales are dated 1/1/1900)", with([](auto& k) {
             // Pending sales carry 1/1/1900, so they fall before any date and appear here after
             // the real sales. 122, sold on the date itself, is kept.
             k.txtSaleDate = QStringLiteral("01/01/2001");
             k.cboSaleRange = QStringLiteral("On or Prior To");
         }),
         "122 124 123 106 116"},
        {"notes and the key hold an apostrophe", with([](auto& k) {
             // Notes and key are matched as contained text without case, so the lower-case key
             // still finds 107.
             k.txtNotes = QStringLiteral("O'Neil");
             k.cboSearchKey = QStringLiteral("o'neil");
         }),
         "107"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keys(c.criteria), Keys(c.keys));
    }
}

// Adds three rows with accented letters in both cases. A search in either case finds both
// spellings of Montréal but not the unaccented Montreal, and the address, key and notes boxes
// behave the same way.
TEST_P(CompsSearch, AccentedLettersMatchInEitherCase)
{
    const QString table = DbConnection::quoted(db.resolveTable(QStringLiteral("COMPS")));
    const char* const rows[][4] = {
        {"201 RUE DE L'ÉLAN", "201 Rue de l'Élan", "Montréal", "Bel été"},
        {"202 AVENUE DES ÉRABLES", "202 avenue des érables", "MONTRÉAL", ""},
        {"203 MAIN ST", "203 Main St", "Montreal", ""},
    };
    for (const auto& r : rows)
        db.exec(QStringLiteral("INSERT INTO %1 (\"CENTRALKEY\", \"ADDRESS\", \"CITY\", \"NOTES\") VALUES (?, ?, ?, ?)").arg(table),
                {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]), QString::fromUtf8(r[3])});
    // Each case names its criteria box through a pointer to member, so one loop can fill any box.
    const struct {
        QString CompsSearchCriteria::*box;
        const char* text;
        const char* keys;
    } cases[] = {
        {&CompsSearchCriteria::txtcity, "MONTRÉAL", "201 202"},
        {&CompsSearchCriteria::txtcity, "montréal", "201 202"},
        {&CompsSearchCriteria::txtcity, "Montreal", "203"}, // an accent is part of its letter
        {&CompsSearchCriteria::cboAddr, "élan", "201"},
        {&CompsSearchCriteria::cboAddr, "DES ÉRABLES", "202"},
        {&CompsSearchCriteria::cboSearchKey, "l'élan", "201"},
        {&CompsSearchCriteria::txtNotes, "ÉTÉ", "201"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CompsSearchCriteria k;
        k.*c.box = QString::fromUtf8(c.text);
        QStringList found = keys(k);
        // Sorted, because these rows have no sale date and their order in the result means nothing
        // here.
        found.sort();
        EXPECT_EQ(found, Keys(c.keys));
    }
}

// Dumps the book, then puts a quote, the wildcards % and _, and a piece of SQL in the key box and
// in 20 other boxes. The key box must treat % and _ as plain characters, finding only 109 and 110,
// and the dump afterwards must be unchanged.
TEST_P(CompsSearch, HostileTextFindsWhatItSaysAndChangesNothing)
{
    const QStringList before = dump(book);
    const struct {
        const char* text;
        const char* keys; // in the search key box
    } texts[] = {{"O'Neil", "107"}, {"%", "109"}, {"_", "110"}, {"'; DROP TABLE COMPS;--", ""}};
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        const QString text = QString::fromLatin1(t.text);
        CompsSearchCriteria k;
        k.cboSearchKey = text;
        EXPECT_EQ(keys(k), Keys(t.keys));
        // Every other box takes the same text and runs.
        for (QString CompsSearchCriteria::*box :
             {&CompsSearchCriteria::txtBedRoom, &CompsSearchCriteria::txtState, &CompsSearchCriteria::txtZip,
              &CompsSearchCriteria::cboAddr, &CompsSearchCriteria::txtcity, &CompsSearchCriteria::txtCounty,
              &CompsSearchCriteria::txtNeighbor, &CompsSearchCriteria::txtBath, &CompsSearchCriteria::txtTaxMap,
              &CompsSearchCriteria::txtCensus, &CompsSearchCriteria::txtStories, &CompsSearchCriteria::txtCTS,
              &CompsSearchCriteria::txtType, &CompsSearchCriteria::txtPorchPati2, &CompsSearchCriteria::txtNotes,
              &CompsSearchCriteria::txtdesignappl, &CompsSearchCriteria::txtSQFt, &CompsSearchCriteria::txtPrice,
              &CompsSearchCriteria::txtage, &CompsSearchCriteria::txtPriceGLA}) {
            CompsSearchCriteria one;
            one.*box = text;
            // The result is not compared. The query must still run, and keys checks that O'Neil
            // never appears in the SQL text.
            keys(one);
        }
    }
    EXPECT_EQ(dump(book), before);
}

// BuildSearchSql gives an empty sql and a message in error, instead of a query, in three cases: a
// date it cannot read (month 13, day 45), a date with no comparison chosen, or a table without the
// searched columns.
TEST_P(CompsSearch, ADateThatIsNoDateOrHasNoOperatorRunsNoQuery)
{
    CompsSearchCriteria k;
    k.txtSaleDate = QStringLiteral("13/45/2004");
    k.cboSaleRange = QStringLiteral("On or After");
    CompsSearchQuery q = BuildSearchSql(k, db);
    EXPECT_TRUE(q.sql.isEmpty());
    EXPECT_EQ(q.error, QStringLiteral("'13/45/2004' is not a date.  Type the sale date as mm/dd/yyyy."));

    k.txtSaleDate = QStringLiteral("01/01/2004");
    k.cboSaleRange = QString();
    q = BuildSearchSql(k, db);
    EXPECT_TRUE(q.sql.isEmpty());
    EXPECT_TRUE(q.error.startsWith(QStringLiteral("Choose how the sale date compares")));

    // A Databook without the searched columns (ClickForms' table) says so.
    DbConnection other;
    // A second, new database whose only table is a COMPS with one integer column.
    other.openDataSource(newDatabase());
    other.exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER)").arg(DbConnection::quoted(QStringLiteral("COMPS")),
                                                                  DbConnection::quoted(QStringLiteral("COMPSID"))));
    q = BuildSearchSql(CompsSearchCriteria{}, other);
    EXPECT_TRUE(q.sql.isEmpty());
    EXPECT_FALSE(q.error.isEmpty());
}

TEST(CompsSearchBoxes, TolerancesAndCityLines)
{
    // With no tolerance, AdjustPercent fills in 15% of the value: 1500 gives 225 and 1234 gives
    // 185.1. A tolerance of 0 counts as none and also gives 225. A number or a percentage passes
    // through as typed, and an empty value gives 0. Look4Percent turns a percentage into an amount
    // of the value: 10% of 1500 is 150, 5% of 90000 is 4500, and 10% of 123.45, that is 12.345,
    // gives 12. It passes a plain number or 0 through and gives empty text when no tolerance is
    // entered.
    const struct {
        const char* value;
        const char* tolerance;
        const char* focused; // AdjustPercent with 15
        const char* left;    // Look4Percent
    } ranges[] = {
        {"1500", "", "225", ""},        {"1234", "", "185.1", ""},      {"1500", "0", "225", "0"},
        {"1500", "300", "300", "300"},  {"1500", "10%", "10%", "150"},  {"123.45", "10%", "10%", "12"},
        {"90000", "5%", "5%", "4500"},  {"1500", "15%", "15%", "225"},  {"", "", "0", ""},
    };
    for (const auto& r : ranges) {
        SCOPED_TRACE(std::string(r.value) + " / " + r.tolerance);
        EXPECT_EQ(AdjustPercent(QString::fromLatin1(r.value), QString::fromLatin1(r.tolerance), 15), QString::fromLatin1(r.focused));
        EXPECT_EQ(Look4Percent(QString::fromLatin1(r.value), QString::fromLatin1(r.tolerance)), QString::fromLatin1(r.left));
    }

    // The city runs up to the comma, the state is upper-cased, trailing blanks are dropped, and a
    // line without a county leaves the county empty.
    const struct {
        const char* line;
        CityLine parts;
    } lines[] = {
        {"Springfield, va 22150 Fairfax", {"Springfield", "VA", "22150", "Fairfax"}},
        {"Springfield, va 22150 Fairfax   ", {"Springfield", "VA", "22150", "Fairfax"}},
        {"Wilkes-Barre, PA 18701 Luzerne", {"Wilkes-Barre", "PA", "-18701", "Luzerne"}},
        {"Reno, NV 89501", {"Reno", "NV", "89501", ""}},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        const CityLine got = SplitCityLine(QString::fromLatin1(l.line));
        EXPECT_EQ(got.city, l.parts.city);
        EXPECT_EQ(got.state, l.parts.state);
        EXPECT_EQ(got.zip, l.parts.zip);
        EXPECT_EQ(got.county, l.parts.county);
    }
    // DateOperator ignores case and surrounding blanks, and a phrase it does not list gives empty
    // text.
    EXPECT_EQ(DateOperator(QStringLiteral(" on or prior to ")), QStringLiteral("<="));
    EXPECT_EQ(DateOperator(QStringLiteral("Before")), QString());
}
