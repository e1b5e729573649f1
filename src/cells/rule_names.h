#pragma once
// New keys for rules and profiles.

#include <QString>
#include <QtGlobal>

namespace ff {

class rules;
class ProfileCells;

// Starts the one generator that draws rule keys again from `seed`, so the
// same draws follow (tests).
void SeedRuleNames(quint32 seed);

// `count` characters drawn from A-Z and 0-9.
QString RandomRuleChars(int count);

// A five-character key from A-Z and 0-9 that the rules do not hold yet.
QString NewRuleName(rules& existing);

// The profile count plus one when free, else the first free of 1, 2, 3...
QString NextProfileName(ProfileCells& profiles);

} // namespace ff
