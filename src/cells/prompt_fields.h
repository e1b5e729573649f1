#pragma once
// Reading another prompt's value for the rules that work with fields: the
// rule names a prompt of the layout (gPromptCells) and its kind word says
// which of that prompt's cells answers.

#include <QString>

namespace ff {

// The Data of the named prompt's default target cell of the kind
// ("DATACELL": data cells, "ORVCELL": report cells), else of its first one;
// "RULES" gives the named prompt's own label text. "" when nothing answers.
// The first argument is not read.
QString ReadPromptField(const QString& text, const QString& promptName, const QString& kind);

// The same cell's text after its rules; with several target cells only the
// default one answers. A cell whose rules are already running (a field that
// leads back to itself, directly or through other prompts), or a nesting
// deeper than kMaxCellRulesDepth, gives "".
QString ReadPromptFieldWithRules(const QString& text, const QString& promptName, const QString& kind);

} // namespace ff
