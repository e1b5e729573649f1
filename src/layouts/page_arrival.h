#pragma once
// Pages arriving in the main browser: the page catcher's hand-over picked up
// by the timer, completed pages sorted by address, split into record pages
// and mined with their site's layout.
//
// Everything the road does runs through one serialised scheduler: a tick, a
// completed page or a re-mining request that arrives while another is under
// way (the road lets events run while it waits) is queued and runs after it,
// never inside it.

#include <QString>
#include <deque>
#include <functional>

namespace ff {

class PageRoadHost;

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

    bool busy() const { return running_; }

private:
    void post(std::function<void()> step);
    void tick();
    void documentComplete();
    void reCaptureWithLayout();
    void saveAssociations();

    PageRoadHost& host_;
    std::deque<std::function<void()>> queue_;
    bool running_ = false;
};

} // namespace ff
