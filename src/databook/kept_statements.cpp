/*
 * Keeps up to kMost prepared queries by their SQL text, with the least recently used at the front.
 * ready hands back a kept query only if no one else holds it and it has no error, moving it to the
 * back. keep ignores duplicate SQL and drops the front entry when full.
 */
#include "databook/kept_statements.h"

#include <QSqlError>
#include <algorithm>

namespace ff {

std::shared_ptr<QSqlQuery> KeptStatements::ready(const QString& sql)
{
    const auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.sql == sql; });
    if (it == kept_.end() || it->query.use_count() > 1)
        return nullptr;
    if (it->query->lastError().isValid()) {
        kept_.erase(it);
        return nullptr;
    }
    std::rotate(it, it + 1, kept_.end());
    return kept_.back().query;
}

void KeptStatements::keep(const QString& sql, std::shared_ptr<QSqlQuery> query)
{
    if (std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.sql == sql; }))
        return;
    if (kept_.size() >= kMost)
        kept_.erase(kept_.begin());
    kept_.push_back({sql, std::move(query)});
}

} // namespace ff
