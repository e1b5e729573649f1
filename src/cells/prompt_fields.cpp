// Reading other prompts' fields.

#include "cells/prompt_fields.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "common/text_utils.h"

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
        if (k == Kind::Prompt)
            return p->Data;
        if (k == Kind::Data) {
            if (auto c = DefaultOrFirst(*p->datacells()))
                return c->Data;
        } else if (auto c = DefaultOrFirst(*p->Orvcells())) {
            return c->Data;
        }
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
        if (k == Kind::Prompt)
            return WithRules(*p);
        if (k == Kind::Data) {
            if (auto c = OnlyOrDefault(*p->datacells()))
                return WithRules(*c);
        } else if (auto c = OnlyOrDefault(*p->Orvcells())) {
            return WithRules(*c);
        }
        return QString();
    }
    return QString();
}

} // namespace ff
