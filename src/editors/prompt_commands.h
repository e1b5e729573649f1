#pragma once
// Commands on a whole prompt that the prompt definition dialog offers:
// taking another layout's targets, copying the prompt under a new name and
// giving it a new name. Each works on the cell model in memory.

#include <QString>
#include <memory>

namespace ff {

struct PromptCell;

// The import layout's prompt picked last for its targets.
extern std::shared_ptr<PromptCell> gImportPromptCell;

// The target's report and data cells are replaced by new copies of the
// source's, each with copies of its rules, all owned by `owner` (the name
// of the prompt being defined). The report cells' form cell and offset are
// left out; the prompt's own fields and rules are not touched.
void ImportPromptTargets(PromptCell& target, const PromptCell& source, const QString& owner);

// A new prompt, last in gPromptCells, under the cleaned, upper-cased name,
// with every field of the source (its id trimmed and upper-cased) and
// copies of its rules, report cells and data cells with theirs. nullptr when
// gPromptCells refuses the name.
std::shared_ptr<PromptCell> CopyPromptCell(const PromptCell& source, const QString& name);

// Files the prompt named `current` under the name typed: the same prompt,
// last in gPromptCells, named and keyed by the cleaned name. "" when done,
// else why not (a name some prompt has, a blank name).
QString RenameStoredPrompt(const QString& current, const QString& typed);

} // namespace ff
