/*
 * Registers text rules that cut a piece out of the rule's text, and page rules that take a value
 * from other web cells of gWebCells, counted by their numeric Index. The cutting rules work on the
 * text alone: they find a start mark with AfterFirst, then stop at an end mark, a line break or
 * the first character outside codes 28 to 126. The field rules count either from the web cell
 * after the prompt's label (FieldAfterPrompt, which uses BoundLabel inside a BoundLabelScope) or
 * from the rule owner's own Index, and they read the target's Data. A missing target gives an
 * empty text, so an APPEND rule then leaves its text unchanged.
 */
#include "cells/field_walk_rules.h"

#include "cells/cell_globals.h"
#include "cells/page_rule_support.h"
#include "cells/prompt_cell.h"
#include "cells/rule_dispatch.h"
#include "cells/web_cells.h"
#include "common/list_text.h"
#include "common/text_utils.h"
#include "databook/number_converters.h"
#include "databook/sql_text.h"

#include <functional>

namespace ff {

namespace {

// The end mark that ExtractWithinText treats on its own terms: the piece runs up to the first CR
// LF pair, or to the end when there is none.
const QString kLineBreak = QStringLiteral("\r\n");

// The text after the first occurrence of the mark; an empty mark counts as
// found at the start of a non-empty text. nullopt when it does not occur.
std::optional<QString> AfterFirst(const QString& text, const QString& mark)
{
    if (mark.isEmpty())
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    const qsizetype at = text.indexOf(mark);
    if (at < 0)
        return std::nullopt;
    // For "Name: Joe" and the mark ": ", at is 4, so the result starts at 6 and is "Joe".
    return text.mid(at + mark.size());
}

QString PromptData()
{
    const auto& prompt = gPromptCell.peek();
    // With no prompt, callers search in or compare against an empty text.
    return prompt ? prompt->Data : QString();
}

// The web cell that follows the prompt's label: the label the targets are
// being bound from, else the first web cell reading like the current
// prompt's text.
std::shared_ptr<webcell> FieldAfterPrompt()
{
    const std::shared_ptr<webcell>& label = BoundLabel();
    // With a bound label the match is by identity, so no text is needed; otherwise the prompt text
    // is trimmed and upper-cased the same way as each cell's Data.
    const QString wanted = label ? QString() : UTrim(PromptData());
    bool matched = false;
    for (const auto& cell : *gWebCells) {
        // The cell after the matched one is returned on the next pass, so a match on the last cell
        // gives null.
        if (matched)
            return cell;
        // Only the first matching cell counts, because the loop returns on the pass right after
        // it.
        if (label ? cell == label : cell && UTrim(cell->Data) == wanted)
            matched = true;
    }
    return nullptr;
}

// The walk the first-field rules share: from the cell's own field onward,
// the first field with printable text that the test accepts. Ends at the
// first missing field number (a gap left by removed cells ends it too).
QString FirstField(const RuleOwner& cell, const std::function<bool(const QString&)>& accept, bool trimmed)
{
    // For each trimmed Index the first cell in page order is kept, so a later cell with the same
    // Index is never reached; null cells are left out.
    QHash<QString, std::shared_ptr<webcell>> byIndex;
    for (const auto& w : *gWebCells)
        if (w && !byIndex.contains(UTrim(w->Index)))
            byIndex.insert(UTrim(w->Index), w);
    // Counts up from the owner's own field number; an Index with no number gives 0, so the walk
    // then starts at "0". The loop has no bound of its own and ends once it reaches a number with
    // no cell or finds an accepted field.
    for (long long i = FieldNumber(cell.Index);; ++i) {
        const auto w = byIndex.value(QString::number(i));
        if (!w)
            return QString();
        const QString t = TrimBlanks(w->Data);
        // A field of only blanks or only unprintable characters is passed over rather than ending
        // the walk: Data " " at 5 lets the walk go on to 6.
        if (RemoveUnprintableChars(w->Data).isEmpty() || t.isEmpty())
            continue;
        if (accept(t))
            return trimmed ? t : w->Data;
    }
}

} // namespace

// Codes 28 to 126 pass, so "AB\tC" gives "AB" because the tab (9) stops the count.
QString TextUntilUnprintable(const QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n).unicode() >= 28 && text.at(n).unicode() <= 126)
        ++n;
    return text.left(n);
}

// The start mark not found gives ""; after it, CR LF or any other end mark that is not found
// leaves the whole rest, "ANY" cuts at the first unprintable character, and an empty end mark
// gives "". Example: ("Tax: 120\r\nYear", "Tax: ", "\r\n") gives "120".
QString ExtractWithinText(const QString& text, const QString& startMark, const QString& endMark)
{
    const auto after = AfterFirst(text, startMark);
    if (!after)
        return QString();
    if (endMark == kLineBreak) {
        const qsizetype at = after->indexOf(kLineBreak);
        return at < 0 ? *after : after->left(at);
    }
    if (endMark == QLatin1String("ANY"))
        return TextUntilUnprintable(*after);
    if (endMark.isEmpty())
        return QString();
    const qsizetype at = after->indexOf(endMark);
    return at < 0 ? *after : after->left(at);
}

// Joins with commas the trimmed piece after each occurrence of the mark: "x=1\r\nx=2" with mark
// "x=" gives "1,2", since the CR (13) ends the first piece.
QString ExtractOccurrences(const QString& text, const QString& startMark)
{
    const int count = CountOccurrences(text, startMark);
    QString remaining = text;
    QString piece;
    QString result;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = remaining.indexOf(startMark);
        if (at >= 0) {
            // Each search resumes past the previous mark, so the next occurrence is found rather
            // than the same one again.
            remaining = remaining.mid(at + startMark.size());
            piece = TrimBlanks(TextUntilUnprintable(remaining));
        }
        result += (i == 0 ? QString() : QStringLiteral(",")) + piece;
    }
    return result;
}

// Only the first occurrence is replaced: ("1-2-3", "-", "/") gives "1/2-3". An empty find puts the
// replacement in front of a non-empty text.
QString ReplaceFirstOccurrence(const QString& text, const QString& find, const QString& replacement)
{
    if (find.isEmpty())
        return text.isEmpty() ? text : replacement + text;
    const qsizetype at = text.indexOf(find);
    if (at < 0)
        return text;
    return text.left(at) + replacement + text.mid(at + find.size());
}

QString SkipAField()
{
    const auto next = FieldAfterPrompt();
    return next ? next->Data : QString();
}

QString SkipFields(int n)
{
    const auto next = FieldAfterPrompt();
    if (!next)
        return QString();
    // n counts from the field after the label, and the target is looked up by Index, not by list
    // position: with that field at Index 7 and n = 2, Index 9 is read.
    const auto target = WebCellByIndex(QString::number(FieldNumber(next->Index) + n));
    return target ? target->Data : QString();
}

QString FieldAtOffset(int n, const RuleOwner& cell)
{
    // Counts from the rule owner's own Index instead of the label: Index 4 and n = -1 read field
    // 3.
    const auto target = WebCellByIndex(QString::number(FieldNumber(cell.Index) + n));
    return target ? target->Data : QString();
}

QString FirstFieldWithData(const RuleOwner& cell)
{
    return FirstField(cell, [](const QString&) { return true; }, false);
}

QString FirstFieldAllNumbers(const RuleOwner& cell)
{
    return FirstField(cell, IsAllNumbers, true);
}

QString FirstFieldAllLetters(const RuleOwner& cell)
{
    return FirstField(cell, IsAllLetters, true);
}

// The pattern was never read by this walker: it takes the first field with text.
QString FirstFieldMatching(const RuleOwner& cell, const QString& /*pattern*/)
{
    return FirstField(cell, [](const QString&) { return true; }, true);
}

// Only ASCII digits and "-" count after trimming: "12-34" passes, while "12.5" and "1 2" fail on
// the dot and the inner blank, and so does a blank text.
bool IsAllNumbers(const QString& text)
{
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return false;
    for (QChar ch : t)
        if (!(ch.isDigit() && ch.unicode() < 128) && ch != u'-')
            return false;
    return true;
}

// Passes a non-blank text whose every character lies in 32 to 126, so "A1 b" passes and a text
// with a tab or an accented letter fails.
bool IsAllLetters(const QString& text)
{
    const QString t = TrimBlanks(text);
    if (t.isEmpty())
        return false;
    for (QChar ch : t)
        if (ch.unicode() < 32 || ch.unicode() > 126)
            return false;
    return true;
}

// When the mark does not occur, the whole prompt text is returned, not an empty one.
QString DataFollowsCharacter(const QString& mark)
{
    const QString prompt = PromptData();
    const auto after = AfterFirst(prompt, mark);
    return after ? *after : prompt;
}

void RegisterFieldWalkRules()
{
    RegisterTextRule(QStringLiteral("EXTRACT DATA WITHIN TEXT"), [](RuleCall& c) -> std::optional<QString> {
        return ExtractWithinText(c.text, c.P1, c.P2);
    });
    RegisterTextRule(QStringLiteral("EXTRACT MULTIPLE OCCURANCES"), [](RuleCall& c) -> std::optional<QString> {
        return ExtractOccurrences(c.text, c.P1);
    });
    RegisterTextRule(QStringLiteral("TRANSLATE CHARACTERS"), [](RuleCall& c) -> std::optional<QString> {
        return ReplaceFirstOccurrence(c.text, c.P1, c.P2);
    });
    RegisterRule(QStringLiteral("SKIP A FIELD"), [](RuleCall&) -> std::optional<QString> { return SkipAField(); });
    RegisterRule(QStringLiteral("SKIP THIS MANY FIELDS"), [](RuleCall& c) -> std::optional<QString> {
        return SkipFields(CInteger(c.P1));
    });
    RegisterRule(QStringLiteral("APPEND SKIPPING THIS MANY FIELDS"), [](RuleCall& c) -> std::optional<QString> {
        // The offset comes from P1 and counts from the rule owner's Index, whereas SKIP THIS MANY
        // FIELDS counts from the field after the prompt.
        return c.text + FieldAtOffset(CInteger(c.P1), c.cell);
    });
    RegisterRule(QStringLiteral("APPEND FIRST FIELD WITH DATA"), [](RuleCall& c) -> std::optional<QString> {
        return c.text + FirstFieldWithData(c.cell);
    });
    RegisterRule(QStringLiteral("APPEND FIRST FIELD WITH ALL NUMBERS"), [](RuleCall& c) -> std::optional<QString> {
        return c.text + FirstFieldAllNumbers(c.cell);
    });
    RegisterRule(QStringLiteral("APPEND FIRST FIELD WITH ALL LETTERS"), [](RuleCall& c) -> std::optional<QString> {
        return c.text + FirstFieldAllLetters(c.cell);
    });
    RegisterRule(QStringLiteral("APPEND FIRST FIELD MATCHING REGULAR EXPRESSION"),
                 [](RuleCall& c) -> std::optional<QString> { return c.text + FirstFieldMatching(c.cell, c.P1); });
    RegisterRule(QStringLiteral("DATA FOLLOWS THIS CHARACTER"), [](RuleCall& c) -> std::optional<QString> {
        return DataFollowsCharacter(c.P1);
    });
}

} // namespace ff
