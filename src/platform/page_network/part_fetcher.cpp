#include "platform/page_network/part_fetcher.h"

#include "platform/page_network/host_lookup.h"
#include "platform/page_network/link_activity.h"
#include "platform/page_network/picture_pace.h"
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
// go first; pictures (and the other parts a page is painted without) take
// at most as many turns as the link carries (picture_pace.h). A part that
// has stalled holds none of these turns while it stalls.
constexpr int kMostPartsAtOnce = 128;
// Of a site's parts, those in flight at once, as a browser keeps six
// connections to a site: a picture beyond them waits for its turn without
// holding one, so that a site whose parts stall holds only its own.
constexpr int kMostSitePicturesAtOnce = 6;
// Parts that have stalled, still fetched beside those that take turns:
// their connections stay open (the site may yet send the rest), up to this
// many; beyond it a part that stalls keeps its turn.
constexpr int kMostStalledAtOnce = 128;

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
    // are out (and, for a picture, fewer than the link's pace of pictures,
    // and fewer than kMostSitePicturesAtOnce of its site's parts), else
    // once one of them has come back or stalled (fetch thread only). It
    // hears of its turn through fetchInTurn(), from the event loop.
    void askTurn(PartFetch* part)
    {
        (part->blocksRendering() ? waitingFirst_ : waiting_).push_back(part);
        giveTurns();
    }
    // A fetch is through with its turn, or no longer waits for one.
    void turnOver(PartFetch* part)
    {
        if (part->hasTurn()) {
            if (part->stalled())
                --stalled_;
            else
                counted(part, -1);
            if (--siteTurns_[part->turnSite()] <= 0)
                siteTurns_.remove(part->turnSite());
            giveTurns();
        } else {
            waitingFirst_.removeOne(part);
            waiting_.removeOne(part);
        }
    }
    // A fetch with a turn has brought nothing for a while: it keeps its
    // connection but gives its turn to the next, unless too many have
    // stalled already. Whether it did.
    bool stalls(PartFetch* part)
    {
        if (stalled_ >= kMostStalledAtOnce)
            return false;
        ++stalled_;
        counted(part, -1);
        giveTurns();
        return true;
    }
    // A stalled fetch brings bytes again: it counts again (the next turns
    // wait until it is under the bounds again).
    void goesOn(PartFetch* part)
    {
        --stalled_;
        counted(part, +1);
    }
    // How long a fetch may bring nothing before it counts as stalled.
    int stallMs() const { return int(pace_.stallMs()); }
    // A fetch's answer began to come, `ms` after its request went out.
    void headCame(qint64 ms)
    {
        if (ms < 0)
            return;
        pace_.headCame(ms);
        giveTurns();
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
    // `by` to the count of fetches with turns that have not stalled (and,
    // but for a style sheet, font or script, to that of pictures).
    void counted(const PartFetch* part, int by)
    {
        fetching_ += by;
        if (!part->blocksRendering())
            fetchingPictures_ += by;
    }
    // The first picture waiting whose site has a connection to spare.
    PartFetch* nextPicture()
    {
        for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
            if (siteTurns_.value((*it)->turnSite()) < kMostSitePicturesAtOnce) {
                PartFetch* next = *it;
                waiting_.erase(it);
                return next;
            }
        }
        return nullptr;
    }
    void giveTurns()
    {
        while (fetching_ < kMostPartsAtOnce) {
            PartFetch* next = nullptr;
            if (!waitingFirst_.isEmpty())
                next = waitingFirst_.takeFirst();
            else if (fetchingPictures_ < pace_.mostAtOnce())
                next = nextPicture();
            if (!next)
                return;
            counted(next, +1);
            ++siteTurns_[next->turnSite()];
            // Counted from now on, and given back as it goes, also should
            // it go before its turn comes (a page left).
            next->turnGiven();
            QMetaObject::invokeMethod(next, &PartFetch::fetchInTurn, Qt::QueuedConnection);
        }
    }

    int fetching_ = 0;         // fetches with turns that have not stalled
    int fetchingPictures_ = 0; // of them, those that do not block rendering
    int stalled_ = 0;          // fetches with turns that have stalled
    QHash<QString, int> siteTurns_; // fetches with turns, stalled or not, by their site
    PicturePace pace_;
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
        fetchThread.turnOver(this);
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
    turnSite_ = host.toLower();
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
    FetchThread::instance().askTurn(this);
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
    site_ = turnSite_;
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
    // Whether it is coming or has stalled, from now on.
    stall_.setSingleShot(true);
    connect(&stall_, &QTimer::timeout, this, &PartFetch::stallNow);
    stall_.start(FetchThread::instance().stallMs());
    connect(fetch_, &CheckedFetch::progressed, this, &PartFetch::comesOn);
    connect(fetch_, &CheckedFetch::answered, this, [this, answerHeader](int status, const QByteArray& contentType) {
        FetchThread::instance().headCame(fetch_->headAfterMs());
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

void PartFetch::stallNow()
{
    if (over_ || stalled_)
        return;
    stalled_ = FetchThread::instance().stalls(this);
    if (!stalled_)
        stall_.start(FetchThread::instance().stallMs());
}

void PartFetch::comesOn()
{
    if (over_)
        return;
    if (std::exchange(stalled_, false))
        FetchThread::instance().goesOn(this);
    stall_.start(FetchThread::instance().stallMs());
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
    stall_.stop();
    body_->finish();
    emit more();
    deleteLater();
}

void PartFetch::fail(FetchRefusal why)
{
    if (std::exchange(over_, true))
        return;
    stall_.stop();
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
