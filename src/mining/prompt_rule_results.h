#pragma once
// What prompts' rules make of a page's texts, kept while the page stands.
//
// A prompt with rules of its own is matched by running them over the text of
// every web cell. When each of its rules, and the prompt case step, reads
// nothing but the text it rewrites (RuleReadsOnlyText), the result for a
// text is the result for every cell holding it: the rules run once per
// distinct text of the page, and prompts with the same rules share the
// results, in this pass and in the next over the same page (a re-capture
// runs two).
//
// A run that met a pattern that does not compile is not kept, so the cells
// after it run the rules again and the user is told of the pattern as a pass
// without kept results would tell.

#include "mining/web_cell_index.h"

#include <QHash>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace ff {

struct PromptCell;

class PromptRuleResults {
public:
    // One prompt's rules over one page, by the position of the cell.
    class Results {
    public:
        // The result kept for the text of the cell at `position`, or nullptr.
        const QString* find(int position) const;
        // The prompt's rules over the text of the cell at `position`
        // (trimmed of blanks, as the pass compares it), kept when the run met
        // no bad pattern.
        QString run(int position, const PromptCell& prompt);

    private:
        friend class PromptRuleResults;
        const WebCellIndex* page_ = nullptr;
        std::shared_ptr<const std::vector<std::int32_t>> textOf_; // cell position -> its text's number
        std::vector<QString> byText_;
        std::vector<std::uint8_t> known_;
    };

    // The results for the prompt's rules over the page (the index of an open
    // scope), or nullptr when its rules may read more than their text. They
    // stay usable while the index lives, even if another page starts over.
    std::shared_ptr<Results> resultsFor(const PromptCell& prompt, const WebCellIndex& page);

private:
    void startOver(const WebCellIndex& page);

    std::uint64_t serial_ = 0; // of the index the texts were numbered from
    std::uint64_t handlers_ = 0; // RuleHandlersGeneration then
    std::shared_ptr<const std::vector<std::int32_t>> textOf_;
    std::int32_t texts_ = 0;
    // By what the rules read of themselves (and the case step in force).
    QHash<QString, std::shared_ptr<Results>> bySignature_;
};

} // namespace ff
