#include "platform/page_network/site_connections.h"

#include <QNetworkAccessManager>
#include <algorithm>

namespace ff {

SiteConnections::~SiteConnections() { clear(); }

std::list<SiteConnections::Site>::iterator SiteConnections::find(const QString& host)
{
    return std::find_if(sites_.begin(), sites_.end(), [&](const Site& site) { return site.host == host; });
}

QNetworkAccessManager* SiteConnections::take(const QString& host)
{
    if (auto kept = find(host); kept != sites_.end()) {
        sites_.splice(sites_.begin(), sites_, kept);
    } else {
        dropIdleBeyond(mostKept_ - 1);
        sites_.push_front(Site{host, std::make_unique<QNetworkAccessManager>()});
    }
    ++sites_.front().fetches;
    return sites_.front().manager.get();
}

void SiteConnections::done(const QString& host)
{
    const auto site = find(host);
    if (site == sites_.end() || --site->fetches > 0)
        return;
    dropIdleBeyond(mostKept_);
}

void SiteConnections::dropIdleBeyond(int most)
{
    for (auto site = sites_.end(); int(sites_.size()) > most && site != sites_.begin();) {
        --site;
        if (site->fetches > 0)
            continue;
        // Later: the fetch that let it go may still hold its finished
        // answer, which the manager owns.
        site->manager.release()->deleteLater();
        site = sites_.erase(site);
    }
}

void SiteConnections::clear() { sites_.clear(); }

} // namespace ff
