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

// Every rule of `given`, by name, into `own`; names and all fields set.
void SaveRulesInto(ff::rules& own, const std::shared_ptr<ff::rules>& given)
{
    if (!given)
        return;
    for (const auto& rule : given->NewEnum()) {
        QString name = rule->Name;
        std::shared_ptr<Rule> stored;
        if (own.ItemExists(name)) {
            stored = own.Item(name);
            stored->Name = rule->Name;
        } else {
            stored = own.Add(name);
        }
        if (!stored)
            RaiseError(err::ObjectNotSet);
        stored->Name = rule->Name;
        CopyRuleFields(*stored, *rule);
    }
}

} // namespace

// ---- datacell ----

std::shared_ptr<ff::rules> datacell::rules() const { return Owned(rules_); }

std::shared_ptr<Rule> datacell::AddEditRule(const std::shared_ptr<datacell>& cell,
                                            const std::shared_ptr<Rule>& rule) const
{
    if (!cell)
        return nullptr;
    auto target = cell->rules();
    return target->AddEditRule(target, rule);
}

void datacell::SaveRules(const std::shared_ptr<ff::rules>& given) { SaveRulesInto(*rules(), given); }

// ---- orvcell ----

std::shared_ptr<ff::rules> orvcell::rules() const { return Owned(rules_); }

std::shared_ptr<Rule> orvcell::AddEditRule(const std::shared_ptr<ff::orvcell>& cell,
                                           const std::shared_ptr<Rule>& rule) const
{
    if (!cell)
        return nullptr;
    auto target = cell->rules();
    return target->AddEditRule(target, rule);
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
    if (!prompt)
        return nullptr;
    auto target = prompt->rules();
    return target->AddEditRule(target, rule);
}

void PromptCell::SaveDataCells(const std::shared_ptr<ff::datacells>& given)
{
    if (!given)
        return;
    auto own = datacells();
    for (const auto& cell : given->NewEnum()) {
        QString name = cell->Name;
        std::shared_ptr<datacell> stored;
        if (own->ItemExists(name)) {
            stored = own->Item(name);
            stored->Name = cell->Name;
        } else {
            stored = own->Add(name);
        }
        if (!stored)
            RaiseError(err::ObjectNotSet);
        CopyDataCellFields(*stored, *cell);
        stored->SaveRules(cell->rules());
    }
}

void PromptCell::SaveOrvCells(const std::shared_ptr<ff::Orvcells>& given)
{
    if (!given)
        return;
    auto own = Orvcells();
    for (const auto& cell : given->NewEnum()) {
        QString name = cell->Name;
        std::shared_ptr<orvcell> stored;
        if (own->ItemExists(name)) {
            stored = own->Item(name);
            stored->Name = cell->Name;
        } else {
            stored = own->Add(name);
        }
        if (!stored)
            RaiseError(err::ObjectNotSet);
        CopyOrvCellFields(*stored, *cell);
    }
}

// ---- the collections' merge members ----

std::shared_ptr<Rule> rules::therule()
{
    if (!lastHit_)
        lastHit_ = std::make_shared<Rule>();
    return lastHit_;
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
    if (!lastHit_)
        lastHit_ = std::make_shared<datacell>();
    return lastHit_;
}

std::shared_ptr<datacell> datacells::AddEditDataCell(ff::datacells* into,
                                                     const std::shared_ptr<datacell>& cell)
{
    return detail::AddOrUpdate(into, cell, CopyDataCellFields,
                               [](const std::shared_ptr<datacell>& stored,
                                  const std::shared_ptr<datacell>& given) {
                                   auto target = stored->rules();
                                   for (const auto& rule : given->rules()->NewEnum())
                                       target->AddEditRule(target, rule);
                               });
}

QString Orvcells::TranslateRule(const QString& ruleName, const QString& text) const
{
    ProcScope proc("TranslateRule");
    return TranslateCase(ruleName, text);
}

std::shared_ptr<orvcell> Orvcells::TheOrvCell()
{
    if (!lastHit_)
        lastHit_ = std::make_shared<orvcell>();
    return lastHit_;
}

std::shared_ptr<orvcell> Orvcells::AddEditOrvCell(ff::Orvcells* into, const std::shared_ptr<orvcell>& cell)
{
    return detail::AddOrUpdate(into, cell, CopyOrvCellFields,
                               [](const std::shared_ptr<orvcell>& stored,
                                  const std::shared_ptr<orvcell>& given) {
                                   auto target = stored->rules();
                                   for (const auto& rule : given->rules()->NewEnum())
                                       target->AddEditRule(target, rule);
                               });
}

} // namespace ff
