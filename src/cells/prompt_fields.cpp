// Reading other prompts' fields.

#include "cells/prompt_fields.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "common/text_utils.h"

#include <optional>

namespace ff {

namespace {

enum class Kind { Data, Orv, Prompt, Other };

Kind KindOf(const QString& kind)
{
    const QString k = kind.toUpper();
    if (k == u"DATACELL")
        return Kind::Data;
    if (k == u"ORVCELL")
        return Kind::Orv;
    if (k == u"RULES")
        return Kind::Prompt;
    return Kind::Other;
}

// The default cell, else the first (ReadPromptField's choice).
template <class Cells>
auto DefaultOrFirst(const Cells& cells) -> typename Cells::Ptr
{
    typename Cells::Ptr first;
    for (const auto& c : cells) {
        if (c->Default)
            return c;
        if (!first)
            first = c;
    }
    return first;
}

// The only cell, else the default one (ReadPromptFieldWithRules' choice).
template <class Cells>
auto OnlyOrDefault(const Cells& cells) -> typename Cells::Ptr
{
    const bool only = cells.Count() == 1;
    for (const auto& c : cells)
        if (only || c->Default)
            return c;
    return nullptr;
}

template <class Cell>
QString WithRules(const Cell& cell)
{
    if (CellRulesRunning(&cell) || CellRulesDepth() >= kMaxCellRulesDepth)
        return QString();
    return ApplyRules(cell.BreakText, cell.Data, cell.id, *cell.rules(), cell);
}

// The field of `kind` that prompt `p` holds: its own value, or that of the
// data or ORV cell `pick` chooses; nullopt when there is no such cell.
template <class Pick, class Value>
std::optional<QString> FieldOf(const PromptCell& p, Kind kind, Pick pick, Value value)
{
    if (kind == Kind::Prompt)
        return value(p);
    if (kind == Kind::Data) {
        if (auto c = pick(*p.datacells()))
            return value(*c);
    } else if (auto c = pick(*p.Orvcells())) {
        return value(*c);
    }
    return std::nullopt;
}

} // namespace

QString ReadPromptField(const QString&, const QString& promptName, const QString& kind)
{
    const Kind k = KindOf(kind);
    if (k == Kind::Other)
        return QString();
    const QString name = UTrim(promptName);
    for (const std::shared_ptr<PromptCell>& p : *gPromptCells) {
        if (UTrim(p->Name) != name)
            continue;
        const auto field = FieldOf(
            *p, k, [](const auto& cells) { return DefaultOrFirst(cells); },
            [](const auto& cell) { return cell.Data; });
        if (field)
            return *field; // else the next prompt of that name may have the cell
    }
    return QString();
}

QString ReadPromptFieldWithRules(const QString&, const QString& promptName, const QString& kind)
{
    const Kind k = KindOf(kind);
    if (k == Kind::Other)
        return QString();
    const QString name = UTrim(promptName);
    for (const std::shared_ptr<PromptCell>& p : *gPromptCells) {
        if (UTrim(p->Name) != name)
            continue;
        return FieldOf(
                   *p, k, [](const auto& cells) { return OnlyOrDefault(cells); },
                   [](const auto& cell) { return WithRules(cell); })
            .value_or(QString());
    }
    return QString();
}

} // namespace ff
