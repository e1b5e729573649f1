#include "platform/page_network/checked_fetch.h"

#include "platform/page_network/address_judge.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <optional>

namespace ff {

namespace {

bool IsRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The Host header the site expects: its name, and the port where the
// address gives one other than the scheme's own.
QByteArray HostHeader(const QUrl& address)
{
    QByteArray host = address.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const int standard = address.scheme().toLower() == QLatin1String("https") ? 443 : 80;
    if (address.port(standard) != standard)
        host += ':' + QByteArray::number(address.port());
    return host;
}

} // namespace

CheckedFetch::CheckedFetch(QNetworkAccessManager* manager, const QUrl& address, Headers headers, FetchBounds bounds,
                           QObject* parent)
    : QObject(parent), manager_(manager), address_(address.adjusted(QUrl::RemoveFragment)),
      headers_(std::move(headers)), bounds_(bounds)
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] { refuse(FetchRefusal::TooSlow); });
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, &CheckedFetch::idleTooLong);
}

void CheckedFetch::start()
{
    if (bounds_.mostMs > 0)
        deadline_.start(bounds_.mostMs);
    go(address_);
}

void CheckedFetch::restartIdleWatch()
{
    if (bounds_.mostIdleMs > 0)
        idle_.start(bounds_.mostIdleMs);
}

// The answer came on: its site is not idle, nor does the fetch stall.
void CheckedFetch::cameOn()
{
    bytesSinceProgress_ = 0;
    restartIdleWatch();
    emit progressed();
}

// The site has sent nothing for the idle bound. While the link brought
// other fetches' bytes in that time, they may be what kept this one's from
// coming: it is given up only once the link too has been quiet as long.
void CheckedFetch::idleTooLong()
{
    const qint64 linkQuietMs = bounds_.link ? bounds_.link->quietMs() : bounds_.mostIdleMs;
    if (linkQuietMs < bounds_.mostIdleMs)
        return idle_.start(int(bounds_.mostIdleMs - linkQuietMs));
    refuse(FetchRefusal::TooSlow);
}

QByteArray CheckedFetch::answerHeader(const QByteArray& name) const
{
    for (const auto& [key, value] : answerHeaders_) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void CheckedFetch::go(const QUrl& address)
{
    address_ = address.adjusted(QUrl::RemoveFragment);
    addresses_.clear();
    idle_.stop();
    const QString scheme = address_.scheme().toLower();
    if (!address_.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Refused from the event loop all the same: never inside start().
        QTimer::singleShot(0, this, [this] { refuse(FetchRefusal::Failed); });
        return;
    }
    JudgeAddress(address_, this, bounds_.mostLookupMs, [this](std::optional<QList<QHostAddress>> addresses) {
        if (over_)
            return;
        if (!addresses)
            return refuse(FetchRefusal::ThisMachine);
        // IPv4 first: a machine without an IPv6 route fails those at once,
        // but the engine would have reached the site.
        std::stable_partition(addresses->begin(), addresses->end(), [](const QHostAddress& ip) {
            return ip.protocol() == QAbstractSocket::IPv4Protocol;
        });
        addresses_ = *addresses;
        tried_ = 0;
        send();
    });
}

void CheckedFetch::send()
{
    if (!manager_)
        return refuse(FetchRefusal::Failed);
    // Straight to the checked address: a proxy would look the name up
    // again, and may itself listen on this machine.
    manager_->setProxy(QNetworkProxy::NoProxy);
    // The request goes to the address that was checked, by number, so
    // nothing looks the name up again; the site still sees its name.
    QUrl byNumber = address_;
    byNumber.setHost(addresses_.at(tried_++).toString());
    QNetworkRequest request(byNumber);
    request.setRawHeader("Host", HostHeader(address_));
    for (const auto& [name, value] : headers_)
        request.setRawHeader(name, value);
    // The site's certificate is checked against its name (which also goes
    // out as the server name of the TLS greeting), not the address.
    request.setPeerVerifyName(address_.host());
    // HTTP/2 names the site by the address in the request line, not the
    // Host header.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    // The program keeps its own cache, by the site's address, not the
    // number the request goes to (fetched_part_cache.h).
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setPriority(priority_);
    // The fetch's own watches say how long is too long; this one only
    // frees a connection that outlived them. Not with an idle watch: the
    // engine's transfer clock runs while the request waits its turn for a
    // connection, which is no idleness of the site's.
    request.setTransferTimeout(bounds_.mostIdleMs > 0 ? 0 : bounds_.mostMs);

    body_.clear();
    bodySize_ = 0;
    answered_ = false;
    sent_.invalidate();
    QNetworkReply* reply = manager_->get(request);
    reply->setParent(this); // a fetch dropped mid-way drops its request
    reply_ = reply;
    // The idle watch starts once the request goes to the site (a new
    // connection, or one kept from before).
    connect(reply, &QNetworkReply::socketStartedConnecting, this, &CheckedFetch::restartIdleWatch);
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        sent_.start();
        restartIdleWatch();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, &CheckedFetch::headed);
    connect(reply, &QNetworkReply::readyRead, this, &CheckedFetch::readBody);
    connect(reply, &QNetworkReply::finished, this, &CheckedFetch::ended);
}

// The head of an answer: a redirect is followed once the answer ends; a
// success is told at once, so its body can be handed over as it comes.
void CheckedFetch::headed()
{
    QNetworkReply* reply = reply_;
    if (over_ || !reply || answered_)
        return;
    cameOn();
    if (over_)
        return;
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > bounds_.mostBytes)
        return refuse(FetchRefusal::TooLarge);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status / 100 != 2 && status != 304)
        return;
    answered_ = true;
    headAfterMs_ = sent_.isValid() ? sent_.elapsed() : -1;
    answerHeaders_ = reply->rawHeaderPairs();
    emit answered(status, reply->rawHeader("Content-Type"));
}

// An answer without a length is cut off once it passes the bound.
void CheckedFetch::readBody()
{
    QNetworkReply* reply = reply_;
    if (over_ || !reply)
        return;
    if (!answered_) {
        headed();
        if (over_ || !answered_) {
            reply->readAll(); // a redirect's or an error's own text
            return;
        }
    }
    const QByteArray chunk = reply->readAll();
    bodySize_ += chunk.size();
    if (bounds_.link)
        bounds_.link->brought(chunk.size());
    if (bodySize_ > bounds_.mostBytes)
        return refuse(FetchRefusal::TooLarge);
    if (chunk.isEmpty())
        return;
    bytesSinceProgress_ += chunk.size();
    if (bytesSinceProgress_ >= LinkActivity::kPacketBytes) {
        cameOn();
        if (over_)
            return;
    }
    if (streamed_)
        emit received(chunk);
    else
        body_ += chunk;
}

void CheckedFetch::ended()
{
    QNetworkReply* reply = reply_;
    if (over_ || !reply)
        return;
    readBody();
    if (over_)
        return;
    reply_ = nullptr;
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 0) {
        // No answer from this address: the name's next one, as a browser
        // would try.
        if (tried_ < addresses_.size())
            return send();
        return refuse(FetchRefusal::Failed);
    }
    if (IsRedirect(status) && reply->hasRawHeader("Location")) {
        if (++redirects_ > bounds_.mostRedirects)
            return refuse(FetchRefusal::TooManyRedirects);
        const QUrl from = address_;
        const QUrl to = address_.resolved(QUrl::fromEncoded(reply->rawHeader("Location")));
        emit redirected(from, status, to, reply->rawHeaderPairs());
        if (over_)
            return;
        return go(to);
    }
    if (!answered_ || reply->error() != QNetworkReply::NoError)
        return refuse(FetchRefusal::Failed);
    over_ = true;
    deadline_.stop();
    idle_.stop();
    emit fetched(reply->rawHeader("Content-Type"), body_);
}

void CheckedFetch::refuse(FetchRefusal why)
{
    if (over_)
        return;
    over_ = true;
    deadline_.stop();
    idle_.stop();
    if (QNetworkReply* reply = reply_) {
        reply_ = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    emit refused(why);
}

} // namespace ff
