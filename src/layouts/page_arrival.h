#pragma once
// Pages arriving in the main browser: the page catcher's hand-over picked up
// by the timer, completed pages sorted by address, split into record pages
// and mined with their site's layout.
//
// Everything the road does runs through one serialised scheduler: a tick, a
// completed page or a re-mining request that arrives while another is under
// way (the road lets events run while it waits) is queued and runs after it,
// never inside it.

#include "layouts/page_road_host.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>

namespace ff {

// Where a taken hand-over's page is shown from: a copy made as the page is
// taken (the page catcher may replace ViewSource.Htm with the next page
// while this one still loads). Its name is the hand-over page's name.
QString TakenPagePath(const QString& userDir);

class PageArrival {
public:
    explicit PageArrival(PageRoadHost& host);

    // Entry points of the main window. Each runs now, or after the step
    // under way when one is running.
    void timFieldferry_Timer();
    void web_DocumentComplete();
    void ReCaptureWithLayout();
    void SaveAssociations();
    // The main form's activation: a waiting hand-over's page is shown (and
    // mined when it has loaded), without the site lookup and without
    // taking the hand-over, which the next tick does in full.
    void Form_Activate();

    // A hand-over is waiting: "ViewSource" is set, ViewSource.Htm is in the
    // user folder (an empty file counts) and "Original Url" is not blank.
    bool ViewSourceReady();
    // True when the navigation must be cancelled (a blank page once a page
    // is shown). Runs at once: it decides nothing that a queued step needs.
    bool web_BeforeNavigate2(const QString& targetAddress);

    // The timer's switch: the tick turns it off while it runs and on again
    // at its end, whatever happened, also after an Abort.
    std::function<void(bool)> enableTimer;
    // Told when a tick has taken a hand-over (its key cleared, its page on
    // its way to the browser), and when the road has handled a completed
    // page (mined it, sent the browser on to its first record page, or
    // left it), whatever came of it: what a window and its tests wait on
    // instead of counting ticks.
    std::function<void()> handOverTaken;
    std::function<void()> completedPageHandled;

    bool busy() const { return running_; }

    // While a question about what the window's grids hold is open (W's
    // overwrite, a slot write's, a mass transfer's), no page may come in
    // under it: a hand-over or a completed page would refill the grids, and
    // the answer would store one listing's key with another's values. The
    // road's steps wait until the last hold is let go, then run in order;
    // the ticks met meanwhile are one tick then. Holds nest.
    void hold() { ++held_; }
    void release();
    bool held() const { return held_ > 0; }

    // The page's address: the one the page catcher recorded when the shown
    // page came through a hand-over (the taken page, or a record page split
    // from it), else the browser's.
    QString PageAddress() const;

    // A layout file was just loaded, by the road or by a command (Import,
    // Open): when it gave no prompts, the road does not load this very
    // version of it again, so its message shows once for the command.
    void layoutLoaded(const QString& file);

private:
    void post(std::function<void()> step);
    void runQueue();
    void tick();
    void documentComplete();
    void reCaptureWithLayout();
    // Loads the layout file unless this very version of it already gave no
    // prompts: a file that is no layout shows its message once, not at
    // every tick and page.
    void loadLayout(const QString& file);
    void saveAssociations();

    // Takes a waiting hand-over under the settings file's lock: its keys
    // are kept in taken_ and its page copied to TakenPagePath. False when
    // none is complete.
    bool takeHandover(const QString& userDir);
    // Clears ViewSource, under the lock, only when the keys still name the
    // page taken: a page handed over meanwhile stays waiting.
    void clearTakenHandover();

    PageRoadHost& host_;
    std::optional<HandoverKeys> taken_;
    // Ticks met while a page the road sent the browser to has not completed
    // (-1: none on its way). Such a page is mined when it completes; a hand-over
    // taken meanwhile would replace it unmined. A page that never completes
    // holds the hand-overs back for a bounded number of ticks only.
    int ticksWaitingForPage_ = -1;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
    int held_ = 0;
    bool tickMissed_ = false; // a tick came while held
    QString unloadable_; // the stamp of the file that gave no prompts
    QString toldInTheWay_; // what stands in the way of the hand-over's copy, as last told ("" once it went)
    QString handedOverAddress_; // the shown page's recorded address, "" when it was not handed over
    // The site of the hand-over whose page the prompt cells in memory were
    // loaded for or taught on ("" before the first): a page of another site
    // without a layout drops them, so that they are never saved as that
    // site's layout.
    QString promptsSite_;
    // The layout file that was current when the last hand-over was taken,
    // until its page completes.
    std::optional<QString> layoutBeforeHandover_;
};

} // namespace ff
