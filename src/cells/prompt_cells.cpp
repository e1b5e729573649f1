/*
 * Merges prompts into a prompt collection and routes single data or report cells to a named
 * prompt. AddEditPromptCell hands detail::AddOrUpdate the field copier and a step that merges the
 * given prompt's rules, report cells and data cells into the stored prompt's own collections. The
 * cell methods find their target through promptNamed, which looks the prompt up by its cleaned
 * name and records it as the last hit. They then merge the cell into that prompt's collection.
 */
#include "cells/prompt_cells.h"

#include "cells/add_or_update.h"
#include "cells/cell_fields.h"

namespace ff {

std::shared_ptr<PromptCell> PromptCells::AddEditPromptCell(ff::PromptCells* into,
                                                           const std::shared_ptr<PromptCell>& prompt)
{
    return detail::AddOrUpdate(
        into, prompt, CopyPromptCellFields,
        [](const std::shared_ptr<PromptCell>& stored, const std::shared_ptr<PromptCell>& given) {
            // Each of the given prompt's rules and cells is merged one at a time into the stored
            // prompt's collections, instead of the given collections being set in their place. The
            // accessors create a missing collection empty, so a stored prompt that had none still
            // gets one.
            auto storedRules = stored->rules();
            for (const auto& rule : given->rules()->NewEnum())
                storedRules->AddEditRule(storedRules, rule);
            auto storedOrv = stored->Orvcells();
            for (const auto& cell : given->Orvcells()->NewEnum())
                storedOrv->AddEditOrvCell(storedOrv, cell);
            auto storedData = stored->datacells();
            for (const auto& cell : given->datacells()->NewEnum())
                storedData->AddEditDataCell(storedData, cell);
        });
}

std::shared_ptr<PromptCell> PromptCells::promptNamed(const std::shared_ptr<PromptCell>& prompt)
{
    // A null prompt is looked up under an empty name.
    const QString p = prompt ? CleanCellName(prompt->Name) : QString();
    std::shared_ptr<PromptCell> found = Item(p);
    if (!found) {
        CurrentDialogs().message(QStringLiteral("Prompt Name") + p + QStringLiteral(" does not exist"));
        return nullptr;
    }
    // Only a hit replaces the last hit, so after a failed lookup ThePromptCell still gives the
    // earlier prompt.
    lastHit_ = found;
    return found;
}

std::shared_ptr<datacell> PromptCells::AddEditDataCell(const std::shared_ptr<PromptCell>& prompt,
                                                       const std::shared_ptr<datacell>& cell)
{
    auto target = promptNamed(prompt);
    if (!target)
        return nullptr;
    // datacells() creates the collection empty on first read, so the first cell given to a prompt
    // still has a place to go.
    auto cells = target->datacells();
    return cells->AddEditDataCell(cells, cell);
}

std::shared_ptr<orvcell> PromptCells::AddEditOrvCell(const std::shared_ptr<PromptCell>& prompt,
                                                     const std::shared_ptr<orvcell>& cell)
{
    auto target = promptNamed(prompt);
    if (!target)
        return nullptr;
    auto cells = target->Orvcells();
    return cells->AddEditOrvCell(cells, cell);
}

} // namespace ff
