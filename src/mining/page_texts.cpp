#include "mining/page_texts.h"

#include "cells/cell_rule_application.h"
#include "cells/rule_preferences.h"
#include "common/text_utils.h"

namespace ff {

namespace {

// One UTF-16 unit as the upper-case step changes it: surrogate halves and
// letters whose capital lies outside the basic plane stay as they are.
char16_t Upper(char16_t u)
{
    if (u < 128)
        return u >= u'a' && u <= u'z' ? static_cast<char16_t>(u - 32) : u;
    const QChar c(u);
    return c.isSurrogate() ? u : c.toUpper().unicode();
}

QStringView TrimmedOfBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.sliced(b, e - b);
}

template <bool upper>
std::uint32_t Hash(QStringView text)
{
    std::uint32_t h = 2166136261U;
    for (const QChar c : text) {
        h ^= upper ? Upper(c.unicode()) : c.unicode();
        h *= 16777619U;
    }
    return h;
}

// Whether `cell` after the step reads exactly `other`, which has had the step
// already when `otherStepped`.
bool SameText(QStringView cell, QStringView other, bool upper, bool otherStepped)
{
    if (cell.size() != other.size())
        return false;
    if (!upper)
        return cell == other;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const char16_t o = otherStepped ? other[i].unicode() : Upper(other[i].unicode());
        if (Upper(cell[i].unicode()) != o)
            return false;
    }
    return true;
}

std::size_t TableSize(qsizetype count)
{
    std::size_t size = 16;
    while (size < static_cast<std::size_t>(count) * 2)
        size *= 2;
    return size;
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
            const QString text = TrimBlanks(PromptCaseStep(page.cellAt(i).Data));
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
    table_.assign(TableSize(page.size()), 0);
    const std::size_t mask = table_.size() - 1;
    for (int i = 0; i < page.size(); ++i) {
        const webcell& cell = page.cellAt(i);
        const QStringView text = TrimmedOfBlanks(cell.Data);
        if (text.isEmpty())
            continue;
        const std::uint32_t h = upper ? Hash<true>(text) : Hash<false>(text);
        for (std::size_t s = h & mask;; s = (s + 1) & mask) {
            const std::int32_t held = table_[s] - 1;
            if (held < 0) {
                entries_.push_back({h, &cell, {i, 1}});
                table_[s] = static_cast<std::int32_t>(entries_.size());
                break;
            }
            Entry& e = entries_[static_cast<std::size_t>(held)];
            if (e.hash == h && SameText(text, TrimmedOfBlanks(e.first->Data), upper, false)) {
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
    const std::uint32_t h = Hash<false>(text);
    const std::size_t mask = table_.size() - 1;
    for (std::size_t s = h & mask;; s = (s + 1) & mask) {
        const std::int32_t held = table_[s] - 1;
        if (held < 0)
            return {};
        const Entry& e = entries_[static_cast<std::size_t>(held)];
        if (e.hash == h && SameText(TrimmedOfBlanks(e.first->Data), text, upper, true))
            return e.match;
    }
}

} // namespace ff
