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
    // How many distinct host names the page names: 1 puts every part at the
    // listing site itself, as a small site serves them; otherwise at least
    // 12 (the site, its style, font and script hosts, trackers and picture
    // hosts).
    int hosts = 30;
    // Put in front of every host name's first label: "silent-" makes each
    // name one the stand-in's DNS never answers, "nxdomain-" one it answers
    // "no such name" at once.
    QString hostPrefix;
    // The gallery's pictures, spread over the picture hosts.
    int pictures = 48;
    // The site's own style sheets in the head (the third is for print).
    int sheets = 3;
    // How late the site's style sheets answer, in milliseconds (the
    // stand-in's /slow/ paths: a site that answers late); 0: at once.
    int sheetDelayMs = 0;
    // A web-font service's style sheet and its font files.
    bool webFonts = true;
    // The head's tag manager blocks the parser, as sites have it (and a
    // script waits for the style sheets before it, so then does the rest of
    // the markup); false loads it async ahead of the sheets, so that no
    // script holds the markup.
    bool blockingTagManager = true;
    // When not empty, every gallery picture is at a name of its own, this
    // put in front of it ("silent-": names the DNS never answers), in
    // place of the picture hosts; the rest of the page keeps its hosts.
    QString ownPictureNames;
};

// The page's markup. Its open-house note is a DIV of class "c8" alone in a
// DIV: the stand-in's style sheets give it a margin of 8px, so the note is
// 16px narrower than its parent when they apply.
QString SavedListingHtml(const SavedListingPage& page);

// The distinct host names the page names, each once: `hosts` of them, and
// with ownPictureNames a name for each picture in place of the picture
// hosts.
QStringList SavedListingHosts(const SavedListingPage& page);

// What the page's facts list holds (label, value), in page order: a
// capture of the page reads these.
const QList<QPair<QString, QString>>& SavedListingFacts();

} // namespace ff::bench
