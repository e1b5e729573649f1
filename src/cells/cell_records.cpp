// Owned collections and the merge members of the cell records.

#include "cells/add_or_update.h"
#include "cells/cell_fields.h"
#include "cells/data_cells.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cell.h"
#include "cells/rules_collection.h"

namespace ff {

namespace {

template <class C>
const std::shared_ptr<C>& Owned(std::shared_ptr<C>& slot)
{
    if (!slot)
        slot = std::make_shared<C>();
    return slot;
}

// Every record of `given`, by name, into `own`: a record found keeps its
// place and takes the given spelling of the name, a missing one is added;
// `fill` then copies the given record onto the stored one.
template <class Coll, class Fill>
void SaveEachInto(Coll& own, const std::shared_ptr<Coll>& given, Fill fill)
{
    if (!given)
        return;
    for (const auto& record : given->NewEnum()) {
        QString name = record->Name;
        typename Coll::Ptr stored;
        if (own.ItemExists(name)) {
            stored = own.Item(name);
            stored->Name = record->Name;
        } else {
            stored = own.Add(name);
        }
        if (!stored)
            RaiseError(err::ObjectNotSet);
        fill(*stored, *record);
    }
}

// Every rule of `given`, by name, into `own`; names and all fields set.
void SaveRulesInto(ff::rules& own, const std::shared_ptr<ff::rules>& given)
{
    SaveEachInto(own, given, [](Rule& stored, const Rule& rule) {
        stored.Name = rule.Name;
        CopyRuleFields(stored, rule);
    });
}

// The AddEditRule member every cell record shares: the rule merged into the
// rules of `cell` (not of the record it is called on).
template <class Cell>
std::shared_ptr<Rule> AddEditRuleOf(const std::shared_ptr<Cell>& cell, const std::shared_ptr<Rule>& rule)
{
    if (!cell)
        return nullptr;
    auto target = cell->rules();
    return target->AddEditRule(target, rule);
}

// A merged cell's children: each of the given cell's rules merged into the
// stored cell's rules.
template <class Cell>
void MergeRulesOf(const std::shared_ptr<Cell>& stored, const std::shared_ptr<Cell>& given)
{
    auto target = stored->rules();
    for (const auto& rule : given->rules()->NewEnum())
        target->AddEditRule(target, rule);
}

} // namespace

// ---- datacell ----

std::shared_ptr<ff::rules> datacell::rules() const { return Owned(rules_); }

std::shared_ptr<Rule> datacell::AddEditRule(const std::shared_ptr<datacell>& cell,
                                            const std::shared_ptr<Rule>& rule) const
{
    return AddEditRuleOf(cell, rule);
}

void datacell::SaveRules(const std::shared_ptr<ff::rules>& given) { SaveRulesInto(*rules(), given); }

// ---- orvcell ----

std::shared_ptr<ff::rules> orvcell::rules() const { return Owned(rules_); }

std::shared_ptr<Rule> orvcell::AddEditRule(const std::shared_ptr<ff::orvcell>& cell,
                                           const std::shared_ptr<Rule>& rule) const
{
    return AddEditRuleOf(cell, rule);
}

void orvcell::SaveRules(const std::shared_ptr<ff::rules>& given) { SaveRulesInto(*rules(), given); }

// ---- PromptCell ----

std::shared_ptr<ff::datacells> PromptCell::datacells() const { return Owned(datacells_); }
std::shared_ptr<ff::Orvcells> PromptCell::Orvcells() const { return Owned(orvcells_); }
std::shared_ptr<ff::rules> PromptCell::rules() const { return Owned(rules_); }

void PromptCell::SaveRules(const std::shared_ptr<ff::rules>& given) { SaveRulesInto(*rules(), given); }

std::shared_ptr<Rule> PromptCell::AddEditRule(const std::shared_ptr<PromptCell>& prompt,
                                              const std::shared_ptr<Rule>& rule) const
{
    return AddEditRuleOf(prompt, rule);
}

void PromptCell::SaveDataCells(const std::shared_ptr<ff::datacells>& given)
{
    SaveEachInto(*datacells(), given, [](datacell& stored, const datacell& cell) {
        CopyDataCellFields(stored, cell);
        stored.SaveRules(cell.rules());
    });
}

void PromptCell::SaveOrvCells(const std::shared_ptr<ff::Orvcells>& given)
{
    SaveEachInto(*Orvcells(), given, CopyOrvCellFields);
}

// ---- the collections' merge members ----

std::shared_ptr<Rule> rules::therule()
{
    return Owned(lastHit_);
}

std::shared_ptr<Rule> rules::AddEditRule(ff::rules* into, const std::shared_ptr<Rule>& rule)
{
    return detail::AddOrUpdate(into, rule, CopyRuleFields, [](auto&, auto&) {});
}

namespace {
QString TranslateCase(const QString& ruleName, const QString& text)
{
    const QString r = NameKey(ruleName);
    if (r == QLatin1String("UPPERCASE"))
        return text.toUpper();
    if (r == QLatin1String("LOWERCASE"))
        return text.toLower();
    return {};
}
} // namespace

QString datacells::TranslateRule(const QString& ruleName, const QString& text) const
{
    return TranslateCase(ruleName, text);
}

std::shared_ptr<datacell> datacells::TheDataCell()
{
    return Owned(lastHit_);
}

std::shared_ptr<datacell> datacells::AddEditDataCell(ff::datacells* into,
                                                     const std::shared_ptr<datacell>& cell)
{
    return detail::AddOrUpdate(into, cell, CopyDataCellFields, MergeRulesOf<datacell>);
}

QString Orvcells::TranslateRule(const QString& ruleName, const QString& text) const
{
    ProcScope proc("TranslateRule");
    return TranslateCase(ruleName, text);
}

std::shared_ptr<orvcell> Orvcells::TheOrvCell()
{
    return Owned(lastHit_);
}

std::shared_ptr<orvcell> Orvcells::AddEditOrvCell(ff::Orvcells* into, const std::shared_ptr<orvcell>& cell)
{
    return detail::AddOrUpdate(into, cell, CopyOrvCellFields, MergeRulesOf<orvcell>);
}

} // namespace ff
