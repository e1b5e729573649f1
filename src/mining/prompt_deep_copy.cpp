#include "mining/prompt_deep_copy.h"

#include "cells/cell_fields.h"
#include "cells/cell_globals.h"
#include "common/error_handling.h"

namespace ff {

namespace {

// The item of `coll` answering to `name`, added when there is none.
template <class Coll>
auto FindOrAdd(Coll& coll, const QString& name)
{
    if (!coll.ItemExists(name))
        coll.Add(name);
    return coll.Item(name);
}

// Each rule of `source` into the rules of the record of its name in
// `target`, by rule name; `copy` writes the given rule onto the stored one.
// Nothing when `target` has no such record.
template <class Coll, class Cell, class Copy>
void MergeRulesOf(Coll& target, const std::shared_ptr<Cell>& source, Copy copy)
{
    if (!source)
        return;
    auto cell = target.Item(NameKey(source->Name));
    if (!cell)
        return;
    auto own = cell->rules();
    for (const auto& rule : source->rules()->NewEnum()) {
        const QString rn = NameKey(rule->Name);
        if (rn.isEmpty())
            continue;
        if (auto stored = FindOrAdd(*own, rn))
            copy(*stored, *rule);
    }
}

// Each cell of `source` into the cells `ownCells` picks from the prompt of
// `promptName` (added when missing), keeping the given spelling of the
// cell's name, then its rules through `mergeRules`.
template <class Cells, class OwnCells, class Copy, class MergeRules>
void MergeCellsOf(PromptCells& target, const QString& promptName, const std::shared_ptr<Cells>& source,
                  OwnCells ownCells, Copy copy, MergeRules mergeRules)
{
    auto prompt = FindOrAdd(target, NameKey(promptName));
    if (!prompt || !source)
        return;
    auto own = ownCells(*prompt);
    for (const auto& cell : source->NewEnum()) {
        auto stored = FindOrAdd(*own, QString(cell->Name));
        if (!stored)
            continue;
        copy(*stored, *cell);
        stored->Name = cell->Name;
        mergeRules(*own, cell);
    }
}

} // namespace

void MergePromptCellInto(PromptCells& target, const std::shared_ptr<PromptCell>& source)
{
    if (!source)
        return;
    const QString name = NameKey(source->Name);
    if (name.isEmpty())
        return;
    auto prompt = FindOrAdd(target, name);
    if (!prompt)
        return; // the key is held by a record renamed away from it
    CopyPromptCellFields(*prompt, *source);
    prompt->setDatacells(source->datacells());
    AddorEditPromptRules(target, source);
    AddorEditOrvcells(target, source->Name, source->Orvcells());
    AddorEditDatacells(target, source->Name, source->datacells());
}

std::shared_ptr<PromptCells> MergePromptCell(std::shared_ptr<PromptCells> target,
                                             const std::shared_ptr<PromptCell>& source)
{
    if (target)
        MergePromptCellInto(*target, source);
    return target;
}

void AddorEditPromptRules(PromptCells& target, const std::shared_ptr<PromptCell>& source)
{
    MergeRulesOf(target, source, CopyRuleFields);
}

void AddorEditOrvcells(PromptCells& target, const QString& promptName,
                       const std::shared_ptr<Orvcells>& source)
{
    ProcScope proc("AddorEditOrvcells");
    proc.step([&] {
        MergeCellsOf(target, promptName, source, [](PromptCell& p) { return p.Orvcells(); },
                     CopyOrvCellFields, AddorEditOrvRules);
    });
}

void AddorEditOrvRules(Orvcells& target, const std::shared_ptr<orvcell>& source)
{
    MergeRulesOf(target, source, [](Rule& stored, const Rule& rule) {
        CopyRuleFields(stored, rule);
        stored.Name = rule.Name;
    });
}

void AddorEditDatacells(PromptCells& target, const QString& promptName,
                        const std::shared_ptr<datacells>& source)
{
    MergeCellsOf(target, promptName, source, [](PromptCell& p) { return p.datacells(); },
                 CopyDataCellFields, AddorEditDataRules);
}

void AddorEditDataRules(datacells& target, const std::shared_ptr<datacell>& source)
{
    MergeRulesOf(target, source, [](Rule& stored, const Rule& rule) {
        // A data cell's rules keep the owner name they have.
        const QString owner = stored.PromptCellName;
        CopyRuleFields(stored, rule);
        stored.PromptCellName = owner;
    });
}

void MovePromptCellFirst()
{
    auto current = gPromptCell.get();
    auto& prompts = *gPromptCells;
    if (prompts.Count() == 0 || NameKey(prompts.itemnumber(1)->Name) == NameKey(current->Name))
        return;
    auto rebuilt = std::make_shared<PromptCells>();
    auto first = rebuilt->Add(QString(current->Name));
    MergePromptCellInto(*rebuilt, current);
    if (first)
        first->Index = QStringLiteral("1");
    const QString currentName = NameKey(current->Name);
    for (const auto& prompt : prompts.NewEnum()) {
        if (NameKey(prompt->Name) == currentName)
            continue;
        MergePromptCellInto(*rebuilt, prompt);
        rebuilt->itemnumber(rebuilt->Count())->Index = QStringLiteral("2");
    }
    gPromptCells = rebuilt;
}

} // namespace ff
