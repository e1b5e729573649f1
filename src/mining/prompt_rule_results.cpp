#include "mining/prompt_rule_results.h"

#include "cells/cell_rule_application.h"
#include "cells/prompt_cell.h"
#include "cells/regex_replace.h"
#include "cells/rule_dispatch.h"
#include "cells/rule_preferences.h"
#include "cells/rules_collection.h"
#include "common/shown_text.h"
#include "common/text_utils.h"
#include "mining/open_table.h"

namespace ff {

namespace {

// All that rules reading only their text read of themselves, and the case
// step in force; each part is preceded by its length, so no two sets of
// rules write the same signature.
QString Signature(const PromptCell& prompt)
{
    QString s;
    const auto add = [&s](const QString& part) {
        s += QString::number(part.size());
        s += u':';
        s += part;
    };
    add(QString::number(gAutoTrimPromptCase ? gPromptCaseChoice : 0));
    for (const std::shared_ptr<Rule>& r : *prompt.rules()) {
        add(r->Description);
        add(r->ruletype);
        add(r->regexp);
        add(r->Parameter1);
        add(r->Parameter2);
        add(r->ParameterMemo);
        add(r->RegReplace);
    }
    return s;
}

} // namespace

const QString* PromptRuleResults::Results::find(int position) const
{
    const auto text = static_cast<std::size_t>((*textOf_)[static_cast<std::size_t>(position)]);
    return known_[text] ? &byText_[text] : nullptr;
}

QString PromptRuleResults::Results::run(int position, const PromptCell& prompt)
{
    const webcell& cell = page_->cellAt(position);
    const std::uint64_t badBefore = BadPatternsMet();
    QString result = TrimBlanks(ApplyRules(cell.BreakText, OneLineText(cell.Data), cell.id, *prompt.rules(), prompt));
    if (BadPatternsMet() == badBefore) {
        const auto text = static_cast<std::size_t>((*textOf_)[static_cast<std::size_t>(position)]);
        byText_[text] = result;
        known_[text] = 1;
    }
    return result;
}

std::shared_ptr<PromptRuleResults::Results> PromptRuleResults::resultsFor(const PromptCell& prompt,
                                                                           const WebCellIndex& page)
{
    if (!PromptRulesReadOnlyText(prompt))
        return nullptr;
    if (serial_ != page.serial() || handlers_ != RuleHandlersGeneration())
        startOver(page);
    std::shared_ptr<Results>& results = bySignature_[Signature(prompt)];
    if (!results) {
        results = std::make_shared<Results>();
        results->textOf_ = textOf_;
        results->byText_.resize(static_cast<std::size_t>(texts_));
        results->known_.assign(static_cast<std::size_t>(texts_), 0);
    }
    results->page_ = &page;
    return results;
}

// Numbers the page's distinct texts (exactly as written: the rules see the
// blanks too). Cells with the same text have the same trimmed hash, taken
// when the index was built, so a text is compared only with those.
void PromptRuleResults::startOver(const WebCellIndex& page)
{
    serial_ = page.serial();
    handlers_ = RuleHandlersGeneration();
    bySignature_.clear();
    texts_ = 0;
    auto textOf = std::make_shared<std::vector<std::int32_t>>(static_cast<std::size_t>(page.size()));

    struct Slot {
        std::uint32_t hash = 0;
        std::int32_t first = -1; // position of the first cell with the text
    };
    std::vector<Slot> table(OpenTableSize(page.size()));
    const std::size_t mask = table.size() - 1;
    const std::vector<WebCellIndex::TextFacts>& facts = page.textFacts();
    for (int i = 0; i < page.size(); ++i) {
        const std::uint32_t h = facts[static_cast<std::size_t>(i)].hashes.plain;
        const QString& text = page.cellAt(i).Data;
        for (std::size_t s = h & mask;; s = (s + 1) & mask) {
            Slot& slot = table[s];
            if (slot.first < 0) {
                slot = {h, i};
                (*textOf)[static_cast<std::size_t>(i)] = texts_++;
                break;
            }
            if (slot.hash == h && page.cellAt(slot.first).Data == text) {
                (*textOf)[static_cast<std::size_t>(i)] = (*textOf)[static_cast<std::size_t>(slot.first)];
                break;
            }
        }
    }
    textOf_ = std::move(textOf);
}

} // namespace ff
