#pragma once
// What a cell's rules make of a text, as the cell tree shows it: the rules
// run as a preview (cells/rules_preview.h), so opening the viewer neither
// changes the page nor writes a file nor disturbs the registers.

#include <QString>

namespace ff {

struct PromptCell;
struct datacell;
struct orvcell;

QString RulesResult(const PromptCell& cell, const QString& text);
QString RulesResult(const datacell& cell, const QString& text);
QString RulesResult(const orvcell& cell, const QString& text);

} // namespace ff
