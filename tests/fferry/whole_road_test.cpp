// The whole road in the program a person starts, on a new user's drive root:
// the appraiser teaches the site by clicking its labels in capture mode and
// picking targets in the prompt dialog, saves the layout and links it to
// the site; the next hand-over of the page is captured with that layout,
// saved into the Databook and sent to a comparable slot of the report.
#include "road_fixture.h"

#include "layouts/layout_link_table.h"
#include "layouts/site_key.h"

#include <QComboBox>

namespace ff::test {
namespace {

// The labels of the listing's facts.
const QString kFactLabels = QStringLiteral("span");

const Taught kTaught[] = {
    {"Address:", "88 Harbor View Drive", "ADDRESS", "Address", "ADDRESS"},
    {"Price:", "$612,500", "SELLINGPR", "Sale Price", "SELLINGPR"},
    {"Living Area:", "2,140", "GLA", "Gross Living Area", "GLA"},
};

using WholeRoad = RoadTest;

TEST_F(WholeRoad, TeachASiteHandAPageOverSaveItAndSendItToTheReport)
{
    startProgram();
    ASSERT_EQ(form->report.txtFormType, QStringLiteral("DT3"));
    ASSERT_TRUE(tabs()->isTabEnabled(2)) << "no Databook on a new user's drive root";

    // A page of a site without a layout: shown with the address it was
    // handed over with, and walked into web cells without being asked.
    handOverTheListing();
    EXPECT_EQ(find<QComboBox>(QStringLiteral("cboURL"))->currentText(), kListingAddress);

    // Expert mode (Ctrl+Alt+Shift+X), then capture mode from the toolbar.
    switchCaptureOn();

    for (const Taught& t : kTaught)
        EXPECT_EQ(teach(kFactLabels, t).trimmed(), QLatin1String(t.value)) << t.label;
    for (const Taught& t : kTaught) {
        EXPECT_TRUE(dataCell(QLatin1String(t.databookField))) << t.databookField;
        EXPECT_TRUE(reportCell(QLatin1String(t.targetField))) << t.targetField;
    }

    // Save Layout, then Maintenance > Save Association(s) links the page's
    // site (not the local copy it is shown from) to the layout.
    const QString layout = root.file(QStringLiteral("Fieldferry/harborhomes.mdb"));
    ASSERT_NO_FATAL_FAILURE(saveLayout(layout));
    linkTheNewSite();
    {
        LayoutLinkTable table(root.file(QStringLiteral("Fieldferry/LayoutLink.mdb")));
        const auto record = table.first(WebSiteFromUrl(kListingAddress));
        ASSERT_TRUE(record) << WebSiteFromUrl(kListingAddress).toStdString();
        EXPECT_TRUE(record->layoutLinks.contains(layout, Qt::CaseInsensitive)) << record->layoutLinks.toStdString();
    }

    // The next day: the program started again, the same page handed over.
    // Only the link can name the layout now.
    restart();
    ASSERT_TRUE(gCurrentLayoutFile.isEmpty());
    handOverTheListing();
    ASSERT_TRUE(waitForDataCell(QStringLiteral("GLA")));
    EXPECT_EQ(QFileInfo(gCurrentLayoutFile).canonicalFilePath(), QFileInfo(layout).canonicalFilePath());
    for (const Taught& t : kTaught) {
        const auto data = dataCell(QLatin1String(t.databookField));
        ASSERT_TRUE(data && data->found) << t.databookField;
        EXPECT_EQ(QString(data->Data).trimmed(), QLatin1String(t.value));
        const auto orv = reportCell(QLatin1String(t.targetField));
        ASSERT_TRUE(orv && orv->found) << t.targetField;
        EXPECT_EQ(QString(orv->Data).trimmed(), QLatin1String(t.value));
    }

    // Saved into the Databook: one new COMPS record with the three values.
    tabs()->setCurrentIndex(2);
    ASSERT_EQ(tabs()->currentIndex(), 2);
    const QStringList fields{"CENTRALKEY", "ADDRESS", "SELLINGPR", "GLA"};
    EXPECT_TRUE(comps(fields).isEmpty());
    QTest::mouseClick(button("imaDataWrite_1"), Qt::LeftButton);
    EXPECT_EQ(comps(fields), QStringList{QStringLiteral("88 HARBOR VIEW DRIVE|88 HARBOR VIEW DRIVE|612500|2140")})
        << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // Sent to the report's first sales slot, which is empty: no question.
    tabs()->setCurrentIndex(1);
    ASSERT_EQ(tabs()->currentIndex(), 1);
    peer->clearLog();
    QTest::mouseClick(button("ImaCompWrite_1"), Qt::LeftButton);
    const QString log = peer->log().join(QLatin1Char('\n'));
    // The report's text is upper-cased, as the settings' rule steps say.
    for (const char* value : {"= 88 HARBOR VIEW DRIVE -> ok", "= $612,500 -> ok", "= 2,140 -> ok"})
        EXPECT_TRUE(log.contains(QLatin1String(value))) << value << "\n" << log.toStdString();
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace
} // namespace ff::test
