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

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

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
    int mostMs = 60 * 1000;
};

class CheckedFetch final : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // `headers` go with every request (the browser's own: its user agent,
    // what it accepts).
    CheckedFetch(QNetworkAccessManager* manager, const QUrl& address, Headers headers, FetchBounds bounds = {},
                 QObject* parent = nullptr);

    // Starts the fetch; one of the signals follows, once.
    void start();

signals:
    void fetched(const QByteArray& contentType, const QByteArray& body);
    void refused(ff::FetchRefusal why);

private:
    void go(const QUrl& address);
    void send();
    void answered();
    void refuse(FetchRefusal why);

    QPointer<QNetworkAccessManager> manager_;
    QUrl address_; // where the current request goes, by its name
    Headers headers_;
    FetchBounds bounds_;
    QList<QHostAddress> addresses_; // the checked addresses of address_'s name
    int tried_ = 0;                 // how many of them were tried
    int redirects_ = 0;
    QPointer<QNetworkReply> reply_;
    QByteArray body_;
    QTimer deadline_;
    bool over_ = false;
};

} // namespace ff
