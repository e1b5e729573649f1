// The View Columns choices on both grid tabs: after every toggle each shown
// column is as wide as its frame, each shown frame stands over its column, a
// hidden column is closed with its frame, and the grid is as wide as its
// columns.
#include "main_window_fixture.h"

#include "platform/controls/flex_grid.h"

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QTabWidget>

using namespace ff;

namespace {

class GridColumns : public test::StartedMainWindow {
protected:
    QGroupBox* frame(const char* array, int k) const
    {
        return find<QGroupBox>(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(k));
    }

    // Every frame shown stands over column k + 1 and is as wide; every
    // frame hidden has its column closed.
    void expectFramesOverColumns(FlexGrid& grid, const char* array, int frames) const
    {
        int left = grid.x() + grid.columnWidth(0);
        int sum = grid.ColWidth(0);
        for (int k = 0; k < frames; ++k) {
            QGroupBox* f = frame(array, k);
            if (f->isHidden()) {
                EXPECT_EQ(grid.columnWidth(k + 1), 0) << array << k;
            } else {
                EXPECT_EQ(f->x(), left) << array << k;
                EXPECT_EQ(grid.columnWidth(k + 1), f->width()) << array << k;
            }
            left += grid.columnWidth(k + 1);
        }
        for (int c = 1; c < grid.Cols(); ++c)
            sum += grid.ColWidth(c);
        EXPECT_EQ(grid.Width(), sum + 350) << array;
    }
};

TEST_F(GridColumns, EveryViewToggleKeepsEachFrameOverItsColumn)
{
    auto* tabs = find<QTabWidget>(QStringLiteral("TabFieldferry"));
    FlexGrid& orv = form->msfOrv();
    FlexGrid& book = form->msfDatabook();
    // A report is open: the appraisal tab is available.
    form->report.txtFormType = QStringLiteral("DT3");
    form->SetTabCaptions();
    const struct {
        int tab;
        int toggle; // the View Columns item clicked
        bool appraisal, database; // the checks after it
    } steps[] = {
        {1, 1, true, false}, {1, 2, true, true},  {1, 1, false, true}, {1, 2, false, false},
        {2, 2, false, true}, {2, 1, true, true},  {2, 2, true, false}, {2, 1, false, false},
        {0, 2, false, true}, {0, 1, true, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(QStringLiteral("tab %1 item %2").arg(s.tab).arg(s.toggle).toStdString());
        tabs->setTabEnabled(s.tab, true);
        tabs->setCurrentIndex(s.tab);
        form->ViewMenuItem_Click(s.toggle);
        EXPECT_EQ(form->state.txtViewAppraisal, s.appraisal ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(form->state.txtViewDatabase, s.database ? QStringLiteral("1") : QStringLiteral("0"));
        if (s.tab == 1) {
            EXPECT_EQ(frame("fraAppraisal", 0)->isHidden(), !s.appraisal);
            EXPECT_EQ(frame("fraAppraisal", 1)->isHidden(), !s.database);
            expectFramesOverColumns(orv, "fraAppraisal", 4);
        } else if (s.tab == 2) {
            EXPECT_EQ(frame("fraDatabase", 0)->isHidden(), !s.database);
            expectFramesOverColumns(book, "fraDatabase", 3);
        }
    }
    // A toggle on the browser tab shows when a grid tab opens.
    form->ApplyTabView(2);
    tabs->setCurrentIndex(2);
    form->FitTabGrid(2);
    EXPECT_FALSE(frame("fraDatabase", 0)->isHidden());
    expectFramesOverColumns(book, "fraDatabase", 3);
}

// Resizing the window keeps the frames over the columns.
TEST_F(GridColumns, AResizeRealignsTheColumnsUnderTheirFrames)
{
    form->ViewMenuItem_Click(2); // the Databook record column shown
    for (const QSize size : {QSize(900, 600), QSize(1280, 800)}) {
        form->resize(size);
        QCoreApplication::processEvents();
        expectFramesOverColumns(form->msfOrv(), "fraAppraisal", 4);
        expectFramesOverColumns(form->msfDatabook(), "fraDatabase", 3);
    }
}

} // namespace
