// The rules engine's ordered list of names and the handlers attached to them.

#include "cells/rule_dispatch.h"

#include "common/text_utils.h"

#include <QHash>
#include <QList>
#include <stdexcept>
#include <string>

namespace ff {

namespace {

// Short aliases for the test kinds, so each table row stays on one line.
constexpr RuleTest C = RuleTest::Contains;
constexpr RuleTest E = RuleTest::Equals;
constexpr RuleTest U = RuleTest::EqualsUntrimmed;

// Each entry at position i carries number i + 1. RegisterRule indexes handlers by number - 1 and
// relies on this. One name can fit several entries (APPEND CHILD # (DATA RELATIONSHIPS) fits both
// 84 and 89), and the fitting handlers are then tried in this order.
const std::vector<RuleTestEntry> kOrder = {
    {1, "PROMPT IS EQUAL TO", C},
    {2, "MATCH FIELD NUMBER", E},
    {3, "REMOVE ANY OF THE ITEMS WITHIN THIS LIST", C},
    {4, "CLEAR RESULTS", C},
    {5, "COPY PROMPT DATA", C},
    {6, "EXTRACT DATA WITHIN TEXT", C},
    {7, "EXTRACT MULTIPLE OCCURANCES", C},
    {8, "SKIP A FIELD", C},
    {9, "APPEND SKIPPING THIS MANY FIELDS", C},
    {10, "APPEND FIRST FIELD WITH DATA", E},
    {11, "APPEND FIRST FIELD WITH ALL NUMBERS", E},
    {12, "APPEND FIRST FIELD WITH ALL LETTERS", E},
    {13, "APPEND FIRST FIELD MATCHING REGULAR EXPRESSION", E},
    {14, "SKIP THIS MANY FIELDS", C},
    {15, "DATA FOLLOWS THIS CHARACTER", C},
    {16, "ADDRESS PORTION", C},
    {17, "CITY PORTION", C},
    {18, "STATE PORTION", C},
    {19, "ZIP PORTION", C},
    {20, "COUNTY PORTION", C},
    {21, "USE ALIAS", C},
    {22, "STANDARD HEAT AIR TRANSLATION TABLE", E},
    {23, "TRANSLATE CHARACTERS FROM A LIST", C},
    {24, "TRANSLATE CHARACTERS", E},
    {25, "APPEND FIELD WITH RULES", E},
    {26, "APPEND FIELDS WITH SAME PROMPT", E},
    {27, "APPEND FIELD", E},
    {28, "APPEND FIRST FIELD WITH A NUMBER", E},
    {29, "APPEND FIRST FIELD WITH A LETTER", E},
    {30, "APPEND FIRST FIELD WITH A CHARACTER", E},
    {31, "VERIFY DATE", E},
    {32, "VERIFY DATE OR 1/1/1900", E},
    {33, "READ FIELD", E},
    {34, "MULTIPLY BY NUMBER", E},
    {35, "DIVIDE BY A NUMBER", E},
    {36, "SUBTRACT BY NUMBER", E},
    {37, "ADD BY NUMBER", E},
    {38, "MULTIPLY BY FIELD", E},
    {39, "DIVIDE BY FIELD", E},
    {40, "SUBTRACT BY FIELD", E},
    {41, "ADD BY FIELD", E},
    {42, "FIELD MULTIPLY BY FIELD", E},
    {43, "FIELD DIVIDE BY FIELD", E},
    {44, "FIELD SUBTRACT BY FIELD", E},
    {45, "FIELD ADD BY FIELD", E},
    {46, "INVERT SIGN", C},
    {47, "INVERT NUMBER", C},
    {48, "ABSOLUTE VALUE", C},
    {49, "NEGATIVE VALUE", C},
    {50, "FORMAT THE NUMBER, TEXT, OR DATE", C},
    {51, "CALCULATE AGE GIVEN YEAR BUILT (YR BUILT>1800)", C},
    {52, "CLOSEST TEXT", C},
    {53, "PROPERCASE", C},
    {54, "REMOVE RIGHT OF CHARACTER(S)", C},
    {55, "REMOVE LEFT OF CHARACTER(S)", C},
    {56, "REMOVE ADDRESS NUMBER", C},
    {57, "REMOVE ADDRESS NAME", C},
    {58, "EXTRACT BETWEEN TWO WORDS", C},
    {59, "UPPERCASE", U},
    {60, "LOWERCASE", U},
    {61, "APPEND CHARACTER(S)", U},
    {62, "PREFIX CHARACTER(S)", U},
    {63, "PREFIX FIELD", U},
    {64, "PREFIX FIELD WITH RULES", U},
    {65, "REPLACE ZERO TO NONE", U},
    {66, "REPLACE ZERO TO SPACE", U},
    {67, "REPLACE ZERO TO NULL", U},
    {68, "REPLACE NONE TO ZERO", U},
    {69, "REPLACE SPACE TO ZERO", U},
    {70, "REPLACE NUMBERS TO TEXT", U},
    {71, "REPLACE TEXT TO NUMBERS", E},
    {72, "REPLACE UNPRINTABLE CHARACTERS TO SPACES", E},
    {73, "CUSTOM RULE REMOVE", E},
    {74, "CUSTOM RULE REPLACE", E},
    {75, "REMOVE ALL CELLS PRIOR TO THIS CELL (SKIP CELLS)", C},
    {76, "REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)", C},
    {77, "REMOVE SPECIFIED CHARACTER(S)", C},
    {78, "TODAYS DATE", C},
    {79, "CURRENT TIME", C},
    {80, "DISPLAY HTML", C},
    {81, "APPEND A SIBLING", E},
    {82, "APPEND A COUSIN", E},
    {83, "APPEND SIBLINGS", E},
    {84, "APPEND CHILD # (DATA RELATIONSHIPS)", E},
    {85, "MATCH LEFT CHARACTERS", C},
    {86, "MATCH RIGHT CHARACTERS", C},
    {87, "APPEND SIBLING # (DATA RELATIONSHIPS)", E},
    {88, "APPEND SIBLINGS (DATA RELATIONSHIPS)", E},
    {89, "APPEND CHILD # (DATA RELATIONSHIPS)", E},
    {90, "APPEND CHILDREN (DATA RELATIONSHIPS)", E},
    {91, "APPEND GRANDCHILD # (DATA RELATIONSHIPS)", E},
    {92, "APPEND GRANDCHILDREN (DATA RELATIONSHIPS)", E},
    {93, "APPEND GREAT-GRANDCHILD # (DATA RELATIONSHIPS)", E},
    {94, "APPEND GREAT-GRANDCHILDREN (DATA RELATIONSHIPS)", E},
    {95, "SAVE PICTURES", E},
    {96, "RECALL A", E},
    {97, "RECALL B", E},
    {98, "STORE A", E},
    {99, "STORE B", E},
    {100, "MULTIPLY A TIMES B", E},
    {101, "DIVIDE A BY B", E},
    {102, "ADD A AND B", E},
    {103, "SUBTRACT B FROM A", E},
    {104, "CLEAR A", E},
    {105, "CLEAR B", E},
    {106, "STORE MEMORY POSITION 1-100", E},
    {107, "CLEAR MEMORY POSITION 1-100", E},
    {108, "RECALL MEMORY POSITION 1-100", E},
    {109, "MULTIPLY MEMORY POSITION X TIMES Y", E},
    {110, "DIVIDE MEMORY POSITION X BY Y", E},
    {111, "ADD MEMORY POSITION X PLUS Y", E},
    {112, "SUBTRACT MEMORY POSITION Y FROM X", E},
    {113, "DATE DIFFERENCE CALCULATOR", E},
    {114, "CELL DATE DIFFERENCE CALCULATOR", E},
    {115, "DATE DOM CALCULATOR", E},
};

// Which entries fit a name, in order (those with a handler), and whether
// all of their handlers read only the text.
struct Fit {
    // Positions in kOrder counted from 0, not test numbers.
    QList<int> entries;
    // Starts true, so a name that fits no entry counts as text-only, like the pattern fall-back it
    // goes to.
    bool textOnly = true;
};

struct Dispatch {
    // Both vectors are sized to kOrder by EnsureFamilies. An empty handler marks an entry with
    // nothing attached.
    std::vector<RuleHandler> handlers; // by position in kOrder
    std::vector<RuleReads> reads;      // by position in kOrder
    bool familiesRegistered = false;
    // Set while the families register. Their RegisterRule calls reach EnsureFamilies again, and
    // this flag stops a nested registration that would wipe the handlers already attached.
    bool registering = false;
    // Bumped on every attachment and reset, and read through RuleHandlersGeneration.
    std::uint64_t generation = 0;
    // The names of a layout repeat on every cell of every page, so each is
    // tested once.
    QHash<QString, Fit> fits;
};

Dispatch& State()
{
    // A function-local static, built on first use.
    static Dispatch d;
    return d;
}

void EnsureFamilies()
{
    Dispatch& d = State();
    if (d.familiesRegistered || d.registering)
        return;
    // Every entry starts without a handler and reads More until a family says otherwise.
    d.handlers.assign(kOrder.size(), RuleHandler{});
    d.reads.assign(kOrder.size(), RuleReads::More);
    d.registering = true;
    RegisterRuleFamilies();
    d.registering = false;
    d.familiesRegistered = true;
    // Drops any fits worked out while the handlers were still being attached.
    d.fits.clear();
}

// Returned by value (shared, cheap): a nested rule may add names meanwhile.
Fit FitsFor(const QString& name)
{
    Dispatch& d = State();
    auto it = d.fits.constFind(name);
    if (it != d.fits.constEnd())
        return *it;
    // Past 4096 names the whole cache is emptied at once, before the new fit is added.
    if (d.fits.size() > 4096)
        d.fits.clear();
    const QString trimmed = TrimBlanks(name);
    Fit fit;
    for (int i = 0; i < int(kOrder.size()); ++i) {
        // Entries without a handler never fit. This is why every attachment must clear the cache.
        if (!d.handlers[i])
            continue;
        const RuleTestEntry& e = kOrder[i];
        const QLatin1StringView phrase(e.phrase);
        bool ok = false;
        switch (e.test) {
        // Contains and EqualsUntrimmed test the name as given; only Equals uses the trimmed copy
        // made above.
        case RuleTest::Contains: ok = name.contains(phrase); break;
        case RuleTest::Equals: ok = trimmed == phrase; break;
        case RuleTest::EqualsUntrimmed: ok = name == phrase; break;
        }
        if (ok) {
            fit.entries.push_back(i);
            // A single fitting handler that reads More makes the whole name read More.
            fit.textOnly = fit.textOnly && d.reads[i] == RuleReads::TextOnly;
        }
    }
    d.fits.insert(name, fit);
    return fit;
}

} // namespace

const std::vector<RuleTestEntry>& RuleTestOrder() { return kOrder; }

void RegisterRule(int testNumber, RuleHandler handler, RuleReads reads)
{
    // Numbers run from 1 to kOrder.size(). Anything else throws before state is touched.
    if (testNumber < 1 || testNumber > int(kOrder.size()))
        throw std::logic_error("no rule test number " + std::to_string(testNumber));
    // Outside registration, this first registers every family, so a handler attached here replaces
    // the family's own. During registration, the registering flag makes it return at once.
    EnsureFamilies();
    Dispatch& d = State();
    d.handlers[testNumber - 1] = std::move(handler);
    d.reads[testNumber - 1] = reads;
    // Fits are cleared so the new handler is seen, and the generation moves on so results kept by
    // text become stale.
    d.fits.clear();
    ++d.generation;
}

void RegisterRule(const QString& phrase, RuleHandler handler, RuleReads reads)
{
    int found = 0;
    // The whole list is scanned so that a phrase listed twice is caught. The comparison is exact
    // and case-sensitive.
    for (const RuleTestEntry& e : kOrder) {
        if (phrase == QLatin1StringView(e.phrase)) {
            if (found)
                throw std::logic_error("rule name listed twice, register by number: " +
                                       phrase.toStdString());
            found = e.number;
        }
    }
    if (!found)
        throw std::logic_error("no rule named " + phrase.toStdString());
    RegisterRule(found, std::move(handler), reads);
}

void ResetRuleHandlers()
{
    Dispatch& d = State();
    // With the flag cleared, the EnsureFamilies call below refills the vectors and registers every
    // family again. Each RegisterRule then bumps the generation once more.
    d.familiesRegistered = false;
    d.handlers.clear();
    d.fits.clear();
    ++d.generation;
    EnsureFamilies();
}

QString RuleName(const QString& description)
{
    const QString name = UTrim(description);
    // When no NUL is present, the trimmed name is returned as it is.
    if (!name.contains(QChar(u'\0')))
        return name; // the usual case: nothing to remove, nothing copied
    return RemoveAll(name, QString(QChar(u'\0')));
}

bool RuleReadsOnlyText(const QString& name)
{
    EnsureFamilies();
    // Shares the cached fit with DispatchRule, so a name is matched once for both.
    return FitsFor(name).textOnly;
}

std::uint64_t RuleHandlersGeneration()
{
    EnsureFamilies();
    return State().generation;
}

std::optional<QString> DispatchRule(RuleCall& call)
{
    EnsureFamilies();
    // The fit is a copy, so a handler that registers a rule and clears the cache does not disturb
    // this loop.
    const Fit fit = FitsFor(call.name);
    const Dispatch& d = State();
    for (int i : fit.entries) {
        // The first handler to give a result wins. A handler that passes the call on may already
        // have changed it (its pattern, for one), and later handlers see that change.
        if (std::optional<QString> result = d.handlers[i](call))
            return result;
    }
    return std::nullopt;
}

} // namespace ff
