// Quitting at any moment of a saved page's load ends the program cleanly:
// nothing the lookups or the part fetches leave running touches the
// toolkit once the application object is gone, and nothing a saved page
// holds keeps the program from ending.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace ff {
namespace {

TEST(QuitWhileLoading, QuittingWhileTwoHundredNamesAreLookedUpEndsWithoutAFault)
{
    // From before the first name answers to after most have, with parts
    // waiting on their connections.
    for (const int quitAfterMs : {0, 60, 150, 250, 350, 500, 900}) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(FF_BINARY_DIR "/tests/quit_while_loading"), {QString::number(quitAfterMs)});
        ASSERT_TRUE(program.waitForFinished(60000)) << "quit after " << quitAfterMs << " ms: the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit)
            << "quit after " << quitAfterMs << " ms: " << program.readAllStandardError().right(2000).toStdString();
        EXPECT_EQ(program.exitCode(), 0) << "quit after " << quitAfterMs << " ms";
    }
}

// A saved page whose sheet, head script, a picture and a frame are FIFOs in
// its parts folder: they are never opened, so nothing waits on them; the
// page's load ends with its plain parts shown, and the program ends at once
// when it quits.
TEST(QuitWhileLoading, APageWithFifosAmongItsPartsEndsItsLoadAndTheProgramEnds)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(FF_BINARY_DIR "/tests/fifo_parts_page"));
    // The page's load is given 20 s; the program's end a little more.
    ASSERT_TRUE(program.waitForFinished(60000))
        << "the program did not end; it said: " << program.readAllStandardOutput().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().right(2000).toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput().trimmed(), QByteArray("own parts: 3 17px"));
}

} // namespace
} // namespace ff
