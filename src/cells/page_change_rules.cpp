/*
 * Registers two rules that shrink gWebCells while a page is matched, together with the helpers
 * they share. Both rules return their text unchanged and change nothing while rules are previewed.
 * The prior-cells rule removes everything before a chosen cell and then renumbers what is left
 * from "1". The after-cells rule removes only the tail, so the remaining Index values stay as they
 * were.
 */
#include "cells/page_change_rules.h"

#include "cells/cell_globals.h"
#include "cells/page_rule_support.h"
#include "cells/rules_preview.h"
#include "cells/rule_dispatch.h"
#include "cells/web_cells.h"
#include "common/number_text.h"
#include "common/text_utils.h"
#include "databook/number_converters.h"

namespace ff {

// Both removals walk a snapshot of the collection, so taking cells out
// while walking never skips one.
void DeleteWebcellsUpTo(const std::shared_ptr<webcell>& cell)
{
    const QString stop = cell ? UTrim(QString(cell->Name)) : QString();
    for (const auto& w : gWebCells->NewEnum()) {
        // The walk ends at the first cell whose trimmed, upper-cased Name matches; that cell and
        // all after it stay.
        if (UTrim(QString(w->Name)) == stop)
            return;
        gWebCells->Delete(QString(w->Name));
    }
}

void DeleteWebcellsAfter(const std::shared_ptr<webcell>& cell)
{
    const QString start = cell ? UTrim(QString(cell->Name)) : QString();
    bool after = false;
    for (const auto& w : gWebCells->NewEnum()) {
        // The flag turns on at the matching cell, so that cell itself is kept and each later one
        // is deleted.
        if (after)
            gWebCells->Delete(QString(w->Name));
        else if (UTrim(QString(w->Name)) == start)
            after = true;
    }
}

void RenumberWebCells()
{
    long long n = 0;
    gWebCells->noteChanged();
    for (const auto& w : gWebCells->NewEnum()) {
        // Each cell is made the current gWebCell while its Index is set, and the current cell is
        // cleared afterwards.
        gWebCell = w;
        w->Index = QString::number(++n);
    }
    gWebCell.reset();
}

void RegisterPageChangeRules()
{
    RegisterRule(QStringLiteral("REMOVE ALL CELLS PRIOR TO THIS CELL (SKIP CELLS)"),
                 [](RuleCall& c) -> std::optional<QString> {
                     // An owner without a positive Index has no field to count back from, so the
                     // page is left alone.
                     if (RulesPreviewing() || !(Val(c.cell.Index) > 0))
                         return c.text;
                     // The first kept cell lies P1 fields before the owner: owner Index 10 and P1
                     // "3" keep the cells from Index 7 on, and these then become 1, 2, ...
                     const double target = FieldNumber(c.cell.Index) - Val(c.P1);
                     const auto first = WebCellByIndex(DoubleToText(target));
                     if (first) {
                         DeleteWebcellsUpTo(first);
                         RenumberWebCells();
                     }
                     return c.text;
                 });
    // The removal starts after the cell's own web cell (the one it was bound
    // to), the counterpart of the rule above with no offset.
    RegisterRule(QStringLiteral("REMOVE ALL CELLS AFTER THIS CELL (SKIP CELLS)"),
                 [](RuleCall& c) -> std::optional<QString> {
                     if (RulesPreviewing())
                         return c.text;
                     auto own = WebCellById(c.cell.id);
                     // The owner's web cell is found by id first, and by Index only when that is
                     // positive.
                     if (!own && Val(c.cell.Index) > 0)
                         own = WebCellByIndex(c.cell.Index);
                     if (own)
                         DeleteWebcellsAfter(own);
                     return c.text;
                 });
}

} // namespace ff
