/*
 * Yields the page's record key from the first data cell targeting CENTRALKEY, raw when it has no
 * rules, else through them.
 */
#include "main_window/page_central_key.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "cells/data_cells.h"
#include "cells/prompt_cell.h"
#include "cells/prompt_cells.h"
#include "cells/rules_collection.h"
#include "common/text_utils.h"

namespace ff {

QString PageCentralKey(const PromptCells& prompts)
{
    for (const auto& prompt : prompts) {
        // Set before searching, so at a match it holds the matching cell's own prompt cells.
        gDataCells = prompt->datacells();
        for (const auto& cell : *prompt->datacells()) {
            if (UTrim(cell->TargetField) != QLatin1String("CENTRALKEY"))
                continue;
            const auto cellRules = cell->rules();
            if (cellRules->Count() == 0)
                return cell->Data;
            return ApplyRules(cell->BreakText, cell->Data, cell->id, *cellRules, *cell);
        }
    }
    return {};
}

} // namespace ff
