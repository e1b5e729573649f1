#include "platform/browser/host_lookup.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostInfo>
#include <algorithm>
#include <chrono>
#include <condition_variable>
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

struct Lookup {
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    QList<QHostAddress> addresses;
    QElapsedTimer age; // since the lookup started
};

struct Lookups {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<Lookup>> byName;
    HostResolver resolver;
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

bool Done(Lookup& lookup)
{
    std::lock_guard lock(lookup.mutex);
    return lookup.done;
}

// The lookup of `host` under way or kept, else a new one; null when too
// many are under way.
std::shared_ptr<Lookup> LookupOf(const QString& host)
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    if (const auto kept = state.byName.constFind(host); kept != state.byName.cend()) {
        if (!Done(**kept) || (*kept)->age.elapsed() < kKeptMs)
            return *kept;
    }
    if (state.byName.size() >= kMostNames) {
        state.byName.removeIf([](const auto& entry) { return Done(*entry.value()); });
        if (state.byName.size() >= kMostNames)
            return nullptr;
    }
    auto lookup = std::make_shared<Lookup>();
    lookup->age.start();
    const HostResolver resolve = state.resolver ? state.resolver : HostResolver(SystemResolver);
    try {
        std::thread([lookup, resolve, host] {
            QList<QHostAddress> addresses = resolve(host);
            std::lock_guard done(lookup->mutex);
            lookup->addresses = std::move(addresses);
            lookup->done = true;
            lookup->answered.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return nullptr; // no thread to be had: the name stays unknown
    }
    state.byName.insert(host, lookup);
    return lookup;
}

} // namespace

std::optional<QList<QHostAddress>> AddressesOfHost(const QString& host, int waitMs)
{
    const std::shared_ptr<Lookup> lookup = LookupOf(host.toLower());
    if (!lookup)
        return std::nullopt;
    std::unique_lock lock(lookup->mutex);
    // Measured from the lookup's start, so the requests after the first to
    // a name that does not answer wait for nothing more.
    const auto left = std::chrono::milliseconds(std::max<qint64>(waitMs - lookup->age.elapsed(), 0));
    if (!lookup->answered.wait_for(lock, left, [&] { return lookup->done; }))
        return std::nullopt;
    return lookup->addresses;
}

void SetHostResolver(HostResolver resolver)
{
    Lookups& state = State();
    std::lock_guard lock(state.mutex);
    state.resolver = std::move(resolver);
    state.byName.clear();
}

} // namespace ff
