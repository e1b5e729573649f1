#pragma once
// The connections a shown page's parts are fetched over, as a browser keeps
// them: a connection manager for each site by its name (its own six
// connections, and a network thread of its own).
//
// A site's manager stays its own while any of its fetches is under way:
// handing it to another site, or closing it, would end those fetches with
// no answer and no error, so that their pictures never came and their page
// never ended its load. Only idle managers give way, the least recently
// used first, so that a page naming hundreds of sites leaves at most
// `mostKept` of them (and their idle connections) behind. Managers with
// fetches under way may be more: as many as the fetches at once, which the
// fetch thread bounds.
//
// Fetch thread only.

#include <QHash>
#include <QString>
#include <list>
#include <memory>

class QNetworkAccessManager;

namespace ff {

class SiteConnections {
public:
    explicit SiteConnections(int mostKept) : mostKept_(mostKept) {}
    ~SiteConnections();
    SiteConnections(const SiteConnections&) = delete;
    SiteConnections& operator=(const SiteConnections&) = delete;

    // The manager for a fetch from `host`, held for it until done(host).
    QNetworkAccessManager* take(const QString& host);
    // A fetch from `host` has ended.
    void done(const QString& host);
    // Every manager goes (the fetches under way went before).
    void clear();

private:
    struct Site {
        QString host;
        std::unique_ptr<QNetworkAccessManager> manager;
        int fetches = 0;
    };
    // Idle managers go, the least recently used first, until no more than
    // `most` are left or none is idle.
    void dropIdleBeyond(int most);

    int mostKept_;
    std::list<Site> sites_; // the most recently used first
    QHash<QString, std::list<Site>::iterator> bySite_; // each site's place in sites_ (moves keep it)
};

} // namespace ff
