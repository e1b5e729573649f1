#pragma once
// Fetches a remote (http or https) address for a page shown from a file, so
// that nothing reaches a service of this machine on the way:
// - the name is looked up by the program and the request goes to one of the
//   addresses found (with the name in its Host header, and as the name the
//   site's certificate must carry), and only when none of them is this
//   machine's, never through a proxy (which would look the name up again);
//   the engine's own lookup, which might find another address, is never
//   asked;
// - a redirect is followed by the program and its target judged the same
//   way before anything is sent to it.
// A fetch is bounded in redirects, size and time, as a page's picture is.
// Nothing in it waits: the lookup answers on the fetch's own thread, and the
// body is handed over as it comes when asked so (a shown page's parts), or
// whole at the end (a picture saved).

#include "platform/page_network/host_lookup.h"
#include "platform/page_network/link_activity.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;

namespace ff {

enum class FetchRefusal {
    ThisMachine,      // the address, or a redirect's, is or may be this machine's
    TooManyRedirects,
    TooLarge,
    TooSlow,
    Failed,           // no answer, an error answer, or not an http/https address
};

struct FetchBounds {
    int mostRedirects = 10;
    qint64 mostBytes = 20 * 1024 * 1024;
    // The whole fetch, from start() on; 0: no bound (a shown page's part,
    // which comes as slowly as the link brings it, as in a browser).
    int mostMs = 60 * 1000;
    // How long the answer may bring nothing (its head, or a packet's worth
    // more of its body: a byte now and then is no answer coming) once its
    // request has gone to the site, before the fetch is given up; 0: no
    // such bound. The wait for the name and for one of the site's
    // connections does not count, nor, with `link`, a time in which other
    // fetches over the link brought anything.
    int mostIdleMs = 0;
    // How long a name's answer is waited for (host_lookup.h).
    int mostLookupMs = kHostLookupWaitMs;
    // The activity of the fetches that share the link with this one (on
    // its thread), which it adds its own bytes to; none: it is judged on
    // its own bytes alone.
    LinkActivity* link = nullptr;
};

class CheckedFetch final : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // `headers` go with every request (the browser's own: its user agent,
    // what it accepts).
    CheckedFetch(QNetworkAccessManager* manager, const QUrl& address, Headers headers, FetchBounds bounds = {},
                 QObject* parent = nullptr);

    // The body is handed over as it comes (received), not kept for
    // fetched, which then brings none.
    void setStreamed(bool streamed) { streamed_ = streamed; }
    // Where the request stands among those waiting for a connection.
    void setPriority(QNetworkRequest::Priority priority) { priority_ = priority; }

    // Starts the fetch: refused, or answered, any received and fetched
    // follow, never inside this call.
    void start();

    // The answer's header named (without case), as the site sent it.
    QByteArray answerHeader(const QByteArray& name) const;
    // Where the answer came from: the address asked for, or where its
    // redirects led.
    const QUrl& finalAddress() const { return address_; }
    // Whether the fetch still waits for the current address's name.
    bool waitingForName() const { return !over_ && !reply_ && addresses_.isEmpty(); }
    // Gives the fetch up: refused follows at once.
    void giveUp(FetchRefusal why) { refuse(why); }
    // How long after its request went out the answer's head came; -1 while
    // it has not, or when the request's going out was not seen.
    qint64 headAfterMs() const { return headAfterMs_; }

signals:
    // The site's answer, after any redirects: a success (2xx) or "not
    // modified" (304, to a request that named what the asker has).
    void answered(int status, const QByteArray& contentType);
    // A redirect is followed from `from` to `to`; `headers` are its own.
    void redirected(const QUrl& from, int status, const QUrl& to, const ff::CheckedFetch::Headers& headers);
    void received(const QByteArray& chunk);
    // The answer is coming: its head, or another packet's worth of its
    // body, came.
    void progressed();
    void fetched(const QByteArray& contentType, const QByteArray& body);
    void refused(ff::FetchRefusal why);

private:
    void go(const QUrl& address);
    void send();
    void headed();
    void readBody();
    void ended();
    void refuse(FetchRefusal why);
    void restartIdleWatch();
    void cameOn();
    void idleTooLong();

    QPointer<QNetworkAccessManager> manager_;
    QUrl address_; // where the current request goes, by its name
    Headers headers_;
    FetchBounds bounds_;
    QList<QHostAddress> addresses_; // the checked addresses of address_'s name
    int tried_ = 0;                 // how many of them were tried
    int redirects_ = 0;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    qint64 bodySize_ = 0;
    bool streamed_ = false;
    bool answered_ = false; // the final answer's head is out
    qint64 bytesSinceProgress_ = 0; // of the body, since it last counted as coming
    QElapsedTimer sent_;           // since the current request went out
    qint64 headAfterMs_ = -1;
    QNetworkRequest::Priority priority_ = QNetworkRequest::NormalPriority;
    QList<QNetworkReply::RawHeaderPair> answerHeaders_;
    QTimer deadline_;
    QTimer idle_;
    bool over_ = false;
};

} // namespace ff
