#include "platform/page_network/part_fetcher.h"

#include "platform/page_network/fetched_part_cache.h"
#include "platform/page_network/host_lookup.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QThread>
#include <list>

namespace ff {

namespace {

// Sites whose connections are kept apart, the least recently used dropped
// first; past it, sites share.
constexpr int kMostSiteManagers = 32;

// What lives on the fetch thread: the thread itself, a connection manager
// for each site, and the cache. Never destroyed: fetches may be under way
// when the program ends.
class FetchThread {
public:
    static FetchThread& instance()
    {
        static auto* fetchThread = new FetchThread;
        return *fetchThread;
    }

    QThread* thread() { return &thread_; }
    FetchedPartCache& cache() { return cache_; }

    // The connections for the site named `host` (fetch thread only).
    QNetworkAccessManager* managerFor(const QString& host)
    {
        for (auto kept = managers_.begin(); kept != managers_.end(); ++kept) {
            if (kept->first == host) {
                managers_.splice(managers_.begin(), managers_, kept);
                return kept->second.get();
            }
        }
        if (int(managers_.size()) >= kMostSiteManagers) {
            // The oldest site's manager serves this one too, under its name.
            managers_.splice(managers_.begin(), managers_, std::prev(managers_.end()));
            managers_.front().first = host;
            return managers_.front().second.get();
        }
        managers_.emplace_front(host, std::make_unique<QNetworkAccessManager>());
        return managers_.front().second.get();
    }

private:
    FetchThread()
    {
        thread_.setObjectName(QStringLiteral("fieldferry-part-fetch"));
        thread_.start();
    }

    QThread thread_;
    FetchedPartCache cache_;
    std::list<std::pair<QString, std::unique_ptr<QNetworkAccessManager>>> managers_;
};

} // namespace

PartFetch::PartFetch(QUrl address, CheckedFetch::Headers headers, bool blocksRendering,
                     std::shared_ptr<PartBuffer> body)
    : address_(std::move(address)), headers_(std::move(headers)), blocksRendering_(blocksRendering),
      body_(std::move(body))
{
    moveToThread(FetchThread::instance().thread());
}

void PartFetch::start() { QMetaObject::invokeMethod(this, &PartFetch::run, Qt::QueuedConnection); }

void PartFetch::run()
{
    FetchedPartCache& cache = FetchThread::instance().cache();
    const FetchedPartCache::Entry* kept = cache.find(address_, headers_);
    if (kept && cache.isFresh(*kept))
        return serveKept(kept->contentType, kept->body);
    CheckedFetch::Headers headers = headers_;
    if (kept)
        headers += FetchedPartCache::validators(*kept);

    FetchBounds bounds;
    bounds.mostIdleMs = kPartIdleMs;
    bounds.mostLookupMs = LookupPatienceMs();
    fetch_ = new CheckedFetch(FetchThread::instance().managerFor(address_.host().toLower()), address_, headers,
                              bounds, this);
    fetch_->setStreamed(true);
    fetch_->setPriority(blocksRendering_ ? QNetworkRequest::HighPriority : QNetworkRequest::LowPriority);
    connect(fetch_, &CheckedFetch::answered, this, [this](int status, const QByteArray& contentType) {
        const auto header = [this](const QByteArray& name) { return fetch_->answerHeader(name); };
        FetchedPartCache& cache = FetchThread::instance().cache();
        if (status == 304) {
            // The kept version is the site's still.
            cache.refresh(address_, headers_, header);
            const FetchedPartCache::Entry* kept = cache.find(address_, headers_);
            fetch_->disconnect(this);
            if (kept) {
                serveKept(kept->contentType, kept->body);
            } else {
                emit refused(FetchRefusal::Failed);
                deleteLater();
            }
            return;
        }
        const QByteArray length = fetch_->answerHeader("Content-Length");
        keeping_ = cache.storable(header, length.isEmpty() ? -1 : length.toLongLong());
        emit answered(contentType);
    });
    connect(fetch_, &CheckedFetch::received, this, [this](const QByteArray& chunk) {
        body_->append(chunk);
        emit more();
        if (keeping_) {
            kept_ += chunk;
            // Too large to keep after all: the cache's bound for one part.
            keeping_ = FetchThread::instance().cache().storable(
                [this](const QByteArray& name) { return fetch_->answerHeader(name); }, kept_.size());
            if (!keeping_)
                kept_.clear();
        }
    });
    connect(fetch_, &CheckedFetch::fetched, this, [this](const QByteArray& contentType, const QByteArray&) {
        if (keeping_) {
            FetchThread::instance().cache().store(
                address_, headers_, contentType, [this](const QByteArray& name) { return fetch_->answerHeader(name); },
                kept_);
        }
        finish();
    });
    connect(fetch_, &CheckedFetch::refused, this, [this](FetchRefusal why) {
        emit refused(why);
        deleteLater();
    });
    fetch_->start();
}

void PartFetch::serveKept(const QByteArray& contentType, const QByteArray& body)
{
    emit answered(contentType);
    body_->append(body);
    finish();
}

void PartFetch::finish()
{
    body_->finish();
    emit more();
    deleteLater();
}

} // namespace ff
