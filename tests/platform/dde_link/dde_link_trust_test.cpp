// The report link between two local users: another user's server is never
// talked to, cannot take the name the program looks for, and the server
// drops another user's connection unheard. The other user is "nobody"
// (tests/support/other_user.h); without it these tests are skipped.
#include "common/app_error.h"
#include "platform/dde_link/dde_link.h"
#include "platform/dde_link/dde_silence.h"
#include "platform/dde_link/dde_wire.h"
#include "support/other_user.h"
#include "support/socket_probe.h"
#include "support/taken_socket_folder.h"
#include "support/report_peer_process.h"
#include "support/temp_drive_root.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::OtherUser;
using test::ReportPeerOptions;
using test::ReportPeerProcess;
using test::ScopedEnv;
using test::TempDriveRoot;

const QString kReport = QStringLiteral("/home/ann/Reports/12 Oak.zap");

QJsonObject Script(const QString& report)
{
    return QJsonObject{{"reports", QJsonArray{report}}, {"forms", QJsonArray{"DT3"}}};
}

// The error a statement raises ({0, ""} for none).
std::pair<int, QString> ErrorOf(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (const AppError& e) {
        return {e.number(), e.description()};
    }
    return {0, {}};
}

class ReportLinkBetweenUsers : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString why = OtherUser::unavailableReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        OtherUser::give(theirRuntime.path());
        link.SetLinkTimeout(20);
    }
    void TearDown() override { ResetDdeSilence(); }

    // The other user's peer: its own private folder, the drive root given.
    ReportPeerOptions theirs(const QString& driveRoot, const QString& runtime) const
    {
        ReportPeerOptions options;
        options.asOtherUser = true;
        options.environment.insert(QStringLiteral("FFERRY_ROOT"), driveRoot);
        options.environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        return options;
    }

    std::pair<int, QString> openQuery()
    {
        link.SetLinkTopic(QStringLiteral("VRN|Query"));
        return ErrorOf([&] { link.SetLinkMode(2); });
    }

    // This user's bridge listens and is the one talked to.
    void expectOwnBridgeAnswers()
    {
        ReportPeerProcess bridge(Script(kReport));
        ASSERT_TRUE(bridge.started()) << bridge.stderrText().toStdString();
        ASSERT_EQ(openQuery().first, 0);
        link.SetLinkItem(QStringLiteral("ActiveReports"));
        link.LinkRequest();
        EXPECT_EQ(link.Text(), kReport + QLatin1Char(','));
    }

    QTemporaryDir ourRuntime;
    ScopedEnv xdg{"XDG_RUNTIME_DIR", ourRuntime.path().toUtf8()};
    QTemporaryDir theirRuntime;
    TempDriveRoot root;
    DdeLink link;
};

TEST_F(ReportLinkBetweenUsers, UnderALongDriveRootAnotherUsersServerIsNotFoundAndCannotTakeTheName)
{
    const QString longRoot = root.path() + QLatin1Char('/') + QString(110, QLatin1Char('r'));
    ScopedEnv fferryRoot("FFERRY_ROOT", longRoot.toUtf8());

    // Another user starts a server for the same drive root first: it
    // listens in its own folder, where this user never looks.
    ReportPeerProcess intruder(Script(QStringLiteral("/tmp/not-yours.zap")), theirs(longRoot, theirRuntime.path()));
    ASSERT_TRUE(intruder.started()) << intruder.stderrText().toStdString();
    EXPECT_EQ(openQuery().first, 282);
    EXPECT_TRUE(intruder.log().isEmpty());

    // Told this user's folder, it still cannot listen there: it falls back
    // to a folder of its own, and is not talked to either.
    ReportPeerOptions toldOurs = theirs(longRoot, ourRuntime.path());
    toldOurs.environment.insert(QStringLiteral("TMPDIR"), theirRuntime.path());
    ReportPeerProcess squatter(Script(QStringLiteral("/tmp/not-yours.zap")), toldOurs);
    EXPECT_EQ(openQuery().first, 282);
    EXPECT_TRUE(squatter.log().isEmpty());

    // The real bridge listens, and is the one talked to.
    expectOwnBridgeAnswers();
}

// Without a runtime folder, and with this user's name in the shared
// temporary folder taken by another user first: the link of a drive root
// too long for a socket address still has its socket, in the user's home.
TEST_F(ReportLinkBetweenUsers, UnderALongDriveRootTheLinkWorksWhenAnotherUserTookTheTemporaryFolder)
{
    test::TakenSocketFolder machine;
    ASSERT_TRUE(machine.takenAndEmpty());
    const QString longRoot = root.path() + QLatin1Char('/') + QString(110, QLatin1Char('r'));
    ScopedEnv fferryRoot("FFERRY_ROOT", longRoot.toUtf8());

    const QString name = DdeServerName(QStringLiteral("VRN"));
    EXPECT_TRUE(name.startsWith(machine.home() + QStringLiteral("/.fieldferry-"))) << name.toStdString();
    expectOwnBridgeAnswers();
    EXPECT_TRUE(machine.takenAndEmpty());
}

TEST_F(ReportLinkBetweenUsers, TheClientTalksToNoServerOfAnotherUser)
{
    // Another user's server reached under the very name the client looks
    // for, as if a link in a shared folder led to it.
    QTemporaryDir theirRoot;
    OtherUser::give(theirRoot.path());
    ReportPeerProcess intruder(Script(QStringLiteral("/tmp/not-yours.zap")), theirs(theirRoot.path(), theirRuntime.path()));
    ASSERT_TRUE(intruder.started()) << intruder.stderrText().toStdString();
    const QString name = DdeServerName(QStringLiteral("VRN"));
    ASSERT_TRUE(MakeDdeServerFolder(name));
    ASSERT_TRUE(QFile::link(theirRoot.path() + QStringLiteral("/dde/VRN"), name));

    EXPECT_FALSE(DdeServiceListening(QStringLiteral("VRN")));
    const auto [number, description] = openQuery();
    EXPECT_EQ(number, 282);
    EXPECT_TRUE(description.contains(QStringLiteral("another user"))) << description.toStdString();
    EXPECT_EQ(link.LinkMode(), 0);
    EXPECT_TRUE(intruder.log().filter(QStringLiteral("initiate")).isEmpty()) << "nothing was sent to it";
}

TEST_F(ReportLinkBetweenUsers, TheServerDropsAnotherUsersConnectionUnheard)
{
    ReportPeerProcess bridge(Script(kReport));
    ASSERT_TRUE(bridge.started()) << bridge.stderrText().toStdString();
    const QString name = DdeServerName(QStringLiteral("VRN"));
    test::OpenToEveryone({root.path(), root.path() + QStringLiteral("/dde")}, name);

    EXPECT_EQ(test::ProbeAsOtherUser(name, {QStringLiteral("--frame"),
                                            QStringLiteral(R"({"op":"initiate","service":"VRN","topic":"Query","id":1})")}),
              QStringLiteral("closed"));
    EXPECT_EQ(bridge.log(), QStringList{QStringLiteral("refused user %1").arg(OtherUser::uid())});
    // This user is still served.
    ASSERT_EQ(openQuery().first, 0);
}

} // namespace
} // namespace ff
