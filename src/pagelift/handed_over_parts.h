#pragma once
// What a page saved "complete" brings to the hand-over: its own files.
//
// A browser saves such a page as NAME.htm and its style sheets, pictures,
// fonts, scripts and frames in NAME_files beside it, named from the page as
// "./NAME_files/site.css" (saved_page_parts.h). The hand-over's copy of the
// page is the user folder's ViewSource.Htm, and a page shown from a file
// loads its own files only from the folder named after it (page_settings.h):
// so the page's folder is copied to ViewSource_files beside the copy, and
// the copy's references are pointed there, as a browser's "Save Page As"
// under that name would have written them. Without its folder the page
// showed unstyled: the blocks its sheets hide in plain view, where a layout
// taught on it would find a hidden second price first.
//
// The folder is copied, not read where it lies: the user may move or remove
// the saved page once it is handed over (Fferry shows it from its own copy
// later still), and a page in the user folder reads no file but its own.
// The copy takes what a browser saves, plain files in folders, within the
// bounds a page's own files keep when the page is shown from its own place:
// a link is never followed (one leading out of the folder would bring a
// file of the user's into the user folder), a FIFO, socket or device is
// never opened, a file larger than a part may weigh (kMostOwnPartBytes) is
// not read, and neither is one that would take the copy past what a page's
// parts weigh together (kMostOwnPartsBytes). What is left would not load
// from the page's own place either.
//
// The copy is made before the hand-over takes the settings file's lock (a
// large folder takes a while), into a folder of its own in the user folder,
// ViewSource_files.part-PID, which the run keeps locked while it lives: one
// a killed run left is removed by the next run. Under the lock, with the
// page, it takes the place of the last hand-over's ViewSource_files; a page
// without a folder leaves none there. An old folder is only moved aside
// (ViewSource_files.gone-TAG) while the lock is held, and by Fferry when it
// takes a page; the run removes such folders once its page is handed over,
// as unlinking a large folder's files may wait seconds on a busy disk.

#include "common/saved_page_parts.h"

#include <QByteArray>
#include <QString>

namespace ff::pagelift {

// The page's markup with every reference into the folder `fromStem`_files
// pointing into `toStem`_files instead. A reference names the folder as a
// browser writes it into a page: "NAME_files/a.png" or "./NAME_files/a.png"
// in an attribute, a style or a script, the name's bytes as they are or
// escaped (%20, &amp;, &#1583;), right after a quote, "(", "=", ",", ";",
// a blank or the start. A longer path that ends in the same name
// ("/static/NAME_files/a.png" of the site) stays as it is.
QByteArray RepointPartsFolder(const QByteArray& markup, const QByteArray& fromStem, const QByteArray& toStem);

class HandedOverParts {
public:
    // The own files of the saved page `page`, copied for its hand-over as
    // `target` (the user folder's ViewSource.Htm). Raises AppError when the
    // copy could not be written (61 when the disk is full) or something
    // stands in the way in the user folder; nothing of it is left then.
    HandedOverParts(const QString& page, const QString& target);
    ~HandedOverParts();
    HandedOverParts(const HandedOverParts&) = delete;
    HandedOverParts& operator=(const HandedOverParts&) = delete;

    // Whether the page brings a folder of its own files.
    bool brought() const { return brought_; }

    // Writes the hand-over's copy of the page as `target`, its references
    // pointed into the copied folder when it brings one (CopyFileWhole's
    // AppErrors), and puts the copied folder in place beside it (a page
    // without one leaves none of an earlier page there). Under the settings
    // file's lock.
    void handOver();

private:
    void stage();
    void leave();

    QString page_, target_;
    QByteArray markup_;       // the page, when it brings a folder
    int userFolder_ = -1;     // the target's folder, open
    int staged_ = -1;         // the copied folder, open and locked while it is staged
    QByteArray partsName_;    // the hand-over's folder: ViewSource_files
    QByteArray stagedName_;
    bool brought_ = false;
};

} // namespace ff::pagelift
