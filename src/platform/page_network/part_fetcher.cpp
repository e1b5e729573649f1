#include "platform/page_network/part_fetcher.h"

#include "platform/page_network/host_lookup.h"
#include "platform/page_network/link_activity.h"
#include "platform/page_network/site_connections.h"

#include <QCoreApplication>
#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QThread>
#include <mutex>

namespace ff {

namespace {

// Sites whose connections are kept once idle, the least recently used
// given up first (site_connections.h).
constexpr int kMostSiteManagers = 32;
// Parts fetched at once, over all sites (a browser keeps a few hundred
// connections in all): a page naming thousands of hosts waits its turn
// rather than open a connection to each. Style sheets, fonts and scripts
// go first.
constexpr int kMostPartsAtOnce = 128;
// Of them, the most that pictures (and the other parts a page is painted
// without) take, as a browser's loader keeps only a few of a page's
// pictures in flight. A hotel's or a phone's link carries a few pictures a
// second: a hundred fetched together overrun its queue, and some of them
// then get no byte through for many seconds, or ever, while the site
// answered each at once. A few at a time share the link evenly, and on a
// good network each takes a fraction of a second.
constexpr int kMostPicturesAtOnce = 10;

QString PageKey(const QUrl& page) { return page.adjusted(QUrl::RemoveFragment).toString(); }

void StopFetchThread();

// What lives on the fetch thread: the thread itself, a connection manager
// for each site and the fetches under way; and the cache, which any thread
// may read. Made on first use and never destroyed; what runs on its thread
// ends with the application object.
class FetchThread {
public:
    static FetchThread& instance()
    {
        static auto* fetchThread = [] {
            qAddPostRoutine(StopFetchThread);
            return new FetchThread;
        }();
        return *fetchThread;
    }

    QThread* thread() { return &thread_; }
    // Every fetch's parent: whatever is under way goes with it at the end.
    QObject* root() { return &root_; }

    template <typename Use>
    auto withCache(Use use)
    {
        std::lock_guard lock(cacheMutex_);
        return use(cache_);
    }

    // The connections for each site by its name (fetch thread only).
    SiteConnections& sites() { return sites_; }
    // What all the fetches have brought of late (fetch thread only).
    LinkActivity& link() { return link_; }

    // The fetches under way for each page (fetch thread only).
    void add(PartFetch* part) { parts_[PageKey(part->page())].insert(part); }
    void remove(PartFetch* part)
    {
        const QString key = PageKey(part->page());
        auto of = parts_.find(key);
        if (of == parts_.end())
            return;
        of->remove(part);
        if (of->isEmpty())
            parts_.erase(of);
    }
    QList<PartFetch*> partsOf(const QUrl& page) const { return parts_.value(PageKey(page)).values(); }

    bool stopped() const { return stopped_; }

    // A fetch's turn to go out: at once while fewer than kMostPartsAtOnce
    // are out (and, for a picture, fewer than kMostPicturesAtOnce
    // pictures), else once one of them has come back (fetch thread only).
    // It hears of its turn through fetchInTurn(), from the event loop.
    void askTurn(PartFetch* part, bool blocksRendering)
    {
        (blocksRendering ? waitingFirst_ : waiting_).push_back(part);
        giveTurns();
    }
    // A fetch is through with its turn, or no longer waits for one.
    void turnOver(PartFetch* part, bool hadTurn, bool blocksRendering)
    {
        if (hadTurn) {
            --fetching_;
            if (!blocksRendering)
                --fetchingPictures_;
            giveTurns();
        } else {
            waitingFirst_.removeOne(part);
            waiting_.removeOne(part);
        }
    }
    // Ends what runs on the thread, on the thread, then the thread.
    void stop()
    {
        if (stopped_)
            return;
        stopped_ = true;
        QMetaObject::invokeMethod(
            &root_,
            [this] {
                qDeleteAll(root_.children());
                sites_.clear();
            },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

private:
    FetchThread()
    {
        thread_.setObjectName(QStringLiteral("fieldferry-part-fetch"));
        root_.moveToThread(&thread_);
        thread_.start();
    }

    QThread thread_;
    QObject root_;
    std::mutex cacheMutex_;
    FetchedPartCache cache_;
    SiteConnections sites_{kMostSiteManagers};
    LinkActivity link_;
    QHash<QString, QSet<PartFetch*>> parts_;
    void giveTurns()
    {
        while (fetching_ < kMostPartsAtOnce) {
            const bool picture = waitingFirst_.isEmpty();
            if (picture && (waiting_.isEmpty() || fetchingPictures_ >= kMostPicturesAtOnce))
                return;
            PartFetch* next = (picture ? waiting_ : waitingFirst_).takeFirst();
            ++fetching_;
            if (picture)
                ++fetchingPictures_;
            // Counted from now on, and given back as it goes, also should
            // it go before its turn comes (a page left).
            next->turnGiven();
            QMetaObject::invokeMethod(next, &PartFetch::fetchInTurn, Qt::QueuedConnection);
        }
    }

    int fetching_ = 0;
    int fetchingPictures_ = 0; // of them, those that do not block rendering
    QList<PartFetch*> waitingFirst_, waiting_;
    bool stopped_ = false;
};

void StopFetchThread() { FetchThread::instance().stop(); }

// The answer's header named, from a list of them.
FetchedPartCache::AnswerHeader HeaderOf(const CheckedFetch::Headers& headers)
{
    return [headers](const QByteArray& name) {
        for (const auto& [key, value] : headers) {
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        }
        return QByteArray();
    };
}

} // namespace

PartFetch::PartFetch(const FetchedPartCache::Consulted& kept, CheckedFetch::Headers headers, bool blocksRendering,
                     QUrl page, std::shared_ptr<PartBuffer> body)
    : headers_(std::move(headers)), blocksRendering_(blocksRendering), page_(std::move(page)), body_(std::move(body)),
      fetchFrom_(kept.fetchFrom), validators_(kept.validators)
{
    moveToThread(FetchThread::instance().thread());
}

PartFetch::~PartFetch()
{
    if (!registered_)
        return;
    FetchThread& fetchThread = FetchThread::instance();
    fetchThread.remove(this);
    if (!site_.isEmpty())
        fetchThread.sites().done(site_);
    if (asked_)
        fetchThread.turnOver(this, turn_, blocksRendering_);
}

void PartFetch::start() { QMetaObject::invokeMethod(this, &PartFetch::run, Qt::QueuedConnection); }

void PartFetch::run()
{
    FetchThread& fetchThread = FetchThread::instance();
    setParent(fetchThread.root());
    fetchThread.add(this);
    registered_ = true;
    // Its name first: a part waiting for the resolver holds no turn.
    const QString host = fetchFrom_.host();
    if (host.isEmpty() || !QHostAddress(host).isNull())
        return askTurn();
    waitingForName_ = true;
    WhenHostAnswers(
        host, this, kHostLookupWaitMs,
        [this](HostAnswer found) {
            waitingForName_ = false;
            // A name with no address fails its part at once, without a
            // turn among the fetches.
            if (found && found->isEmpty())
                return fail(FetchRefusal::Failed);
            askTurn();
        },
        blocksRendering_);
}

void PartFetch::askTurn()
{
    if (over_)
        return;
    asked_ = true;
    FetchThread::instance().askTurn(this, blocksRendering_);
}

void PartFetch::fetchInTurn()
{
    if (!over_)
        fetch();
}

void PartFetch::fetch()
{
    FetchBounds bounds;
    bounds.mostMs = 0;
    bounds.mostIdleMs = kPartIdleMs;
    bounds.link = &FetchThread::instance().link();
    site_ = fetchFrom_.host().toLower();
    fetch_ = new CheckedFetch(FetchThread::instance().sites().take(site_), fetchFrom_, headers_ + validators_, bounds,
                              this);
    fetch_->setStreamed(true);
    fetch_->setPriority(blocksRendering_ ? QNetworkRequest::HighPriority : QNetworkRequest::LowPriority);
    const auto answerHeader = [this](const QByteArray& name) { return fetch_->answerHeader(name); };
    connect(fetch_, &CheckedFetch::redirected, this,
            [this](const QUrl& redirectFrom, int status, const QUrl& to, const CheckedFetch::Headers& headers) {
                FetchThread::instance().withCache([&](FetchedPartCache& cache) {
                    cache.storeRedirect(redirectFrom, headers_, status, HeaderOf(headers), to);
                });
            });
    connect(fetch_, &CheckedFetch::answered, this, [this, answerHeader](int status, const QByteArray& contentType) {
        if (status == 304) {
            // The kept version is the site's still.
            const std::optional<FetchedPartCache::Entry> kept =
                FetchThread::instance().withCache([&](FetchedPartCache& cache) {
                    cache.refresh(fetch_->finalAddress(), headers_, answerHeader);
                    const FetchedPartCache::Entry* entry = cache.find(fetch_->finalAddress(), headers_);
                    return entry ? std::optional(*entry) : std::nullopt;
                });
            fetch_->disconnect(this);
            if (kept)
                serveKept(kept->contentType, kept->body);
            else
                fail(FetchRefusal::Failed);
            return;
        }
        const QByteArray length = fetch_->answerHeader("Content-Length");
        keeping_ = FetchThread::instance().withCache([&](FetchedPartCache& cache) {
            return cache.storable(answerHeader, length.isEmpty() ? -1 : length.toLongLong());
        });
        emit answered(contentType);
    });
    connect(fetch_, &CheckedFetch::received, this, [this, answerHeader](const QByteArray& chunk) {
        body_->append(chunk);
        emit more();
        if (keeping_) {
            kept_ += chunk;
            // Too large to keep after all: the cache's bound for one part.
            keeping_ = FetchThread::instance().withCache(
                [&](FetchedPartCache& cache) { return cache.storable(answerHeader, kept_.size()); });
            if (!keeping_)
                kept_.clear();
        }
    });
    connect(fetch_, &CheckedFetch::fetched, this, [this, answerHeader](const QByteArray& contentType, const QByteArray&) {
        if (keeping_) {
            // Kept under the address it came from: one that redirected is
            // asked again unless its redirect may be kept.
            FetchThread::instance().withCache([&](FetchedPartCache& cache) {
                cache.store(fetch_->finalAddress(), headers_, contentType, answerHeader, kept_);
            });
        }
        finish();
    });
    connect(fetch_, &CheckedFetch::refused, this, &PartFetch::fail);
    fetch_->start();
}

void PartFetch::giveUpIfRenderingAndWaitingForName()
{
    if (!blocksRendering_ || over_)
        return;
    if (waitingForName_)
        return fail(FetchRefusal::Failed);
    if (fetch_ && fetch_->waitingForName())
        fetch_->giveUp(FetchRefusal::Failed);
}

void PartFetch::serveKept(const QByteArray& contentType, const QByteArray& body)
{
    emit answered(contentType);
    body_->append(body);
    finish();
}

void PartFetch::finish()
{
    over_ = true;
    body_->finish();
    emit more();
    deleteLater();
}

void PartFetch::fail(FetchRefusal why)
{
    if (std::exchange(over_, true))
        return;
    emit refused(why);
    deleteLater();
}

FetchedPartCache::Consulted ConsultFetchedParts(const QUrl& address, const CheckedFetch::Headers& headers)
{
    return FetchThread::instance().withCache([&](FetchedPartCache& cache) { return cache.consult(address, headers); });
}

void GiveUpRenderingPartsWaitingForNames(const QUrl& page)
{
    FetchThread& fetchThread = FetchThread::instance();
    if (fetchThread.stopped())
        return;
    QMetaObject::invokeMethod(
        fetchThread.root(),
        [page] {
            for (PartFetch* part : FetchThread::instance().partsOf(page))
                part->giveUpIfRenderingAndWaitingForName();
        },
        Qt::QueuedConnection);
}

void ForgetFetchedPartsForTests()
{
    FetchThread::instance().withCache([](FetchedPartCache& cache) { cache.clear(); });
}

} // namespace ff
