/*
 * Matches a name against a trimmed pattern of "*" and "?" wildcards without case. When that fails,
 * a pattern ending in ".*" is tried again without it, but only for names holding no dot.
 */
#include "common/wildcard.h"

#include <QRegularExpression>

namespace ff {

bool MatchesWildcard(const QString& name, const QString& pattern)
{
    const QString p = pattern.trimmed();
    const auto matches = [&name](const QString& wildcard) {
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(wildcard),
                                    QRegularExpression::CaseInsensitiveOption);
        return re.match(name).hasMatch();
    };
    if (matches(p))
        return true;
    return p.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.')) && matches(p.chopped(2));
}

} // namespace ff
