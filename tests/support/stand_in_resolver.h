#pragma once
// A resolver for tests of the program's lookups (SetHostResolver): a name
// with a label starting "silent" is answered only once the resolver is let
// go, with no address (a hotel's or an office's DNS that hangs); any other
// after `delayMs` (a slow resolver's time, on the lookup's thread), with
// `address`. Shared with the lookups' threads, which may outlive a test.

#include "platform/page_network/host_lookup.h"

#include <QHostAddress>
#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace ff::test {

struct StandInResolver : std::enable_shared_from_this<StandInResolver> {
    explicit StandInResolver(QHostAddress answer) : address(std::move(answer)) {}

    const QHostAddress address;
    std::atomic<int> delayMs{0};
    std::atomic<int> asked{0};

    static bool Silent(const QString& host)
    {
        return host.startsWith(QLatin1String("silent")) || host.contains(QLatin1String(".silent"));
    }

    HostResolver resolver()
    {
        return [self = shared_from_this()](const QString& host) {
            ++self->asked;
            if (Silent(host)) {
                std::unique_lock lock(self->mutex_);
                self->released_.wait(lock, [&] { return self->letGo_; });
                return QList<QHostAddress>{};
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(self->delayMs));
            return QList<QHostAddress>{self->address};
        };
    }
    // The silent names answer from now on.
    void release()
    {
        std::lock_guard lock(mutex_);
        letGo_ = true;
        released_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool letGo_ = false;
};

} // namespace ff::test
