// The main form's start-up and shut-down, step by step.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "appraisal_link/databook_grid.h"
#include "appraisal_link/field_map.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "common/files.h"
#include "common/program_version.h"
#include "common/settings_files.h"
#include "databook/databook_check.h"
#include "databook/databook_files.h"
#include "databook/databook_target.h"
#include "databook/shown_data_source.h"
#include "layouts/record_page_switch.h"
#include "main_window/main_shell.h"
#include "main_window/working_databases.h"
#include "main_window/preference_globals.h"
#include "main_window/setup_preferences.h"
#include "mining/direction_codes.h"
#include "platform/controls/form_helpers.h"
#include "platform/controls/tag_form_binding.h"
#include "platform/browser/current_page.h"
#include "platform/dialogs/busy_cursor.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <utility>

namespace ff {

bool frmMain::startupStep(const char* name, const std::function<void()>& step)
{
    ProcScope scope("Form_load");
    for (;;) {
        try {
            step();
            return true;
        } catch (const AppError& e) {
            // A step the data layer could not finish for want of a field is
            // shown and passed over.
            if (e.number() == 3265) {
                CurrentDialogs().message(QStringLiteral("Error 3265"));
                return true;
            }
            switch (HandleError(e)) {
            case ErrRetry:
                continue;
            case ErrResumeNext:
                return true;
            case ErrLeave:
                return false;
            case ErrRaise:
                // Reported once; the window starts without what the step
                // would have given it rather than not at all.
                RunEvent(name, [] { throw; });
                return true;
            }
        }
    }
}

bool frmMain::Form_Load()
{
    ExpertModeOn(false);
    // A first start writes the shipped settings; a settings file that is
    // there but cannot be read is named to the user, who must reload.
    if (const QString problem = PrepareSettingsFiles(); !problem.isEmpty()) {
        CurrentDialogs().message(problem);
        return false;
    }
    loaded_ = true;
    // The hourglass goes however the start-up ends.
    BusyCursor busy;
    // The report, the field map and the grids come after the first paint
    // (FinishStartup): the tab captions show what is known until then.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"InitMainWindow", [this] { InitMainWindow(); }},
        {"SetClickFormsTarget", [this] { SetClickFormsTarget(); }},
        {"SetBrowsersSilent", [this] { setBrowsersSilent(); }},
        {"SetTabCaptions", [this] { SetTabCaptions(); }},
        {"ShowRecordCount", [this] { ShowRecordCount(false); }},
        {"InstallPendingUpdater", [] { InstallPendingUpdater(gAppDir); }},
        {"SetTop", [this] { SetTop(this); }},
        {"gDefaultDirection", [] { gDefaultDirection = direction::INDEX; }},
        {"SetViewMenuChecks", [this] { SetViewMenuChecks(); }},
        {"TabFieldferry", [this] { ui_->TabFieldferry->setCurrentIndex(0); }},
        // Record pages a killed run left part way switched become one whole
        // set again before any is shown; last, so that a folder which cannot
        // be settled holds nothing else back.
        {"SettleRecordPages", [] { SettleRecordPages(gUserDir); }},
    };
    for (const auto& [name, step] : steps) {
        if (!startupStep(name, step)) {
            startupLeft_ = true;
            break;
        }
    }
    return true;
}

void frmMain::FinishStartup()
{
    // Once: a question it asks runs the event loop, which must not start it
    // again.
    if (started_ || finishing_)
        return;
    finishing_ = true;
    // A window closed before its first paint has shut down: nothing more
    // is read, asked or connected.
    if (loaded_ && !startupLeft_ && !unloaded_) {
        BusyCursor busy;
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"ListDatabookTables", [this] {
                 if (const std::optional<DatabookListing> listing = std::exchange(pendingListing_, std::nullopt))
                     databookStep([this, &listing] { listDatabook(listing->path, listing->table); });
             }},
            // The open report, the field map of its form type for sales and
            // the grids' rows.
            {"EnsureFormType", [this] { EnsureFormType(report.txtFormType); }},
            {"SelectFieldMap", [this] { SelectFieldMap(adoComp2vrn10, UTrim(report.txtFormType), 0, 1); }},
            {"FillOrvGridFields", [this] { fillOrvGridFields(); }},
            {"FillDatabookGridFields",
             [this] { databookStep([this] { FillDatabookGridFields(AdoDataBook, msfDatabook()); }); }},
            {"CurrentCompType", [this] { state.CurrentCompType = 0; }},
            {"SelectFieldMap", [this] { SelectFieldMap(adoComp2vrn10, UTrim(report.txtFormType), 0, 1); }},
            {"SetTabCaptions", [this] { SetTabCaptions(); }},
        };
        for (const auto& [name, step] : steps) {
            if (!startupStep(name, step))
                break;
        }
        // The Databook tab opened while the grids were being filled shows
        // its grid as opening it now would: first row, page values, colours.
        if (ui_->TabFieldferry->currentIndex() == 2)
            startupStep("TabFieldferry_Click", [this] { TabFieldferry_Click(); });
    }
    started_ = true;
    if (std::exchange(activatedBeforeStart_, false) && isActiveWindow() && !massTransferRunning_)
        arrival_.Form_Activate();
    emit started();
}

void frmMain::FinishStartupAfterFirstPaint()
{
    // Posted from the first paint of any part of the window, so it runs
    // after that paint has reached the screen.
    class FirstPaint final : public QObject {
    public:
        explicit FirstPaint(frmMain& window) : QObject(&window), window_(window)
        {
            qApp->installEventFilter(this);
            // A window that is never painted (never mapped) still starts.
            QTimer::singleShot(2000, this, [this] { finish(); });
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && watched->isWidgetType()
                && static_cast<QWidget*>(watched)->window() == &window_)
                finish();
            return false;
        }

    private:
        void finish()
        {
            // The paint and the bound may both come: this object is deleted
            // only once the event loop is back at its level, which a question
            // asked by the start-up keeps it from.
            if (std::exchange(finished_, true))
                return;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, &window_, [window = &window_] { window->FinishStartup(); });
            deleteLater();
        }
        frmMain& window_;
        bool finished_ = false;
    };
    if (!started_)
        new FirstPaint(*this);
}

void frmMain::InitMainWindow()
{
    // A new user's Databook, which the shipped comparables settings name,
    // is made before anything looks for it.
    MakeShippedDatabook();
    ReadSetupPreferences();
    TagLoadForm(this);
    state.LoadBound();
    SetTop(this);
    CreateCellCollections();
    // A named target Databook that is missing or no database is named once;
    // the window then works without a Databook.
    if (const QString problem = StartupDatabookProblem(); !problem.isEmpty())
        refuseDatabook(problem);
    OpenWorkingDatabases();
    SetMainTitle();
    // The check names a file that is no Databook or cannot be upgraded (and
    // makes an office's empty server database a Databook); one that another
    // program holds is opened once it is free.
    databookStep([this] { checkTargetDatabook(); });
    // Its tables and fields, as the check leaves them, are listed after the
    // first paint; as the target stands now, before a ClickForms target
    // replaces it.
    databookStep([this] {
        if (TargetDatabookPresent())
            pendingListing_ = DatabookListing{TargetDatabookPath(), gTargetTable};
    });
}

void frmMain::Form_Unload()
{
    if (!loaded_ || unloaded_)
        return;
    unloaded_ = true;
    RunEvent("Form_Unload", [this] {
        saveSessionSettings();
        // The page's clicks and mouse-overs stop reaching the window.
        CurrentPage().doc.reset();
        ReleaseCellCollections();
        AdoClose();
        UnloadAllForms();
    });
}

void frmMain::saveSessionSettings()
{
    TagSaveForm(this);
    state.SaveBound();
    WriteHighlightColors();
}

void frmMain::saveSession()
{
    if (loaded_ && !unloaded_)
        RunEvent("SaveSession", [this] { saveSessionSettings(); });
}

void frmMain::EndSession()
{
    // close() runs the shut-down through closeEvent, as File > Exit does;
    // Form_Unload runs once, whichever comes first.
    close();
    Form_Unload();
    // A question or a long command under way runs a loop of its own: were
    // it let go on, it would work on the cells the shut-down released.
    // Everything the shut-down saves is on the disk by now.
    if (QThread::currentThread()->loopLevel() > 1)
        std::_Exit(EXIT_SUCCESS);
    QCoreApplication::quit();
}

void frmMain::AdoClose()
{
    // Each control is closed on its own: one that fails does not keep the
    // next open.
    for (DataControl* control : {&adoComp2vrn10, &AdoDataBook})
        RunEvent("AdoClose", [control] { control->Close(); });
    adoLayoutLink_.reset();
}

void frmMain::SetMainTitle()
{
    // A server's address shows without a password typed into it.
    setWindowTitle(MainTitleText(ProgramVersionText(), ShownDataSource(DatabookDataSource(AdoDataBook.connectionString()))));
}

void frmMain::SetTabCaptions()
{
    const TabCaption appraisal = AppraisalTabCaption(report.txtFormType);
    ui_->TabFieldferry->setTabText(1, appraisal.caption);
    ui_->TabFieldferry->setTabEnabled(1, appraisal.enabled);
    const bool present = databookPresent();
    const TabCaption databook = DatabookTabCaption(gTargetVendor, present);
    if (!databook.caption.isEmpty()) {
        ui_->TabFieldferry->setTabText(2, databook.caption);
        ui_->TabFieldferry->setTabEnabled(2, databook.enabled);
    }
}

void frmMain::SetViewMenuChecks()
{
    ui_->ViewMenuItem_1->setChecked(state.txtViewAppraisal == QStringLiteral("1"));
    ui_->ViewMenuItem_2->setChecked(state.txtViewDatabase == QStringLiteral("1"));
}

} // namespace ff
