// How the appraiser works in the report and Databook grids: picking a cell
// proposes its value in the grid's value column, the value column is typed
// in a box laid over the cell, and the column tools above each column fill,
// select into and erase columns, read a Databook record and save the value
// column into the Databook.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "appraisal_link/databook_grid.h"
#include "appraisal_link/grid_columns.h"
#include "appraisal_link/orv_field_grid.h"
#include "appraisal_link/report_grid.h"
#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "cells/orv_cell.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cells.h"
#include "cells/rules_collection.h"
#include "common/color_scheme.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "databook/databook_save.h"
#include "databook/frm_sql.h"
#include "databook/number_doubts.h"
#include "main_window/borrowed_layout.h"
#include "main_window/frm_main_search_host.h"
#include "main_window/grid_edit_box.h"
#include "main_window/page_central_key.h"
#include "main_window/preference_globals.h"
#include "main_window/translation_table.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/grid_helpers.h"
#include "platform/dialogs/busy_cursor.h"
#include "platform/dialogs/dialogs.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <functional>

namespace ff {

namespace {

// The key codes the edit boxes act on.
enum VbKey : int { kKeyReturn = 13, kKeyEscape = 27, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40 };

int VbKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyReturn;
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Right:
        return kKeyRight;
    case Qt::Key_Down:
        return kKeyDown;
    default:
        return 0;
    }
}

// Hands a widget's key presses to a handler; true from the handler
// swallows the key.
class KeyPressFilter final : public QObject {
public:
    KeyPressFilter(QObject* watched, std::function<bool(QKeyEvent*)> handler)
        : QObject(watched), handler_(std::move(handler))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return handler_(static_cast<QKeyEvent*>(event));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> handler_;
};

// The characters a key typed into the report grid starts a value with:
// "-", ".", "/", digits and letters.
bool StartsAValue(ushort code)
{
    return (code >= 45 && code <= 57) || (code >= 65 && code <= 90) || (code >= 97 && code <= 122);
}

} // namespace

GridEditBox& frmMain::editOf(FlexGrid& grid) { return &grid == ui_->msfOrv ? *orvEdit_ : *databookEdit_; }

void frmMain::connectGrids()
{
    orvEdit_ = std::make_unique<GridEditBox>(msfOrv(), *ui_->txtGridText);
    databookEdit_ = std::make_unique<GridEditBox>(msfDatabook(), *ui_->txtDataBookGridText);
    for (GridEditBox* edit : {orvEdit_.get(), databookEdit_.get()}) {
        FlexGrid& grid = edit->grid();
        // One line a cell, as the rows are only as high as the font.
        grid.setWordWrap(false);
        // Every row holds a field; column 0 names it.
        grid.SetFixedRows(0);
        grid.SetFixedCols(1);
        connect(&grid, &QTableWidget::currentCellChanged, this, [this, edit](int row, int col) {
            RunEvent("EnterCell", [this, edit, row, col] { moveGridCell(*edit, row, col); });
        });
        connect(&grid, &QTableWidget::cellClicked, this, [this, edit](int row, int col) {
            RunEvent("Click", [this, edit, row, col] { gridCellClicked(*edit, row, col); });
        });
        for (QScrollBar* bar : {grid.verticalScrollBar(), grid.horizontalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, [this, edit] { gridScrolled(*edit); });
        new KeyPressFilter(&edit->box(), [this, edit](QKeyEvent* e) {
            bool swallow = false;
            RunEvent("KeyDown", [&] { swallow = editKeyPress(*edit, e->key(), e->text()); });
            return swallow;
        });
    }
    new KeyPressFilter(ui_->msfOrv, [this](QKeyEvent* e) {
        bool swallow = false;
        RunEvent("msfOrv_KeyPress",
                 [&] { swallow = gridKeyPress(*orvEdit_, e->key(), e->text(), e->modifiers()); });
        return swallow;
    });

    // The report grid's pop-up.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("popTextData"));
    QAction* table = menu->addAction(QStringLiteral("Translation Table"));
    table->setObjectName(QStringLiteral("MPopTextData_1"));
    QAction* constant = menu->addAction(QStringLiteral("Constant Response"));
    constant->setObjectName(QStringLiteral("MPopTextData_2"));
    constant->setVisible(false);
    connect(table, &QAction::triggered, this,
            [this] { RunEvent("MPopTextData_Click", [this] { MPopTextData_Click(1); }); });
    for (QWidget* over : {static_cast<QWidget*>(ui_->msfOrv), static_cast<QWidget*>(ui_->txtGridText)}) {
        over->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(over, &QWidget::customContextMenuRequested, this,
                [this, over](const QPoint& at) { popTextData(over, at); });
    }

    // The column tools.
    const auto tools = [this](const QString& array, int count, void (frmMain::*click)(int)) {
        for (int i = 0; i < count; ++i) {
            auto* button = findChild<QToolButton*>(QStringLiteral("%1_%2").arg(array).arg(i));
            if (!button)
                continue;
            connect(button, &QToolButton::clicked, this,
                    [this, array, click, i] { RunEvent(qPrintable(array + QStringLiteral("_Click")),
                                                       [this, click, i] { (this->*click)(i); }); });
        }
    };
    tools(QStringLiteral("imaOrvAppraisal"), 4, &frmMain::imaOrvAppraisal_Click);
    tools(QStringLiteral("imaOrvDataBook"), 6, &frmMain::imaOrvDataBook_Click);
    tools(QStringLiteral("imaOrvFieldferry"), 5, &frmMain::imaOrvFieldferry_Click);
    tools(QStringLiteral("imaDataDatabook"), 6, &frmMain::imaDataDatabook_Click);
    tools(QStringLiteral("imaDataFieldferry"), 5, &frmMain::imaDataFieldferry_Click);
    tools(QStringLiteral("imaDataWrite"), 2, &frmMain::imaDataWrite_Click);
    connect(ui_->imaOrvWriteAppraisal, &QToolButton::clicked, this,
            [this] { RunEvent("imaOrvWriteAppraisal_Click", [this] { imaOrvWriteAppraisal_Click(); }); });
}

void frmMain::moveGridCell(GridEditBox& edit, int row, int col)
{
    FlexGrid& grid = edit.grid();
    if (row < 0 || col < 0 || (row == grid.Row() && col == grid.Col()))
        return;
    // Column 0 names the field: it takes no value and proposes none.
    if (col < grid.FixedCols() || row < grid.FixedRows()) {
        grid.SetCol(grid.Col());
        return;
    }
    // Leaving the cell lands the pending text in the cell being edited.
    edit.commit();
    grid.SetRow(row);
    grid.SetCol(col);
    EnterCell(grid);
    // The cell moved to, by a click or the edit box's arrow keys, is in sight.
    grid.scrollTo(grid.currentIndex());
}

void frmMain::EnterCell(FlexGrid& grid)
{
    const int valueColumn = GridValueColumn(grid);
    const int row = grid.Row();
    const int col = grid.Col();
    if (col == valueColumn)
        return;
    // The picked value turns plain and is proposed as the value to send.
    const QString text = grid.TextMatrix(row, col).trimmed();
    msfgridTextcolor(grid, row, col, text, gPlainScheme);
    msfsettext(grid, row, valueColumn, text);
    // The current cell stays the one the appraiser entered.
    grid.SetRow(row);
    grid.SetCol(col);
}

void frmMain::gridCellClicked(GridEditBox& edit, int row, int col)
{
    FlexGrid& grid = edit.grid();
    if (row < grid.FixedRows() || col < grid.FixedCols())
        return;
    const bool report = &edit == orvEdit_.get();
    if (report) {
        grid.SetRow(row);
        grid.SetCol(col);
    }
    if (grid.Col() != GridValueColumn(grid))
        return;
    edit.openOverCurrent(grid.TextMatrix(grid.Row(), grid.Col()), /*shifted=*/!report);
    QCoreApplication::processEvents();
    // A scroll or a cell change meanwhile may have closed it.
    if (edit.isOpen())
        edit.box().setFocus();
}

bool frmMain::gridKeyPress(GridEditBox& edit, int key, const QString& text, Qt::KeyboardModifiers modifiers)
{
    FlexGrid& grid = edit.grid();
    const bool hasCell = grid.Row() < grid.Rows() && grid.Col() < grid.Cols();
    // KeyDown: with no modifier, Shift or Ctrl alone the cell turns plain.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (hasCell && (held == Qt::NoModifier || held == Qt::ShiftModifier || held == Qt::ControlModifier))
        msfgridTextcolor(grid, grid.Row(), grid.Col(), grid.TextMatrix(grid.Row(), grid.Col()).trimmed(),
                         gPlainScheme);
    // KeyPress: only keys that type a character; the grid moves on the
    // others.
    if (text.isEmpty() || key == Qt::Key_Tab || key == Qt::Key_Backtab || !hasCell)
        return false;
    if (StartsAValue(text.at(0).unicode())) {
        // A box left open lands its own text first.
        edit.commit();
        edit.box().setText(text.left(1));
    }
    edit.openOverCurrent(edit.box().text(), /*shifted=*/true);
    edit.box().setCursorPosition(edit.box().text().size());
    QCoreApplication::processEvents();
    edit.box().setFocus();
    return true;
}

bool frmMain::editKeyPress(GridEditBox& edit, int key, const QString& text)
{
    const int code = VbKeyCode(key);
    GridEditKeyDown(edit.grid(), &edit.box(), code);
    if (code != 0)
        return true;
    // Only Backspace and the printable characters reach the box.
    if (!text.isEmpty()) {
        const ushort c = text.at(0).unicode();
        if (c != 8 && (c < 32 || c > 127))
            return true;
    }
    return false;
}

void frmMain::GridEditKeyDown(FlexGrid& grid, QLineEdit* box, int key)
{
    GridEditBox& edit = editOf(grid);
    Q_UNUSED(box);
    switch (key) {
    case kKeyReturn:
        // The box stays open with its text, not yet written.
        grid.setFocus();
        break;
    case kKeyEscape:
        edit.clear();
        grid.setFocus();
        break;
    case kKeyLeft:
    case kKeyRight:
        grid.setFocus();
        QCoreApplication::processEvents();
        if (key == kKeyLeft && grid.Col() > grid.FixedCols())
            moveGridCell(edit, grid.Row(), grid.Col() - 1);
        else if (key == kKeyRight && grid.Col() < grid.Cols() - 1)
            moveGridCell(edit, grid.Row(), grid.Col() + 1);
        break;
    case kKeyUp:
    case kKeyDown:
        grid.setFocus();
        edit.commit();
        QCoreApplication::processEvents();
        if (key == kKeyUp && grid.Row() > grid.FixedRows())
            moveGridCell(edit, grid.Row() - 1, grid.Col());
        else if (key == kKeyDown && grid.Row() < grid.Rows() - 1)
            moveGridCell(edit, grid.Row() + 1, grid.Col());
        break;
    default:
        break;
    }
}

void frmMain::gridScrolled(GridEditBox& edit)
{
    // The typed text is kept: it lands in its cell as the box closes.
    edit.commit();
}

void frmMain::showFirstRow(GridEditBox& edit)
{
    FlexGrid& grid = edit.grid();
    // A value still being typed keeps its cell in sight.
    if (edit.isOpen() || grid.Rows() == 0)
        return;
    grid.SetRow(0);
    grid.scrollToTop();
}

void frmMain::CommitOrvEdit() { orvEdit_->commit(); }
void frmMain::CommitDatabookEdit() { databookEdit_->commit(); }
void frmMain::ClearOrvEdit() { orvEdit_->clear(); }

void frmMain::popTextData(QWidget* over, const QPoint& at)
{
    auto* menu = findChild<QMenu*>(QStringLiteral("popTextData"));
    QWidget* origin = over == ui_->msfOrv ? ui_->msfOrv->viewport() : over;
    menu->popup(origin->mapToGlobal(at));
}

void frmMain::MPopTextData_Click(int index)
{
    if (index != 1)
        return;
    BusyCursor busy;
    if (ui_->TabFieldferry->currentIndex() != 1)
        return;
    const int row = msfOrv().Row();
    const auto mapCell = gFieldMapOrvCells->itemnumber(row + 1);
    if (!mapCell)
        return;
    const auto cell = FindOrvCellByTarget(*gOrvCells, mapCell->TargetField);
    const QString memo = cell ? LastRuleMemo(*cell) : QString();
    if (!services.translationTable)
        return;
    const std::optional<QString> table = services.translationTable(memo);
    if (!table || !cell)
        return;
    WriteTranslationTable(*cell, *table);
    // The cell's result is worked out again, so the row shows the value the
    // new table gives rather than the one the last pass left.
    if (cell->found)
        cell->DataRulesApplied = ApplyRules(cell->BreakText, cell->Data, cell->id, *cell->rules(), *cell);
    FillOrvGridRowFromPage(msfOrv(), TranslationRuleDescription(), row, *gPromptCells, UTrim(cell->TargetField));
    if (ui_->TabFieldferry->currentIndex() == 1)
        ui_->txtGridText->setText(msfOrv().Text());
}

void frmMain::ShowOrvKeyRecord()
{
    const QString key = UTrim(PageCentralKey(*gPromptCells));
    ui_->txtAddress->setText(key);
    if (!key.isEmpty())
        lookUpDatabook(key, [&] { FillOrvGridFromRecord(AdoDataBook, adoComp2vrn10, msfOrv(), key, kOrvDatabaseColumn); });
    showFirstRow(*orvEdit_);
}

void frmMain::ShowDatabookKeyRecord()
{
    const QString key = UTrim(PageCentralKey(*gPromptCells));
    ui_->txtDataBookAddress->setText(key);
    // A page without a key, or whose key has no record, shows no stored
    // record rather than the last page's; nor does one while another
    // program holds the Databook (until it is free).
    if (databookPresent() && heldDatabook_.isHeld())
        FillDatabookGridFromRecord(AdoDataBook, msfDatabook(), QString());
    lookUpDatabook(key, [&] { FillDatabookGridFromRecord(AdoDataBook, msfDatabook(), key); });
    showFirstRow(*databookEdit_);
}

void frmMain::showPageValuesAgain()
{
    RefillPageColumn(msfDatabook(), kDatabookPageColumn, gDatabookCaptureScheme,
                     [this] { FillDatabookGridFromPage(msfDatabook(), *gPromptCells); });
    RefillPageColumn(msfOrv(), kOrvPageColumn, gOrvInternetScheme, [this] { updateOrvGridFromPage(); });
}

void frmMain::autoFillDatabookGrid()
{
    if (!gDatabaseAutoFieldferryIfEmpty || !IsGridColumnEmpty(msfDatabook(), kDatabookPageColumn))
        return;
    FillDatabookGridFromPage(msfDatabook(), *gPromptCells);
    if (IsGridColumnEmpty(msfDatabook(), kDatabookValueColumn))
        SelectGridColumn(msfDatabook(), kDatabookPageColumn, kSelectAll, gDatabookCaptureScheme);
}

void frmMain::showCapturedPage()
{
    statusWords_.pageCaptured(*gPromptCells);
    FlexGrid& grid = msfDatabook();
    const auto fillPageColumn = [this] { FillDatabookGridFromPage(msfDatabook(), *gPromptCells); };
    if (capturedLoad_ == pageLoads_) {
        // The page captured again: its column says what the layout takes
        // from it now.
        RefillPageColumn(grid, kDatabookPageColumn, gDatabookCaptureScheme, fillPageColumn);
        return;
    }
    capturedLoad_ = pageLoads_;
    // Another page: what the grid proposed to save was the last page's, and
    // W saves the value column (a value still being typed with it), so
    // none of it stays. A page column that was shown shows the new page.
    const bool pageShown = !IsGridColumnEmpty(grid, kDatabookPageColumn);
    databookEdit_->clear();
    SelectGridColumn(grid, kDatabookPageColumn, kEraseColumn, gDatabookCaptureScheme);
    SelectGridColumn(grid, kDatabookValueColumn, kEraseColumn, gDatabookScheme);
    if (pageShown) {
        fillPageColumn();
        SelectGridColumn(grid, kDatabookPageColumn, kSelectAll, gDatabookCaptureScheme);
    }
    if (ui_->TabFieldferry->currentIndex() == 2) {
        autoFillDatabookGrid();
        ShowDatabookKeyRecord();
    }
}

void frmMain::imaOrvAppraisal_Click(int index)
{
    SelectGridColumn(msfOrv(), kOrvAppraisalColumn, index, gOrvAppraisalScheme);
}

void frmMain::imaOrvDataBook_Click(int index)
{
    if (index == 0) {
        FrmMainSearchHost host(*this);
        ShowCompsSearch(host, this);
    }
    if (index <= 1) {
        // The record whose key stands in the key box, confirmed or not.
        const QString key = ui_->txtAddress->text();
        lookUpDatabook(key, [&] { FillOrvGridFromRecord(AdoDataBook, adoComp2vrn10, msfOrv(), key, kOrvDatabaseColumn); });
        showFirstRow(*orvEdit_);
        return;
    }
    SelectGridColumn(msfOrv(), kOrvDatabaseColumn, index - 2, gOrvDatabaseScheme);
}

void frmMain::imaOrvFieldferry_Click(int index)
{
    if (index == 0) {
        updateOrvGridFromPage();
        ShowOrvKeyRecord();
        return;
    }
    SelectGridColumn(msfOrv(), kOrvPageColumn, index - 1, gOrvInternetScheme);
}

void frmMain::imaOrvWriteAppraisal_Click()
{
    SelectGridColumn(msfOrv(), kOrvValueColumn, kEraseColumn, gOrvWriteScheme);
    ClearOrvEdit();
}

void frmMain::imaDataDatabook_Click(int index)
{
    if (index == 0) {
        FrmMainSearchHost host(*this);
        ShowCompsSearch(host, this);
    }
    if (index <= 1) {
        const QString key = ui_->txtDataBookAddress->text();
        lookUpDatabook(key, [&] { FillDatabookGridFromRecord(AdoDataBook, msfDatabook(), key); });
        showFirstRow(*databookEdit_);
        return;
    }
    SelectGridColumn(msfDatabook(), kDatabookRecordColumn, index - 2, gOrvDatabaseScheme);
}

void frmMain::imaDataFieldferry_Click(int index)
{
    if (index == 0) {
        FillDatabookGridFromPage(msfDatabook(), *gPromptCells);
        if (IsGridColumnEmpty(msfDatabook(), kDatabookValueColumn))
            SelectGridColumn(msfDatabook(), kDatabookPageColumn, kSelectAll, gDatabookCaptureScheme);
        ShowDatabookKeyRecord();
        return;
    }
    SelectGridColumn(msfDatabook(), kDatabookPageColumn, index - 1, gDatabookCaptureScheme);
}

namespace {

// A number field given a text without any number stores 0 for it; the user
// hears which fields those were and what they held, so that a value taken
// from the wrong place on the page does not pass as a price of 0. (Values
// that hold a number read otherwise than written, 0 included, were asked
// about before the save.)
void TellUnreadNumbers(const QList<DoubtfulNumber>& noted)
{
    QStringList lines;
    for (const DoubtfulNumber& u : noted) {
        if (u.doubt == NumberDoubt::NoNumber)
            lines << UTrim(u.field) + QStringLiteral(": \"") + QuotedInMessage(TrimBlanks(u.text)) + QLatin1Char('"');
    }
    if (lines.isEmpty())
        return;
    CurrentDialogs().message(QStringLiteral("Saved, but these values are no numbers and were stored as 0:\n")
                             + lines.join(QLatin1Char('\n')));
}

} // namespace

void frmMain::imaDataWrite_Click(int index)
{
    if (index == 0) {
        SelectGridColumn(msfDatabook(), kDatabookValueColumn, kEraseColumn, gDatabookScheme);
        ui_->txtDataBookGridText->clear();
        return;
    }
    // A value still being typed is part of what is saved.
    CommitDatabookEdit();
    // The overwrite question's answer is for the listing shown now.
    const PagesHeld held(*this);
    // A Databook whose check was put off (another program held it) is
    // checked first.
    if (!openHeldDatabook())
        return;
    // What another kind of page's layout read on a file's page is saved only
    // when the user says so (asked before the save holds anything).
    if (const QString borrowed = borrowedLayout();
        !borrowed.isEmpty() && !IsGridColumnEmpty(msfDatabook(), kDatabookPageColumn)
        && CurrentDialogs().ask(BorrowedLayoutQuestion(borrowed, addressText()), QString(), Buttons::YesNo,
                                Answer::No)
               != Answer::Yes)
        return;
    const DatabookGridFlexRows rows(msfDatabook());
    // The columns are emptied only once the values are in the Databook.
    DoubtfulNumbers noted;
    if (!SaveDatabookGrid(AdoDataBook, rows))
        return;
    TellUnreadNumbers(noted.noted());
    if (gDatabaseClearDatabaseColumn)
        SelectGridColumn(msfDatabook(), kDatabookValueColumn, kEraseColumn, gDatabookScheme);
    if (gDatabaseClearFieldferryColumn)
        SelectGridColumn(msfDatabook(), kDatabookPageColumn, kEraseColumn, gDatabookCaptureScheme);
}

} // namespace ff
