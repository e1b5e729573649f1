// New keys for rules and profiles.

#include "cells/rule_names.h"

#include "cells/profile_cells.h"
#include "cells/rules_collection.h"

#include <QRandomGenerator>

namespace ff {

namespace {

// One generator for the whole run, seeded once: seeding from the clock for
// every character gave runs of the same character within a second. Only
// the user-interface thread makes rules.
QRandomGenerator& RuleNameGenerator()
{
    static QRandomGenerator generator(QRandomGenerator::global()->generate());
    return generator;
}

} // namespace

void SeedRuleNames(quint32 seed) { RuleNameGenerator().seed(seed); }

QString RandomRuleChars(int count)
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QRandomGenerator* random = &RuleNameGenerator();
    QString out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out += alphabet.at(int(random->bounded(quint32(alphabet.size()))));
    return out;
}

QString NewRuleName(rules& existing)
{
    for (;;) {
        const QString name = RandomRuleChars(5);
        // Neither a current name nor a key still held by a renamed rule.
        if (!existing.HasKey(name) && !existing.ItemExists(name))
            return name;
    }
}

QString NextProfileName(ProfileCells& profiles)
{
    QString name = QString::number(profiles.Count() + 1);
    for (int n = 1; profiles.ItemExists(name); ++n)
        name = QString::number(n);
    return name;
}

} // namespace ff
