#pragma once
// A page saved "complete": a browser writes the page as NAME.htm and its
// pictures, style sheets, scripts, fonts and frames into a folder NAME_files
// beside it, and names them relative to the page ("./NAME_files/site.css").
// Chromium and Edge name the folder so in every language, and Firefox does
// since it stopped translating the name (its older German versions wrote
// "NAME-Dateien"), as other programs that pair a page with its folder know
// only some of the translations. NAME is the page's file name without its
// last extension.
//
// The folder is the page's own: a page shown from a file loads no other
// local file (page_settings.h), and a page handed over by pagelift brings
// its folder with it, within the bounds below.

#include <QByteArray>
#include <QString>

namespace ff {

inline constexpr char kSavedPartsSuffix[] = "_files";

// The folder of the saved parts of the page `pageFile` (a path): the
// folder NAME_files beside it.
QString SavedPartsFolderOf(const QString& pageFile);

// The name the hand-over's folder of a page's parts, `folder`, is moved
// aside to when another takes its place ("ViewSource_files.gone-TAG"):
// pagelift removes such folders in the user folder once it has handed its
// page over (pagelift/handed_over_parts.h), as removing one may take long.
QByteArray PartsFolderAside(const QByteArray& folder, const QByteArray& tag);

// The most one of a page's own saved parts may weigh, and all those of one
// showing of the page together; its videos and sounds, which the engine
// reads by ranges as it plays, weigh nothing there. The engine reads every
// other part whole into the page's process, whatever asks for it (captions
// asked for as media among them). The largest parts real listing pages
// carry are script bundles and photos of 10 to 25 MB and fonts of up to 20
// MB (a font of Chinese, Japanese or Korean letters), and a page's remote
// parts are fetched up to 20 MB each (checked_fetch.h): over three times
// that keeps every real part. A saved listing's parts together, its photos
// as the page showed them and the site's scripts, sheets and fonts, come to
// some tens of MB, a gallery of a hundred large photos to 100 to 150 MB. The
// page's process then holds about as much again as what it read.
inline constexpr qint64 kMostOwnPartBytes = 64 * 1024 * 1024;
inline constexpr qint64 kMostOwnPartsBytes = 256 * 1024 * 1024;

} // namespace ff
