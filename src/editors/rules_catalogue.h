#pragma once
// The rules catalogue rules.mdb: one row per rule name the rules engine
// knows, saying for which cells the prompt definition dialog offers it (the
// prompt, its Databook targets, its report targets), in which category of
// the rule pickers it stands, and how its parameters are asked for.
//
// The catalogue ships inside the program (data/rules.sql) and is written
// into the program folder when it is missing there; the program opens it
// only for reading, so a replaced catalogue is never changed.

#include "databook/data_control.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace ff {

inline constexpr QLatin1StringView kRulesCatalogueFile("rules.mdb");
inline constexpr QLatin1StringView kRulesCatalogueTable("rules");

// The three kinds of cell the dialog edits; each has its own picker.
enum class RuleKind { Prompt = 0, Data = 1, Orv = 2 };
inline constexpr int kRuleKindCount = 3;

// The categories of a picker, the same for all three kinds; a row stands in
// the first of Append..Misc it is flagged for, and also in Favorites.
enum RuleCategory : int {
    kAppendCategory = 0,
    kRemoveCategory = 1,
    kReplaceCategory = 2,
    kExtractCategory = 3,
    kCaseCategory = 4,
    kMathCategory = 5,
    kMiscCategory = 6,
    kFavoritesCategory = 7,
};
inline constexpr int kRuleCategoryCount = 8;

// DialogForm values the construction knows (compared exactly, after
// trimming); any other text asks through the system input box.
inline constexpr QLatin1StringView kDialogAppendField2("APPENDFIELD2");
inline constexpr QLatin1StringView kDialogAppendField("APPENDFIELD");
inline constexpr QLatin1StringView kDialogMath("MATH");
inline constexpr QLatin1StringView kDialogInputBox2("INPUTBOX2");
inline constexpr QLatin1StringView kDialogExtract("EXTRACT");
inline constexpr QLatin1StringView kDialogListBox("LISTBOX");
inline constexpr QLatin1StringView kDialogListBoxes("LISTBOXES");

// One catalogue row, its values read as the pickers and the construction
// read them: texts trimmed ("" when missing), flags false when missing.
struct RuleCatalogueRow {
    QString Description; // the rule's name as the engine knows it
    bool PromptRule = false;
    bool DataRule = false;
    bool OrvRule = false;
    bool Append = false;
    bool Remove = false;
    bool Replace = false;
    bool Extract = false;
    bool Case = false;
    bool Math = false;
    bool Misc = false;
    bool Favorites = false;
    bool dialogrequired = false;
    QString dialogtitle;
    QString dialogData; // the input box's prompt
    QString DialogForm;
    QString DialogPrompt1;
    QString DialogPrompt2;
    QString regexpression;
    QString regreplace;
    QString Ruletype;
    QString Explanation; // what the rule does, in the appraiser's words

    // Whether the row is offered for cells of that kind.
    bool offeredFor(RuleKind kind) const;
    // The first of Append, Remove, Replace, Extract, Case, Math, Misc the
    // row is flagged for; -1 for none.
    int firstCategory() const;
};

// The eight category lists of one kind: Descriptions in the catalogue's
// row order.
using RuleCategoryLists = std::array<QStringList, kRuleCategoryCount>;

// The shipped catalogue's statements (data/rules.sql).
QStringList RulesCatalogueStatements();
// Writes the shipped catalogue as a new file: built beside `path` and
// renamed over it when complete, so a failed write leaves no half file.
void WriteRulesCatalogueFile(const QString& path);
// The catalogue of the program folder (written there first when missing,
// the folder made when needed); file errors reach the caller.
QString RulesCatalogueConnectionText(const QString& appDir);

// Points the data control at the catalogue of the program folder, read
// only, selects every row and refreshes it.
void OpenRulesCatalogue(DataControl& adorules, const QString& appDir);
// Selects the rows of one Description (a bound value, compared without
// case); a blank Description selects every row. Refreshes the control.
void AdoSelectDescription(DataControl& adorules, const QString& description);
// The control's current row.
RuleCatalogueRow ReadRuleCatalogueRow(DataControl& adorules);
// Every row of the control's selection, from its first.
QList<RuleCatalogueRow> ReadRuleCatalogue(DataControl& adorules);

// One pass over the rows filling the eight lists of one kind: a row offered
// for the kind goes into the list of its first category flag; a row
// flagged Favorites goes into list 7 whatever its kind flags say.
RuleCategoryLists FillRuleCategories(const QList<RuleCatalogueRow>& rows, RuleKind kind);

} // namespace ff
