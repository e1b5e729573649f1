// Quitting at any moment of a saved page's load ends the program cleanly:
// nothing the lookups or part fetches leave running touches the
// toolkit once the application object is gone, and nothing a saved page
// holds keeps the program from ending.
#include "support/work_watch.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <ostream>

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
        ASSERT_TRUE(test::EndsWhileWorking(program)) << "quit after " << quitAfterMs << " ms: the program did not end";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit)
            << "quit after " << quitAfterMs << " ms: " << program.readAllStandardError().right(2000).toStdString();
        EXPECT_EQ(program.exitCode(), 0) << "quit after " << quitAfterMs << " ms";
    }
}

// A saved page whose parts folder holds what no real page's parts are: FIFOs
// where it names its sheet, head script, a picture, a video, a frame, its
// video's captions and the chapters it preloads, plain files of 100 GB there
// (sparse), small files that grow to 100 GB once the page's filter has
// judged them, or a gallery of photos each under the bound of one part and
// together far over what a page's parts weigh; and beside them, in each, a
// real sound of 3 GB that its video names as a track too. No FIFO is opened,
// no huge file is read whole (captions the engine asks for as media among
// them, and the sound asked for as a track), what grew reaches the engine cut
// to what was judged, and the photos past the page's bound are not read; so
// nothing waits on them and the memory of the page's process and of the
// program stays bounded: the page's load ends with its plain parts shown (an
// empty script and a font among them load as such), the sound plays from
// near its end, it and the next page are captured, and the program ends at
// once when it quits. So too when the parts are plain but a writer swaps
// FIFOs for them while the page loads: one judged a plain file may be a FIFO
// by the time it is opened, as one is that becomes a FIFO right after it
// was judged.
struct OddParts {
    const char* kind;
    const char* shown; // a pattern of what the page shows of its own parts
};

void PrintTo(const OddParts& p, std::ostream* out) { *out << p.kind; }

class PageWithOddParts : public ::testing::TestWithParam<OddParts> {};

TEST_P(PageWithOddParts, IsCapturedWithItsMemoryBoundedAndTheProgramEnds)
{
    // The page's process holds about 100 MB for these pages, and the heavy
    // photos the page's bound lets through (four) about 450 MB more, as the
    // engine decodes them; all twelve took it past 1.5 GB, and parts
    // that grew after they were judged, read whole, past 1.7 GB in 16 s.
    constexpr long kMostPeakMb = 1024;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(FF_BINARY_DIR "/tests/odd_parts_page"), {QString::fromLatin1(GetParam().kind)});
    // Each page gives up once it has gone 30 s without progress, however
    // slowly a busy machine loads it; alone, the program ends within 5 s.
    ASSERT_TRUE(test::EndsWhileWorking(program))
        << "the program did not end; it said: " << program.readAllStandardOutput().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().right(2000).toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    const QList<QByteArray> said = program.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(said.size(), 3) << said.join(" | ").toStdString();
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(GetParam().shown)))
                    .match(QString::fromUtf8(said[0]))
                    .hasMatch())
        << said[0].toStdString();
    EXPECT_EQ(said[1].toStdString(), "next page captured, margin 17px, photo 4000");
    const QList<QByteArray> peaks = said[2].split(' ');
    ASSERT_EQ(peaks.size(), 4) << said[2].toStdString();
    EXPECT_EQ((peaks[0] + ' ' + peaks[1]).toStdString(), "peak MB:");
    for (const QByteArray& peak : peaks.mid(2)) {
        EXPECT_GT(peak.toLong(), 0) << said[2].toStdString();
        EXPECT_LT(peak.toLong(), kMostPeakMb) << said[2].toStdString();
    }
}

// What the page shows of its own parts, of each kind (odd_parts_page.cpp).
const char kOddPartsLeft[] =
    "own parts: picture 3, margin 17px, heading normal, empty script loaded, font loaded, map none, photos 12,"
    " captions failed, sound as a track failed, as a CORS track failed,"
    " sound 18261 s seeked to its end";

INSTANTIATE_TEST_SUITE_P(
    Kinds, PageWithOddParts,
    ::testing::Values(
        OddParts{"fifo", kOddPartsLeft}, OddParts{"huge", kOddPartsLeft},
        // What grew comes cut: its last bytes, ending with the rule and the
        // paragraph it grew by (and captions that no longer start as
        // captions do).
        OddParts{"grown", "own parts: picture 3, margin 17px, heading 5px, empty script loaded, font loaded,"
                          " map end, photos 12, captions failed, sound as a track failed, as a CORS track failed,"
                          " sound 18261 s seeked to its end"},
        // Four photos of 63 MB, and none past the page's bound.
        OddParts{"heavy", "own parts: picture 3, margin 17px, heading 3px, empty script loaded, font loaded,"
                          " map start, photos 4, captions loaded, sound as a track failed, as a CORS track failed,"
                          " sound 18261 s seeked to its end"},
        // What became a FIFO once judged is refused as it is opened; the
        // captions were opened as they were judged.
        OddParts{"fifoJudged", "own parts: picture 3, margin 17px, heading normal, empty script loaded, font loaded,"
                               " map start, photos 12, captions loaded, sound as a track failed,"
                               " as a CORS track failed, sound 18261 s seeked to its end"},
        // Which of the swapped sheet and captions load is chance.
        OddParts{"swapped", "own parts: picture 3, margin 17px, heading (3px|normal), empty script loaded, font loaded,"
                            " map start, photos 12, captions (loaded|failed), sound as a track failed,"
                            " as a CORS track failed, sound 18261 s seeked to its end"}),
    [](const ::testing::TestParamInfo<OddParts>& info) { return std::string(info.param.kind); });

} // namespace
} // namespace ff
