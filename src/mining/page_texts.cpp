#include "mining/page_texts.h"

#include "cells/cell_rule_application.h"
#include "cells/rule_preferences.h"
#include "common/shown_text.h"
#include "common/text_utils.h"
#include "mining/open_table.h"
#include "mining/page_text_hash.h"

namespace ff {

namespace {

// Whether `cell` after the step reads exactly `other`, which has had the step
// already when `otherStepped`.
bool SameText(QStringView cell, QStringView other, bool upper, bool otherStepped)
{
    if (cell.size() != other.size())
        return false;
    if (!upper)
        return cell == other;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const char16_t o = otherStepped ? other[i].unicode() : UpperUnit(other[i].unicode());
        if (UpperUnit(cell[i].unicode()) != o)
            return false;
    }
    return true;
}

} // namespace

bool PageTexts::builtFrom(const WebCellIndex& page) const
{
    return serial_ == page.serial() && caseStep_ == gAutoTrimPromptCase && caseChoice_ == gPromptCaseChoice;
}

void PageTexts::build(const WebCellIndex& page)
{
    *this = PageTexts();
    serial_ = page.serial();
    caseStep_ = gAutoTrimPromptCase;
    caseChoice_ = gPromptCaseChoice;
    step_ = !caseStep_ ? Step::None : caseChoice_ == 1 ? Step::Upper
        : (caseChoice_ == 2 || caseChoice_ == 3) ? Step::Other : Step::None;

    if (step_ == Step::Other) {
        byText_.reserve(page.size());
        for (int i = 0; i < page.size(); ++i) {
            const QString text = TrimBlanks(PromptCaseStep(OneLineText(page.cellAt(i).Data)));
            if (text.isEmpty())
                continue;
            Match& m = byText_[text];
            if (m.first < 0)
                m.first = i;
            ++m.count;
        }
        return;
    }

    const bool upper = step_ == Step::Upper;
    table_.assign(OpenTableSize(page.size()), 0);
    const std::size_t mask = table_.size() - 1;
    // The index read each text's length and hashes while it was built:
    // a cell's text is read again only when its hash meets an entry's.
    const std::vector<WebCellIndex::TextFacts>& facts = page.textFacts();
    for (int i = 0; i < page.size(); ++i) {
        const WebCellIndex::TextFacts& f = facts[static_cast<std::size_t>(i)];
        if (f.length == 0)
            continue;
        const std::uint32_t h = upper ? f.hashes.upper : f.hashes.plain;
        for (std::size_t s = h & mask;; s = (s + 1) & mask) {
            const std::int32_t held = table_[s] - 1;
            if (held < 0) {
                entries_.push_back({h, &page.cellAt(i), {i, 1}});
                table_[s] = static_cast<std::int32_t>(entries_.size());
                break;
            }
            Entry& e = entries_[static_cast<std::size_t>(held)];
            if (e.hash == h && facts[static_cast<std::size_t>(e.match.first)].length == f.length
                && SameText(TrimmedOfBlanks(OneLineText(page.cellAt(i).Data)), TrimmedOfBlanks(OneLineText(e.first->Data)),
                            upper, false)) {
                ++e.match.count;
                break;
            }
        }
    }
}

PageTexts::Match PageTexts::find(const QString& text) const
{
    if (text.isEmpty())
        return {};
    if (step_ == Step::Other)
        return byText_.value(text);
    if (table_.empty())
        return {};
    // The prompt's text has had the step: it is compared as it stands.
    const bool upper = step_ == Step::Upper;
    // Hashed as it stands: a cell's upper-cased hash equals it exactly when
    // the upper-cased cell text equals the prompt's.
    const std::uint32_t h = HashPageText(text).plain;
    const std::size_t mask = table_.size() - 1;
    for (std::size_t s = h & mask;; s = (s + 1) & mask) {
        const std::int32_t held = table_[s] - 1;
        if (held < 0)
            return {};
        const Entry& e = entries_[static_cast<std::size_t>(held)];
        if (e.hash == h && SameText(TrimmedOfBlanks(OneLineText(e.first->Data)), text, upper, true))
            return e.match;
    }
}

} // namespace ff
