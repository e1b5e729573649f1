// The link against the report peer, a second process on the real socket:
// each transaction, each error number, and the bound on every wait.
#include "common/app_error.h"
#include "platform/dde_link/dde_link.h"
#include "platform/dde_link/dde_silence.h"
#include "platform/dde_link/dde_wire.h"
#include "support/report_peer_process.h"
#include "support/other_user.h"
#include "support/temp_drive_root.h"
#include "support/wait_for.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QJsonArray>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ff {
namespace {

using test::ReportPeerProcess;
using test::TempDriveRoot;

// Drives the peer process: the reports, forms, fields, variables and macro variables it serves. It
// also lists the items on which it refuses, never answers, dies, sends one of the malformed
// answers below, answers twice, or waits 400 ms first. Each test picks a behaviour by the item it
// asks for.
QJsonObject Script()
{
    return QJsonObject{
        {"reports", QJsonArray{"/home/ann/Reports/12 Oak.zap"}},
        {"forms", QJsonArray{"DT3", "ER4"}},
        {"fields", QJsonObject{{"DT3|42|2", "12 Oak St"}, {"DT3|42|3", QString::fromUtf8("5 Königsallee – Süd")}}},
        {"variables", QJsonObject{{"SC_1", "1 Elm Rd"}}},
        {"macros", QJsonObject{{"KVDSALE1.BAS", QJsonObject{{"SC_2", "2 Elm Rd"}}}}},
        {"refuse", QJsonArray{"DT3|99|1"}},
        {"hang", QJsonArray{"DT3|50|1"}},
        {"die", QJsonArray{"DT3|60|1"}},
        // Answers outside the protocol, each for its own item.
        {"answers", QJsonObject{{"DT3|70|1", QJsonObject{{"ok", true}, {"data", 123}}},
                                {"DT3|70|2", QJsonObject{{"ok", "yes"}}},
                                {"DT3|70|3", QJsonObject{{"ok", true}, {"data", "x"}, {"id", QJsonValue::Null}}},
                                {"DT3|70|4", QJsonObject{{"ok", true}, {"data", "x"}, {"id", 99}}},
                                {"DT3|70|5", QJsonObject{{"ok", false}, {"error", "285"}}}}},
        {"twice", QJsonArray{"DT3|42|2"}},
        {"slow", QJsonObject{{"DT3|80|1", 400}}},
    };
}

// The error number a statement raises, or 0.
int ErrorOf(const std::function<void()>& statement)
{
    // Only AppError is caught; any other exception escapes to the test.
    try {
        statement();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

class DdeLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.started()) << peer.stderrText().toStdString();
        link.SetLinkTimeout(20); // two seconds: time-out tests stay short
    }

    // The silence record is read through free functions keyed by service name, not through the
    // link. It is cleared after each test so that one test's silent peer cannot fail the next.
    void TearDown() override { ResetDdeSilence(); }

    // The topic must be set first, because setting mode 2 opens the conversation and a failed
    // opening raises from that call, as the 282 tests show.
    void open(const QString& topic)
    {
        link.SetLinkTopic(topic);
        link.SetLinkMode(2);
    }

    // Members are built in this order, so the drive root, under which the peer's socket name lies,
    // exists before the peer starts. The link is destroyed first, before the peer.
    TempDriveRoot root;
    ReportPeerProcess peer{Script()};
    DdeLink link;
};

TEST_F(DdeLinkTest, ConversationCarriesEachTransactionAndEndsWithTerminate)
{
    open(QStringLiteral("Vrn|Query")); // services match without case
    link.SetLinkItem(QStringLiteral("ActiveReports"));
    link.LinkRequest();
    // The active-report list ends with a comma after its one entry.
    EXPECT_EQ(link.Text(), QStringLiteral("/home/ann/Reports/12 Oak.zap,"));
    // Mode 0 ends the conversation, and the peer logs it as terminate.
    link.SetLinkMode(0);

    open(QStringLiteral("VRN|/home/ann/Reports/12 Oak.zap"));
    link.SetLinkItem(QStringLiteral("DT3|42|3"));
    link.LinkRequest();
    EXPECT_EQ(link.Text(), QString::fromUtf8("5 Königsallee – Süd")); // UTF-8 both ways
    link.SetText(QString::fromUtf8("Ünterweg 3"));
    link.SetLinkItem(QStringLiteral("DT3|42|4"));
    link.LinkPoke();
    link.SetLinkItem(QStringLiteral("DT3|42|4"));
    link.LinkRequest();
    EXPECT_EQ(link.Text(), QString::fromUtf8("Ünterweg 3"));
    link.SetLinkMode(0);

    open(QStringLiteral("VRN|System"));
    // The carriage return is sent as a real character; the peer logs it as the two characters \r.
    link.LinkExecute(QStringLiteral("[RunMacro(KVDSALE1.BAS)]\r"));
    link.SetLinkItem(QStringLiteral("SC_2"));
    link.LinkRequest();
    EXPECT_EQ(link.Text(), QStringLiteral("2 Elm Rd"));
    link.SetLinkMode(0);
    EXPECT_EQ(link.LinkMode(), 0);

    // The log fixes the whole order of transactions, with one initiate and one terminate around
    // each conversation.
    EXPECT_EQ(peer.log(), (QStringList{
        "initiate Vrn|Query -> ok",
        "request ActiveReports -> /home/ann/Reports/12 Oak.zap,",
        "terminate",
        "initiate VRN|/home/ann/Reports/12 Oak.zap -> ok",
        QString::fromUtf8("request DT3|42|3 -> 5 Königsallee – Süd"),
        QString::fromUtf8("poke DT3|42|4 = Ünterweg 3 -> ok"),
        QString::fromUtf8("request DT3|42|4 -> Ünterweg 3"),
        "terminate",
        "initiate VRN|System -> ok",
        "execute [RunMacro(KVDSALE1.BAS)]\\r -> ok",
        "request SC_2 -> 2 Elm Rd",
        "terminate",
    }));
}

TEST_F(DdeLinkTest, RefusalsRaise285AndKeepTheConversationAndTheText)
{
    open(QStringLiteral("VRN|System"));
    link.SetText(QStringLiteral("before"));
    link.SetLinkItem(QStringLiteral("SC_9")); // never set
    // SC_9 appears in no variable list of the script, so the peer refuses it.
    EXPECT_EQ(ErrorOf([&] { link.LinkRequest(); }), 285);
    EXPECT_EQ(ErrorOf([&] { link.LinkExecute(QStringLiteral("[RunMacro(NOSUCH.BAS)]\r")); }), 285);
    EXPECT_EQ(link.Text(), QStringLiteral("before"));
    EXPECT_EQ(link.LinkMode(), 2);
    link.SetLinkItem(QStringLiteral("SC_1"));
    link.LinkRequest();
    EXPECT_EQ(link.Text(), QStringLiteral("1 Elm Rd"));
}

TEST_F(DdeLinkTest, NoConversationIs282AndLeavesTheLinkClosed)
{
    // A topic the program does not serve, then a service nobody serves.
    EXPECT_EQ(ErrorOf([&] { open(QStringLiteral("VRN|/no/such/report")); }), 282);
    EXPECT_EQ(link.LinkMode(), 0);
    EXPECT_EQ(ErrorOf([&] { open(QStringLiteral("OTHER|System")); }), 282);
    // The log below holds a single initiate: the unknown service and the path-like one never reach
    // the peer.
    EXPECT_EQ(ErrorOf([&] { open(QStringLiteral("../VRN|System")); }), 282);
    EXPECT_EQ(link.LinkMode(), 0);
    // With no conversation open, a request raises 293 rather than 282.
    EXPECT_EQ(ErrorOf([&] { link.LinkRequest(); }), 293);
    EXPECT_EQ(peer.log(), (QStringList{"initiate VRN|/no/such/report -> not served"}));
}

TEST_F(DdeLinkTest, PropertyValuesTheLinkDoesNotTakeAre380)
{
    for (int mode : {1, 3, -1})
        EXPECT_EQ(ErrorOf([&] { link.SetLinkMode(mode); }), 380) << mode;
    for (int tenths : {0, -1, 40000})
        EXPECT_EQ(ErrorOf([&] { link.SetLinkTimeout(tenths); }), 380) << tenths;
    // The refused values left the timeout at the 20 set in SetUp.
    EXPECT_EQ(link.LinkTimeout(), 20);
}

TEST_F(DdeLinkTest, AnUnansweredTransactionTimesOutAndTheNextConversationWaitsForThePeerToAnswer)
{
    // Three tenths, so the hung request gives up after about 0.3 s.
    link.SetLinkTimeout(3);
    open(QStringLiteral("VRN|/home/ann/Reports/12 Oak.zap"));
    link.SetLinkItem(QStringLiteral("DT3|50|1"));
    EXPECT_EQ(ErrorOf([&] { link.LinkRequest(); }), 286);
    EXPECT_EQ(link.LinkMode(), 0);
    EXPECT_TRUE(TakeDdeServiceSilenceNotice(QStringLiteral("VRN")));
    EXPECT_FALSE(TakeDdeServiceSilenceNotice(QStringLiteral("VRN"))); // told once

    // Only that conversation hangs: the peer answers a fresh one, and the
    // link talks to it again.
    ASSERT_TRUE(test::WaitFor([] { return !DdeServiceSilent(QStringLiteral("VRN")); }, 10000));
    open(QStringLiteral("VRN|/home/ann/Reports/12 Oak.zap"));
    link.SetLinkItem(QStringLiteral("DT3|42|3"));
    link.LinkRequest();
    EXPECT_EQ(link.Text(), QString::fromUtf8("5 Königsallee – Süd"));
}

TEST_F(DdeLinkTest, WhileThePeerIsSilentConversationsFailAtOnceUntilItAnswersAgain)
{
    // Five tenths: each opening would otherwise wait 0.5 s, so five failing openings would take
    // about 2.5 s. Finishing under 0.4 s shows they fail at once while the service is marked
    // silent.
    link.SetLinkTimeout(5);
    open(QStringLiteral("VRN|/home/ann/Reports/12 Oak.zap"));
    peer.stop();
    link.SetLinkItem(QStringLiteral("DT3|42|3"));
    EXPECT_EQ(ErrorOf([&] { link.LinkRequest(); }), 286);

    // Each of these would wait its full half second for the opening.
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(ErrorOf([&] { open(QStringLiteral("VRN|System")); }), 282);
    EXPECT_LT(clock.elapsed(), 400);
    EXPECT_TRUE(DdeServiceSilent(QStringLiteral("VRN")));

    // Once resumed, the peer must be seen answering again before the link opens a new
    // conversation.
    peer.resume();
    ASSERT_TRUE(test::WaitFor([] { return !DdeServiceSilent(QStringLiteral("VRN")); }, 10000));
    open(QStringLiteral("VRN|System"));
    link.SetLinkItem(QStringLiteral("SC_1"));
    link.LinkRequest();
    EXPECT_EQ(link.Text(), QStringLiteral("1 Elm Rd"));
}

TEST_F(DdeLinkTest, AStepBoundsAllItsWaitsTogether)
{
    link.SetLinkTimeout(10); // one second; each slow answer takes 0.4
    open(QStringLiteral("VRN|/home/ann/Reports/12 Oak.zap"));
    link.SetLinkItem(QStringLiteral("DT3|80|1"));
    for (int k = 0; k < 3; ++k)
        link.LinkRequest(); // alone, each answer comes within its own wait

    QElapsedTimer clock;
    clock.start();
    int failed = 0;
    {
        // Three lone requests at 0.4 s each all pass, but inside the step the waits add up. Two
        // answers take 0.8 s, so the third cannot finish within the shared second; the step fails
        // with 286 long before four answers' 1.6 s.
        DdeStep step(link);
        for (int k = 0; k < 4 && !failed; ++k)
            failed = ErrorOf([&] { link.LinkRequest(); });
    }
    EXPECT_EQ(failed, 286);
    EXPECT_LT(clock.elapsed(), 1500);
}

TEST_F(DdeLinkTest, AnswersOutsideTheProtocolEndTheConversationWith282)
{
    const struct {
        const char* item;
        const char* what;
    } cases[] = {
        {"DT3|70|1", "data that is not text"},
        {"DT3|70|2", "ok that is not true or false"},
        {"DT3|70|3", "no id"},
        {"DT3|70|4", "another message's id"},
        {"DT3|70|5", "a refusal's number as text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case fails and closes the link, so the conversation is reopened and the text reset
        // before every request.
        open(QStringLiteral("VRN|/home/ann/Reports/12 Oak.zap"));
        link.SetText(QStringLiteral("before"));
        link.SetLinkItem(QString::fromLatin1(c.item));
        EXPECT_EQ(ErrorOf([&] { link.LinkRequest(); }), 282);
        EXPECT_EQ(link.LinkMode(), 0);
        EXPECT_EQ(link.Text(), QStringLiteral("before"));
    }
}

TEST_F(DdeLinkTest, ASecondAnswerIsNeverTakenForTheNextRequest)
{
    open(QStringLiteral("VRN|/home/ann/Reports/12 Oak.zap"));
    link.SetLinkItem(QStringLiteral("DT3|42|2")); // the peer answers it twice
    link.LinkRequest();
    EXPECT_EQ(link.Text(), QStringLiteral("12 Oak St"));
    link.SetLinkItem(QStringLiteral("DT3|42|3"));
    // The left-over second answer to DT3|42|2 is not taken as the answer to DT3|42|3. The request
    // fails with 282, ends the conversation and keeps the earlier text.
    EXPECT_EQ(ErrorOf([&] { link.LinkRequest(); }), 282);
    EXPECT_EQ(link.Text(), QStringLiteral("12 Oak St"));
    EXPECT_EQ(link.LinkMode(), 0);
}

TEST(DdeLinkProtocol, APeerThatDoesNotEchoIdsIsRefused)
{
    TempDriveRoot root;
    QJsonObject script = Script();
    // The peer is told not to echo message ids, so even the opening is refused.
    script.insert("echo_id", false);
    ReportPeerProcess peer(script);
    ASSERT_TRUE(peer.started()) << peer.stderrText().toStdString();
    DdeLink link;
    link.SetLinkTopic(QStringLiteral("VRN|Query"));
    EXPECT_EQ(ErrorOf([&] { link.SetLinkMode(2); }), 282);
    EXPECT_EQ(link.LinkMode(), 0);
}

TEST_F(DdeLinkTest, APeerKilledMidRequestEndsTheConversationWith282)
{
    open(QStringLiteral("VRN|/home/ann/Reports/12 Oak.zap"));
    link.SetText(QStringLiteral("before"));
    link.SetLinkItem(QStringLiteral("DT3|60|1"));
    // LinkTimeout is in tenths, so the 20 from SetUp gives a 2000 ms bound, and the failure must
    // come before it expires.
    const QDeadlineTimer bound(link.LinkTimeout() * 100);
    EXPECT_EQ(ErrorOf([&] { link.LinkRequest(); }), 282);
    EXPECT_FALSE(bound.hasExpired()); // the loss is seen at once, not by waiting
    EXPECT_EQ(link.LinkMode(), 0);
    EXPECT_EQ(link.Text(), QStringLiteral("before"));
    EXPECT_EQ(peer.log().last(), QStringLiteral("request DT3|60|1 -> (killed)"));
    // Its socket file may remain; nobody answers it.
    EXPECT_EQ(ErrorOf([&] { open(QStringLiteral("VRN|System")); }), 282);
    // Listening is judged by whether anything answers, not by whether the socket file is present.
    EXPECT_FALSE(DdeServiceListening(QStringLiteral("VRN")));
}

TEST_F(DdeLinkTest, AStoppedPeerIsNoConversationWithinTheWait)
{
    EXPECT_TRUE(DdeServiceListening(QStringLiteral("vrn")));
    link.SetLinkTimeout(3);
    peer.stop();
    // The stopped peer gives no answer within the 0.3 s wait, so the opening fails with 282 and
    // the link stays closed.
    EXPECT_EQ(ErrorOf([&] { open(QStringLiteral("VRN|System")); }), 282);
    EXPECT_EQ(link.LinkMode(), 0);
}

TEST(DdeWire, FramesAreTakenWholeAndForeignBytesAreRefused)
{
    const QByteArray frame = EncodeDdeFrame(QJsonObject{{"op", "request"}, {"item", "A"}});
    // Only 6 bytes of the frame are present: TakeDdeFrame reports Incomplete and leaves the buffer
    // untouched.
    QByteArray buffer = frame.left(6);
    QJsonObject message;
    EXPECT_EQ(TakeDdeFrame(buffer, message), DdeFrameStatus::Incomplete);
    EXPECT_EQ(buffer.size(), 6);
    // A whole frame plus 3 bytes of the next: one message is taken, and exactly the 3 extra bytes
    // stay in the buffer.
    buffer = frame + frame.left(3);
    EXPECT_EQ(TakeDdeFrame(buffer, message), DdeFrameStatus::Complete);
    EXPECT_EQ(message.value("item").toString(), QStringLiteral("A"));
    EXPECT_EQ(buffer, frame.left(3));

    QByteArray tooLong(4, '\0');
    // A 4-byte big-endian length one above kDdeMaxFrame is refused from the prefix alone, with no
    // payload after it.
    qToBigEndian<quint32>(kDdeMaxFrame + 1, tooLong.data());
    EXPECT_EQ(TakeDdeFrame(tooLong, message), DdeFrameStatus::Bad);
    // A length of 2 followed by the JSON array [] is a whole frame. It is refused because the
    // message is not an object.
    QByteArray notObject = QByteArray("\0\0\0\2[]", 6);
    EXPECT_EQ(TakeDdeFrame(notObject, message), DdeFrameStatus::Bad);
}

TEST(DdeWire, ServerNamesLiveUnderTheDriveRootOrInTheUsersPrivateFolder)
{
    TempDriveRoot root;
    // The service name is upper-cased and placed under the dde folder of the drive root. A name
    // with a path in it, or an empty name, gives an empty server name.
    EXPECT_EQ(DdeServerName(QStringLiteral("vrn")), root.path() + QStringLiteral("/dde/VRN"));
    EXPECT_EQ(DdeServerName(QStringLiteral("../x")), QString());
    EXPECT_EQ(DdeServerName(QString()), QString());

    // A root too long for a socket address: the user's private folder, not
    // the shared temporary folder where anyone could listen first.
    QTemporaryDir runtime;
    test::ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    // The 110 characters added after the root make the path longer than a Unix socket address can
    // hold.
    const QString longRoot = root.path() + QLatin1Char('/') + QString(110, QLatin1Char('r'));
    test::ScopedEnv fferryRoot("FFERRY_ROOT", longRoot.toUtf8());
    const QString name = DdeServerName(QStringLiteral("VRN"));
    const QString folder = runtime.path() + QStringLiteral("/fieldferry");
    // The name falls back to a dde- entry inside the fieldferry folder of XDG_RUNTIME_DIR, and it
    // still ends with the service.
    EXPECT_TRUE(name.startsWith(folder + QStringLiteral("/dde-"))) << name.toStdString();
    EXPECT_TRUE(name.endsWith(QStringLiteral("-VRN")));
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    // lstat reads the entry itself, not the target of a link. The checks want permissions of
    // exactly 0700 and the effective user as owner.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_EQ(info.st_uid, ::geteuid());
}

} // namespace
} // namespace ff
