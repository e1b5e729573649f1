/*
 * Thin wrappers that give list-box names to text helpers: counting occurrences, testing the share
 * of digits, and taking text between two markers.
 */
#include "common/list_text.h"

#include "common/tag_binding.h"
#include "common/text_utils.h"

namespace ff {

int CountOccurrences(const QString& text, const QString& search)
{
    return CountInstances(text, search);
}

bool IsMostlyNumeric(const QString& text)
{
    qsizetype numeric = 0;
    for (const QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == u'-')
            ++numeric;
    }
    // "12-a" has three such characters against one other, so it counts; an empty text fails the
    // at-least-one rule.
    return numeric >= 1 && numeric >= text.size() - numeric;
}

QString TextBetween(const QString& text, const QString& start, const QString& end)
{
    return SplitLR(SplitLR(text, QStringLiteral("R"), start), QStringLiteral("L"), end);
}

} // namespace ff
