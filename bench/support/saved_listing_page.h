#pragma once
// A listing page as a browser's "Save Page As, HTML only" leaves it: the
// markup of a real listing site, indented, whose style sheets, fonts,
// scripts, gallery pictures and tracking pixels all stay at the site's
// remote hosts (plain http://, as the stand-in internet speaks only HTTP).
// The hosts are spread over a given number of distinct names shaped like a
// real site's CDNs, so that a benchmark sees the look-ups and connections a
// saved page costs.

#include <QString>
#include <QStringList>

namespace ff::bench {

struct SavedListingPage {
    // How many distinct host names the page names (at least 10: the site,
    // its style, font and script hosts, trackers and picture hosts).
    int hosts = 30;
    // Put in front of every host name's first label: "silent-" makes each
    // name one the stand-in's DNS never answers, "nxdomain-" one it answers
    // "no such name" at once.
    QString hostPrefix;
    // The gallery's pictures, spread over the picture hosts.
    int pictures = 48;
};

// The page's markup.
QString SavedListingHtml(const SavedListingPage& page);

// The distinct host names the page names, each once.
QStringList SavedListingHosts(const SavedListingPage& page);

// What the page's facts list holds (label, value), in page order: a
// capture of the page reads these.
const QList<QPair<QString, QString>>& SavedListingFacts();

} // namespace ff::bench
