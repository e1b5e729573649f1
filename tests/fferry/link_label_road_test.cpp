// Labels a site writes in links, on a listing of the United Arab Emirates
// saved "complete", in the program a person starts. A link whose text is
// all it holds (the breadcrumb's "Dubai") takes the click like a span; a
// link whose text follows an icon ("DLD Permit Number" after the permit's
// icon, "Search" after a magnifier, the agent's name after a person icon)
// holds its text as a field of its own, and a click on it opens nothing;
// one whose icon follows its text ("Call agent") takes the click.
// Such a label is taught as docs/teaching-tips.md says: from a label the
// click takes (the facts' "Reference", "Next cell"), then given the link's
// text in the raw prompt editor; the capture finds the link's text and
// reads the permit number after it.
#include "road_fixture.h"

#include "mining/page_clicks.h"

#include <QApplication>

namespace ff::test {
namespace {

const QString kVilla = QStringLiteral("jumeirah_park_villa.html");

class LinkLabelRoad : public RoadTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        startProgram();
        saveComplete(kVilla);
        handOver(kVilla, [] { return bool(cellReading(QStringLiteral("DLD Permit Number"))); });
        switchCaptureOn();
    }
};

TEST_F(LinkLabelRoad, ALabelInALinkAfterAnIconIsTaughtFromALabelTheClickTakes)
{
    ASSERT_NO_FATAL_FAILURE(waitUntilThePageTakesClicks());
    const struct {
        const char* link;
        const char* text;
    } afterAnIcon[] = {{"a.permit__link", "DLD Permit Number"},
                       {"a.nav__link", "Search"},
                       {"a.agent-card__name", "Fatima Al Hammadi"}};
    for (const auto& label : afterAnIcon) {
        SCOPED_TRACE(label.text);
        gClickDoneTime.clear(); // set again once the click was handled
        ASSERT_TRUE(clickLabel(QLatin1String(label.link), QLatin1String(label.text)));
        ASSERT_TRUE(WaitFor([] { return !gClickDoneTime.isEmpty(); }, kRoadWaitMs));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(gPromptCells->Count(), 0);
    // A field of its own, as Tree > Detail lists it ("WEB38 - Cell.Data=DLD
    // Permit Number").
    ASSERT_TRUE(cellReading(QStringLiteral("DLD Permit Number")));
    EXPECT_EQ(cellReading(QStringLiteral("DLD Permit Number"))->Index.text(), QStringLiteral("38"));

    // A link that holds only its text takes the click: the breadcrumb's
    // "Dubai" opens the dialog, and "Next cell" gives the community.
    EXPECT_EQ(teachNextCell(QStringLiteral(".breadcrumbs a"), QStringLiteral("Dubai"), QStringLiteral("NEIGHBORHD"))
                  .toUpper(),
              QStringLiteral("JUMEIRAH PARK"));

    // The permit number: taught from the facts' last label, then given the
    // link's text as the page shows it.
    EXPECT_EQ(teachNextCell(QStringLiteral("th"), QStringLiteral("Reference"), QStringLiteral("MLSNUMBER")).toUpper(),
              QStringLiteral("SP-48213"));
    ASSERT_NO_FATAL_FAILURE(editLastPrompt(QStringLiteral("DLD Permit Number")));
    ASSERT_TRUE(captureAgain(QStringLiteral("MLSNUMBER")));
    EXPECT_EQ(captured(QStringLiteral("MLSNUMBER")), QStringLiteral("7117210386"));
    EXPECT_EQ(captured(QStringLiteral("NEIGHBORHD")).toUpper(), QStringLiteral("JUMEIRAH PARK"));

    // A link whose icon follows its text takes a click on its text.
    QString prompt;
    inPromptDialog(QStringLiteral("a.agent-card__call"), QStringLiteral("Call agent"), [&](frmPromptCellDialog& dialog) {
        prompt = dialog.ui().lblPromptCellData->text();
        QTest::mouseClick(dialog.ui().imaCancel, Qt::LeftButton);
    });
    EXPECT_EQ(prompt, QStringLiteral("Call agent"));
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
} // namespace ff::test
