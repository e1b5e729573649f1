#pragma once
// File-name patterns as the user and the old settings write them: "*" and
// "?" wildcards, compared without case, and "*.*" (or "name.*") matching
// names without an extension too.

#include <QString>

namespace ff {

bool MatchesWildcard(const QString& name, const QString& pattern);

} // namespace ff
