// The conversations with the appraisal program, as the report peer (a real
// second process) logs them, and what each operation does with the link
// errors.
#include "appraisal_link/vrn_conversation.h"
#include "appraisal_link/vrn_program.h"
#include "common/app_error.h"
#include "common/settings_files.h"
#include "platform/dde_link/dde_link.h"
#include "platform/dde_link/dde_silence.h"
#include "support/report_peer_process.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"
#include "support/wait_for.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <functional>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::ReportPeerProcess;
using test::ScriptedDialogs;
using test::TempDriveRoot;

// The first entry in the script's report list, so operations that pick the active report land on
// it; it is also the topic of every field read here.
const QString kReport = QStringLiteral("/home/ann/Reports/Oak.zap");
// Compared whole against dialogs.texts(), so any change to the wording of the hang message must be
// made here as well.
const QString kNotAnswering = QStringLiteral(
    "The Appraisal Program is not answering.  Fieldferry will not wait for it again until it answers.");

// The peer is started with this script, as the fixture and the silence test do: "reports" answers
// ActiveReports and "forms" answers ListForms, both joined with a trailing comma as the expected
// logs show. "fields" and "variables" answer requests, "macros" names what a macro sets, and items
// under "refuse", "hang" and "die" are refused, hang, or kill the peer in the middle of the
// request.
QJsonObject Script()
{
    return QJsonObject{
        {"reports", QJsonArray{kReport, "/home/ann/Reports/Other.zap"}},
        {"forms", QJsonArray{"DT3", "ER4", "RENT2"}},
        {"fields", QJsonObject{{"DT3|42|2", "12 Oak St"}}},
        {"variables", QJsonObject{{"SC_1", "1 Elm Rd"}}},
        {"macros", QJsonObject{{"KVDRENT2.BAS", QJsonObject{{"RC_4", "4 Ash Ln"}}}}},
        {"refuse", QJsonArray{"DT3|99|1", "LC_4"}},
        {"hang", QJsonArray{"DT3|50|1"}},
        {"die", QJsonArray{"DT3|60|1"}},
    };
}

// Gives the AppError number raised by the statement, or 0 if it finishes; other exceptions pass
// through. When a block of several calls is given, the first raise ends it and later calls do not
// run, so a 0 means every call in the block finished.
int ErrorOf(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (const AppError& e) {
        return e.number();
    }
    return 0;
}

// Members are built in declaration order: the temporary root first, then the peer started from
// Script(), then the link and the dialog script. They are destroyed in reverse order.
class VrnConversationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Ends the test at once when the peer process failed to start, and prints its stderr;
        // without this every later expectation would fail with no cause shown.
        ASSERT_TRUE(peer.started()) << peer.stderrText().toStdString();
        // Every test starts with the same link timeout; the hang tests lower it so that their
        // waits stay short.
        link.SetLinkTimeout(20);
    }

    // The silence a hang leaves on the service outlives the link, so without this reset a hang in
    // one test would make the calls of later tests fail at once.
    void TearDown() override { ResetDdeSilence(); }

    TempDriveRoot root;
    ReportPeerProcess peer{Script()};
    DdeLink link;
    ScriptedDialogs dialogs;
};

// run returns what the operation gives back, or the link text when the operation keeps its reply
// there; log lists the peer's lines in order for that case alone.
struct ConversationCase {
    const char* name;
    std::function<QString(DdeLink&)> run; // the result, or the link text
    QString result;
    QStringList log;
};

TEST_F(VrnConversationTest, EachOperationHoldsItsConversationInOrder)
{
    const QString r = kReport;
    const QList<ConversationCase> cases = {
        {"ActiveReports", [](DdeLink& l) { VrnQueryActiveReports(l); return l.Text(); },
         r + ",/home/ann/Reports/Other.zap,",
         {"initiate VRN|Query -> ok", "request ActiveReports -> " + r + ",/home/ann/Reports/Other.zap,", "terminate"}},
        {"ListForms", [r](DdeLink& l) { VrnListForms(l, r); return l.Text(); }, "DT3,ER4,RENT2,",
         {"initiate VRN|" + r + " -> ok", "request ListForms -> DT3,ER4,RENT2,", "terminate"}},
        {"OpenReport", [r](DdeLink& l) { VrnOpenReport(l, r); return l.Text(); }, "APPRAISER",
         {"initiate Vrn|" + r + " -> ok", "request UserID -> APPRAISER", "terminate"}},
        {"GetFieldInfo", [r](DdeLink& l) { return VrnGetFieldInfo(l, r, "DT3|42|2"); }, "12 Oak St",
         {"initiate VRN|" + r + " -> ok", "request DT3|42|2 -> 12 Oak St", "terminate"}},
        {"GetAddress", [r](DdeLink& l) { return VrnGetAddress(l, r, "dt3|42|2"); }, "12 Oak St",
         {"initiate VRN|" + r + " -> ok", "request dt3|42|2 -> 12 Oak St", "terminate"}},
        {"RequestGlobalVar2", [](DdeLink& l) {
             // The expected "/1 Elm Rd" shows that this call returns empty text and leaves the
             // variable's value in the link text.
             const QString result = VrnRequestGlobalVar2(l, "SC_1");
             return result + "/" + l.Text();
         },
         "/1 Elm Rd", {"initiate VRN|System -> ok", "request SC_1 -> 1 Elm Rd", "terminate"}},
        {"SendScript", [](DdeLink& l) { VrnSendScript(l, "  KVDRENT2.BAS "); return QString(); }, "",
         {"initiate VRN|System -> ok", "execute [RunMacro(KVDRENT2.BAS)]\\r -> ok", "terminate"}},
        {"ClearRentals", [](DdeLink& l) { ErrClearRentals(l); return QString(); }, "",
         [] {
             // Clearing the rentals is one System conversation that sends nine SetRequest
             // commands, RC_1 to RC_9, and then terminates.
             QStringList log{"initiate VRN|System -> ok"};
             for (int n = 1; n <= 9; ++n)
                 log << QStringLiteral("execute [RunMacro( SetRequest \"RC_%1\",  \" \") ]\\r -> ok").arg(n);
             return log << "terminate";
         }()},
        {"ActiveReportPath", [](DdeLink& l) { return VrnActiveReportPath(l); }, r,
         {"initiate VRN|Query -> ok", "request ActiveReports -> " + r + ",/home/ann/Reports/Other.zap,", "terminate"}},
        {"OpenActiveReport", [](DdeLink& l) { VrnOpenActiveReport(l); return l.Text(); }, "DT3,ER4,RENT2,",
         {"initiate VRN|Query -> ok", "request ActiveReports -> " + r + ",/home/ann/Reports/Other.zap,",
          "terminate", "initiate Vrn|" + r + " -> ok", "request UserID -> APPRAISER", "terminate",
          "initiate VRN|" + r + " -> ok", "request ListForms -> DT3,ER4,RENT2,", "terminate"}},
    };
    // Each case also proves that its conversation is closed (link mode 0), so the next case starts
    // on a clean link.
    for (const ConversationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log first lets each case compare the peer's whole log against only its own
        // lines.
        peer.clearLog();
        EXPECT_EQ(c.run(link), c.result);
        EXPECT_EQ(peer.log(), c.log);
        EXPECT_EQ(link.LinkMode(), 0);
    }
}

// A poke leaves the conversation open (link mode 2). While it is open, VrnOpenActiveReport sends
// nothing, and the next field read terminates the poke's conversation before it opens its own.
TEST_F(VrnConversationTest, APokeStaysOpenUntilTheNextOperationEndsIt)
{
    // The value is sent trimmed, as the logged "7 Pine Ct" shows.
    VrnPoke(link, "VRN|" + kReport, "DT3|42|3", "  7 Pine Ct  ");
    EXPECT_EQ(link.LinkMode(), 2);
    VrnOpenActiveReport(link); // does nothing while the poke's conversation is open
    EXPECT_EQ(peer.log(), (QStringList{"initiate VRN|" + kReport + " -> ok", "poke DT3|42|3 = 7 Pine Ct -> ok"}));
    EXPECT_EQ(VrnGetFieldInfo(link, kReport, "DT3|42|3"), QStringLiteral("7 Pine Ct"));
    // mid(2) skips the initiate and poke lines already checked above.
    EXPECT_EQ(peer.log().mid(2), (QStringList{"terminate", "initiate VRN|" + kReport + " -> ok",
                                              "request DT3|42|3 -> 7 Pine Ct", "terminate"}));
}

// A blank item, or one with no form before the first "|", starts no conversation; a refused item
// or a report that is not open gives empty text too. None of them overwrite the link text set
// beforehand.
TEST_F(VrnConversationTest, FieldReadsOfNoItemOrAFailedItemGiveEmptyText)
{
    link.SetText(QStringLiteral("an earlier reply"));
    EXPECT_EQ(VrnGetFieldInfo(link, kReport, "   "), QString());
    EXPECT_EQ(VrnGetFieldInfo(link, kReport, "|42|2"), QString());
    EXPECT_TRUE(peer.log().isEmpty()); // no conversation for them
    EXPECT_EQ(VrnGetFieldInfo(link, kReport, "DT3|99|1"), QString()); // refused
    EXPECT_EQ(VrnGetAddress(link, "/not/open.zap", "DT3|42|2"), QString()); // no conversation
    EXPECT_EQ(link.Text(), QStringLiteral("an earlier reply"));
}

// A refused variable request raises nothing and leaves the link text as it was. LoopWhileNull then
// empties text that is exactly "NULL" and keeps the lowercase "null", so its match is case
// sensitive.
TEST_F(VrnConversationTest, RefusedRequestVariableLeavesQuietlyWithTheLinkTextKept)
{
    link.SetText(QStringLiteral("NULL"));
    EXPECT_EQ(ErrorOf([&] { VrnRequestGlobalVar2(link, "LC_4"); }), 0);
    EXPECT_EQ(link.Text(), QStringLiteral("NULL"));
    LoopWhileNull(link);
    EXPECT_EQ(link.Text(), QString());
    link.SetText(QStringLiteral("null"));
    LoopWhileNull(link);
    EXPECT_EQ(link.Text(), QStringLiteral("null"));
}

TEST_F(VrnConversationTest, AFirmRefusalReachesTheCaller)
{
    // A macro the program does not know is refused (285): the send of a
    // script hands that to HandleError, which raises it.
    EXPECT_EQ(ErrorOf([&] { VrnSendScript(link, "NOSUCH.BAS"); }), 285);
    // A poke of a refused item raises the same number as a refused macro.
    EXPECT_EQ(ErrorOf([&] { VrnPoke(link, "VRN|" + kReport, "DT3|99|1", "x"); }), 285);
}

// With the peer killed, every read, send and clear in the block finishes without raising, and the
// link text is kept. Only the poke raises, 282 with "not running", and no dialog is shown.
TEST_F(VrnConversationTest, WithTheProgramGoneOnlyThePokeRaises)
{
    peer.kill();
    link.SetText(QStringLiteral("kept"));
    EXPECT_EQ(ErrorOf([&] {
        VrnQueryActiveReports(link);
        VrnListForms(link, kReport);
        VrnOpenReport(link, kReport);
        VrnRequestGlobalVar2(link, "SC_1");
        VrnSendScript(link, "KVDSALE1.BAS");
        ErrClearListings(link);
        ErrClearRentals(link);
        VrnOpenActiveReport(link);
    }), 0);
    EXPECT_EQ(link.Text(), QStringLiteral("kept"));
    EXPECT_FALSE(VrnAnswering(link));
    EXPECT_EQ(VrnGetFieldInfo(link, kReport, "DT3|42|2"), QString());

    // try/catch instead of ErrorOf, so that the description can be checked as well as the number.
    try {
        VrnPokeText(link, "VRN|" + kReport, "DT3|42|2", "x");
        FAIL() << "the poke must raise";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 282);
        EXPECT_TRUE(e.description().contains(QStringLiteral("not running"))) << e.what();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A hung read comes back empty after the short timeout and shows the message once. A later death
// of the program raises only on a poke and adds no message.
TEST_F(VrnConversationTest, AHungReadIsToldOnceAndTheProgramIsNotWaitedForUntilItAnswers)
{
    link.SetLinkTimeout(3);
    // A hung transaction ends the read empty, and the user hears of it once.
    EXPECT_EQ(VrnGetFieldInfo(link, kReport, "DT3|50|1"), QString());
    EXPECT_EQ(dialogs.texts(), QStringList{kNotAnswering});
    // Only that conversation hung: the program answers a fresh one.
    ASSERT_TRUE(test::WaitFor([] { return !DdeServiceSilent(QLatin1String(kVrnService)); }, 10000));
    EXPECT_EQ(VrnGetFieldInfo(link, kReport, "DT3|42|2"), QStringLiteral("12 Oak St"));

    // Killed in the middle of a request: the read comes back empty at once.
    EXPECT_EQ(VrnGetFieldInfo(link, kReport, "DT3|60|1"), QString());
    // The peer logs "(killed)" for a request that kills it, so this proves the read ended because
    // the program died, not because of a timeout.
    EXPECT_EQ(peer.log().last(), QStringLiteral("request DT3|60|1 -> (killed)"));
    EXPECT_FALSE(VrnAnswering(link));
    EXPECT_EQ(ErrorOf([&] { VrnPoke(link, "VRN|" + kReport, "DT3|42|2", "x"); }), 282);
    // The count is still one: neither the death nor the raising poke adds a dialog.
    EXPECT_EQ(dialogs.texts().size(), 1);
}

// The peer answers UserID and then freezes, so the form type lookup hangs partway through its
// chain of conversations.
TEST(VrnSilence, AProgramThatHangsPartWayCostsOneWaitAndOneMessage)
{
    TempDriveRoot root;
    ScriptedDialogs dialogs;
    QJsonObject script = Script();
    script.insert("freeze", QJsonArray{"UserID"}); // answers it, then hangs
    ReportPeerProcess peer(script);
    ASSERT_TRUE(peer.started()) << peer.stderrText().toStdString();
    DdeLink link;
    link.SetLinkTimeout(10);

    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(VrnGetFormType(link), QString());
    // The form type lookup holds several conversations; staying under this bound means only one of
    // them waited for the timeout and the rest failed at once.
    EXPECT_LT(clock.elapsed(), 2500); // one wait, not one per message
    // Told once; a program that runs but hangs is not offered for launch.
    EXPECT_EQ(dialogs.texts(), QStringList{kNotAnswering});

    clock.restart();
    EXPECT_EQ(VrnGetFormType(link), QString());
    EXPECT_EQ(VrnGetFieldInfo(link, kReport, "DT3|42|2"), QString());
    VrnSendScript(link, "KVDRENT2.BAS");
    EXPECT_FALSE(VrnEnsureRunning(link));
    // While the service is silent, reads, sends and the running check all fail without waiting and
    // show no new message.
    EXPECT_LT(clock.elapsed(), 500); // each fails at once
    EXPECT_EQ(dialogs.texts().size(), 1);

    // Resumed, the peer answers again; the loop waits until VrnAnswering sees that, and then the
    // lookup gives the first form, "DT3".
    peer.resume();
    ASSERT_TRUE(test::WaitFor([&] { return VrnAnswering(link); }, 10000));
    EXPECT_EQ(VrnGetFormType(link), QStringLiteral("DT3"));
    EXPECT_EQ(dialogs.texts().size(), 1);
}

// A stopped (not killed) peer makes the poke wait out the timeout and raise 282 with "did not
// answer"; the link is left closed (mode 0).
TEST_F(VrnConversationTest, APokeToAStoppedProgramIs282WithinTheWait)
{
    link.SetLinkTimeout(3);
    peer.stop();
    try {
        VrnPoke(link, "VRN|" + kReport, "DT3|42|2", "x");
        FAIL() << "the poke must raise";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 282);
        EXPECT_TRUE(e.description().contains(QStringLiteral("did not answer"))) << e.what();
    }
    EXPECT_EQ(link.LinkMode(), 0);
}

// The form type is the first entry of the active report's form list, "DT3" from "DT3,ER4,RENT2,",
// and getting it shows no dialog.
TEST_F(VrnConversationTest, FormTypeIsTheActiveReportsFirstForm)
{
    EXPECT_EQ(VrnGetFormType(link), QStringLiteral("DT3"));
    EXPECT_TRUE(VrnRunning());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// With the program gone, every path asks to launch it and the call returns false, whether the
// answer is No or Yes.
TEST_F(VrnConversationTest, NotRunningAsksToLaunchAndAnswersFalseEitherWay)
{
    peer.kill();
    const QString question = QStringLiteral("The Appraisal Program is not running at this time.  Launch it?");
    dialogs.answer(Answer::No);
    EXPECT_EQ(VrnGetFormType(link), QString());
    EXPECT_EQ(dialogs.texts(), QStringList{question});

    // With no program folder set there is nothing to launch: Return answers
    // No. Yes says so, and what to do instead, and starts nothing.
    gWinDir = root.path() + QStringLiteral("/Windows/");
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    EXPECT_FALSE(VrnEnsureRunning(link));
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(dialogs.texts()[0], question);
    // With nothing to launch, the question's default button is No, so pressing Return declines.
    EXPECT_EQ(dialogs.shown()[0].defaultButton, std::optional<Answer>(Answer::No));
    EXPECT_TRUE(dialogs.texts()[1].contains(QStringLiteral("APPDIR")));
    EXPECT_TRUE(dialogs.texts()[1].contains(QStringLiteral("Start it yourself (or the report peer")));
    EXPECT_FALSE(VrnRunning());

    // A program that can be launched is launched by Return.
    const QString program = root.write(QStringLiteral("Apps/VRN/vrn.exe"), "#!/bin/sh\nexit 0\n");
    // The script must be executable by its owner, or it could not be started.
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);
    root.write(QStringLiteral("Windows/vrn.ini"),
               "[DIRECTORIES]\nAPPDIR=" + root.file(QStringLiteral("Apps/VRN")).toUtf8() + "\n");
    dialogs.clear();
    dialogs.answer(Answer::No);
    EXPECT_FALSE(VrnEnsureRunning(link));
    ASSERT_EQ(dialogs.shown().size(), 1);
    // Once APPDIR names a folder holding a program, the default button becomes Yes.
    EXPECT_EQ(dialogs.shown()[0].defaultButton, std::optional<Answer>(Answer::Yes));
    // gWinDir is global; clearing it keeps this folder from reaching later tests.
    gWinDir.clear();
}

// Surrounding spaces are trimmed and blank text gives empty. Text starting with "macro(" or
// "ERAL)" is refused, while "ERAL)" later in the text is kept. CR, LF and tab are refused, and
// letters beyond ASCII are kept.
TEST(VrnReplies, CheckReplyKeepsAddressesAndRefusesMarkersAndControlCharacters)
{
    const struct {
        const char* reply;
        const char* accepted;
    } cases[] = {
        {"  12 Oak St ", "12 Oak St"},
        {"   ", ""},
        {"", ""},
        {"macro(getrequest SC_3)", ""},
        {"ERAL) something", ""},
        {"x ERAL)", "x ERAL)"},
        {"12 Oak St\r\nApt 3", ""},
        {"12\tOak", ""},
        {"5 Königsallee", "5 Königsallee"}, // beyond ASCII: an address all the same
        {"Straße 3 – Süd", "Straße 3 – Süd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VrnCheckReply(QString::fromUtf8(c.reply)), QString::fromUtf8(c.accepted)) << c.reply;
}

TEST(VrnReplies, ListsCommandsAndPages)
{
    // The first item is the text before the first comma: with no comma there is no item, and a
    // leading comma gives an empty one.
    EXPECT_EQ(VrnFirstListItem(QStringLiteral("DT3,ER4,")), QStringLiteral("DT3"));
    EXPECT_EQ(VrnFirstListItem(QStringLiteral("DT3")), QString()); // no "," no entry
    EXPECT_EQ(VrnFirstListItem(QStringLiteral(",DT3,")), QString());
    // The macro name is trimmed and wrapped as [RunMacro(name)] with a trailing CR.
    EXPECT_EQ(VrnMacroCommand(QStringLiteral(" KVDLIST1.BAS ")), QStringLiteral("[RunMacro(KVDLIST1.BAS)]\r"));
    EXPECT_EQ(VrnSetRequestCommand(QStringLiteral("LC_7")),
              QStringLiteral("[RunMacro( SetRequest \"LC_7\",  \" \") ]\r"));
    // Pages run in threes: 1-3 give 1, 4-6 give 4, 7-9 give 7, 10 gives 10, and 0, 11 and -1 fall
    // outside and give 0.
    const std::int16_t pages[][2] = {{0, 0}, {1, 1}, {3, 1}, {4, 4}, {6, 4}, {7, 7}, {9, 7}, {10, 10}, {11, 0}, {-1, 0}};
    for (const auto& p : pages)
        EXPECT_EQ(FirstCompOfPage(p[0]), p[1]) << p[0];
}

} // namespace
} // namespace ff
