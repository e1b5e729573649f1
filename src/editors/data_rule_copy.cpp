#include "editors/data_rule_copy.h"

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
        if (into.ItemExists(key))
            continue;
        const std::shared_ptr<Rule> copy = into.Add(key);
        if (!copy)
            continue;
        copy->Description = rule->Description;
        copy->Parameter1 = rule->Parameter1;
        copy->Parameter2 = rule->Parameter2;
        copy->ParameterMemo = rule->ParameterMemo;
        copy->regexp = rule->regexp;
        copy->RegReplace = rule->RegReplace;
        copy->ruletype = rule->ruletype;
    }
}

} // namespace ff
