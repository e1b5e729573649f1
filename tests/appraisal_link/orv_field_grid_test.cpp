// The prompt dialog's appraisal-field grid: rows with their templates, and
// the feature list of a comparable type.
#include "appraisal_link/comp_types.h"
#include "appraisal_link/field_map.h"
#include "appraisal_link/orv_field_grid.h"
#include "field_map_fixture.h"
#include "platform/controls/flex_grid.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

using test::FieldMapFile;

// Fixture that connects a control to a four-record ER4 sales map with a no-grid twin of the
// address, and resets both template globals after each test.
class OrvFieldGrid : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setObjectName(QStringLiteral("msfOrv"));
        map.connect(fieldMap);
    }
    void TearDown() override
    {
        // The template globals outlive a test, so they are reset for the next one to start empty.
        gFieldMapOrvCells.reset();
        gFieldMapOrvCell.reset();
    }
    QStringList column(int c)
    {
        QStringList out;
        for (int r = 0; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, c);
        return out;
    }

    test::ScriptedDialogs dialogs;
    // Only the condition record has offset 2; the others have 1.
    FieldMapFile map{{{"ER4", "SALE", "1", "8", "2", "Address", "ADDRESS", "ER4", "1"},
                      {"ER4", "SALE", "1", "9", "2", "<NO GRID>", "ADDRESS", "ER4", "1"},
                      {"ER4", "SALE", "1", "10", "4", "Sale Price", "SELLINGPR", "ER4", "1"},
                      {"ER4", "SALE", "1", "11", "2", "Condition", "CONDITION", "ER4", "2"}}};
    DataControl fieldMap;
    FlexGrid grid;
};

TEST_F(OrvFieldGrid, EachGriddedFieldIsARowFromRowZeroWithItsTemplate)
{
    SelectFieldMap(fieldMap, QStringLiteral("ER4"), kSalesComps, 1);
    FillOrvFieldGrid(fieldMap, grid);
    // The <NO GRID> record makes no row, so three fields fill rows 0 to 2.
    EXPECT_EQ(column(0), (QStringList{"Address", "Sale Price", "Condition"}));
    EXPECT_EQ(column(1), (QStringList{"", "", ""}));
    EXPECT_EQ(grid.FixedRows(), 0); // the first field can be clicked
    // There is one template per row, keyed "row|1" by grid row; Index is that row, and OrvRow and
    // orvcell come from the map record's row and cell.
    ASSERT_EQ(gFieldMapOrvCells->Count(), 3);
    const struct {
        const char* key;
        const char* index;
        const char* row;
        const char* cell;
        const char* target;
        const char* description;
    } templates[] = {{"0|1", "0", "8", "2", "ADDRESS", "Address"},
                     {"1|1", "1", "10", "4", "SELLINGPR", "Sale Price"},
                     {"2|1", "2", "11", "2", "CONDITION", "Condition"}};
    for (const auto& t : templates) {
        SCOPED_TRACE(t.key);
        const auto cell = gFieldMapOrvCells->Item(QLatin1String(t.key));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->Index, QLatin1String(t.index));
        EXPECT_EQ(cell->OrvRow, QLatin1String(t.row));
        EXPECT_EQ(cell->orvcell, QLatin1String(t.cell));
        EXPECT_EQ(cell->TargetField, QLatin1String(t.target));
        EXPECT_EQ(cell->Description, QLatin1String(t.description));
    }
    // The current template is the last one added, the one for row 2.
    EXPECT_EQ(gFieldMapOrvCell.peek(), gFieldMapOrvCells->Item(QStringLiteral("2|1")));

    // Filled again: the rows are numbered afresh, no key is held twice.
    FillOrvFieldGrid(fieldMap, grid);
    EXPECT_EQ(gFieldMapOrvCells->Count(), 3);
    // No dialog was shown, so the refill cleared the templates before adding them again and no
    // duplicate key arose.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(OrvFieldGrid, TheFeatureListHasAHeadingAndNoTemplates)
{
    SelectFieldMap(fieldMap, QStringLiteral("ER4"), kSalesComps, 1);
    FillOrvFieldGrid(fieldMap, grid);
    // The feature list replaces the rows: a "Feature" heading with the type's label beside it,
    // then the descriptions, and it drops the templates.
    FillFeatureGrid(grid, kRentalComps, fieldMap);
    EXPECT_EQ(column(0), (QStringList{"Feature", "Address", "Sale Price", "Condition"}));
    EXPECT_EQ(column(1), (QStringList{"Rental ", "", "", ""}));
    EXPECT_TRUE(gFieldMapOrvCells.isEmpty() || gFieldMapOrvCells->Count() == 0);
}

TEST_F(OrvFieldGrid, AMapWithoutGriddedFieldsLeavesOneEmptyRowOrTheHeadingAlone)
{
    // This map has no listing records, so the selection is empty.
    SelectFieldMap(fieldMap, QStringLiteral("ER4"), kListingComps, 1); // no listing map
    FillOrvFieldGrid(fieldMap, grid);
    // An empty map still leaves one blank row and not zero rows.
    EXPECT_EQ(column(0), QStringList{""});
    EXPECT_TRUE(gFieldMapOrvCells.isEmpty() || gFieldMapOrvCells->Count() == 0);
    FillFeatureGrid(grid, kAltComps, fieldMap);
    // The feature list of an empty map is the heading row alone, with the Alt-Comp label beside
    // it.
    EXPECT_EQ(column(0), QStringList{"Feature"});
    EXPECT_EQ(column(1), QStringList{"Alt-Comp "});
}

} // namespace
} // namespace ff
