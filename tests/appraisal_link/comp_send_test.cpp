// Sending a comparable: a page captured into the report grid and poked into
// a slot of the report peer (a real second process), the question before
// an occupied slot is overwritten, and the report program going away.
#include "appraisal_link/comp_send.h"
#include "appraisal_link/comp_types.h"
#include "appraisal_link/field_map.h"
#include "appraisal_link/grid_columns.h"
#include "appraisal_link/report_grid.h"
#include "appraisal_link/report_state.h"
#include "captured_page.h"
#include "common/color_scheme.h"
#include "cells/cell_globals.h"
#include "field_map_fixture.h"
#include "platform/controls/flex_grid.h"
#include "support/report_peer_process.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::CapturedPage;
using test::FieldMapFile;
using test::ReportPeerProcess;

const QString kReport = QStringLiteral("/home/ann/Reports/Oak.zap");

// The conversations of a series of pokes into the report: each poke opens
// its own conversation, and the last is left open.
QStringList Pokes(const QList<std::pair<QString, QString>>& pokes)
{
    QStringList log;
    for (const auto& [item, value] : pokes) {
        if (!log.isEmpty())
            log << QStringLiteral("terminate");
        log << QStringLiteral("initiate VRN|%1 -> ok").arg(kReport)
            << QStringLiteral("poke %1 = %2 -> ok").arg(item, value);
    }
    return log;
}

class CompSend : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setObjectName(QStringLiteral("msfOrv"));
        map.connect(fieldMap);
    }
    void TearDown() override { gPromptCell.reset(); }

    void startPeer(const QJsonArray& die = {})
    {
        peer = std::make_unique<ReportPeerProcess>(
            QJsonObject{{"reports", QJsonArray{kReport}}, {"forms", QJsonArray{"DT3"}}, {"die", die}});
        ASSERT_TRUE(peer->started());
        report.txtdde.SetLinkTimeout(20);
        report.txtFormType = QStringLiteral("DT3");
        report.txtVrnReport = QStringLiteral(" ") + kReport + QStringLiteral(" ");
    }

    // The report grid of sales as the comparable-type choice builds it, the
    // page captured into column 3 and selected into the value column.
    void capturePage(int compType = kSalesComps)
    {
        SelectFieldMap(fieldMap, report.txtFormType, compType, 1);
        FillOrvGridFields(databook, fieldMap, grid);
        const auto page = CapturedPage({
            {"ADDRESS", {{"ADDRESS", "12 Elm St"}}, {}},
            {"CITY", {{"CITY", "Dover"}}, {}},
            {"PRICE", {{"SELLINGPR", "$250,000"}}, {}},
            {"TERMS", {{"SALETYPE", "ArmLth"}}, {}},
            {"MILES", {{"PROXIMITY", "0.5 miles NE"}}, {}},
            {"AREA", {{"GLA", "1,850"}}, {}},
            {"BEDS", {{"BEDROOM", "3"}}, {}},
            {"BATHS", {{"BATH", "2.1"}}, {}},
        });
        FillOrvGridFromPage(fieldMap, grid, *page);
        SelectGridColumn(grid, kOrvPageColumn, kSelectAll, gOrvInternetScheme);
    }

    CompSendParts parts() { return CompSendParts{report, fieldMap, grid}; }

    test::TempDriveRoot root;
    test::ScriptedDialogs dialogs;
    FieldMapFile map; // the shipped map
    DataControl fieldMap;
    DataControl databook;
    FlexGrid grid;
    ReportState report;
    std::unique_ptr<ReportPeerProcess> peer;
};

TEST_F(CompSend, EveryMappedFieldOfTheSlotsPageIsPokedAtComparableNsCell)
{
    startPeer();
    capturePage();
    int captions = 0;
    WriteCompToAppraisal(parts(), kSalesComps, 5, [&] { ++captions; });
    EXPECT_EQ(captions, 1);
    EXPECT_TRUE(dialogs.shown().isEmpty()); // an empty slot: no question

    // Slot 5 lies on the page of comparables 4 to 6 (form DT3CMP46): one cell
    // on from comparable 4's, two where a comparable takes two cells.
    // PROXIMITY (row 10) is never sent; blank fields are poked as "".
    const auto at = [](const char* rowCell, const char* value) {
        return std::pair{QStringLiteral("DT3CMP46|") + QLatin1String(rowCell), QString::fromUtf8(value)};
    };
    EXPECT_EQ(peer->log(), Pokes({
                               at("8|3", "12 Elm St"), at("9|3", "Dover"),       at("9|6", ""),
                               at("9|9", ""),          at("11|3", "$250,000"),   at("12|3", ""),
                               at("13|3", ""),         at("14|3", ""),           at("15|4", "ArmLth"),
                               at("16|4", ""),         at("17|3", ""),           at("18|3", ""),
                               at("19|3", ""),         at("20|3", ""),           at("21|3", ""),
                               at("22|3", ""),         at("23|3", ""),           at("24|3", ""),
                               at("25|3", ""),         at("26|3", ""),           at("27|3", ""),
                               at("27|5", "3"),        at("27|7", "2.1"),        at("28|3", "1,850"),
                               at("29|3", ""),         at("30|3", ""),           at("31|3", ""),
                               at("32|3", ""),         at("33|3", ""),           at("34|3", ""),
                               at("35|3", ""),         at("36|3", ""),           at("37|3", ""),
                               at("38|3", ""),         at("39|3", ""),
                               // the photo page's copies ("<NO GRID>") take their field's value
                               at("100|3", "12 Elm St"), at("101|3", "$250,000"),
                           }));
    EXPECT_EQ(report.txtdde.LinkMode(), 2); // the last poke's conversation stays open
}

TEST_F(CompSend, AnOccupiedSlotIsOverwrittenOnlyAfterYes)
{
    startPeer();
    capturePage();
    report.txtCompAddr[2].text = QStringLiteral("  9 Oak Ave ");
    dialogs.answer(Answer::No);
    WriteCompToAppraisal(parts(), kSalesComps, 2, {});
    EXPECT_EQ(dialogs.texts(), QStringList{"Overwrite 9 Oak Ave"});
    EXPECT_TRUE(peer->log().isEmpty());

    // A slot whose address could not be read is asked about by its name.
    dialogs.clear();
    report.txtCompAddr[2].clear();
    report.txtCompAddr[2].unknown = true;
    dialogs.answer(Answer::Yes);
    WriteCompToAppraisal(parts(), kSalesComps, 2, {});
    EXPECT_EQ(dialogs.texts(), QStringList{"Overwrite Comp 2"});
    ASSERT_GE(peer->log().size(), 2);
    EXPECT_EQ(peer->log()[1], QStringLiteral("poke DT3|8|3 = 12 Elm St -> ok"));
}

TEST_F(CompSend, ACodeSelectsItsTypesMapAndAnUnknownCodeTheSalesMap)
{
    startPeer();
    capturePage(kRentalComps);
    SendCompData(parts(), 7, QStringLiteral("RENT"));
    ASSERT_GE(peer->log().size(), 2);
    EXPECT_EQ(peer->log()[1], QStringLiteral("poke DT3RNT79|8|2 = 12 Elm St -> ok"));

    peer->clearLog();
    SendCompData(parts(), 1, QStringLiteral("rent")); // codes compare exactly
    ASSERT_GE(peer->log().size(), 3);
    EXPECT_EQ(peer->log()[2], QStringLiteral("poke DT3|8|2 = 12 Elm St -> ok"));
}

TEST_F(CompSend, TheReportProgramGoingAwayEndsTheSendWithOneMessage)
{
    startPeer(QJsonArray{"DT3CMP46|9|6"}); // the peer dies on the third poke
    capturePage();
    SendCompData(parts(), 5, QStringLiteral("SALE"));
    EXPECT_EQ(dialogs.messages(),
              QStringList{"The appraisal software does not appear to be running.  Please restart and try again."});
    const QStringList log = peer->log();
    ASSERT_EQ(log.size(), 8);
    EXPECT_EQ(log[1], QStringLiteral("poke DT3CMP46|8|3 = 12 Elm St -> ok")); // written before stays written
    EXPECT_EQ(log[7], QStringLiteral("poke DT3CMP46|9|6 =  -> (killed)"));
}

} // namespace
} // namespace ff
