/*
 * Registers the rules that read their value from the page: the prompt's text, fields of other
 * prompts, the web cells that follow the owner's text in gWebCells, and the owner's neighbours on
 * the page. The following-cell rules walk gWebCells in order, starting after the first cell whose
 * Data equals the owner's Data exactly. The sibling rules find the owner's web cell by id and step
 * through the neighbour search held by RuleNeighbourSearch. If that search lacks a function,
 * AppendASibling gives an empty text and AppendSiblings gives only the owner's Data and separator.
 */
#include "cells/page_reading_rules.h"

#include "cells/cell_globals.h"
#include "cells/page_rule_support.h"
#include "cells/prompt_cell.h"
#include "cells/prompt_fields.h"
#include "cells/rule_dispatch.h"
#include "cells/web_cell_neighbours.h"
#include "cells/web_cells.h"
#include "common/text_utils.h"
#include "common/number_text.h"

#include <QSet>
#include <functional>

namespace ff {

WebCellNeighbourSearch& RuleNeighbourSearch()
{
    // The byDirection and sameStyle functions are tested before each use, so the rules still run
    // when these are unset.
    static WebCellNeighbourSearch search;
    return search;
}

namespace {

QString PromptData()
{
    const auto& prompt = gPromptCell.peek();
    return prompt ? prompt->Data : QString();
}

// The first web cell after the one reading exactly like the cell whose first
// character (of the trimmed text; a blank when empty) passes the test.
QString FirstFollowing(const RuleOwner& cell, const std::function<bool(QChar)>& accept)
{
    bool started = false;
    for (const auto& w : *gWebCells) {
        if (!started) {
            // Cells up to the anchor are skipped and the anchor is never a result; with no cell
            // reading like the owner, nothing is returned.
            started = w->Data == cell.Data;
            continue;
        }
        const QString t = TrimBlanks(w->Data);
        // A blank cell is tested as a blank, so it is taken only when the test wants one, as
        // FirstFollowingWithChar with " " does.
        if (accept(t.isEmpty() ? QChar(u' ') : t.at(0)))
            return w->Data;
    }
    return QString();
}

std::shared_ptr<webcell> Neighbour(const std::shared_ptr<webcell>& from, int direction, int relation)
{
    const auto& search = RuleNeighbourSearch();
    if (!search.byDirection || !from)
        return nullptr;
    return search.byDirection(*gWebCells, from, direction, relation);
}

bool SameStyle(const webcell& a, const webcell& b)
{
    const auto& search = RuleNeighbourSearch();
    // An unset sameStyle counts as a different style, so the sibling rules stop.
    return search.sameStyle && search.sameStyle(a, b);
}

} // namespace

QString SamePromptValues()
{
    // Collects the cell after each repeat of the prompt's text: cells "Bed", "2", "Bed", "3",
    // "Bed", "4" give "34", because the first "Bed" only starts the walk.
    const QString label = PromptData();
    bool started = false;
    bool takeNext = false;
    QString result;
    for (const auto& w : *gWebCells) {
        if (!started) {
            started = w->Data == label;
        } else if (takeNext) {
            result += w->Data;
            takeNext = false;
        } else if (w->Data == label) {
            takeNext = true;
        }
    }
    return result;
}

QString FirstFollowingNumber(const RuleOwner& cell)
{
    // Tests only the first character: "-5" and "2,000" qualify, "$5" does not.
    return FirstFollowing(cell, [](QChar ch) { return (ch >= u'0' && ch <= u'9') || ch == u'-'; });
}

// Works like its twins: the first following field that starts with a letter.
QString FirstFollowingLetter(const RuleOwner& cell)
{
    return FirstFollowing(cell, [](QChar ch) { return ch.isLetter(); });
}

QString FirstFollowingWithChar(const RuleOwner& cell, const QString& character)
{
    // P1 must be exactly one character; otherwise the rule adds nothing.
    if (character.size() != 1)
        return QString();
    return FirstFollowing(cell, [&](QChar ch) { return ch == character.at(0); });
}

QString AppendASibling(const RuleOwner& cell, const QString& separator, bool sameStyleOnly)
{
    const auto own = WebCellById(cell.id);
    if (!own)
        return QString();
    // A sibling must also share the owner's style, whereas a cousin is taken whatever its style.
    // The result joins the owner's captured Data, not the web cell's, to the neighbour's.
    const auto next = Neighbour(own, cell.Direction, sameStyleOnly ? 1 : 2);
    if (!next || (sameStyleOnly && !SameStyle(*own, *next)))
        return QString();
    return cell.Data + separator + next->Data;
}

// Walks from neighbour to neighbour in the cell's direction. Two cells that
// are each other's nearest neighbour would send the walk back and forth, so
// it stops at any web cell it has met before, and after a bounded number of
// passes.
QString AppendSiblings(const RuleOwner& cell, const QString& separator)
{
    QString collected;
    bool first = true;
    auto current = WebCellById(cell.id);
    QSet<const webcell*> seen;
    for (int pass = 0; current && pass < kMaxSiblingPasses; ++pass) {
        seen.insert(current.get());
        const auto next = Neighbour(current, cell.Direction, 1);
        // Ends at no neighbour, at a cell already met or at a change of style; the cell that broke
        // the chain is not added.
        if (!next || seen.contains(next.get()) || !SameStyle(*current, *next))
            break;
        collected += (first ? QString() : separator) + next->Data;
        first = false;
        current = next;
    }
    // The separator follows the owner's Data even when no sibling was found: Data "12 Main" with
    // separator " " then gives "12 Main ".
    return cell.Data + separator + collected;
}

void RegisterPageReadingRules()
{
    RegisterRule(QStringLiteral("COPY PROMPT DATA"), [](RuleCall&) -> std::optional<QString> { return PromptData(); });
    RegisterRule(QStringLiteral("APPEND FIELD WITH RULES"), [](RuleCall& c) -> std::optional<QString> {
        return c.text + ReadPromptFieldWithRules(c.text, c.P1, c.kind);
    });
    RegisterRule(QStringLiteral("APPEND FIELDS WITH SAME PROMPT"), [](RuleCall& c) -> std::optional<QString> {
        return c.text + c.P1 + SamePromptValues();
    });
    RegisterRule(QStringLiteral("APPEND FIELD"), [](RuleCall& c) -> std::optional<QString> {
        return c.text + ReadPromptField(c.text, c.P1, c.kind);
    });
    RegisterRule(QStringLiteral("APPEND FIRST FIELD WITH A NUMBER"), [](RuleCall& c) -> std::optional<QString> {
        return c.text + FirstFollowingNumber(c.cell);
    });
    RegisterRule(QStringLiteral("APPEND FIRST FIELD WITH A LETTER"), [](RuleCall& c) -> std::optional<QString> {
        return c.text + FirstFollowingLetter(c.cell);
    });
    RegisterRule(QStringLiteral("APPEND FIRST FIELD WITH A CHARACTER"), [](RuleCall& c) -> std::optional<QString> {
        return c.text + FirstFollowingWithChar(c.cell, c.P1);
    });
    RegisterRule(QStringLiteral("READ FIELD"), [](RuleCall& c) -> std::optional<QString> {
        return ReadPromptField(c.text, c.P1, c.kind);
    });
    // Reads the call's BreakText, whereas DISPLAY HTML below reads the owner's.
    RegisterRule(QStringLiteral("CLOSEST TEXT"), [](RuleCall& c) -> std::optional<QString> { return c.BreakText; });
    RegisterRule(QStringLiteral("PREFIX FIELD"), [](RuleCall& c) -> std::optional<QString> {
        return ReadPromptField(c.text, c.P1, c.kind) + c.text;
    });
    RegisterRule(QStringLiteral("PREFIX FIELD WITH RULES"), [](RuleCall& c) -> std::optional<QString> {
        return ReadPromptFieldWithRules(c.text, c.P1, c.kind) + c.text;
    });
    RegisterRule(QStringLiteral("DISPLAY HTML"), [](RuleCall& c) -> std::optional<QString> { return c.cell.BreakText; });
    RegisterRule(QStringLiteral("APPEND A SIBLING"), [](RuleCall& c) -> std::optional<QString> {
        return AppendASibling(c.cell, c.P1, true);
    });
    RegisterRule(QStringLiteral("APPEND A COUSIN"), [](RuleCall& c) -> std::optional<QString> {
        return AppendASibling(c.cell, c.P1, false);
    });
    RegisterRule(QStringLiteral("APPEND SIBLINGS"), [](RuleCall& c) -> std::optional<QString> {
        return AppendSiblings(c.cell, c.P1);
    });
    RegisterRule(QStringLiteral("MATCH LEFT CHARACTERS"), [](RuleCall& c) -> std::optional<QString> {
        // P1 serves only for its length: P1 "xxx" compares the first three characters of the text
        // and of the owner's Data, giving those three on a match and nullopt otherwise.
        const qsizetype n = c.P1.size();
        if (c.text.left(n) == c.cell.Data.left(n))
            return c.text.left(n);
        return std::nullopt;
    });
    RegisterRule(QStringLiteral("MATCH RIGHT CHARACTERS"), [](RuleCall& c) -> std::optional<QString> {
        const qsizetype n = c.P1.size();
        if (c.text.right(n) == c.cell.Data.right(n))
            return c.text.right(n);
        return std::nullopt;
    });
}

} // namespace ff
