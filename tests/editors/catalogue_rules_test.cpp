// Every rule of the shipped catalogue, built through the catalogue and the
// form its row names and then applied by the rules engine to a sample text
// on a small listing page, gives what the row's explanation promises. The
// table covers every row; a row added to the catalogue without a case here
// fails the last check.

#include "cells/cell_globals.h"
#include "cells/data_cell.h"
#include "cells/prompt_cell.h"
#include "cells/rule.h"
#include "cells/rules_collection.h"
#include "cells/rules_engine.h"
#include "cells/rules_preview.h"
#include "cells/web_cell_neighbours.h"
#include "cells/web_cells.h"
#include "common/date_text.h"
#include "editors/rule_construction.h"
#include "editors/rules_catalogue.h"
#include "editors/scripted_prompt_choosers.h"
#include "editors/scripted_rule_forms.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_tree_ops.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <QDate>
#include <QSet>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::ScriptedDialogs;
using test::ScriptedPromptChoosers;
using test::ScriptedRuleForms;

// Line separator for the memo answers given to listed() and paired(); each entry in those memos
// ends with it, the last one included.
const QString CRLF = QStringLiteral("\r\n");
// The value's own text: it is C2's data on the page, the owner's Data below, and what SKIP A FIELD
// and the sibling and cousin cases expect to see.
const QString kAddress = QStringLiteral("123 Main St, Springfield, IL 62704");
// Passed to ApplyRule both as the break text and as the owner's BreakText, so CLOSEST TEXT and
// DISPLAY HTML give back exactly this markup.
const QString kBreakText = QStringLiteral("<td><b>123 Main St</b></td>");

// The answers the appraiser gives to the rule's question.
struct Answers {
    // The fields are references, so a Script fills the doubles that the loop builds for one case
    // before the rule is built from the catalogue.
    ScriptedDialogs& boxes;
    ScriptedRuleForms& forms;
    ScriptedPromptChoosers& choosers;
};
using Script = std::function<void(Answers&)>;

// Queues one typed answer for the next input box. The text is read as UTF-8 so that patterns such
// as a backslash regex arrive unchanged.
Script typed(const char* text)
{
    return [t = QString::fromUtf8(text)](Answers& a) { a.boxes.typeIn(t); };
}
// Queues one pick in the prompt chooser, by the name of a prompt that SetPrompts added, for
// example GLA.
Script chosen(const char* name)
{
    return [n = QString::fromLatin1(name)](Answers& a) { a.choosers.choose(n); };
}
// Two separate picks in order; the FIELD … BY FIELD rows ask twice. With PRICE then GLA, the rule
// yields, for example, 370000 + 1850 = 371850.
Script chosenTwice(const char* first, const char* second)
{
    return [f = QString::fromLatin1(first), s = QString::fromLatin1(second)](Answers& a) {
        a.choosers.choose(f).choose(s);
    };
}
// One pick of two names at once, as the date calculator rows ask for: SOLD and LISTED, or CLOSED
// and DOM.
Script chosenPair(const char* first, const char* second)
{
    return [f = QString::fromLatin1(first), s = QString::fromLatin1(second)](Answers& a) { a.choosers.choose(f, s); };
}
// A two-text form answer as source and target. It also serves as the two words of EXTRACT BETWEEN
// TWO WORDS, the pattern and replacement of CUSTOM RULE REPLACE, and the X and Y positions of the
// memory arithmetic rows.
Script twoTexts(const char* source, const char* target)
{
    return [s = QString::fromUtf8(source), t = QString::fromUtf8(target)](Answers& a) { a.forms.translate({s, t}); };
}
// The search text and the ending that the extract form returns; the ending may be CRLF or the word
// ANY.
Script extracted(const char* search, const char* ending)
{
    return [s = QString::fromUtf8(search), e = QString::fromUtf8(ending)](Answers& a) { a.forms.extract({s, e}); };
}
// A memo holding one item per CRLF-ended line, for the list-removal rule.
Script listed(QString memo)
{
    return [memo](Answers& a) { a.forms.list(memo); };
}
// A memo holding one source|target pair per CRLF-ended line, for the translate-from-list rule.
Script paired(QString memo)
{
    return [memo](Answers& a) { a.forms.pairs(memo); };
}

struct CatalogueCase {
    // Must match a catalogue row's Description exactly: it selects the row to build and is the key
    // the final coverage check looks up.
    const char* description;
    Script answers;    // empty: the rule asks nothing
    const char* text;  // the sample text
    // A null pointer skips the equality check, for results that depend on the clock; those cases
    // check the result in after instead.
    const char* expected;
    // Runs after SetPage and SetPrompts, so it can override them; DATA FOLLOWS THIS CHARACTER
    // replaces the prompt's Data this way.
    std::function<void()> before = {};              // engine state the case starts from
    std::function<void(const QString&)> after = {}; // what else the rule did
};

// The page: a listing whose address label stands twice, and the prompt
// "Address:" matched on its first web cell; the value's own web cell is C2.
void SetPage()
{
    // Ten cells, C1 to C10. "Address:" is at C1 and again at C5, followed by "456 Oak Ave", which
    // is what the same-prompt and with-a-number cases append.
    const char* const texts[] = {"Address:", "123 Main St, Springfield, IL 62704", "Apt 4", "Beds: 3 Baths: 2",
                                 "Address:", "456 Oak Ave", "ABC", " 1995 ", "#5", "-3 ft"};
    // Pre-incremented, so names run C1..C10 and Index values "1".."10", matching each text's
    // 1-based place.
    int i = 0;
    for (const char* t : texts) {
        const QString name = QStringLiteral("C%1").arg(++i);
        auto cell = gWebCells->Add(name);
        cell->id = name;
        cell->Data = QString::fromLatin1(t);
        cell->Index = QString::number(i);
    }
    // The prompt is matched on C1, so the value cell that follows it is C2.
    gPromptCell->Data = QStringLiteral("Address:");
    gPromptCell->id = QStringLiteral("C1");
    // The page tree: BODY > (C1 > (C2 > C4 > C6, C3), C5).
    PageTree* tree = &CurrentPage().tree;
    // BODY is the root; the loop hangs the other cells under it with labels such as "[C2]". C7 to
    // C10 stay out of the tree.
    TreeAddNode(tree, QStringLiteral("BODY"), QStringLiteral("C1"), QStringLiteral("[C1]"));
    for (auto [parent, key] : {std::pair{"C1", "C2"}, {"C1", "C3"}, {"C2", "C4"}, {"C4", "C6"}, {"BODY", "C5"}})
        TreeAddNode(tree, QLatin1String(parent), QLatin1String(key), QStringLiteral("[%1]").arg(QLatin1String(key)));
    // The value's neighbour to the east, in the same style, is "Apt 4".
    RuleNeighbourSearch().byDirection = [](const WebCells& cells, const std::shared_ptr<webcell>& cell, int,
                                           int) -> std::shared_ptr<webcell> {
        return QString(cell->Name) == u"C2" ? cells.Item(QStringLiteral("C3")) : nullptr;
    };
    // Every pair counts as the same style, so the style test never rejects the stubbed neighbour.
    RuleNeighbourSearch().sameStyle = [](const webcell&, const webcell&) { return true; };
}

// Other prompts of the layout, each with one Databook target. GLA and
// PRICE carry a rule of their own, so "with rules" shows.
void AddPrompt(const char* name, const char* data, const char* removeChars = nullptr)
{
    // Each prompt gets a single Databook cell named FIELD, the one target that the chooser-based
    // rules read.
    auto prompt = gPromptCells->Add(QString::fromLatin1(name));
    auto cell = prompt->datacells()->Add(QStringLiteral("FIELD"));
    cell->Data = QString::fromLatin1(data);
    // With no characters given, the cell carries no rule, so the "with rules" rows only differ
    // from the plain rows for GLA and PRICE.
    if (removeChars) {
        auto rule = cell->rules()->Add(QStringLiteral("R1"));
        rule->Description = QStringLiteral("REMOVE SPECIFIED CHARACTER(S)");
        rule->ruletype = QStringLiteral("REMOVE");
        rule->Parameter1 = QString::fromLatin1(removeChars);
    }
}

void SetPrompts()
{
    // GLA's rule strips the comma, so "1,850" reads as 1850: APPEND FIELD WITH RULES gives "Living
    // 1850" and ADD BY FIELD gives 150 + 1850 = 2000.
    AddPrompt("GLA", "1,850", ",");
    // Stripping "$" and "," turns "$370,000" into 370000; divided by GLA this gives 370000 / 1850
    // = 200.
    AddPrompt("PRICE", "$370,000", "$,");
    // SOLD is one day after LISTED, so the date difference is "1". CLOSED less 30 days of DOM is
    // 04/15/2024.
    AddPrompt("SOLD", "01/01/2024");
    AddPrompt("LISTED", "12/31/2023");
    AddPrompt("CLOSED", "05/15/2024");
    AddPrompt("DOM", "30 days");
}

// A before hook that seeds both registers; the pointers are string literals, so they outlive the
// lambda. With ("10", "4") the register arithmetic gives 14, -6, 40 and 2.5.
std::function<void()> registers(const char* a, const char* b)
{
    return [a, b] {
        gRegisterA = QString::fromLatin1(a);
        gRegisterB = QString::fromLatin1(b);
    };
}
// The same for memory positions 1 and 2, which the memory-position rows address as X and Y.
std::function<void()> positions(const char* x, const char* y)
{
    return [x, y] {
        MemoryPosition(1) = QString::fromLatin1(x);
        MemoryPosition(2) = QString::fromLatin1(y);
    };
}

QList<CatalogueCase> Cases()
{
    // Grouped by catalogue section. A description may appear more than once to cover further
    // inputs, as with REMOVE ADDRESS NUMBER with and without a number.
    return {
        // Append
        {"APPEND CHARACTER(S)", typed(" sf"), "1,250", "1,250 sf"},
        {"PREFIX CHARACTER(S)", typed("$"), "250,000", "$250,000"},
        {"APPEND FIELD", chosen("GLA"), "Living ", "Living 1,850"},
        {"APPEND FIELD WITH RULES", chosen("GLA"), "Living ", "Living 1850"},
        {"PREFIX FIELD", chosen("GLA"), " sf", "1,850 sf"},
        {"PREFIX FIELD WITH RULES", chosen("GLA"), " sf", "1850 sf"},
        {"APPEND FIELDS WITH SAME PROMPT", typed(" / "), "123 Main St", "123 Main St / 456 Oak Ave"},
        {"APPEND SKIPPING THIS MANY FIELDS", typed("1"), "Unit: ", "Unit: Apt 4"},
        {"APPEND FIRST FIELD WITH DATA", {}, "Address: ", "Address: 123 Main St, Springfield, IL 62704"},
        {"APPEND FIRST FIELD WITH ALL NUMBERS", {}, "Built ", "Built 1995"},
        {"APPEND FIRST FIELD WITH ALL LETTERS", {}, "At: ", "At: 123 Main St, Springfield, IL 62704"},
        {"APPEND FIRST FIELD MATCHING REGULAR EXPRESSION", {}, "At: ", "At: 123 Main St, Springfield, IL 62704"},
        {"APPEND FIRST FIELD WITH A NUMBER", {}, "Next: ", "Next: 456 Oak Ave"},
        {"APPEND FIRST FIELD WITH A LETTER", {}, "Next: ", "Next: Apt 4"},
        {"APPEND FIRST FIELD WITH A CHARACTER", typed("#"), "Lot ", "Lot #5"},
        {"APPEND A SIBLING", typed(", "), "earlier rules' text", "123 Main St, Springfield, IL 62704, Apt 4"},
        {"APPEND A COUSIN", typed(" "), "earlier rules' text", "123 Main St, Springfield, IL 62704 Apt 4"},
        {"APPEND SIBLINGS", typed(" - "), "earlier rules' text", "123 Main St, Springfield, IL 62704 - Apt 4"},
        {"APPEND CHILD # (DATA RELATIONSHIPS)", typed("2"), "Unit: ", "Unit: Apt 4"},
        {"APPEND CHILDREN (DATA RELATIONSHIPS)", typed(" / "), "", "123 Main St, Springfield, IL 62704 / Apt 4"},
        {"APPEND SIBLING # (DATA RELATIONSHIPS)", typed("1"), "Then ", "Then Address:"},
        {"APPEND SIBLINGS (DATA RELATIONSHIPS)", typed("|"), "Then ", "Then Address:"},
        {"APPEND GRANDCHILD # (DATA RELATIONSHIPS)", typed("1"), "", "Beds: 3 Baths: 2"},
        {"APPEND GRANDCHILDREN (DATA RELATIONSHIPS)", typed("|"), "", "Beds: 3 Baths: 2"},
        {"APPEND GREAT-GRANDCHILD # (DATA RELATIONSHIPS)", typed("1"), "Also ", "Also 456 Oak Ave"},
        {"APPEND GREAT-GRANDCHILDREN (DATA RELATIONSHIPS)", typed("|"), "Also ", "Also 456 Oak Ave"},
        // Remove
        {"CLEAR RESULTS", {}, "anything", ""},
        {"REMOVE SPECIFIED CHARACTER(S)", typed("$,"), "$1,250", "1250"},
        {"REMOVE RIGHT OF CHARACTER(S)", typed(" sq"), "1,850 sq ft", "1,850"},
        {"REMOVE LEFT OF CHARACTER(S)", typed(":"), "MLS#: 40123", " 40123"},
        {"REMOVE ANY OF THE ITEMS WITHIN THIS LIST", listed(QStringLiteral("sq ft") + CRLF + QStringLiteral("SF") + CRLF),
         "1200 sq ft", "1200 "},
        {"REMOVE ADDRESS NUMBER", {}, "123 Main St", "Main St"},
        {"REMOVE ADDRESS NUMBER", {}, "Main St", ""},
        {"REMOVE ADDRESS NAME", {}, "123 Main St", "123"},
        {"CUSTOM RULE REMOVE", typed(" *sq\\.? *ft"), "1,850 Sq Ft", "1,850"},
        {"REMOVE ALL CELLS PRIOR TO THIS CELL (SKIP CELLS)", typed("0"), "kept", "kept", {},
         [](const QString&) {
             // Of the ten page cells, nine remain. The one holding the address has Index "1" where
             // C2 had "2", so the indexes are counted again after C1 goes.
             ASSERT_EQ(gWebCells->Count(), 9);
             EXPECT_EQ(gWebCells->itemnumber(1)->Data, kAddress);
             EXPECT_EQ(gWebCells->itemnumber(1)->Index, QStringLiteral("1"));
         }},
        {"REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)", {}, "kept", "kept", {},
         [](const QString&) { EXPECT_EQ(gWebCells->Count(), 2); }},
        // Replace
        {"TRANSLATE CHARACTERS FROM A LIST", paired(QStringLiteral("Oil|OFWA") + CRLF + QStringLiteral("Gas Pack|GFWA CAC") + CRLF),
         "Gas Pack", "GFWA CAC"},
        {"STANDARD HEAT AIR TRANSLATION TABLE", {}, "Heat Pump", "EHP"},
        {"STANDARD HEAT AIR TRANSLATION TABLE", {}, "Natural Gas", "GFWA"},
        {"TRANSLATE CHARACTERS", twoTexts("Street", "St"), "Main Street", "Main St"},
        {"TRANSLATE CHARACTERS", twoTexts("Street", ""), "Main Street", "Main "},
        {"CUSTOM RULE REPLACE", twoTexts("st(reet)?$", "St."), "Main Street", "Main St."},
        {"PROMPT IS EQUAL TO", typed("Fee Simple"), "whatever the page shows", "Fee Simple"},
        {"REPLACE ZERO TO NONE", {}, "0", "None"},
        {"REPLACE ZERO TO SPACE", {}, "0", " "},
        {"REPLACE ZERO TO NULL", {}, "0", " "},
        {"REPLACE NONE TO ZERO", {}, "none", "0"},
        {"REPLACE SPACE TO ZERO", {}, "1 2", "102"},
        {"REPLACE NUMBERS TO TEXT", {}, "3", "Three"},
        {"REPLACE TEXT TO NUMBERS", {}, "three", "3"},
        {"REPLACE UNPRINTABLE CHARACTERS TO SPACES", {}, "1\u00a0250", "1 250"},
        // Extract
        {"EXTRACT DATA WITHIN TEXT", extracted("Taxes:", "/"), "Taxes: 3,250 / yr", " 3,250 "},
        {"EXTRACT DATA WITHIN TEXT", extracted("Taxes:", "\r\n"), "Taxes: 3,250\r\nHOA: 50", " 3,250"},
        {"EXTRACT DATA WITHIN TEXT", extracted("Taxes:", "ANY"), "Taxes: 3,250\tper year", " 3,250"},
        {"EXTRACT MULTIPLE OCCURANCES", typed("Room:"), "Room: 12x14\r\nRoom: 10x11", "12x14,10x11"},
        {"EXTRACT BETWEEN TWO WORDS", twoTexts("Beds:", "Baths"), "Beds: 3 Baths: 2", " 3 "},
        {"DATA FOLLOWS THIS CHARACTER", typed(":"), "ignored", " 1,850",
         [] { gPromptCell->Data = QStringLiteral("Sq Ft: 1,850"); }},
        {"SKIP A FIELD", {}, "ignored", "123 Main St, Springfield, IL 62704"},
        {"SKIP THIS MANY FIELDS", typed("0"), "ignored", "123 Main St, Springfield, IL 62704"},
        {"SKIP THIS MANY FIELDS", typed("1"), "ignored", "Apt 4"},
        {"ADDRESS PORTION", {}, "123 Main St, Springfield, IL 62704", "123 Main St,"},
        {"CITY PORTION", {}, "123 Main St, Springfield, IL 62704", "Springfield"},
        {"STATE PORTION", {}, "123 Main St, Springfield, IL 62704", "IL"},
        {"ZIP PORTION", {}, "123 Main St, Springfield, IL 62704", "62704"},
        {"COUNTY PORTION", {}, "123 Main St, Springfield, IL 62704 Sangamon", "Sangamon"},
        {"MATCH LEFT CHARACTERS", typed("abc"), "123 Oak Ave", "123"},
        {"MATCH RIGHT CHARACTERS", typed("12345"), "Springfield IL 62704", "62704"},
        // Case
        {"UPPERCASE", {}, "Main St", "MAIN ST"},
        {"LOWERCASE", {}, "MAIN ST", "main st"},
        {"PROPERCASE", {}, "MAIN STREET", "Main Street"},
        {"FORMAT THE NUMBER, TEXT, OR DATE", typed("#,##0.00"), "1234.5", "1,234.50"},
        {"FORMAT THE NUMBER, TEXT, OR DATE", typed("mm/dd/yyyy"), "5/1/2024", "05/01/2024"},
        // Math
        {"ADD BY NUMBER", typed("100"), "1,250", "1350"},
        {"SUBTRACT BY NUMBER", typed("100"), "1,250", "1150"},
        {"MULTIPLY BY NUMBER", typed("12"), "$1,250", "15000"},
        {"DIVIDE BY A NUMBER", typed("43560"), "87120", "2"},
        {"ADD BY FIELD", chosen("GLA"), "150", "2000"},
        {"SUBTRACT BY FIELD", chosen("GLA"), "2000", "150"},
        {"MULTIPLY BY FIELD", chosen("GLA"), "2", "3700"},
        {"DIVIDE BY FIELD", chosen("GLA"), "370000", "200"},
        {"FIELD ADD BY FIELD", chosenTwice("PRICE", "GLA"), "", "371850"},
        {"FIELD SUBTRACT BY FIELD", chosenTwice("PRICE", "GLA"), "", "368150"},
        {"FIELD MULTIPLY BY FIELD", chosenTwice("GLA", "GLA"), "", "3422500"},
        {"FIELD DIVIDE BY FIELD", chosenTwice("PRICE", "GLA"), "", "200"},
        {"INVERT SIGN", {}, "5", "-5"},
        {"INVERT SIGN", {}, "-5", "5"},
        {"INVERT NUMBER", {}, "4", "0.25"},
        {"ABSOLUTE VALUE", {}, "-3.50", "3.5"},
        {"NEGATIVE VALUE", {}, "12", "-12"},
        {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", {}, "1995", nullptr, {},
         [](const QString& r) { EXPECT_EQ(r, QString::number(QDate::currentDate().year() - 1995)); }},
        {"CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", {}, "New", "New"},
        {"STORE A", {}, "10", "10", {}, [](const QString&) { EXPECT_EQ(gRegisterA, QStringLiteral("10")); }},
        {"STORE B", {}, "4", "4", {}, [](const QString&) { EXPECT_EQ(gRegisterB, QStringLiteral("4")); }},
        {"RECALL A", {}, "x", "10", registers("10", "4")},
        {"RECALL B", {}, "x", "4", registers("10", "4")},
        {"CLEAR A", {}, "x", "x", registers("10", "4"), [](const QString&) { EXPECT_TRUE(gRegisterA.isEmpty()); }},
        {"CLEAR B", {}, "x", "x", registers("10", "4"), [](const QString&) { EXPECT_TRUE(gRegisterB.isEmpty()); }},
        {"ADD A AND B", {}, "x", "14", registers("10", "4")},
        {"SUBTRACT B FROM A", {}, "x", "-6", registers("10", "4")},
        {"MULTIPLY A TIMES B", {}, "x", "40", registers("10", "4")},
        {"DIVIDE A BY B", {}, "x", "2.5", registers("10", "4")},
        {"DIVIDE A BY B", {}, "x", "x", registers("10", "")},
        {"STORE MEMORY POSITION 1-100", typed("7"), "10", "10", {},
         [](const QString&) { EXPECT_EQ(MemoryPosition(7), QStringLiteral("10")); }},
        {"RECALL MEMORY POSITION 1-100", typed("1"), "x", "10", positions("10", "4")},
        {"CLEAR MEMORY POSITION 1-100", typed("1"), "x", "x", positions("10", "4"),
         [](const QString&) { EXPECT_TRUE(MemoryPosition(1).isEmpty()); }},
        {"ADD MEMORY POSITION X PLUS Y", twoTexts("1", "2"), "x", "14", positions("10", "4")},
        {"SUBTRACT MEMORY POSITION Y FROM X", twoTexts("1", "2"), "x", "-6", positions("10", "4")},
        {"MULTIPLY MEMORY POSITION X TIMES Y", twoTexts("1", "2"), "x", "40", positions("10", "4")},
        {"DIVIDE MEMORY POSITION X BY Y", twoTexts("1", "2"), "x", "2.5", positions("10", "4")},
        {"CELL DATE DIFFERENCE CALCULATOR", chosenPair("SOLD", "LISTED"), "", "1"},
        {"DATE DOM CALCULATOR", chosenPair("CLOSED", "DOM"), "", "04/15/2024"},
        {"DATE DIFFERENCE CALCULATOR", {}, "x", "", registers("10", "4"),
         [](const QString&) { EXPECT_TRUE(gRegisterB.isEmpty()); }},
        // Misc
        {"VERIFY DATE", {}, "05/01/2024", "05/01/2024"},
        {"VERIFY DATE", {}, "n/a", ""},
        {"VERIFY DATE OR 1/1/1900", {}, "n/a", "1/1/1900"},
        {"TODAYS DATE", {}, "x", nullptr, {}, [](const QString& r) { EXPECT_EQ(r, ShortDateText(QDate::currentDate())); }},
        {"CURRENT TIME", {}, "x", nullptr, {}, [](const QString& r) { EXPECT_TRUE(r.contains(u':')) << qPrintable(r); }},
        {"COPY PROMPT DATA", {}, "x", "Address:"},
        {"READ FIELD", chosen("GLA"), "x", "1,850"},
        {"MATCH FIELD NUMBER", typed("3"), "x", "3"},
        {"CLOSEST TEXT", {}, "x", "<td><b>123 Main St</b></td>"},
        {"DISPLAY HTML", {}, "x", "<td><b>123 Main St</b></td>"},
        {"USE ALIAS", {}, "x", ""},
        {"SAVE PICTURES", {}, "x", "x"},
    };
}

// Each test opens the catalogue in its own temporary directory under a temporary drive root.
class CatalogueRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The catalogue is opened at dir.path(), so a failed directory stops the test before
        // anything is read.
        ASSERT_TRUE(dir.isValid());
        // Binds adorules to the catalogue; every RuleFromCatalogue and ReadRuleCatalogue call
        // below goes through it.
        OpenRulesCatalogue(adorules, dir.path());
    }
    void TearDown() override
    {
        // Drops the neighbour and style stubs that SetPage installed, so they do not reach later
        // tests.
        RuleNeighbourSearch() = {};
        ResetBrowserGlobals();
        ResetCellGlobals();
        ResetRulesEngineGlobals();
    }
    QTemporaryDir dir;
    test::TempDriveRoot root;
    DataControl adorules;
};

TEST_F(CatalogueRules, EveryRowBuiltAndAppliedDoesWhatItsExplanationSays)
{
    // Each description applied at least once; a repeated row is counted once.
    QSet<QString> covered;
    for (const CatalogueCase& c : Cases()) {
        const QString description = QString::fromLatin1(c.description);
        SCOPED_TRACE(qPrintable(description + QStringLiteral(" on \"") + QString::fromUtf8(c.text) + u'"'));
        // Every case starts from clean globals: registers, memory positions and web cells carry
        // over between cases otherwise, and a skip-cells rule would leave the next case short of
        // cells.
        ResetBrowserGlobals();
        ResetCellGlobals();
        ResetRulesEngineGlobals();
        // Page first, then the prompts, then the case's before hook, which may change either.
        SetPage();
        SetPrompts();
        if (c.before)
            c.before();

        // Fresh doubles per case, so answers left unused by one row cannot be consumed by the
        // next.
        ScriptedDialogs boxes;
        ScriptedRuleForms forms;
        ScriptedPromptChoosers choosers;
        Answers answers{boxes, forms, choosers};
        // Answers are queued before the rule is built, because building is what asks the
        // questions.
        if (c.answers)
            c.answers(answers);
        // An empty rules collection that the new rule is built among.
        rules among;
        // Built for the prompt "ADDRESS:"; a null result means the catalogue gave no rule for this
        // description.
        const std::shared_ptr<Rule> rule = RuleFromCatalogue(adorules, description, among, QStringLiteral("ADDRESS:"));
        ASSERT_NE(rule, nullptr);
        // Any answer still queued means the row asked fewer questions than the case scripted.
        EXPECT_TRUE(boxes.allAnswered() && forms.allAnswered() && choosers.allAnswered()) << "a question went unasked";
        // Questions the row should not have asked fail in the scripts.

        RuleOwner owner;
        // The owner stands for C2, the value cell after the prompt, whose neighbours and tree
        // position SetPage set up.
        owner.Data = kAddress;
        owner.id = QStringLiteral("C2");
        owner.Index = QStringLiteral("2");
        owner.BreakText = kBreakText;
        // Only SAVE PICTURES gets a preview, so that applying it stays inside this test.
        std::optional<RulesPreview> preview;
        if (description == u"SAVE PICTURES")
            preview.emplace(); // the download itself is the picture-saving suite's
        // Every rule is applied through the same engine entry point with the fields that the
        // catalogue build filled in, as a DATACELL rule.
        const QString result = ApplyRule(kBreakText, QString::fromUtf8(c.text), rule->regexp, rule->Description,
                                         rule->ruletype, rule->RegReplace, rule->Parameter1, rule->Parameter2,
                                         rule->ParameterMemo, QStringLiteral("DATACELL"), owner);
        // A null expected value leaves the check to the after hook.
        if (c.expected) {
            EXPECT_EQ(result, QString::fromUtf8(c.expected));
        }
        // After hooks receive the result, as the age and date cases need, and check side effects
        // such as registers or the web cell count.
        if (c.after)
            c.after(result);
        covered.insert(description);
    }

    // Every catalogue row needs a case: a row added to the catalogue without one is reported here
    // by name.
    for (const RuleCatalogueRow& row : ReadRuleCatalogue(adorules))
        EXPECT_TRUE(covered.contains(row.Description)) << qPrintable(row.Description) << " has no case";
}

} // namespace
} // namespace ff
