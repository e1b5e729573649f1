#pragma once
// When a page in a browser view is ready to be captured: once for each
// showing of a page, as the user sees it.
//
// As a rule, when its load has finished. A page shown from a file, though,
// may name parts that take long on a bad network: a picture that drips, a
// name the resolver never answers, a slow link. Such parts are never given
// up while the network may still deliver them (part_fetcher.h), and they
// keep the load open; so the capture does not wait for the load's end. The
// rule, for a page shown from a file:
// - it is captured once its markup has been read (DOMContentLoaded) and
//   every style sheet that applies to it is in or has failed, or at the
//   load's end, whichever comes first: its values are then those the page
//   shows (a sheet may hide a row or show another), while pictures and the
//   rest go on loading and show when they come;
// - a style sheet, font or script whose name the resolver has not answered
//   kCaptureBoundMs after the load started fails then, so that names that
//   never answer hold neither the markup nor the capture for long; a time
//   in which the resolver answered nothing at all (a network just joined,
//   host_lookup.h) does not count;
// - should the markup or a style sheet still be arriving
//   kCaptureOuterBoundMs after the load started (a link that drips, a site
//   that answers and then stalls), the page is captured as it is shown, and
//   missing() names what had not come. The bound is a timer of its own:
//   it holds however busy the page or the machine. A page whose markup had
//   not been read by then (a script in its head that still comes) is told
//   once more when it has been (readyAgain), so that the page the user then
//   sees is captured too.
// A page of the network (a site's own, opened in the address box) is
// captured at the end of its load, by the engine's rules.
//
// Every showing is told once: a load that was told before its end is not
// told again when it ends, and a page the program goes on to meanwhile
// (the next record page, the same page handed over again) is told by the
// same rule; the document it replaces is never taken for it, nor the end
// of the load it took over for its own (which the engine may tell once the
// new document is being read). A showing is one navigation of the page to
// another document; a page's own moves of its address (a hash,
// replaceState, pushState) are none, and the document is known by the
// address it was made at, which they do not change.
//
// Pictures never hold the capture, nor slow it: the pictures of a page
// shown again, which the program's cache hands over at once, wait until
// the program has read the page (HoldUntilCaptured), so that the page's
// markup, style sheets and the capture's own reading go first, as they do
// when the pictures come from the network after them.

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <functional>

class QWebEnginePage;

namespace ff {

// How long after the start of its load a page shown from a file waits for
// the names of its style sheets, fonts and scripts before they fail, the
// resolver's silences aside.
inline constexpr int kCaptureBoundMs = 3000;
// How long after the start of its load a page shown from a file waits for
// its markup and style sheets at the most before it is captured as shown.
inline constexpr int kCaptureOuterBoundMs = 30000;
// How long after a page was told ready its parts held for the capture wait
// at the most for the program to read it.
inline constexpr int kHoldForCaptureMs = 1000;

class CaptureMoment final : public QObject {
    Q_OBJECT
public:
    // The page's, made on first use (it lives as long as the page).
    static CaptureMoment* of(QWebEnginePage* page);
    ~CaptureMoment() override;

    // What had not come when the page last told was told ready (its
    // markup, the addresses of its style sheets); empty when all had.
    const QStringList& missing() const { return missing_; }

    // The program has read the page it was told of: the pictures held
    // back for the capture go on.
    void captureTaken();

signals:
    // Once for each showing: ok false when the load failed.
    void ready(bool ok);
    // At most once for a showing told at the outer bound before its markup
    // had been read: it has been read now.
    void readyAgain();

private:
    struct Look {
        QUrl address; // where the document was made, whatever its scripts did since
        bool markupRead = false;
        QString document; // empty when the page gave no answer
        QStringList sheetsWaiting;
    };
    explicit CaptureMoment(QWebEnginePage* page);
    void started(const QUrl& address);
    void finished(bool ok);
    // Looks at the page for the showing under way, and looks again while it
    // is not ready to be told.
    void look();
    void lookAgain();
    void lookedAt(const Look& seen);
    bool ofThisShowing(const Look& seen) const;
    // The outer bound: the showing is told as it is shown, if it was not.
    void boundReached();
    // Asks the page what it shows; `answer` gets an empty look should the
    // page not answer in time, and `late` the page's answer if it comes
    // after that.
    void ask(std::function<void(const Look&)> answer, std::function<void(const Look&)> late = {});
    // Learns, from a late answer at the load's end, the document the load
    // ended on.
    std::function<void(const Look&)> endedOn();
    // Tells the showing ready, unless `document` was told already.
    void tell(const QString& document, bool ok, QStringList missing = {});
    // Tells the showing told before its markup was read that it has been.
    void tellRead(const QString& document);
    void holdNoLonger();

    void releaseHeld();

    QWebEnginePage* page_;
    QUrl address_;       // the showing under way
    quint64 showing_ = 0; // counts the showings: an answer for an older one is stale
    bool told_ = true;   // this showing has been told
    bool unread_ = false; // told at the outer bound before its markup was read
    bool loading_ = false; // a load is open (started and not yet ended)
    QElapsedTimer since_; // since this showing started
    QTimer bound_;        // the outer bound of this showing
    Look seen_;           // what the last look that saw this showing's document saw
    QString lastSeen_;    // the document the last answered look saw
    // The document last told, and the one shown when this showing started
    // (which a look may still see before the new one replaces it).
    QString shown_;
    QString replaced_;
    QStringList missing_;
    // Whether the showing under way waits for the program to read it, and
    // what waits for that.
    bool awaitsCapture_ = false;
    QList<std::function<void()>> held_;

    friend void HoldUntilCaptured(const QUrl& page, QObject* context, std::function<void()> release);
};

// Runs `release` (on the window's thread, unless `context` has gone) once
// the page shown from the file at `page` has been read by the program, a new
// showing has started in its place, or kHoldForCaptureMs after it was told
// ready (at the outer bound at the latest); at once when no page at that
// address waits to be captured.
void HoldUntilCaptured(const QUrl& page, QObject* context, std::function<void()> release);

} // namespace ff
