#pragma once
// When a page in a browser view is ready to be captured.
//
// As a rule, when its load has finished. A page shown from a file, though,
// may name parts that take long on a bad network: a picture that drips, a
// name the resolver never answers, a slow link. Such parts are never given
// up while the network may still deliver them (part_fetcher.h), and they
// keep the load open; so the capture does not wait for the load's end. The
// rule, for a page shown from a file:
// - it is captured once its markup has been read (DOMContentLoaded: its
//   parser-blocking scripts and the style sheets before them are in) and
//   kCaptureBoundMs have passed since its load started, or at the load's
//   end, whichever comes first; pictures and the rest go on loading and
//   show when they come;
// - should its markup still be unread at that bound (a script or style
//   sheet at a name the resolver has not answered holds the parser), the
//   page's style sheets, fonts and scripts still waiting for their names
//   are given up, and it is captured as soon as the markup is read.
// A page of the network (a site's own, opened in the address box) is
// captured at the end of its load, by the engine's rules.
//
// A load that was captured before its end is not told again when it ends;
// a page the program goes on to meanwhile (the next record page) is told
// by the same rule.

#include <QObject>
#include <QUrl>

class QWebEnginePage;

namespace ff {

// How long after the start of its load a page shown from a file waits for
// parts beyond its markup before it is captured.
inline constexpr int kCaptureBoundMs = 3000;

class CaptureMoment final : public QObject {
    Q_OBJECT
public:
    // The page's, made on first use (it lives as long as the page).
    static CaptureMoment* of(QWebEnginePage* page);

signals:
    // Once for each load: ok false when the load failed.
    void ready(bool ok);

private:
    explicit CaptureMoment(QWebEnginePage* page);
    void started(const QUrl& address);
    void finished(bool ok);
    // Looks whether the page's markup has been read yet, and looks again
    // while it has not (at most `looksLeft` times).
    void look(int looksLeft);

    QWebEnginePage* page_;
    QUrl address_;     // the load under way
    quint64 load_ = 0; // counts the loads: an answer for an older one is stale
    bool over_ = true; // this load has ended or been told
    // The document told ready before the end of its load, while that load
    // is open; empty when none is.
    QString toldEarly_;
};

} // namespace ff
