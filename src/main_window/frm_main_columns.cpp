// The two grids' areas and the View Columns choices: the frames of column
// tools stand over the grid's columns and a shown column is as wide as its
// frame; the report's values and the Databook record's values can be hidden
// together with their frames; a grid is as wide as its columns.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "platform/controls/flex_grid.h"
#include "platform/controls/form_helpers.h"
#include "platform/dialogs/dialogs.h"

#include <QEvent>
#include <QGroupBox>
#include <QMouseEvent>
#include <QScrollArea>
#include <functional>

namespace ff {

namespace {

// Keeps a grid area as tall as its scroll area's view (the grid takes the
// height below the frames) and as wide as the grid, or the view when wider.
class GridAreaFitter final : public QObject {
public:
    GridAreaFitter(QScrollArea* scroll, QWidget* area, FlexGrid* grid)
        : QObject(scroll), scroll_(scroll), area_(area), grid_(grid)
    {
        scroll->viewport()->installEventFilter(this);
        grid->installEventFilter(this);
    }
    void fit()
    {
        const QSize view = scroll_->viewport()->size();
        const int width = std::max(grid_->x() + grid_->width(), view.width());
        const int height = std::max(view.height(), grid_->y() + 60);
        area_->resize(width, height);
        grid_->resize(grid_->width(), height - grid_->y());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && !fitting_) {
            fitting_ = true;
            fit();
            fitting_ = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScrollArea* scroll_;
    QWidget* area_;
    FlexGrid* grid_;
    bool fitting_ = false;
};

// A click on a tool frame itself (its buttons take their own clicks).
class FrameClickFilter final : public QObject {
public:
    FrameClickFilter(QWidget* frame, std::function<void()> clicked) : QObject(frame), clicked_(std::move(clicked))
    {
        frame->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            clicked_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> clicked_;
};

// The sum of a grid's column widths in twips, added as the 16-bit sums of
// the old grid were.
int ColumnSum(const FlexGrid& grid)
{
    std::int16_t sum = 0;
    for (int c = 0; c < grid.Cols(); ++c)
        sum = static_cast<std::int16_t>(sum + grid.ColWidth(c));
    return sum;
}

} // namespace

void frmMain::connectFramePlaces()
{
    for (int k = 0; k < 4; ++k)
        new FrameClickFilter(fraAppraisal(k), [this, k] { showFramePlace(QStringLiteral("fraappraisal"), fraAppraisal(k)); });
    for (int k = 0; k < 3; ++k)
        new FrameClickFilter(fraDatabase(k), [this, k] { showFramePlace(QStringLiteral("fradatabase"), fraDatabase(k)); });
}

void frmMain::showFramePlace(const QString& name, const QWidget* frame)
{
    // "(index)" stands in the text as written.
    const QString prefix = name + QStringLiteral("(index).");
    CurrentDialogs().message(prefix + QStringLiteral("left=") + QString::number(PixelsToTwips(frame->x())));
    CurrentDialogs().message(prefix + QStringLiteral("top=") + QString::number(PixelsToTwips(frame->y())));
    CurrentDialogs().message(prefix + QStringLiteral("height=") + QString::number(PixelsToTwips(frame->height())));
}

QGroupBox* frmMain::fraAppraisal(int k) const
{
    QGroupBox* frames[] = {ui_->fraAppraisal_0, ui_->fraAppraisal_1, ui_->fraAppraisal_2, ui_->fraAppraisal_3};
    return frames[k];
}

QGroupBox* frmMain::fraDatabase(int k) const
{
    QGroupBox* frames[] = {ui_->fraDatabase_0, ui_->fraDatabase_1, ui_->fraDatabase_2};
    return frames[k];
}

bool frmMain::viewAppraisal() const { return ui_->ViewMenuItem_1->isChecked(); }
bool frmMain::viewDatabase() const { return ui_->ViewMenuItem_2->isChecked(); }

void frmMain::ViewMenuItem_Click(int index)
{
    // Triggering flips the check; viewToggled writes the mirror.
    if (index == 1)
        ui_->ViewMenuItem_1->trigger();
    else if (index == 2)
        ui_->ViewMenuItem_2->trigger();
}

void frmMain::viewToggled(int index)
{
    if (index == 1)
        state.txtViewAppraisal = viewAppraisal() ? QStringLiteral("1") : QStringLiteral("0");
    else
        state.txtViewDatabase = viewDatabase() ? QStringLiteral("1") : QStringLiteral("0");
    ApplyTabView(ui_->TabFieldferry->currentIndex());
}

void frmMain::ShowOrvReadColumn(bool on)
{
    msfOrv().SetColWidth(1, on ? PixelsToTwips(fraAppraisal(0)->width()) : 0);
    fraAppraisal(0)->setVisible(on);
    if (on)
        fraAppraisal(0)->move(0, fraAppraisal(0)->y()); // placed over its column afterwards
}

void frmMain::SetOrvReadColumn(bool on)
{
    msfOrv().SetColWidth(1, on ? PixelsToTwips(fraAppraisal(0)->width()) : 0);
    fraAppraisal(0)->setVisible(on);
}

void frmMain::SetOrvDatabookColumn(bool on)
{
    msfOrv().SetColWidth(2, on ? PixelsToTwips(fraAppraisal(1)->width()) : 0);
    fraAppraisal(1)->setVisible(on);
}

void frmMain::ShowDatabookColumns(bool on)
{
    // Off leaves the Databook grid's record column as wide as it was;
    // SetDatabookReadColumn closes it.
    if (on)
        msfDatabook().SetColWidth(1, PixelsToTwips(fraDatabase(0)->width()));
    msfOrv().SetColWidth(2, on ? PixelsToTwips(fraAppraisal(1)->width()) : 0);
    fraDatabase(0)->setVisible(on);
    fraAppraisal(1)->setVisible(on);
}

void frmMain::SetDatabookReadColumn(bool on)
{
    if (!on)
        msfDatabook().SetColWidth(1, 0);
    fraDatabase(0)->setVisible(on);
}

void frmMain::PlaceFrameOverColumn(FlexGrid& grid, QWidget* frame, int n)
{
    int left = grid.x();
    for (int c = 0; c < n && c < grid.Cols(); ++c)
        left += grid.columnWidth(c);
    frame->move(left, frame->y());
}

void frmMain::PlaceOrvFrames()
{
    for (int k = 0; k <= msfOrv().Cols() - 2 && k <= 3; ++k)
        PlaceFrameOverColumn(msfOrv(), fraAppraisal(k), k + 1);
}

void frmMain::PlaceDatabookFrames()
{
    for (int k = 0; k <= msfDatabook().Cols() - 2 && k <= 2; ++k)
        PlaceFrameOverColumn(msfDatabook(), fraDatabase(k), k + 1);
}

void frmMain::PlaceAllFrames()
{
    PlaceOrvFrames();
    PlaceDatabookFrames();
}

void frmMain::FitGridWidth(FlexGrid& grid) { grid.SetWidth(ColumnSum(grid) + 350); }
void frmMain::CalcGridWidth(FlexGrid& grid) { grid.SetWidth(ColumnSum(grid) + 250); }

void frmMain::FitTabGrid(int tab)
{
    if (tab == 1)
        FitGridWidth(msfOrv());
    else if (tab == 2)
        FitGridWidth(msfDatabook());
}

void frmMain::ApplyViewChecks()
{
    ShowOrvReadColumn(viewAppraisal());
    ShowDatabookColumns(viewDatabase());
    PlaceAllFrames();
    CalcGridWidth(msfOrv());
    CalcGridWidth(msfDatabook());
}

void frmMain::ApplyTabView(int tab)
{
    const bool appraisal = viewAppraisal();
    const bool database = viewDatabase();
    if (tab == 1) {
        ShowOrvReadColumn(appraisal);
        ShowDatabookColumns(database);
        SetOrvReadColumn(appraisal);
        SetOrvDatabookColumn(database);
        FitTabGrid(ui_->TabFieldferry->currentIndex());
        PlaceOrvFrames();
    } else if (tab == 2) {
        ShowDatabookColumns(database);
        SetOrvReadColumn(appraisal);
        SetOrvDatabookColumn(database);
        SetDatabookReadColumn(database);
        FitTabGrid(ui_->TabFieldferry->currentIndex());
        PlaceDatabookFrames();
    }
}

FlexGrid& frmMain::msfOrv() { return *ui_->msfOrv; }
FlexGrid& frmMain::msfDatabook() { return *ui_->msfDatabook; }

void frmMain::layOutGridArea(QWidget* area, FlexGrid& grid)
{
    auto* scroll = qobject_cast<QScrollArea*>(area->parentWidget()->parentWidget());
    const bool report = &grid == ui_->msfOrv;
    // The report grid: description, report, Databook record, page, value to
    // write, field name (hidden). The Databook grid: field, stored record,
    // page, value to save.
    grid.SetCols(report ? 6 : 4);
    grid.SetRows(0);
    grid.SetColWidth(0, report ? 1800 : 2500);
    if (report)
        grid.SetColWidth(5, 0);
    if (scroll)
        new GridAreaFitter(scroll, area, &grid);
}

void frmMain::AlignGridColumns()
{
    // Column 0 keeps the width the grid's fill gave it; each other column
    // is as wide as the frame over it, or closed while that frame is hidden.
    for (int k = 0; k < 4; ++k)
        msfOrv().SetColWidth(k + 1, fraAppraisal(k)->isHidden() ? 0 : PixelsToTwips(fraAppraisal(k)->width()));
    for (int k = 0; k < 3; ++k)
        msfDatabook().SetColWidth(k + 1, fraDatabase(k)->isHidden() ? 0 : PixelsToTwips(fraDatabase(k)->width()));
    PlaceAllFrames();
    FitGridWidth(msfOrv());
    FitGridWidth(msfDatabook());
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    AlignGridColumns();
}

} // namespace ff
