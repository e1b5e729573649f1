/*
 * Keeps one connection manager per site name in a most-recently-used list, with a hash pointing
 * into it; take() and done() bracket each fetch, and idle managers are trimmed from the list's
 * back.
 */
#include "platform/page_network/site_connections.h"

#include <QNetworkAccessManager>

namespace ff {

SiteConnections::~SiteConnections() { clear(); }

QNetworkAccessManager* SiteConnections::take(const QString& host)
{
    if (const auto kept = bySite_.constFind(host); kept != bySite_.constEnd()) {
        sites_.splice(sites_.begin(), sites_, *kept);
    } else {
        // Room is made before the new site comes. With mostKept 4 and four idle sites, the least
        // recently used one goes, so five never stand.
        dropIdleBeyond(mostKept_ - 1);
        sites_.push_front(Site{host, std::make_unique<QNetworkAccessManager>()});
        bySite_.insert(host, sites_.begin());
    }
    ++sites_.front().fetches;
    return sites_.front().manager.get();
}

void SiteConnections::done(const QString& host)
{
    const auto kept = bySite_.constFind(host);
    // An unknown host is ignored, and a site still fetching keeps its manager.
    if (kept == bySite_.constEnd() || --(*kept)->fetches > 0)
        return;
    dropIdleBeyond(mostKept_);
}

void SiteConnections::dropIdleBeyond(int most)
{
    // The walk starts at the back, the least recently used end, and steps over busy sites.
    for (auto site = sites_.end(); int(sites_.size()) > most && site != sites_.begin();) {
        --site;
        if (site->fetches > 0)
            continue;
        // Later: the fetch that let it go may still hold its finished
        // answer, which the manager owns.
        site->manager.release()->deleteLater();
        bySite_.remove(site->host);
        site = sites_.erase(site);
    }
}

void SiteConnections::clear()
{
    bySite_.clear();
    sites_.clear();
}

} // namespace ff
