#pragma once
// The main form: the browser with its page road, the address box, the
// toolbar, the appraisal and Databook tabs with their grids and column
// tools, the menus and the record counter. What the user never sees lives
// in `state` (main_state.h). The form's logic lives in plain functions
// beside it (start-up steps, preferences, working databases, shell
// helpers); the page road's in layouts (PageArrival, the import commands).
// This class holds what needs the widgets and puts the steps in order.

#include "appraisal_link/report_state.h"
#include "databook/data_control.h"
#include "databook/databook_host.h"
#include "layouts/layout_link_table.h"
#include "layouts/page_arrival.h"
#include "layouts/page_road_host.h"
#include "main_window/held_databook.h"
#include "main_window/main_state.h"
#include "main_window/status_words.h"
#include "platform/dialogs/dialogs.h"

#include <QMainWindow>
#include <QPointer>

class QGroupBox;
class QLineEdit;
class QToolButton;
class QWebEnginePage;
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class frmMain;
}

namespace ff {

class AdoConnectionClass;
class FlexGrid;
class GridEditBox;
class LayoutPicker;
class MiningHost;
class MiningHostScope;
class PageEventBridge;
class PageLoader;

// Services of other subsystems the form calls. They start wired to the real
// ones: the hand-over to section "Fieldferry" of the settings file
// (gSettingsIniPath, read afresh on every call), layout loading to the
// layout loader and the global prompt cells, the re-mining to ReCapture over
// the page in `web`, the counts to the global cells. Tests may replace any.
struct FrmMainServices {
    // Section "Fieldferry" of the settings file.
    std::function<QString(const QString& key)> readHandover;
    std::function<void(const QString& key, const QString& value)> writeHandover;
    // The hand-over keys read and written back in one step under the
    // settings file's lock (PageRoadHost::updateHandover); when empty, the
    // two services above are used without a lock.
    std::function<void(const std::function<bool(HandoverKeys&)>& change)> updateHandover;
    // Fills the global prompt cells from a layout file.
    std::function<void(const QString& layoutFile)> loadLayout;
    // Re-mines the page shown in `web` with the prompt cells loaded.
    std::function<void()> reCapture;
    std::function<int()> webCellCount;
    std::function<int()> promptCellCount;
    // The common file dialog: the chosen path, "" when cancelled. Filters
    // are patterns ("*.mdb"), one entry each.
    std::function<QString(bool save, const QString& initialDir, const QStringList& filters,
                          const QString& initialName)>
        fileDialog;
    // The appraisal program's active report ("" while none is open).
    std::function<QString()> activeReportPath;
    // The translation-table dialog of the report grid's pop-up: opens with
    // the pairs of `memo` ("source|target" lines) and gives the lines the
    // appraiser confirmed, nothing when cancelled. The rule dialogs lie
    // above the window: the program fills it; empty, the command does
    // nothing.
    std::function<std::optional<QString>(const QString& memo)> translationTable;
};

class frmMain : public QMainWindow, public PageRoadHost, public DatabookHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    FrmMainServices services;
    MainState state;
    // The open appraisal report: its link, name, form type and forms, and
    // the address each comparable slot holds.
    ReportState report;

    // The Databook the window works with and the field map of the report
    // grid.
    DataControl AdoDataBook;
    DataControl adoComp2vrn10;

    // The start-up, step by step, before the window is first shown: what
    // the first painted window shows (settings, preferences, bound
    // settings, working databases, caption, tabs). False when the program
    // must end (no settings file: the user has been told and nothing was
    // written).
    bool Form_Load();
    // The rest of the start-up, which the first painted window does not
    // need: the Databook's tables and fields listed, the open report
    // connected (or the appraisal program's launch question asked), the
    // field map selected, both grids filled and the tab captions set for
    // the report. Runs once; emits started() at its end, however it ends.
    void FinishStartup();
    // FinishStartup from the event loop once the window has first been
    // painted; a window that is never painted finishes after a short bound.
    void FinishStartupAfterFirstPaint();
    // The whole start-up has run.
    bool isStarted() const { return started_; }
    // The shut-down: the bound settings and the highlight colours are
    // written, the page and the cell collections released, the data
    // controls closed and every other window closed. Runs once, when the
    // window closes; a window that never loaded writes nothing.
    void Form_Unload();
    // The shut-down has run: the cells are released and the data controls
    // closed. A long command that let events run (the mass transfer) stops
    // on seeing it.
    bool isUnloaded() const { return unloaded_; }
    // What the shut-down saves (the bound settings, the address history
    // among them, and the highlight colours), written now while the window
    // goes on: the session manager's request to save the session.
    void saveSession();
    // The system ends the program (a logout, a shut-down): the same
    // shut-down as File > Exit, then the program ends, also while a
    // question or a long command waits in a loop of its own (which would
    // otherwise go on over the released cells).
    void EndSession();

    // Keeps pages from coming in while a question about what the grids hold
    // is open (PageArrival::hold): W's overwrite, a slot write's, a mass
    // transfer's. The road is let go from the event loop once the handler
    // that asked has ended, so what it then takes comes after the answer
    // and after what the answer did to the grids.
    class PagesHeld {
    public:
        explicit PagesHeld(frmMain& form);
        ~PagesHeld();
        PagesHeld(const PagesHeld&) = delete;
        PagesHeld& operator=(const PagesHeld&) = delete;

    private:
        QPointer<frmMain> form_;
    };

    // Connects adoLayoutLink to the link database (created when missing).
    void OpenLayoutLink(const QString& path);
    // The working databases: the field map's and the link database's
    // connections, the link table's check, the target Databook.
    void OpenWorkingDatabases();
    // AdoDataBook on the target Databook when its file is there.
    void ConnectTargetDatabook();
    // The target Databook's tables and its table's fields, when its file is
    // there (the lists keep what they held otherwise).
    void ListDatabookTables();
    // ClickForms' folder from the registry; with the ClickForms target its
    // comparables file becomes the target when it is there. The Setup
    // menu's target ticks follow the vendor.
    void SetClickFormsTarget();
    // Whether start-up left the window without a Databook (a named target
    // that is missing, no database or no Databook).
    bool databookRefused() const { return databookRefused_; }
    // The Databook another program holds past a step's wait, which the
    // window keeps and watches until it is free (held_databook.h).
    HeldDatabook& heldDatabook() { return heldDatabook_; }
    LayoutLinkTable* layoutLinkTable() { return adoLayoutLink_.get(); }
    // Replaces the "Select A Layout File" dialog (tests).
    void setLayoutPicker(LayoutPicker* picker);

    // The window's caption: the program's version and the Databook's path.
    void SetMainTitle() override;
    // DatabookHost
    void setTargetMenuChecks(bool makersDatabook, bool clickForms) override;
    QString activeReportPath() override;
    void databookConnected(bool checkPutOff) override;
    // Tabs 1 and 2: captions and enabling by the report and the target.
    void SetTabCaptions();
    // The View Columns ticks from their mirrors in `state`.
    void SetViewMenuChecks();
    // Expert mode shows the capture switch, Save Layout and the page-break
    // and hit/miss labels; plain mode hides them.
    void ExpertModeOn(bool expert);
    // The toolbar laid out for expert mode (every button) and for plain
    // mode (Fieldferry, Open, Refresh, Browse, Import), Help after them.
    void AlignAllControlsLeft();
    void AligncontrolsLeft();
    // A double click on the Help label switches expert mode.
    void lblTutorials_DblClick();
    // The toolbar's capture switch shows the mode.
    void SetCaptureMode(bool on);
    // The developer's labels and buttons (start hidden).
    void ShowDeveloperControls(bool visible);
    void cmdTreeToggle_Click();
    void cmdGDoc_Click();
    void cmdWebDoc_Click();
    // A key pressed anywhere in the window, before the control with the
    // focus sees it: the key code and the shift state (key_codes.h). Runs
    // the window's key commands; true when the key must go no further
    // (the command set the code to 0).
    bool Form_KeyDown(int& keyCode, int shift);
    // F7 and F8: the next and previous record page, the shown tab's grid
    // following it.
    void PageDownKey();
    void PageUpKey();
    // Toolbar image 1: capture mode on, after asking whether the current
    // prompts are cleared, then the page mined afresh.
    void startCapture();
    // "Clear the prompt definitions layout (n definitions)!  Are you sure?",
    // No the button Return presses.
    Answer askClearPromptDefinitions(Buttons buttons);
    // Each grid's columns as wide as the frames over them, each frame over
    // its column.
    void AlignGridColumns();

    // The comparable types (0 Sales .. 6 Specific Listings): a choice
    // captions the Read and Write frames, shows the type's slots for the
    // report's forms with their tool tips and applies the tab's view. Does
    // nothing while the field map is not connected.
    void optCompType_Click(int index);
    void SetCompSlotCaptions(int compType);
    int SelectedCompType() const;
    void SetCompSlotButtons();
    void SetCompSlotToolTips();

    // The report link and the slot buttons (frm_main_report.cpp).
    void ConnectAppraisalReport();
    void EnsureFormType(const QString& formType);
    void ImaCompRead_Click(int slot);
    void ReadCompSlot(int slot);
    void ImaCompWrite_Click(int slot);
    void SetOrvDatabookTools(bool on);
    void TabFieldferry_Click();

    // The grids' edit boxes and column tools (frm_main_grids.cpp).
    void CommitOrvEdit();
    void CommitDatabookEdit();
    void ClearOrvEdit();
    void GridEditKeyDown(FlexGrid& grid, QLineEdit* box, int key);
    void ShowOrvKeyRecord();
    void ShowDatabookKeyRecord();
    // A prompt definition was stored or deleted: the grids that show the
    // page's values show what the layout now takes from the page.
    void showPageValuesAgain();
    // A capture pass has ended. The Databook grid stands for the page shown:
    // after a capture of another page (another load of the browser) nothing
    // of the page before stays in its page and value columns, the page
    // column shown is filled with the new page's values and taken into the
    // value column; the same page captured again refills the page column
    // and keeps the values the user chose. The status bar names the labels
    // found whose values read nothing.
    void showCapturedPage();
    void imaOrvAppraisal_Click(int index);
    void imaOrvDataBook_Click(int index);
    void imaOrvFieldferry_Click(int index);
    void imaOrvWriteAppraisal_Click();
    void imaDataDatabook_Click(int index);
    void imaDataFieldferry_Click(int index);
    void imaDataWrite_Click(int index);
    // The report grid's pop-up: 1 "Translation Table" of the current row's
    // report cell.
    void MPopTextData_Click(int index);

    // The View Columns menu (1 "Appraisal", 2 "Database"): flips the check,
    // its mirror follows, the shown tab's grid takes the view.
    void ViewMenuItem_Click(int index);
    void ApplyViewChecks();
    void ApplyTabView(int tab);
    void ShowOrvReadColumn(bool on);
    void SetOrvReadColumn(bool on);
    void SetOrvDatabookColumn(bool on);
    void ShowDatabookColumns(bool on);
    void SetDatabookReadColumn(bool on);
    // The frame's left edge at the left edge of column n.
    void PlaceFrameOverColumn(FlexGrid& grid, QWidget* frame, int n);
    void PlaceOrvFrames();
    void PlaceDatabookFrames();
    void PlaceAllFrames();
    // A grid as wide as its columns and 350 (FitGridWidth) or 250 twips.
    void FitGridWidth(FlexGrid& grid);
    void CalcGridWidth(FlexGrid& grid);
    void FitTabGrid(int tab);
    QGroupBox* fraAppraisal(int k) const;
    QGroupBox* fraDatabase(int k) const;
    // Closes the record sets of the window's data controls.
    void AdoClose();

    PageArrival& pageArrival() { return arrival_; }
    QTimer& timFieldferry() { return timer_; }
    Ui::frmMain& ui() { return *ui_; }
    FlexGrid& msfOrv();
    FlexGrid& msfDatabook();

    // RecordPageView
    QString recordNumberText() const override;
    void setRecordNumberText(const QString& text) override;
    void setRecordCountText(const QString& text) override;
    void navigate(const QUrl& page) override;
    void reCaptureIfLayoutExists() override;
    void yieldEvents(int n) override;
    // ImportHost
    QString appDir() const override;
    QString importDir() const override;
    QString userDir() const override;
    std::optional<QString> chooseOpenFile(const QString& initialDir, const QStringList& filters,
                                          const QString& initialName) override;
    QString addressText() const override;
    void setAddressText(const QString& text) override;
    void showRecordCount(bool visible) override;
    void displayUrl(const QString& text) override;
    void setLayoutFileLabel(const QString& text) override;
    void setDefaultPointer() override;
    QString findLayoutLink(const QString& siteKey, const QString& currentLayout) override;
    void loadLayout(const QString& layoutFile) override;
    void reCapture() override;
    // PageRoadHost
    QString handoverValue(const QString& key) override;
    void writeHandoverValue(const QString& key, const QString& value) override;
    void updateHandover(const std::function<bool(HandoverKeys&)>& change) override;
    QString browserAddress() const override;
    QString pageAddress() const override;
    void showBrowserTab() override;
    void hideFrameBrowser() override;
    void setBrowsersSilent() override;
    void moveAddressToHistoryTop(const QString& address) override;
    void setPageBreakLabel(const QString& text) override;
    QString layoutFileLabel() const override;
    void setBusyPointer(bool busy) override;
    void showCellCounts() override;
    int webCellCount() const override;
    int promptCellCount() const override;
    void clearPromptCells() override;
    bool askClearPromptCells() override;
    QString readPageBreak(const QString& siteKey) override;
    void addLayoutLink(const QString& siteKey, const QString& layoutFile) override;

public slots:
    void timFieldferry_Timer();
    // An address chosen (or typed and entered) in the address box is shown.
    void cboURL_Click();
    void imaPageUp_Click();
    void imaPageDown_Click();
    void ShowRecordCount(bool visible) { showRecordCount(visible); }
    // File menu "Open A Layout File" and toolbar button 4.
    void FileOpen_Click();
    // Toolbar buttons 6 (Browse) and 7 (Import).
    void Browse_Click();
    void Import_Click();
    // The toolbar's buttons by number: 2 mines the page with the current
    // layout, 3 saves the layout, 4 opens one, 6 browses, 7 imports.
    void imaFieldferry_Click(int index);
    // The menus by item index (frm_main_menus.cpp); an index without an
    // item does nothing.
    void FileMenuItem_Click(int index);
    void SetupMenuItem_Click(int index);
    void FieldferryMenuItem_Click(int index);
    void MaintenaceMenuItem_Click(int index);
    void TreeMenuItem_Click(int index);
    void HelpMenuItem_Click(int index);
    void HelpMenuItemT_Click(int index);
    // The help pop-up of the help folder's files whose names start with
    // `prefix`, at the mouse.
    void filSetHelpMenu(const QString& prefix);
    void imahelp_Click();
    // Highlights the page's prompts again after the prompt cells changed.
    void ColorPromptCells();
    // "Mass Fieldferry (Database)": every record page, from the first,
    // mined and saved into the Databook under a modal progress dialog
    // (frm_main_mass_transfer.cpp). Nothing while one runs.
    void MassFieldferry();
    bool massTransferRunning() const { return massTransferRunning_; }
    // The layout whose prompts read the page shown when that page is a
    // file's with no layout of its own (an import no layout is linked to,
    // right after a site's page), else "": what it reads there is stored
    // only on the user's word.
    QString borrowedLayout() const;
    // Shows record page n (kept within 1 and the count) as the record
    // buttons do; it is mined when it has loaded.
    void ShowRecordNumber(qint64 n);
    // The same, returning once the page has loaded and the page road has
    // handled it (false when it did not load within a bound, or when no
    // record pages are there to step through).
    bool ShowRecordAndWait(qint64 n);

signals:
    void started();
    // The page road's steps, as PageArrival tells them: a hand-over taken,
    // a completed page handled.
    void handOverTaken();
    void completedPageHandled();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Start-up: the settings and database part.
    void InitMainWindow();
    // The shut-down's first steps: the bound settings and the highlight
    // colours written back.
    void saveSessionSettings();
    // Start-up's Databook steps: passed over once the target was refused;
    // a step that fails leaves the window without a Databook.
    void databookStep(const std::function<void()>& step);
    // The Databook's tables into lstTables, the table's fields and their
    // types into lstDatFields and lstFieldTypes.
    void listDatabook(const QString& path, const QString& table);
    void refuseDatabook(const QString& message);
    // The target Databook's check, at the start or at a choice of it. A
    // Databook that another program holds past the check's wait is kept:
    // the user is told, and its check is made once it is free.
    void checkTargetDatabook();
    // The check put off, made now (the next step that needs the Databook):
    // true unless one was put off and is not passed now: still held (the
    // user was told) or refused.
    bool openHeldDatabook();
    // The Databook watched is free again: its check is made where it was
    // put off (the user told the Databook is open), and the stored record
    // of the page shown is looked up again.
    void databookFree();
    // A look-up of the page's stored record (`key`) in the Databook: passed
    // over while the Databook is known to be held; one that another program
    // holds past the look-up's wait is told and watched until it is free.
    void lookUpDatabook(const QString& key, const std::function<void()>& lookUp);
    // A click on a button frame above a grid (not on its buttons) shows
    // the frame's place in three boxes.
    void showFramePlace(const QString& name, const QWidget* frame);
    void connectFramePlaces();
    void connectCompTypes();
    void connectReport();
    void connectGrids();
    // The report grid's rows for the selected field map (a window without
    // a Databook builds them without connecting one).
    void fillOrvGridFields();
    // Whether the window has a Databook to read records from: one was not
    // refused at start-up and the target is there.
    bool databookPresent() const;
    // The grids' events (frm_main_grids.cpp): a move of the current cell by
    // the user commits the box (leaving) and proposes the entered value.
    GridEditBox& editOf(FlexGrid& grid);
    void moveGridCell(GridEditBox& edit, int row, int col);
    void EnterCell(FlexGrid& grid);
    void gridCellClicked(GridEditBox& edit, int row, int col);
    bool gridKeyPress(GridEditBox& edit, int key, const QString& text, Qt::KeyboardModifiers modifiers);
    bool editKeyPress(GridEditBox& edit, int key, const QString& text);
    void gridScrolled(GridEditBox& edit);
    // A grid tab, and a record just read into a grid, show the grid from its
    // first row.
    void showFirstRow(GridEditBox& edit);
    // The Databook tab's own fill: with "Database - Auto Fieldferry If
    // Empty" set, an empty page column takes the page's values, and an
    // empty value column then takes the page column.
    void autoFillDatabookGrid();
    void popTextData(QWidget* over, const QPoint& at);
    QToolButton* slotButton(bool write, int slot) const;
    // Runs one start-up step under the start-up's error rule; false when
    // the start-up must end here.
    bool startupStep(const char* name, const std::function<void()>& step);
    void connectControls();
    // The menus' commands (frm_main_menus.cpp).
    void connectMenus();
    void SwitchTargetDatabook(int vendor);
    // The target Databook connected, checked, listed and shown anew.
    void ReconnectTargetDatabook();
    void LaunchQdzline();
    void ActivateInternetExplorer();
    void ClearWebPage();
    void ClearPromptDefinitions();
    void CopyPromptRules();
    void ShowPromptReorder();
    void ShowTreeDetailView();
    void viewToggled(int index);
    bool viewAppraisal() const;
    bool viewDatabase() const;
    void layOutGridArea(QWidget* area, FlexGrid& grid);
    void stepRecord(int delta);
    // Whether the record buttons can show another record page: the browser
    // shows one, or an import file can be converted again.
    bool showsRecordPages() const;
    // The keys' helpers (frm_main_keys.cpp).
    void installKeyPreview();
    void fillTabGridFromPage(int tab);
    void updateOrvGridFromPage();
    void stepRecordWithGrids(int delta, int tab);
    void refillDatabookGridAt(int delta);
    // The toolbar's places (frm_main_toolbar.cpp).
    void connectToolbar();
    void stepRecordOnce(int delta);
    void saveLayout();
    void importLayout();
    void showMainBrowser();
    // The frame browser's page, made when the frame browser is first shown.
    void makeFramePage();

    std::unique_ptr<Ui::frmMain> ui_;
    QTimer timer_;
    PageArrival arrival_{*this};
    std::unique_ptr<LayoutLinkTable> adoLayoutLink_;
    std::unique_ptr<PageLoader> pageLoader_; // reads the page shown in `web`
    QWebEnginePage* framePage_ = nullptr;     // webFrame's, once it was shown
    std::unique_ptr<PageEventBridge> pageEvents_; // clicks and mouse-overs of `web`
    std::unique_ptr<MiningHost> miningHost_;
    std::unique_ptr<MiningHostScope> miningHostScope_;
    std::unique_ptr<LayoutPicker> ownPicker_;
    LayoutPicker* picker_ = nullptr;
    int busyDepth_ = 0;
    std::unique_ptr<AdoConnectionClass> connection_; // lists the Databook's fields
    std::unique_ptr<GridEditBox> orvEdit_;      // txtGridText over msfOrv
    std::unique_ptr<GridEditBox> databookEdit_; // txtDataBookGridText over msfDatabook
    bool databookRefused_ = false;
    HeldDatabook heldDatabook_;
    bool loaded_ = false;   // Form_Load ran to its end or left on an error
    bool startupLeft_ = false; // a step's error ended the start-up early
    bool finishing_ = false; // FinishStartup is under way or ran
    bool started_ = false;  // FinishStartup ran
    bool activatedBeforeStart_ = false; // the window was activated before that
    // The Databook start-up lists after the first paint: the target as the
    // preferences named it, before a ClickForms target replaces it.
    struct DatabookListing {
        QString path;
        QString table;
    };
    std::optional<DatabookListing> pendingListing_;
    bool unloaded_ = false; // Form_Unload ran
    bool massTransferRunning_ = false;
    // The layout file the prompts in memory were loaded from, "" once they
    // are cleared (see borrowedLayout).
    QString promptsLayout_;
    // The showings of pages the main browser has told ready (each once),
    // and the one whose page the prompts' values were last captured from.
    quint64 pageLoads_ = 0;
    quint64 capturedLoad_ = 0;
    StatusWords statusWords_{*this};
    bool browserNoticeShown_ = false; // "Internet Explorer" said once that there is none
};

} // namespace ff
