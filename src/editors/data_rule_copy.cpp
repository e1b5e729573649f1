/*
 * Holds the overwrite dialog's last answer, and the two steps a rules copy uses: clearing every
 * rule of a report cell, and adding the data cell's rules it lacks.
 */
#include "editors/data_rule_copy.h"

#include "cells/cell_fields.h"
#include "cells/data_cell.h"
#include "cells/orv_cell.h"
#include "cells/rules_collection.h"

namespace ff {

std::int16_t gOverwriteChoice = kOverwriteCancel;

void DeleteAllOrvRules(orvcell& report)
{
    rules& own = *report.rules();
    for (const auto& rule : own.NewEnum())
        own.Delete(QString(rule->Name));
}

void CopyDataRules2OrvCell(const datacell& data, orvcell& report)
{
    rules& into = *report.rules();
    for (const auto& rule : *data.rules()) {
        const QString key = rule->Name;
        // A key already present is skipped, so running the copy twice adds nothing twice.
        if (into.ItemExists(key))
            continue;
        const std::shared_ptr<Rule> copy = into.Add(key);
        if (!copy)
            continue;
        CopyRuleParameters(*copy, *rule);
    }
}

} // namespace ff
