#include "mining/found_without_value.h"

#include "cells/prompt_cells.h"
#include "common/text_utils.h"

namespace ff {

namespace {

// Adds the names of the targets of `cells` that have a field; false when
// one of them reads a value.
template <class Cells>
bool AllReadNothing(const Cells& cells, QStringList& names)
{
    for (const auto& cell : cells) {
        if (TrimBlanks(cell->TargetField).isEmpty())
            continue;
        if (!TrimBlanks(cell->DataRulesApplied).isEmpty())
            return false;
        const QString name = UTrim(cell->Name);
        if (!names.contains(name))
            names << name;
    }
    return true;
}

} // namespace

QList<PromptWithoutValue> FoundPromptsWithoutValue(const PromptCells& prompts)
{
    QList<PromptWithoutValue> found;
    for (const auto& prompt : prompts) {
        if (!prompt->found)
            continue;
        QStringList names;
        if (AllReadNothing(*prompt->datacells(), names) && AllReadNothing(*prompt->Orvcells(), names) &&
            !names.isEmpty())
            found.push_back({UTrim(prompt->Name), names});
    }
    return found;
}

} // namespace ff
