// Looking names up for the program's fetches: nothing waits on the asker's
// thread, one lookup per name, a slow resolver is waited for, the resolver
// is asked a few questions at a time and again when one gets no answer,
// names that never answer keep a style sheet's name from waiting long, a
// resolver silent for a while is waited for and one silent for good is not
// asked the same again, a page left gives its place in line to the next,
// and what found nothing is asked again soon.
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

std::shared_ptr<Answer> Ask(const QString& host, QObject* context, int waitMs = kHostLookupWaitMs,
                            bool blocksRendering = false)
{
    auto answer = std::make_shared<Answer>();
    WhenHostAnswers(
        host, context, waitMs,
        [answer](HostAnswer found) {
            answer->found = std::move(found);
            answer->came = true;
        },
        blocksRendering);
    return answer;
}

bool AllCame(const QList<std::shared_ptr<Answer>>& answers)
{
    return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a->came; });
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

TEST_F(HostLookup, AResolverThatAnswersOnlySoManyAtOnceLosesNoNameOfAPageOfHundreds)
{
    // A home router's resolver: ten questions at once, 30 ms each; those
    // past ten are dropped. A page names 600 sites and its parts ask for
    // each of them.
    resolver_->mostAtOnce = 10;
    resolver_->delayMs = 30;
    QStringList names;
    for (int i = 1; i <= 600; ++i)
        names << QStringLiteral("img%1.site%1.example").arg(i);
    LookUpHosts(names);
    QList<std::shared_ptr<Answer>> answers;
    for (const QString& name : names)
        answers << Ask(name, &context_);
    ASSERT_TRUE(test::WaitFor([&] { return AllCame(answers); }, 60000));
    EXPECT_TRUE(std::all_of(answers.begin(), answers.end(), [](auto& a) { return a->found == kFound; }));
    EXPECT_EQ(resolver_->dropped, 0) << "asked a few at a time";
    EXPECT_EQ(resolver_->asked, 600);
}

TEST_F(HostLookup, AQuestionThatGetsNoAnswerIsAskedAgainWhileTheResolverAnswersOthers)
{
    // A lossy link loses the first question of twenty names among forty:
    // once the resolver says at once to try again, once the question is
    // never heard of (its asker would wait many seconds).
    resolver_->dropsFirstQuestions = true;
    for (const int heardMs : {0, 20000}) {
        SetHostResolver(resolver_->resolver());
        resolver_->dropHeardMs = heardMs;
        resolver_->asked = 0;
        QList<std::shared_ptr<Answer>> answers;
        for (int i = 1; i <= 20; ++i) {
            answers << Ask(QStringLiteral("lossy%1.photos%2.example").arg(i).arg(heardMs), &context_);
            answers << Ask(QStringLiteral("img%1.photos%2.example").arg(i).arg(heardMs), &context_);
        }
        ASSERT_TRUE(test::WaitFor([&] { return AllCame(answers); }, 15000)) << heardMs;
        EXPECT_TRUE(std::all_of(answers.begin(), answers.end(), [](auto& a) { return a->found == kFound; }))
            << heardMs;
        EXPECT_EQ(resolver_->asked, 60) << heardMs;
    }
}

TEST_F(HostLookup, NamesLeftUnansweredWhileTheResolverWasSilentAreAskedAgainOnceItAnswers)
{
    // A hotel's network just joined: its resolver drops every question for
    // a while, and the system's resolver gives each up after its tries.
    // The page's pictures, its style sheets and its names looked up ahead.
    resolver_->deaf = true;
    resolver_->deafHeardMs = 1500;
    QList<std::shared_ptr<Answer>> answers;
    QStringList ahead;
    for (int i = 1; i <= 16; ++i)
        answers << Ask(QStringLiteral("img%1.listing-photos.example").arg(i), &context_);
    for (int i = 1; i <= 4; ++i)
        answers << Ask(QStringLiteral("static%1.listing-assets.example").arg(i), &context_, kHostLookupWaitMs, true);
    for (int i = 1; i <= 10; ++i)
        ahead << QStringLiteral("cdn%1.listing-maps.example").arg(i);
    LookUpHosts(ahead);
    // Every name's question comes back unanswered, and the resolver is
    // asked whether it answers at all, in vain.
    ASSERT_TRUE(test::WaitFor(
        [&] { return resolver_->unheard >= 30 && resolver_->probed >= 2 && CurrentHostLookupLoad().unheard == 30; },
        30000));
    EXPECT_EQ(resolver_->asked, 30) << "not asked the same again while it answers nothing";
    EXPECT_TRUE(std::none_of(answers.begin(), answers.end(), [](auto& a) { return a->came; }))
        << "their parts wait for it";
    EXPECT_GT(ResolverSilentMs(kMostResolverSilenceMs), 0);
    // It answers: every name is asked again and found.
    resolver_->deaf = false;
    ASSERT_TRUE(test::WaitFor([&] { return AllCame(answers); }, 30000));
    EXPECT_TRUE(std::all_of(answers.begin(), answers.end(), [](auto& a) { return a->found == kFound; }));
    ASSERT_TRUE(test::WaitFor([] { return CurrentHostLookupLoad().queued == 0 && CurrentHostLookupLoad().asking == 0; }));
    EXPECT_EQ(resolver_->asked, 60);
    // The next page of the same sites finds every name kept.
    const auto next = Ask(QStringLiteral("cdn7.listing-maps.example"), &context_, 0);
    ASSERT_TRUE(test::WaitFor([&] { return next->came; }, 30000));
    EXPECT_EQ(next->found, kFound);
    EXPECT_EQ(resolver_->asked, 60);
}

TEST_F(HostLookup, AResolverThatAnswersNothingIsNotAskedTheSameAgainAndIsForgivenOnceItAnswers)
{
    // Every question is dropped, for good: another would only wait the
    // resolver's silence out again (some ten seconds).
    resolver_->deaf = true;
    resolver_->deafHeardMs = 1500;
    QList<std::shared_ptr<Answer>> held;
    for (int i = 1; i <= 12; ++i)
        held << Ask(QStringLiteral("img%1.hotel-photos.example").arg(i), &context_);
    ASSERT_TRUE(test::WaitFor(
        [&] { return resolver_->unheard >= 12 && resolver_->probed >= 1 && CurrentHostLookupLoad().unheard == 12; },
        30000));
    EXPECT_TRUE(std::none_of(held.begin(), held.end(), [](auto& a) { return a->came; }));
    // Silent past its bound: taken to have gone, each name has no address,
    // asked once.
    PassHostLookupTimeForTests(kMostResolverSilenceMs);
    ASSERT_TRUE(test::WaitFor([&] { return AllCame(held); }, 30000));
    EXPECT_EQ(held.first()->found, HostAnswer(QList<QHostAddress>{}));
    EXPECT_EQ(resolver_->asked, 12);
    // The page's next part at one of those names, seconds later, is not
    // made to wait the silence out again.
    PassHostLookupTimeForTests(5000);
    const auto later = Ask(QStringLiteral("img7.hotel-photos.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return later->came; }, 30000));
    EXPECT_EQ(later->found, HostAnswer(QList<QHostAddress>{}));
    EXPECT_EQ(resolver_->asked, 12);
    // Once the resolver answers a question, the names it never answered are
    // asked again.
    resolver_->deaf = false;
    const auto fresh = Ask(QStringLiteral("img13.hotel-photos.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return fresh->came; }, 30000));
    EXPECT_EQ(fresh->found, kFound);
    const auto again = Ask(QStringLiteral("img7.hotel-photos.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return again->came; }, 30000));
    EXPECT_EQ(again->found, kFound);
    EXPECT_EQ(resolver_->asked, 14);
}

TEST_F(HostLookup, APageLeftGivesItsPlaceInLineToTheNextPage)
{
    // A page naming 300 hosts that never answer, a hundred of them waited
    // for by its pictures, its questions under way filling every thread the
    // lookups take.
    int browserPage = 0; // the asker
    QStringList silent;
    for (int i = 1; i <= 300; ++i)
        silent << QStringLiteral("silent%1.trackers.example").arg(i);
    LookUpHosts(silent, &browserPage, 1);
    auto pictures = std::make_unique<QObject>();
    for (int i = 0; i < 100; ++i)
        Ask(silent[i * 3], pictures.get());
    ASSERT_TRUE(test::WaitFor(
        [] {
            if (CurrentHostLookupLoad().threads >= 128)
                return true;
            PassHostLookupTimeForTests(1000); // their turns pass
            return false;
        },
        30000));
    EXPECT_GT(CurrentHostLookupLoad().queued, 100);
    // The user goes on to the next page: the left page's pictures are
    // dropped, and its names looked up ahead with them.
    pictures.reset();
    LookUpHosts({}, &browserPage, 2);
    HostLookupLoad load = CurrentHostLookupLoad();
    EXPECT_EQ(load.queued, 0);
    EXPECT_EQ(load.asking, 0);
    EXPECT_LE(load.running, 1) << "their questions still under way hold no thread of the next page's";
    const int askedAtLeaving = resolver_->asked;
    // Its list of names, come late from the thread that read it, is
    // dropped too.
    LookUpHosts(silent.mid(200), &browserPage, 1);
    // The next page's names are asked at once and answered.
    QStringList next;
    for (int i = 1; i <= 12; ++i)
        next << QStringLiteral("img%1.next-listing.example").arg(i);
    next << QStringLiteral("static.next-listing.example");
    LookUpHosts(next, &browserPage, 2);
    QList<std::shared_ptr<Answer>> answers;
    for (const QString& name : next)
        answers << Ask(name, &context_, kHostLookupWaitMs, name.startsWith(QLatin1String("static")));
    ASSERT_TRUE(test::WaitFor([&] { return AllCame(answers); }, 30000));
    EXPECT_TRUE(std::all_of(answers.begin(), answers.end(), [](auto& a) { return a->found == kFound; }));
    // Of the left page's names, only questions started before it was left
    // may still have reached the resolver since (their threads were on
    // their way): a turn's worth, not its hundreds of names in line.
    EXPECT_GE(resolver_->asked, askedAtLeaving + 13);
    EXPECT_LE(resolver_->asked, askedAtLeaving + 13 + 16) << "the left page's names are asked no more";
}

TEST_F(HostLookup, NamesThatNeverAnswerHoldAFewTurnsAndAStyleSheetsNameGoesFirst)
{
    // A page naming hundreds of hosts its resolver never answers, and a
    // gallery of 200 of them waited for by their pictures.
    QStringList silent;
    for (int i = 1; i <= 400; ++i)
        silent << QStringLiteral("silent%1.trackers.example").arg(i);
    LookUpHosts(silent);
    QList<std::shared_ptr<Answer>> held;
    for (int i = 1; i <= 200; ++i)
        held << Ask(silent[i * 2 - 1], &context_);
    // A few questions at a time; the rest wait their turn.
    ASSERT_TRUE(test::WaitFor([] { return CurrentHostLookupLoad().asking == 8; }, 30000));
    EXPECT_GT(CurrentHostLookupLoad().queued, 300);
    // The next page's style sheet is looked up before them, and answered.
    const auto sheet = Ask(QStringLiteral("static.next-listing.example"), &context_, kHostLookupWaitMs, true);
    ASSERT_TRUE(test::WaitFor([&] { return sheet->came; }, 30000));
    EXPECT_EQ(sheet->found, kFound);
    const HostLookupLoad load = CurrentHostLookupLoad();
    EXPECT_LE(load.asking, 8);
    EXPECT_LE(load.running, 128);
    EXPECT_TRUE(std::none_of(held.begin(), held.end(), [](auto& a) { return a->came; }));
    // Once the resolver gives up on them, every waiter hears that the name
    // has no address.
    resolver_->release();
    ASSERT_TRUE(test::WaitFor([&] { return AllCame(held); }, 60000));
    EXPECT_EQ(held.first()->found, HostAnswer(QList<QHostAddress>{}));
    EXPECT_EQ(held.last()->found, HostAnswer(QList<QHostAddress>{}));
}

TEST_F(HostLookup, ANameThatFoundNothingIsAskedAgainAfterAFewSeconds)
{
    const auto nothing = Ask(QStringLiteral("nxdomain.offline.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return nothing->came; }, 30000));
    EXPECT_EQ(nothing->found, HostAnswer(QList<QHostAddress>{}));
    const auto soon = Ask(QStringLiteral("nxdomain.offline.example"), &context_);
    ASSERT_TRUE(test::WaitFor([&] { return soon->came; }, 30000));
    EXPECT_EQ(resolver_->asked, 1) << "kept a moment";
    // The network may be back: a page shown again a few seconds on asks.
    PassHostLookupTimeForTests(5000);
    const auto again = Ask(QStringLiteral("nxdomain.offline.example"), &context_);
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
