#pragma once
// A resolver for tests of the program's lookups (SetHostResolver): a name
// with a label starting "silent" gets no answer until the resolver is let
// go, and then none either (a hotel's or an office's DNS that hangs); one
// starting "nxdomain" is answered at once that it does not exist; any
// other gets `address` after `delayMs` (a slow resolver's time, on the
// lookup's thread). Like a home router's resolver it may answer only so
// many questions at once (`mostAtOnce`) and drop the rest, or lose the
// first question of each name with a label starting "lossy"
// (`dropsFirstQuestions`, a lossy link): the asker of a dropped question
// hears nothing for `dropHeardMs`, then no answer. While `deaf`, it
// answers nothing at all, not even whether it answers (kResolverProbe): a
// network just joined, or one whose resolver has gone; the asker hears
// nothing for `deafHeardMs` (the system's resolver giving up after its
// tries), then no answer. `asked` counts the questions for names, `probed`
// those asking whether it answers at all.
// Shared with the lookups' threads, which may outlive a test.

#include "platform/page_network/host_lookup.h"

#include <QHostAddress>
#include <QSet>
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
    std::atomic<int> mostAtOnce{0}; // 0: any number
    std::atomic<bool> dropsFirstQuestions{false};
    std::atomic<int> dropHeardMs{0};
    std::atomic<bool> deaf{false};
    std::atomic<int> deafHeardMs{0};
    std::atomic<int> asked{0};
    std::atomic<int> probed{0};
    std::atomic<int> dropped{0};
    std::atomic<int> unheard{0}; // questions for names back unanswered while deaf
    std::atomic<int> mostAnswering{0}; // the most questions it answered at once

    static bool Silent(const QString& host)
    {
        return host.startsWith(QLatin1String("silent")) || host.contains(QLatin1String(".silent"));
    }

    HostResolver resolver()
    {
        return [self = shared_from_this()](const QString& host) -> HostAnswer {
            const bool probe = host == QLatin1String(kResolverProbe);
            ++(probe ? self->probed : self->asked);
            if (self->deaf) {
                std::unique_lock lock(self->mutex_);
                self->released_.wait_for(lock, std::chrono::milliseconds(self->deafHeardMs), [&] { return self->letGo_; });
                if (!probe)
                    ++self->unheard;
                return std::nullopt;
            }
            if (probe)
                return QList<QHostAddress>{}; // the root's servers: kept, answered at once
            if (Silent(host)) {
                std::unique_lock lock(self->mutex_);
                self->released_.wait(lock, [&] { return self->letGo_; });
                return std::nullopt;
            }
            if (host.startsWith(QLatin1String("nxdomain")))
                return QList<QHostAddress>{};
            if (self->drops(host)) {
                ++self->dropped;
                std::unique_lock lock(self->mutex_);
                self->released_.wait_for(lock, std::chrono::milliseconds(self->dropHeardMs), [&] { return self->letGo_; });
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(self->delayMs));
            --self->answering_;
            return QList<QHostAddress>{self->address};
        };
    }
    // The silent names answer from now on (with no answer), and so do the
    // questions it dropped or was deaf to: the lookups' threads end.
    void release()
    {
        std::lock_guard lock(mutex_);
        letGo_ = true;
        released_.notify_all();
    }

private:
    // Whether the question is dropped; one that is not is being answered.
    bool drops(const QString& host)
    {
        if (dropsFirstQuestions && (host.startsWith(QLatin1String("lossy")) || host.contains(QLatin1String(".lossy")))) {
            std::lock_guard lock(mutex_);
            if (!heard_.contains(host)) {
                heard_.insert(host);
                return true;
            }
        }
        const int now = ++answering_;
        if (mostAtOnce > 0 && now > mostAtOnce) {
            --answering_;
            return true;
        }
        for (int most = mostAnswering; now > most && !mostAnswering.compare_exchange_weak(most, now);) {
        }
        return false;
    }

    std::mutex mutex_;
    std::condition_variable released_;
    bool letGo_ = false;
    QSet<QString> heard_;
    std::atomic<int> answering_{0};
};

} // namespace ff::test
