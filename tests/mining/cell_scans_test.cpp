// Scans over the cell collections by id, index, unique id, name and the
// default flag, and the report-field scans.
#include "mining/cell_scans.h"
#include "mining/web_cell_index.h"
#include "mining/synthetic_page.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

// Each test starts and ends with ResetCellGlobals, so cells added by one test do not carry into
// the next; the scripted dialogs record any message box a scan shows.
class CellScans : public ::testing::Test {
protected:
    void SetUp() override { ResetCellGlobals(); }
    void TearDown() override { ResetCellGlobals(); }
    test::ScriptedDialogs dialogs;
};

// Property words match in any case ("index", "ID", "UniqueId", "NAME"). Each lookup must give the
// same answer whether the cells are walked or an index scope is live.
TEST_F(CellScans, WebCellsByIdIndexUniqueIdAndName)
{
    WebCells& cells = *gWebCells;
    for (int i = 1; i <= 12; ++i)
        test::AddWebCell(cells, QStringLiteral("MS__ID%1").arg(i), i, 0);
    cells.itemnumber(3)->id = QStringLiteral("ms__idX"); // stored in small letters
    // The first pass walks the cells. The second runs the same checks with a WebCellIndexScope
    // built over them.
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "walk");
        // The scope exists only in the indexed pass and ends with each loop body.
        std::optional<WebCellIndexScope> scope;
        if (indexed)
            scope.emplace(cells);
        // The key " 12 " has blanks around it and still finds the twelfth cell, the last one
        // added.
        EXPECT_EQ(ScanWebCellsByProperty(cells, QStringLiteral(" 12 "), QStringLiteral("index")), cells.itemnumber(12));
        EXPECT_EQ(ScanWebCellsByProperty(cells, QStringLiteral("ms__id5"), QStringLiteral("ID")), cells.itemnumber(5));
        EXPECT_EQ(ScanWebCellsByProperty(cells, QStringLiteral("MS__ID6"), QStringLiteral("UniqueId")), cells.itemnumber(6));
        EXPECT_EQ(ScanWebCellsByProperty(cells, QStringLiteral("ms__id7"), QStringLiteral("NAME")), cells.itemnumber(7));
        EXPECT_EQ(ScanWebCellsForProperty(cells, QStringLiteral("MS__IDX"), QStringLiteral("ID")), QStringLiteral("ms__idX"));
        // For INDEX the returned text is the matched cell's Index, here "4".
        EXPECT_EQ(ScanWebCellsForProperty(cells, QStringLiteral("4"), QStringLiteral("INDEX")), QStringLiteral("4"));
        // A key that matches nothing gives an empty QString, not a null cell or a dialog.
        EXPECT_EQ(ScanWebCellsForProperty(cells, QStringLiteral("nothing"), QStringLiteral("ID")), QString());
        // There are only twelve cells, so index 13 finds nothing.
        EXPECT_EQ(ScanWebCellsByProperty(cells, QStringLiteral("13"), QStringLiteral("INDEX")), nullptr);
    }
    // Neither pass showed a message for any of these lookups.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(CellScans, IndexedScansGiveTheFirstCellOfEachValueAsTheWalkDoes)
{
    // Values repeat, differ in case and blanks and collide in a small table:
    // the index must still answer the first cell in page order, or none.
    WebCells& cells = *gWebCells;
    // Cells 3 and 40 both carry id value 3 (" g3 " and "G3"). Cell 7 has Index " 7 " and cell 157
    // has "7". Cell 11 has "011". These are the repeats the index must resolve to the same cell
    // the walk picks.
    for (int i = 1; i <= 300; ++i) {
        const auto c = test::AddWebCell(cells, QStringLiteral("C%1").arg(i), i, 0);
        c->id = i % 3 == 0 ? QStringLiteral(" g%1 ").arg(i % 37) : QStringLiteral("G%1").arg(i % 37);
        // Most indexes are kept as their numbers, some as the texts set.
        c->Index = i % 7 == 0    ? QStringLiteral(" %1 ").arg(i % 150)
                   : i % 11 == 0 ? QStringLiteral("0%1").arg(i % 150)
                                 : QString::number(i % 150);
        // Every fiftieth cell has an empty uniqueid. The other values repeat every 101 cells, so
        // cells 1 and 102 both read "u1".
        c->uniqueid = i % 50 == 0 ? QString() : QStringLiteral("u%1").arg(i % 101);
    }
    // Keys include empty and blank texts, an id value no cell has (ids run 0 to 36), and an Index
    // beyond any set (at most 149).
    QStringList keys = {QString(), QStringLiteral(" "), QStringLiteral("G99"), QStringLiteral("1000")};
    // Each k is tried in small letters, with a leading blank, bare, with a trailing blank and with
    // a leading zero. k reaches 159, past every value range, so misses are checked as well.
    for (int k = 0; k < 160; ++k)
        keys << QStringLiteral("g%1").arg(k) << QStringLiteral(" G%1").arg(k) << QString::number(k)
             << QStringLiteral("U%1 ").arg(k) << QStringLiteral("0%1").arg(k);
    for (const QString& property : {QStringLiteral("ID"), QStringLiteral("INDEX"), QStringLiteral("UNIQUEID")}) {
        for (const QString& key : keys) {
            SCOPED_TRACE((property + QStringLiteral(" '") + key + QLatin1Char('\'')).toStdString());
            // The walk's answer is taken before the scope exists, so it cannot come from the
            // index.
            const std::shared_ptr<webcell> walked = ScanWebCellsByProperty(cells, key, property);
            // A fresh scope per key is built over the same unchanged cells and ends with the
            // iteration.
            WebCellIndexScope scope(cells);
            EXPECT_EQ(ScanWebCellsByProperty(cells, key, property), walked);
        }
    }
}

TEST_F(CellScans, IndexesNumberedAsThePageWalkNumbersThemAnswerAsTheWalkDoes)
{
    // Cells numbered by their place find a cell by its number without a
    // table of Indexes; a page numbered otherwise from some cell on (a cell
    // renumbered, one whose Index reads as no number) has its table, the
    // cells before that one in it.
    const QStringList keys = {QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3"),
                              QStringLiteral("03"), QStringLiteral("+3"), QStringLiteral("-3"),
                              QStringLiteral("3.0"), QStringLiteral("1E1"), QStringLiteral("12"),
                              QStringLiteral("13"), QStringLiteral("99999999999"), QStringLiteral("4294967299"),
                              QString(QChar(0x0663)) /* an Arabic-Indic three */, QStringLiteral(" 8 ")};
    // Each page variant changes at most one cell's Index. A cell of 0 leaves all twelve numbered 1
    // to 12.
    const struct {
        const char* name;
        int cell;      // 0: none changed
        QString index; // its Index then
    } pages[] = {
        {"numbered by place", 0, {}},
        {"a later cell takes an earlier number", 8, QStringLiteral("3")},
        {"a cell numbered with a leading zero", 5, QStringLiteral("05")},
        {"a cell whose Index is a word", 12, QStringLiteral("last")},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        // Each variant rebuilds its twelve cells from reset globals, so an Index changed by the
        // previous variant is gone.
        ResetCellGlobals();
        WebCells& cells = *gWebCells;
        for (int i = 1; i <= 12; ++i)
            test::AddWebCell(cells, QStringLiteral("C%1").arg(i), i, 0);
        // For example, the second variant sets cell 8's Index to "3", so cells 3 and 8 both read
        // 3.
        if (page.cell)
            cells.itemnumber(page.cell)->Index = page.index;
        for (const QString& key : keys) {
            SCOPED_TRACE(key.toStdString());
            // The walk's answer is again taken before the index scope is built.
            const std::shared_ptr<webcell> walked = ScanWebCellsByProperty(cells, key, QStringLiteral("INDEX"));
            WebCellIndexScope scope(cells);
            EXPECT_EQ(ScanWebCellsByProperty(cells, key, QStringLiteral("INDEX")), walked);
        }
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// An unknown property word finds nothing and shows one message for each cell it visits.
TEST_F(CellScans, UnknownWordIsReportedOncePerCell)
{
    WebCells& cells = *gWebCells;
    // With no cells, nothing is visited, so no message appears.
    EXPECT_EQ(ScanWebCellsByProperty(cells, QStringLiteral("1"), QStringLiteral("Colour")), nullptr);
    EXPECT_TRUE(dialogs.shown().isEmpty()); // empty collection: nothing shown
    for (int i = 1; i <= 3; ++i)
        test::AddWebCell(cells, QStringLiteral("C%1").arg(i), i, 0);
    EXPECT_EQ(ScanWebCellsByProperty(cells, QStringLiteral("1"), QStringLiteral("Colour")), nullptr);
    // Three cells give three identical messages, one per cell.
    EXPECT_EQ(dialogs.messages(), QStringList(3, QStringLiteral("Colour not found SCANWEBCELLSBYPROPERTY()")));
    // Cleared so the next check sees only ScanWebCellsForProperty's message.
    dialogs.clear();
    // UNIQUEID is accepted by ScanWebCellsByProperty, but ScanWebCellsForProperty reports it as
    // not found, with its own message text.
    EXPECT_EQ(ScanWebCellsForProperty(cells, QStringLiteral("1"), QStringLiteral("UNIQUEID")), QString());
    EXPECT_EQ(dialogs.messages().value(0), QStringLiteral("UNIQUEID not found SCANWEBCELLSForPROPERTY()"));
}

TEST_F(CellScans, PromptAndTargetScans)
{
    PromptCells& prompts = *gPromptCells;
    const auto price = prompts.Add(QStringLiteral("Price"));
    price->Index = QStringLiteral("7");
    price->id = QStringLiteral("MS__ID3");
    EXPECT_EQ(ScanPromptCellsByProperty(prompts, QStringLiteral("7"), QStringLiteral("INDEX")), price);
    EXPECT_EQ(ScanPromptCellsByProperty(prompts, QStringLiteral("ms__id3"), QStringLiteral("id")), price);
    // "7" is price's Index but not its id; the property word decides which field is compared.
    EXPECT_EQ(ScanPromptCellsByProperty(prompts, QStringLiteral("7"), QStringLiteral("ID")), nullptr);

    datacells& data = *price->datacells();
    const auto list = data.Add(QStringLiteral("LISTPRICE"));
    const auto sale = data.Add(QStringLiteral("SALEPRICE"));
    // DEFAULT ignores the key and looks for a cell with Default set. None has it yet.
    EXPECT_EQ(ScanDataCellsByProperty(data, QString(), QStringLiteral("DEFAULT")), nullptr);
    sale->Default = true;
    // After sale->Default is set, the lower-case word "default" also finds it.
    EXPECT_EQ(ScanDataCellsByProperty(data, QString(), QStringLiteral("default")), sale);
    EXPECT_EQ(ScanDataCellsByProperty(data, QStringLiteral("listprice"), QStringLiteral("NAME")), list);
    // The data cell name is found despite a leading blank and small letters. The answer is "PRICE"
    // for the prompt added as "Price".
    EXPECT_EQ(PromptOfDataCell(prompts, QStringLiteral(" saleprice")), QStringLiteral("PRICE"));
    // No data cell is named AREA, so the answer is empty.
    EXPECT_EQ(PromptOfDataCell(prompts, QStringLiteral("AREA")), QString());
}

TEST_F(CellScans, ReportFieldScansTakeTheFirstPromptAndMarkOnlyItsCell)
{
    PromptCells& prompts = *gPromptCells;
    const auto first = prompts.Add(QStringLiteral("PRICE"));
    const auto second = prompts.Add(QStringLiteral("COST"));
    const auto a = first->Orvcells()->Add(QStringLiteral("A"));
    const auto b = second->Orvcells()->Add(QStringLiteral("B"));
    // a's field has small letters and a trailing blank; b's field matches the key's letters
    // exactly.
    a->TargetField = QStringLiteral("salesprice ");
    b->TargetField = QStringLiteral("SALESPRICE");

    // A kind other than kOrvCellKind finds nothing and leaves a unmarked.
    EXPECT_EQ(ScanPrompts4OrvTargetField(prompts, QStringLiteral("SalesPrice"), 3), QString());
    EXPECT_FALSE(a->found);
    // The first prompt's cell a matches and the field comes back in capitals without the blank. b
    // matches too but is not reached, so only a is marked found.
    EXPECT_EQ(ScanPrompts4OrvTargetField(prompts, QStringLiteral("SalesPrice"), kOrvCellKind),
              QStringLiteral("SALESPRICE"));
    EXPECT_TRUE(a->found);
    EXPECT_FALSE(b->found);

    // Besides returning the matching cell, the call leaves its prompt on gPromptCell.
    EXPECT_EQ(setPrompts4OrvTargetField(prompts, QStringLiteral("SALESPRICE"), kOrvCellKind), a);
    EXPECT_EQ(gPromptCell.peek(), first);
    // A miss returns nullptr and leaves gPromptCell empty.
    EXPECT_EQ(setPrompts4OrvTargetField(prompts, QStringLiteral("GLA"), kOrvCellKind), nullptr);
    EXPECT_TRUE(gPromptCell.isEmpty());
    // The report cell name "b" matches B regardless of case, giving its prompt's name "COST".
    EXPECT_EQ(PromptOfOrvCell(prompts, QStringLiteral("b")), QStringLiteral("COST"));
}

} // namespace
} // namespace ff
