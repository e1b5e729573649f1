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
    if (!source)
        return;
    auto prompt = target.Item(NameKey(source->Name));
    if (!prompt)
        return;
    auto own = prompt->rules();
    for (const auto& rule : source->rules()->NewEnum()) {
        const QString rn = NameKey(rule->Name);
        if (rn.isEmpty())
            continue;
        if (auto stored = FindOrAdd(*own, rn))
            CopyRuleFields(*stored, *rule);
    }
}

void AddorEditOrvcells(PromptCells& target, const QString& promptName,
                       const std::shared_ptr<Orvcells>& source)
{
    ProcScope proc("AddorEditOrvcells");
    proc.step([&] {
        auto prompt = FindOrAdd(target, NameKey(promptName));
        if (!prompt || !source)
            return;
        auto own = prompt->Orvcells();
        for (const auto& cell : source->NewEnum()) {
            auto stored = FindOrAdd(*own, QString(cell->Name));
            if (!stored)
                continue;
            CopyOrvCellFields(*stored, *cell);
            stored->Name = cell->Name;
            AddorEditOrvRules(*own, cell);
        }
    });
}

void AddorEditOrvRules(Orvcells& target, const std::shared_ptr<orvcell>& source)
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
        if (auto stored = FindOrAdd(*own, rn)) {
            CopyRuleFields(*stored, *rule);
            stored->Name = rule->Name;
        }
    }
}

void AddorEditDatacells(PromptCells& target, const QString& promptName,
                        const std::shared_ptr<datacells>& source)
{
    auto prompt = FindOrAdd(target, NameKey(promptName));
    if (!prompt || !source)
        return;
    auto own = prompt->datacells();
    for (const auto& cell : source->NewEnum()) {
        auto stored = FindOrAdd(*own, QString(cell->Name));
        if (!stored)
            continue;
        CopyDataCellFields(*stored, *cell);
        stored->Name = cell->Name;
        AddorEditDataRules(*own, cell);
    }
}

void AddorEditDataRules(datacells& target, const std::shared_ptr<datacell>& source)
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
        if (auto stored = FindOrAdd(*own, rn)) {
            // A data cell's rules keep the owner name they have.
            const QString owner = stored->PromptCellName;
            CopyRuleFields(*stored, *rule);
            stored->PromptCellName = owner;
        }
    }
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
