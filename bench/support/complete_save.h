#pragma once
// A listing page as a browser's "Save Page As, Webpage, complete" leaves
// it: NAME.htm, and beside it NAME_files holding every part the page shows
// (the site's style sheets, its web fonts, its scripts, the logo, the
// gallery's photos and the trackers' pixels), which the page names as
// "./NAME_files/photo7.jpg". The markup is the saved listing's
// (saved_listing_page.h) of a site that serves everything itself; its
// anchors and canonical address keep the site's.

#include <QString>

namespace ff::bench {

struct CompleteSave {
    // The gallery's photos, each a JPEG of its own (about 15 KB: a
    // listing's thumbnails).
    int pictures = 40;
};

// Writes the save into `folder` (NAME.htm and NAME_files) and returns the
// page's path; empty, with `error`, when it could not be written.
QString WriteCompleteSave(const QString& folder, const CompleteSave& save, QString& error);

} // namespace ff::bench
