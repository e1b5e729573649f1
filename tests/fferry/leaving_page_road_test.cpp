// A listing page that tries to leave itself, handed over by the built page
// catcher to the program a person starts. As it loads, the site's script
// sends a visitor who has chosen no language to the page in theirs, and its
// pager link is written from the site's root: from the page's file, both
// name a file at the root of the disk. The page stays shown and is captured
// under the address it was saved from, not the engine's error page in its
// place, and a click on its link leaves it shown.
#include "road_fixture.h"

#include "support/navigation_tries.h"

#include <QComboBox>
#include <optional>

namespace ff::test {
namespace {

const QString kRidgeRoadAddress = QStringLiteral("https://www.ridgehomes.example/listing/89-ridge-road");

// No appraisal program runs beside Fferry here.
class LeavingPageRoad : public RoadTest {
protected:
    LeavingPageRoad() : RoadTest(Appraisal::NotRunning) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        startProgram();
        tries.emplace(*web()->page());
    }
    void TearDown() override
    {
        tries.reset(); // before the window and its page go
        RoadTest::TearDown();
    }

    std::optional<NavigationTries> tries;
};

TEST_F(LeavingPageRoad, AHandedOverPageThatTriesToLeaveIsShownAndCapturedAsItIs)
{
    handOver(QStringLiteral("ridge_road_listing.htm"), [] { return bool(cellReading(QStringLiteral("Year Built:"))); });
    EXPECT_TRUE(tries->waitFor(QStringLiteral("file:///en/listing/89-ridge-road")));
    EXPECT_EQ(form->pageAddress(), kRidgeRoadAddress);
    EXPECT_TRUE(cellReading(QStringLiteral("1962")));

    // The appraiser clicks the link, outside capture mode.
    ASSERT_TRUE(clickLabel(QStringLiteral("a"), QStringLiteral("Next listing")));
    ASSERT_TRUE(tries->waitFor(QStringLiteral("file:///listing/90-ridge-road")));
    EXPECT_TRUE(form->browserAddress().endsWith(QLatin1String("/Taken/ViewSource.Htm")))
        << form->browserAddress().toStdString();
    EXPECT_EQ(inPage(QStringLiteral("document.querySelector('h1').textContent")),
              QVariant(QStringLiteral("Cape on a quiet ridge")));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("cboURL"))->currentText(), kRidgeRoadAddress);
    EXPECT_TRUE(cellReading(QStringLiteral("1962")));
}

} // namespace
} // namespace ff::test
