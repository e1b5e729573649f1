// The field map: comparable types, known form types, where the map comes
// from, and how a map is selected and walked.
#include "appraisal_link/comp_types.h"
#include "appraisal_link/field_map.h"
#include "databook/ado_fields.h"
#include "field_map_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::FieldMapFile;
using test::MapRecord;

// Seven types, 0 to 6, have a code and a label, and every label ends in a space; type 7 and -1 are
// out of range and give empty text for both.
TEST(CompTypes, CodesLabelsAndIndexesOfTheSevenTypes)
{
    const struct {
        int type;
        const char* code;
        const char* label;
    } cases[] = {{0, "SALE", "Comp "},          {1, "RENT", "Rental "},
                 {2, "LIST", "Listing "},       {3, "ALT", "Alt-Comp "},
                 {4, "REO", "REO Listing "},    {5, "REO2", "REO 2008 Listing "},
                 {6, "SPEC", "Specific Listing "}, {7, "", ""},
                 {-1, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CompTypeCode(c.type), QLatin1String(c.code));
        EXPECT_EQ(CompTypeLabel(c.type), QLatin1String(c.label));
        // Only valid types are looked up in reverse, because the empty code of an out-of-range
        // type maps to 0 and not back to that type.
        if (c.type >= 0 && c.type <= 6) {
            EXPECT_EQ(CompTypeIndex(QLatin1String(c.code)), c.type);
        }
    }
    // Codes compare exactly; anything else is the sales type.
    EXPECT_EQ(CompTypeIndex(QStringLiteral("rent")), 0);
    EXPECT_EQ(CompTypeIndex(QStringLiteral(" RENT")), 0);
    EXPECT_EQ(CompTypeIndex(QString()), 0);
}

TEST(CompTypes, KnownFormTypesMatchACodeFollowedByAComma)
{
    // The comma count fixes the length of the known list, with one comma after each entry.
    EXPECT_EQ(QString(kKnownFormTypes).count(QLatin1Char(',')), 54);
    const struct {
        const char* code;
        bool known;
    } cases[] = {{"DT3", true},   {"UCIAR", true}, {"2006", true},
                 {"A4", true},     // the tail of FA4
                 {"", true},       // the empty code
                 {"dt3", false},   // letter case counts
                 {"DT3 ", false},  // not trimmed
                 {"XYZ", false},   {"DT", false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsKnownFormType(QLatin1String(c.code)), c.known) << c.code;
}

class FieldMapSource : public ::testing::Test {
protected:
    // Each test gets a new temporary folder; the test stops here if the folder could not be made.
    void SetUp() override { ASSERT_TRUE(root.isValid()); }
    // Makes the subfolder and returns its path ending in '/', so that a file name can be added
    // straight onto it.
    QString folder(const char* name)
    {
        const QString path = root.filePath(QLatin1String(name)) + QLatin1Char('/');
        QDir().mkpath(path);
        return path;
    }
    QTemporaryDir root;
};

TEST_F(FieldMapSource, TheProgramFoldersMapElseTheComparablesProgramsElseTheBuiltInOneWrittenThere)
{
    // This folder is not created here, so the fallback has to create it in order to write the
    // built-in map.
    const QString app = root.filePath(QStringLiteral("Fieldferry/"));
    const QString comps = folder("ZOLT700");

    // Neither: the built-in map is written into the (new) program folder.
    const QString first = FieldMapConnectionText(app, comps);
    // Neither folder has a map, so the connection names the map just written into the program
    // folder, and no ".new" file is left behind by the write.
    EXPECT_EQ(DataSourceOfConnection(first), app + QStringLiteral("Comp2vrn.mdb"));
    EXPECT_FALSE(QFile::exists(app + QStringLiteral("Comp2vrn.mdb.new")));
    DataControl map;
    map.setConnectionString(first);
    SelectFieldMap(map, QStringLiteral("DT3"), kSalesComps, 1);
    // The written map holds a real DT3 sales map of more than 30 records, not only an empty table.
    EXPECT_GT(map.recordset().RecordCount(), 30);
    // Closing releases the file so the rename below can move it.
    map.Close();

    // The comparables program's map serves only while the program folder has none.
    QFile::rename(app + QStringLiteral("Comp2vrn.mdb"), comps + QStringLiteral("COMP2VRN.MDB"));
    EXPECT_EQ(DataSourceOfConnection(FieldMapConnectionText(app, comps)), comps + QStringLiteral("COMP2VRN.MDB"));
    // A lower-case copy in the program folder wins again, and the path it returns keeps that
    // lower-case spelling.
    QFile::copy(comps + QStringLiteral("COMP2VRN.MDB"), app + QStringLiteral("comp2vrn.mdb"));
    EXPECT_EQ(DataSourceOfConnection(FieldMapConnectionText(app, comps)), app + QStringLiteral("comp2vrn.mdb"));
}

// The first field name, row and cell of each record of a selection.
QStringList Records(DataControl& map)
{
    // One "FIELDNAME row|cell" entry per record, from the first record to eof; the cursor is left
    // at eof.
    QStringList out;
    Recordset& rs = map.recordset();
    for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
        out << adogetfield(map, QStringLiteral("FIELDNAME")) + QLatin1Char(' ') + adogetfield(map, QStringLiteral("row"))
                + QLatin1Char('|') + adogetfield(map, QStringLiteral("cell"));
    return out;
}

TEST(FieldMap, RecordsComeInNumericOrderOfRowThenCell)
{
    // The records are stored out of order. Comp 4 and the RENT record must be filtered out, and
    // row 100 and cell 12 must sort after 10 and 2, which a text sort would reverse.
    const FieldMapFile file({{"DT3", "SALE", "1", "10", "2", "Sale Price", "SELLINGPR", "DT3", "1"},
                             {"DT3", "SALE", "1", "9", "1", "Address", "ADDRESS", "DT3", "1"},
                             {"DT3", "SALE", "1", "10", "12", "Sale Date", "SALEDATE", "DT3", "1"},
                             {"DT3", "SALE", "1", "100", "2", "<NO GRID>", "ADDRESS", "DT3", "1"},
                             {"DT3", "SALE", "4", "9", "1", "Address", "ADDRESS", "DT3CMP46", "1"},
                             {"DT3", "RENT", "1", "9", "1", "Address", "ADDRESS", "DT3", "1"}});
    DataControl map;
    file.connect(map);
    SelectFieldMap(map, QStringLiteral("DT3"), kSalesComps, 1);
    // The <NO GRID> record is still selected, because only the gridded walk skips it.
    EXPECT_EQ(Records(map), (QStringList{"ADDRESS 9|1", "SELLINGPR 10|2", "SALEDATE 10|12", "ADDRESS 100|2"}));
    EXPECT_EQ(map.recordSource().text(),
              QStringLiteral("Select * from Comp2vrn WHERE FormType=? AND COMPTYPE=? AND COMP=? ORDER BY val(row), val(cell)"));

    // The type and the comp number each narrow the selection on their own.
    SelectFieldMap(map, QStringLiteral("DT3"), kRentalComps, 1);
    EXPECT_EQ(Records(map), QStringList{"ADDRESS 9|1"});
    SelectFieldMap(map, QStringLiteral("DT3"), kSalesComps, 4);
    EXPECT_EQ(Records(map), QStringList{"ADDRESS 9|1"});
}

TEST(FieldMap, TheFormTypeIsAValueNeverPartOfTheStatement)
{
    const FieldMapFile file;
    DataControl map;
    file.connect(map);
    // The lower-case "dt3" still selects the DT3 records.
    SelectFieldMap(map, QStringLiteral("dt3"), kSalesComps, 1); // compared without case, as the old engine did
    const int records = map.recordset().RecordCount();
    EXPECT_GT(records, 0);
    // Each string with quotes or SQL words in it is bound as one value, compared whole with
    // FormType, and so matches no record.
    for (const char* hostile : {"DT3' OR 'A'='A", "DT3'--", "x' UNION SELECT * FROM Comp2vrn WHERE 'a'='a"}) {
        SelectFieldMap(map, QLatin1String(hostile), kSalesComps, 1);
        EXPECT_EQ(map.recordset().RecordCount(), 0) << hostile;
    }
}

TEST(FieldMap, TheShippedMapHasEveryTypeAndPageOfTheSlotFormsAndGridsTheirFieldsOnce)
{
    const FieldMapFile file;
    DataControl map;
    file.connect(map);
    // Twelve forms, every type from sales to specific listings, and comps 1, 4 and 7. Each
    // selection must grid at least 15 fields, none of them twice, including the eight core fields.
    for (const char* form : {"DT3", "ERS", "ER4", "ER5", "LAR", "FR4", "2065", "MUL", "71A", "71B", "SRI", "BMA"}) {
        for (int type = kSalesComps; type <= kSpecificListings; ++type) {
            for (int comp : {1, 4, 7}) {
                SelectFieldMap(map, QLatin1String(form), type, comp);
                QStringList gridded;
                ForEachGriddedRecord(map, [&](int) { gridded << adogetfield(map, QStringLiteral("FIELDNAME")); });
                ASSERT_GE(gridded.size(), 15) << form << " " << type << " " << comp;
                // removeDuplicates returns how many names it removed, so 0 means every gridded
                // field name appears once.
                EXPECT_EQ(gridded.removeDuplicates(), 0) << form << " " << type << " " << comp;
                for (const char* field : {"ADDRESS", "PROXIMITY", "GLA", "TOTALROOMS", "BEDROOM", "BATH",
                                          "YEARBUILT", "SITESIZE"})
                    EXPECT_TRUE(gridded.contains(QLatin1String(field))) << form << " " << type << " " << field;
            }
        }
    }
}

TEST(FieldMap, NoGridRecordsInAnyCaseGetNoRowAndTheNextTakesIt)
{
    // The middle description is a lower-case "<no grid>" padded with spaces, and it is still taken
    // as no-grid once trimmed and compared without case.
    const FieldMapFile file({{"ERS", "SALE", "1", "1", "2", "Address", "ADDRESS", "ERS", "1"},
                             {"ERS", "SALE", "1", "2", "2", "  <no grid> ", "ADDRESS", "ERS", "1"},
                             {"ERS", "SALE", "1", "3", "2", "Sale Price", "SELLINGPR", "ERS", "1"}});
    DataControl map;
    file.connect(map);
    SelectFieldMap(map, QStringLiteral("ERS"), kSalesComps, 1);
    QStringList visited;
    // The row passed in counts only gridded records, so Sale Price gets row 1, not 2.
    ForEachGriddedRecord(map, [&](int row) {
        visited << QString::number(row) + QLatin1Char(' ') + adogetfield(map, QStringLiteral("Description"));
    });
    EXPECT_EQ(visited, (QStringList{"0 Address", "1 Sale Price"}));

    // A control that never selected a map only learns where the map is.
    gFieldMapConnection = JetConnectionText(file.path());
    DataControl fresh;
    bool any = false;
    // The fresh control selected no map, so the walk connects it to gFieldMapConnection but never
    // runs the callback.
    ForEachGriddedRecord(fresh, [&](int) { any = true; });
    EXPECT_FALSE(any);
    EXPECT_EQ(fresh.connectionString(), gFieldMapConnection);
    // The global is cleared so that later tests do not start with this connection.
    gFieldMapConnection.clear();
}

} // namespace
} // namespace ff
