// Looking names up for the program's fetches: nothing waits on the asker's
// thread, one lookup per name, and a page's part waits for a name as long
// as the resolver's recent answers say it may need.
#include "platform/page_network/host_lookup.h"

#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace ff {
namespace {

// A resolver that answers only once it is let go (or never).
struct HeldResolver {
    std::mutex mutex;
    std::condition_variable released;
    bool letGo = false;
    std::atomic<int> asked{0};

    HostResolver resolver()
    {
        return [this](const QString&) {
            ++asked;
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return letGo; });
            return QList<QHostAddress>{QHostAddress(QStringLiteral("192.0.2.7"))};
        };
    }
    void release()
    {
        std::lock_guard lock(mutex);
        letGo = true;
        released.notify_all();
    }
};

// What a wait for the name answered, once it has.
struct Answer {
    bool came = false;
    HostAnswer found;
};

std::shared_ptr<Answer> Ask(const QString& host, QObject* context, int waitMs)
{
    auto answer = std::make_shared<Answer>();
    WhenHostAnswers(host, context, waitMs, [answer](HostAnswer found) {
        answer->found = std::move(found);
        answer->came = true;
    });
    return answer;
}

class HostLookup : public ::testing::Test {
protected:
    void TearDown() override
    {
        held_->release(); // the lookups' threads end
        SetHostResolver({});
    }
    std::shared_ptr<HeldResolver> held_ = std::make_shared<HeldResolver>();
    QObject context_;
};

TEST_F(HostLookup, ASlowNameIsWaitedForABoundedTimeWithoutHoldingTheThread)
{
    SetHostResolver(held_->resolver());
    const auto first = Ask(QStringLiteral("slow.example"), &context_, 50);
    const auto later = Ask(QStringLiteral("SLOW.example"), &context_, 60000);
    EXPECT_FALSE(first->came) << "never inside the call";
    ASSERT_TRUE(test::WaitFor([&] { return first->came; }, 30000));
    EXPECT_EQ(first->found, std::nullopt) << "not answered in time";
    // Both asked before the resolver answers: the asker's thread never
    // waited for it.
    EXPECT_FALSE(later->came);
    held_->release();
    ASSERT_TRUE(test::WaitFor([&] { return later->came; }, 30000));
    EXPECT_EQ(later->found, HostAnswer(QList<QHostAddress>{QHostAddress(QStringLiteral("192.0.2.7"))}));
    // Kept: answered at once, without another lookup.
    const auto kept = Ask(QStringLiteral("slow.example"), &context_, 0);
    ASSERT_TRUE(test::WaitFor([&] { return kept->came; }, 30000));
    EXPECT_EQ(kept->found, later->found);
    EXPECT_EQ(held_->asked, 1);
}

TEST_F(HostLookup, APagesNamesAreLookedUpTogetherAndWaitedForAsLongAsTheResolverNeeds)
{
    SetHostResolver(held_->resolver());
    LookUpHosts({QStringLiteral("img1.photos.example"), QStringLiteral("img2.photos.example")});
    EXPECT_TRUE(test::WaitFor([&] { return held_->asked == 2; }, 30000)) << "both under way at once";
    // A resolver not heard from yet gets the least patience.
    EXPECT_EQ(LookupPatienceMs(), kLeastLookupPatienceMs);
    const auto waiting = Ask(QStringLiteral("img1.photos.example"), &context_, LookupPatienceMs());
    ASSERT_TRUE(test::WaitFor([&] { return waiting->came; }, 30000));
    EXPECT_EQ(waiting->found, std::nullopt);
    EXPECT_EQ(held_->asked, 2) << "no second lookup of a name under way";
    // Its answers, however late, teach it: a slow resolver is waited for
    // longer from then on, within the bound.
    held_->release();
    EXPECT_TRUE(test::WaitFor([&] { return LookupPatienceMs() > kLeastLookupPatienceMs; }, 30000));
    EXPECT_LE(LookupPatienceMs(), kHostLookupWaitMs);
}

TEST_F(HostLookup, NothingIsCalledOnceTheAskerIsGone)
{
    SetHostResolver(held_->resolver());
    bool called = false;
    {
        QObject gone;
        WhenHostAnswers(QStringLiteral("slow.example"), &gone, 60000, [&](HostAnswer) { called = true; });
    }
    held_->release();
    const auto after = Ask(QStringLiteral("slow.example"), &context_, 60000);
    ASSERT_TRUE(test::WaitFor([&] { return after->came; }, 30000));
    EXPECT_FALSE(called);
}

TEST(HostLookupSystem, TheSystemResolverReadsTheHostsFile)
{
    QObject context;
    const auto answer = Ask(QStringLiteral("localhost"), &context, 60000);
    ASSERT_TRUE(test::WaitFor([&] { return answer->came; }, 60000));
    ASSERT_TRUE(answer->found.has_value());
    ASSERT_FALSE(answer->found->isEmpty());
    EXPECT_TRUE(answer->found->first().isLoopback());
}

} // namespace
} // namespace ff
