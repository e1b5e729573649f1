/*
 * Runs a cell's rules over a text through one template shared by the prompt, data and report cell
 * kinds, with a RulesPreview alive for the whole run.
 */
#include "tree_viewer/rule_results.h"

#include "cells/cell_model.h"
#include "cells/cell_rule_application.h"
#include "cells/rules_preview.h"

namespace ff {

namespace {
template <class Cell>
QString Preview(const Cell& cell, const QString& text)
{
    // The preview is declared before ApplyRules is called, so it stays alive until the call
    // returns.
    RulesPreview preview;
    return ApplyRules(cell.BreakText, text, cell.id, *cell.rules(), cell);
}
} // namespace

QString RulesResult(const PromptCell& cell, const QString& text) { return Preview(cell, text); }
QString RulesResult(const datacell& cell, const QString& text) { return Preview(cell, text); }
QString RulesResult(const orvcell& cell, const QString& text) { return Preview(cell, text); }

} // namespace ff
