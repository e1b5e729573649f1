#include "platform/page_network/host_lookup.h"

#include <QHash>
#include <QHostInfo>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace ff {

namespace {

// A name's addresses are kept about as long as the engine's own resolver
// keeps them.
constexpr qint64 kKeptMs = 60 * 1000;
// Bounds the names kept, and so the lookups under way at once: a resolver
// that never answers ties up no more threads than this.
constexpr int kMostNames = 256;
// The resolver's recent answers that its patience is learned from, and how
// many times the slowest of them a part waits.
constexpr int kAnswersRemembered = 16;
constexpr int kPatienceTimes = 3;

qint64 NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Lookup {
    qint64 startedMs = 0;
    bool done = false;
    QList<QHostAddress> addresses;
};

// Tells every waiter, on its own thread, that a lookup answered or was given
// up. A signal, because a queued connection is the one way to reach an
// object of another thread that may be going away meanwhile.
class LookupNews final : public QObject {
    Q_OBJECT
signals:
    void changed(const QString& host);
};

struct Lookups {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<Lookup>> byName;
    HostResolver resolver;
    LookupNews news;
    QList<qint64> answerMs; // the latest answers' times, oldest first
};

// Never destroyed: a lookup's thread may still be waiting on the resolver
// when the program ends.
Lookups& State()
{
    static auto* lookups = new Lookups;
    return *lookups;
}

QList<QHostAddress> SystemResolver(const QString& host)
{
    const QHostInfo info = QHostInfo::fromName(host);
    return info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>{};
}

bool Kept(const Lookup& lookup, qint64 now) { return !lookup.done || now - lookup.startedMs < kKeptMs; }

// The lookup of `host` under way or kept, else a new one; null when too
// many are under way or no thread is to be had. Called with the state's
// mutex held.
std::shared_ptr<Lookup> LookupOf(Lookups& state, const QString& host)
{
    const qint64 now = NowMs();
    if (const auto kept = state.byName.constFind(host); kept != state.byName.cend() && Kept(**kept, now))
        return *kept;
    if (state.byName.size() >= kMostNames) {
        state.byName.removeIf([now](const auto& entry) { return !Kept(*entry.value(), now) || entry.value()->done; });
        if (state.byName.size() >= kMostNames)
            return nullptr;
    }
    auto lookup = std::make_shared<Lookup>();
    lookup->startedMs = now;
    const HostResolver resolve = state.resolver ? state.resolver : HostResolver(SystemResolver);
    try {
        std::thread([lookup, resolve, host] {
            QList<QHostAddress> addresses = resolve(host);
            Lookups& lookups = State();
            {
                std::lock_guard done(lookups.mutex);
                lookup->addresses = std::move(addresses);
                lookup->done = true;
                lookups.answerMs.append(NowMs() - lookup->startedMs);
                if (lookups.answerMs.size() > kAnswersRemembered)
                    lookups.answerMs.removeFirst();
            }
            emit lookups.news.changed(host);
        }).detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    state.byName.insert(host, lookup);
    return lookup;
}

QString KeyOf(const QString& host) { return host.toLower(); }

// One waiter for one name: answers once, from the news of its lookup or its
// own deadline, on the thread of the object it belongs to.
class HostWait final : public QObject {
public:
    HostWait(QString host, std::shared_ptr<Lookup> lookup, int waitMs, std::function<void(HostAnswer)> answered,
             QObject* context)
        : QObject(context), host_(std::move(host)), lookup_(std::move(lookup)), answered_(std::move(answered))
    {
        deadlineMs_ = lookup_ ? lookup_->startedMs + waitMs : 0;
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &HostWait::look);
        // Queued whatever thread the news comes from: an answer never comes
        // inside another call of this module.
        connect(
            &State().news, &LookupNews::changed, this,
            [this](const QString& host) {
                if (host == host_)
                    look();
            },
            Qt::QueuedConnection);
        // Never inside the caller's own call.
        QTimer::singleShot(0, this, &HostWait::look);
    }

private:
    void look()
    {
        if (!answered_)
            return;
        if (lookup_) {
            std::lock_guard lock(State().mutex);
            if (lookup_->done)
                return answer(lookup_->addresses);
        }
        const qint64 left = deadlineMs_ - NowMs();
        if (left <= 0)
            return answer(std::nullopt);
        timer_.start(static_cast<int>(std::min<qint64>(left, std::numeric_limits<int>::max())));
    }
    void answer(HostAnswer found)
    {
        timer_.stop();
        const auto answered = std::exchange(answered_, nullptr);
        deleteLater();
        answered(std::move(found));
    }

    QString host_;
    std::shared_ptr<Lookup> lookup_; // null: no lookup could be started
    qint64 deadlineMs_ = 0;
    std::function<void(HostAnswer)> answered_;
    QTimer timer_;
};

} // namespace

void LookUpHosts(const QStringList& hosts)
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    for (const QString& host : hosts)
        LookupOf(state, KeyOf(host));
}

void WhenHostAnswers(const QString& host, QObject* context, int waitMs, std::function<void(HostAnswer)> answered)
{
    const QString key = KeyOf(host);
    std::shared_ptr<Lookup> lookup;
    {
        Lookups& state = State();
        std::lock_guard lock(state.mutex);
        lookup = LookupOf(state, key);
    }
    new HostWait(key, std::move(lookup), waitMs, std::move(answered), context);
}

int LookupPatienceMs()
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    const qint64 slowest = state.answerMs.isEmpty() ? 0 : *std::max_element(state.answerMs.begin(), state.answerMs.end());
    return static_cast<int>(std::clamp<qint64>(slowest * kPatienceTimes, kLeastLookupPatienceMs, kHostLookupWaitMs));
}

void SetHostResolver(HostResolver resolver)
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    state.resolver = std::move(resolver);
    state.byName.clear();
    state.answerMs.clear();
}

} // namespace ff

#include "host_lookup.moc"
