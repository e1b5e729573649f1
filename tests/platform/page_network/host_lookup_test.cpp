// Looking names up for the program's fetches: nothing waits on the asker's
// thread, one lookup per name, a slow resolver is waited for, names that
// never answer keep no other name from being looked up, and what found
// nothing is asked again soon.
#include "platform/page_network/host_lookup.h"

#include "support/stand_in_resolver.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QObject>
#include <atomic>
#include <memory>
#include <mutex>

namespace ff {
namespace {

const QHostAddress kSiteAddress(QStringLiteral("192.0.2.7"));

// What a wait for the name answered, once it has.
struct Answer {
    bool came = false;
    HostAnswer found;
};

std::shared_ptr<Answer> Ask(const QString& host, QObject* context, int waitMs = kHostLookupWaitMs)
{
    auto answer = std::make_shared<Answer>();
    WhenHostAnswers(host, context, waitMs, [answer](HostAnswer found) {
        answer->found = std::move(found);
        answer->came = true;
    });
    return answer;
}

const HostAnswer kFound = QList<QHostAddress>{kSiteAddress};

class HostLookup : public ::testing::Test {
protected:
    void SetUp() override { SetHostResolver(resolver_->resolver()); }
    void TearDown() override
    {
        resolver_->release(); // the lookups' threads end
        SetHostResolver({});
    }
    std::shared_ptr<test::StandInResolver> resolver_ = std::make_shared<test::StandInResolver>(kSiteAddress);
    QObject context_;
};

TEST_F(HostLookup, AnAskerIsAnsweredOnItsOwnThreadWithoutWaitingAndANameIsLookedUpOnce)
{
    resolver_->delayMs = 100;
    const auto first = Ask(QStringLiteral("cdn.photos.example"), &context_);
    const auto second = Ask(QStringLiteral("CDN.photos.example"), &context_);
    EXPECT_FALSE(first->came) << "never inside the call";
    ASSERT_TRUE(test::WaitFor([&] { return first->came && second->came; }, 30000));
    EXPECT_EQ(first->found, kFound);
    EXPECT_EQ(second->found, kFound);
    // Kept: answered at once, without another lookup.
    const auto kept = Ask(QStringLiteral("cdn.photos.example"), &context_, 0);
    ASSERT_TRUE(test::WaitFor([&] { return kept->came; }, 30000));
    EXPECT_EQ(kept->found, kFound);
    EXPECT_EQ(resolver_->asked, 1);
}

TEST_F(HostLookup, ASlowResolverIsWaitedForAsTheEngineWouldFirstAndAfterManyQuickAnswers)
{
    // A page of sixteen names answered quickly, then names of a resolver
    // that takes 300 ms, and one that takes 600 ms: each is waited for.
    QList<std::shared_ptr<Answer>> answers;
    for (int i = 1; i <= 16; ++i)
        answers << Ask(QStringLiteral("img%1.quick.example").arg(i), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return std::all_of(answers.begin(), answers.end(), [](auto& a) { return a->came; }); },
                              30000));
    resolver_->delayMs = 300;
    LookUpHosts({QStringLiteral("static.slow.example"), QStringLiteral("img.slow.example")});
    const auto sheet = Ask(QStringLiteral("static.slow.example"), &context_);
    const auto picture = Ask(QStringLiteral("img.slow.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return sheet->came && picture->came; }, 30000));
    EXPECT_EQ(sheet->found, kFound);
    EXPECT_EQ(picture->found, kFound);
    resolver_->delayMs = 600;
    const auto late = Ask(QStringLiteral("new.slow.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return late->came; }, 30000));
    EXPECT_EQ(late->found, kFound);
}

TEST_F(HostLookup, NamesThatNeverAnswerKeepNoOtherNameFromBeingLookedUp)
{
    // A page naming hundreds of hosts its resolver never answers, and a
    // hundred of them asked for by its parts.
    QStringList silent;
    for (int i = 1; i <= 400; ++i)
        silent << QStringLiteral("silent%1.trackers.example").arg(i);
    LookUpHosts(silent);
    QList<std::shared_ptr<Answer>> held;
    for (int i = 1; i <= 90; ++i)
        held << Ask(silent[i * 4 - 1], &context_);
    // Work stays bounded: the page's names wait their turn.
    EXPECT_TRUE(test::WaitFor([] { return CurrentHostLookupLoad().running >= 90; }, 30000));
    EXPECT_LE(CurrentHostLookupLoad().running, 128);
    EXPECT_GT(CurrentHostLookupLoad().queued, 200);
    // A name that answers is still looked up, and answered.
    const auto good = Ask(QStringLiteral("static.listing.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return good->came; }, 30000));
    EXPECT_EQ(good->found, kFound);
    EXPECT_TRUE(std::none_of(held.begin(), held.end(), [](auto& a) { return a->came; }));
    // Once the resolver gives up on them, every waiter hears that the name
    // has no address.
    resolver_->release();
    ASSERT_TRUE(test::WaitFor([&] { return std::all_of(held.begin(), held.end(), [](auto& a) { return a->came; }); },
                              60000));
    EXPECT_EQ(held.first()->found, HostAnswer(QList<QHostAddress>{}));
}

TEST_F(HostLookup, ANameAPartWaitsForIsLookedUpAtOnceWhileHundredsOfSilentOnesPend)
{
    // A gallery of two hundred pictures at names that never answer, every
    // one of them waited for by its part; then the next page's style sheet.
    QList<std::shared_ptr<Answer>> held;
    for (int i = 1; i <= 200; ++i)
        held << Ask(QStringLiteral("silent%1.gallery.example").arg(i), &context_);
    ASSERT_TRUE(test::WaitFor([] { return CurrentHostLookupLoad().running >= 200; }, 30000));
    const auto sheet = Ask(QStringLiteral("static.next-listing.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return sheet->came; }, 30000));
    EXPECT_EQ(sheet->found, kFound);
    EXPECT_TRUE(std::none_of(held.begin(), held.end(), [](auto& a) { return a->came; }));
}

TEST_F(HostLookup, ANameThatFoundNothingIsAskedAgainAfterAFewSeconds)
{
    resolver_->release(); // "silent" names answer at once, with nothing
    const auto nothing = Ask(QStringLiteral("silent.offline.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return nothing->came; }, 30000));
    EXPECT_EQ(nothing->found, HostAnswer(QList<QHostAddress>{}));
    const auto soon = Ask(QStringLiteral("silent.offline.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return soon->came; }, 30000));
    EXPECT_EQ(resolver_->asked, 1) << "kept a moment";
    // The network may be back: a page shown again a few seconds on asks.
    PassHostLookupTimeForTests(5000);
    const auto again = Ask(QStringLiteral("silent.offline.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return again->came; }, 30000));
    EXPECT_EQ(resolver_->asked, 2);
    // A name found is kept longer.
    const auto found = Ask(QStringLiteral("cdn.photos.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return found->came; }, 30000));
    PassHostLookupTimeForTests(5000);
    const auto stillKept = Ask(QStringLiteral("cdn.photos.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return stillKept->came; }, 30000));
    EXPECT_EQ(resolver_->asked, 3);
}

TEST_F(HostLookup, AnAnswerMayAskAgainAndNothingIsCalledOnceTheAskerIsGone)
{
    bool called = false;
    {
        QObject gone;
        WhenHostAnswers(QStringLiteral("gone.example"), &gone, kHostLookupWaitMs, [&](HostAnswer) { called = true; });
    }
    // Called outside the module's lock: asking again from the answer works.
    std::shared_ptr<Answer> inner;
    bool outer = false;
    WhenHostAnswers(QStringLiteral("gone.example"), &context_, kHostLookupWaitMs, [&](HostAnswer) {
        outer = true;
        inner = Ask(QStringLiteral("next.example"), &context_);
    });
    ASSERT_TRUE(test::WaitFor([&] { return outer && inner && inner->came; }, 30000));
    EXPECT_EQ(inner->found, kFound);
    EXPECT_FALSE(called);
}

TEST_F(HostLookup, AWaitHasABound)
{
    const auto bounded = Ask(QStringLiteral("silent.hung.example"), &context_, 50);
    ASSERT_TRUE(test::WaitFor([&] { return bounded->came; }, 30000));
    EXPECT_EQ(bounded->found, std::nullopt);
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
