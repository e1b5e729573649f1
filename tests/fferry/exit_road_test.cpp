// File > Exit while the program is still taking a listing handed over a
// moment before: the program ends with its window, in the program's own
// event loop, as main() runs it. Something queued just before Exit (the
// page's own news, the road's capture of the listing) may wait for the
// page's answer, as the program waits for it, before the end comes.
#include "road_fixture.h"

#include "platform/browser/page_loader.h"
#include "platform/page_network/capture_moment.h"

#include <QAction>
#include <QApplication>

namespace ff::test {
namespace {

class ExitRoad : public RoadTest {
protected:
    ExitRoad() : RoadTest(Appraisal::NotRunning) {}

    // Runs the program's event loop as main() does, for at most the road's
    // bound; true when it ended by itself.
    static bool programEnds()
    {
        bool ended = true;
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [&] {
            ended = false;
            QCoreApplication::exit(1);
        });
        bound.start(kRoadWaitMs);
        QApplication::exec();
        return ended;
    }
};

TEST_F(ExitRoad, FileExitAsAHandedOverListingIsCapturedEndsTheProgram)
{
    startProgram();
    handOverTheListing();
    QAction* exitItem = find<QAction>(QStringLiteral("FileMenuItem_8"));
    ASSERT_TRUE(exitItem);
    // The moment the next listing is ready: a wait for the page's answer
    // is queued (behind the window's own capture of it), then Exit.
    QObject::connect(
        CaptureMoment::of(web()->page()), &CaptureMoment::ready, exitItem,
        [this, exitItem] {
            QMetaObject::invokeMethod(
                exitItem,
                [this] {
                    PageLoader page(web());
                    page.runScript(QStringLiteral("document.title"));
                },
                Qt::QueuedConnection);
            exitItem->trigger();
        },
        Qt::SingleShotConnection);
    ASSERT_NO_FATAL_FAILURE(liftFixture(QStringLiteral("mooring_lane_listing.htm")));

    EXPECT_TRUE(programEnds());
    EXPECT_FALSE(form->isVisible());
}

} // namespace
} // namespace ff::test
