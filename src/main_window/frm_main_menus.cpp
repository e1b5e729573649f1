// The main window's menus: each menu's items by their fixed indices, and
// the commands worked out here (the target switch, the sibling program,
// the clearing commands, the help pop-up). Forms of the modules above the
// main window open through gMainWindowForms and gShowSetupForm.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "appraisal_link/databook_grid.h"
#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "cells/web_cells.h"
#include "common/error_handling.h"
#include "common/settings_files.h"
#include "databook/databook_check.h"
#include "databook/databook_files.h"
#include "databook/databook_target.h"
#include "layouts/layout_open.h"
#include "main_window/frm_select_layout.h"
#include "main_window/main_shell.h"
#include "main_window/main_window_forms.h"
#include "main_window/qdzline_launch.h"
#include "main_window/setup_form_hook.h"
#include "main_window/working_databases.h"
#include "mining/page_clicks.h"
#include "mining/page_highlighting.h"
#include "platform/browser/current_page.h"
#include "platform/dialogs/dialogs.h"
#include "common/shell_launch.h"

#include <QAction>
#include <QCursor>
#include <QToolButton>
#include <QWebEngineView>

namespace ff {

namespace {

// "( 12)": a count as the old number-to-text gave it, with a blank for the
// sign.
QString SignedCount(int n)
{
    return (n < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + QString::number(qAbs(n));
}

} // namespace

void frmMain::connectMenus()
{
    const auto wire = [this](const char* array, std::initializer_list<int> indices, void (frmMain::*handler)(int)) {
        for (int i : indices) {
            QAction* item = findChild<QAction*>(QStringLiteral("%1_%2").arg(QLatin1String(array)).arg(i));
            Q_ASSERT(item);
            connect(item, &QAction::triggered, this, [this, handler, i] { (this->*handler)(i); });
        }
    };
    wire("FileMenuItem", {1, 2, 4, 5, 6, 8}, &frmMain::FileMenuItem_Click);
    wire("SetupMenuItem", {1, 3, 4}, &frmMain::SetupMenuItem_Click);
    wire("FieldferryMenuItem", {0, 1, 2, 3, 5, 6}, &frmMain::FieldferryMenuItem_Click);
    wire("MaintenaceMenuItem", {1, 2, 4, 5, 6, 9}, &frmMain::MaintenaceMenuItem_Click);
    wire("TreeMenuItem", {1, 2, 3}, &frmMain::TreeMenuItem_Click);
    wire("HelpMenuItem", {1, 4}, &frmMain::HelpMenuItem_Click);
    wire("HelpMenuItemT", {0}, &frmMain::HelpMenuItemT_Click);
    // An item captioned "-" is a separator line (the Tutorials submenu
    // holds only one), never an entry to click.
    for (QAction* item : findChildren<QAction*>()) {
        if (item->text().trimmed() == u"-") {
            item->setSeparator(true);
            item->setText(QString()); // a style would print it on the line
        }
    }
    // Its one line is drawn, not folded away as a menu's leading line is.
    ui_->HelpMenuItem_2->setSeparatorsCollapsible(false);
    connect(ui_->imahelp, &QToolButton::clicked, this, &frmMain::imahelp_Click);
}

void frmMain::FileMenuItem_Click(int index)
{
    RunEvent("FileMenuItem_Click", [this, index] {
        switch (index) {
        case 1:
            FileNewDatabase(*this, AdoDataBook);
            break;
        case 2:
            FileOpenDatabase(*this, AdoDataBook);
            break;
        case 4:
            FileOpen(*this);
            break;
        case 5:
            saveLayout();
            break;
        case 6:
            importLayout();
            break;
        case 8:
            close();
            break;
        default:
            break;
        }
    });
    setDefaultPointer();
}

void frmMain::SetupMenuItem_Click(int index)
{
    RunEvent("SetupMenuItem_Click", [this, index] {
        switch (index) {
        case 1:
            if (!gShowSetupForm)
                return;
            UnloadFormByName(QStringLiteral("FRMSETUP"));
            // Modal; the settings are read back into the globals when it
            // closes, the target vendor among them.
            gShowSetupForm(this);
            CheckTargetMenu(*this, gTargetVendor);
            SetTargetDatabase(gTargetVendor);
            ReconnectTargetDatabook();
            if (gCaptureMode)
                reCapture();
            break;
        case 3:
            SwitchTargetDatabook(kMakersDatabook);
            break;
        case 4:
            SwitchTargetDatabook(kClickForms);
            break;
        default:
            break;
        }
    });
}

void frmMain::SwitchTargetDatabook(int vendor)
{
    // The choice is the target vendor from now on, as the settings form's
    // would be, so the Databook tab, its save and the next start agree.
    ChooseTargetVendor(*this, vendor);
    ReconnectTargetDatabook();
}

void frmMain::ReconnectTargetDatabook()
{
    // As at start-up: a target that is missing or no Databook is named once
    // and the window goes on without a Databook rather than with the last
    // one under the new target's caption.
    databookRefused_ = false;
    heldDatabook_.clear();
    AdoDataBook.Close();
    AdoDataBook.setConnectionString(QString());
    if (const QString problem = StartupDatabookProblem(); !problem.isEmpty())
        refuseDatabook(problem);
    databookStep([this] { ConnectTargetDatabook(); });
    databookStep([this] { checkTargetDatabook(); });
    databookStep([this] { ListDatabookTables(); });
    databookStep([this] { FillDatabookGridFields(AdoDataBook, msfDatabook()); });
    SetMainTitle();
    SetTabCaptions();
}

void frmMain::FieldferryMenuItem_Click(int index)
{
    RunEvent("FieldferryMenuItem_Click", [this, index] {
        switch (index) {
        case 0:
        case 1:
        case 2:
            ui_->TabFieldferry->setCurrentIndex(index);
            break;
        case 3:
            ActivateInternetExplorer();
            break;
        case 5:
            MassFieldferry();
            yieldEvents(1);
            break;
        case 6:
            LaunchQdzline();
            break;
        default:
            break;
        }
    });
}

void frmMain::ActivateInternetExplorer()
{
    // No outside browser's window is found or sent keys on this system;
    // the user learns that once and the key does nothing after.
    if (browserNoticeShown_)
        return;
    browserNoticeShown_ = true;
    CurrentDialogs().message(QStringLiteral(
        "There is no Internet Explorer on this system to bring forward.  Save the listing page from your "
        "browser and open it with pagelift, or open it here with Browse."));
}

void frmMain::LaunchQdzline()
{
    const std::optional<QdzlineLaunch> launch = PrepareQdzlineLaunch(windowTitle(), gAppraiseDir);
    if (!launch)
        return; // no Databook shown: nothing to hand over
    if (!launch->problem.isEmpty()) {
        CurrentDialogs().message(launch->problem);
        return;
    }
    GShellArguments(launch->program, launch->arguments, kShowNormal, QString(), this);
}

void frmMain::MaintenaceMenuItem_Click(int index)
{
    RunEvent("MaintenaceMenuItem_Click", [this, index] {
        switch (index) {
        case 1:
            ClearWebPage();
            break;
        case 2:
            ClearPromptDefinitions();
            break;
        case 4:
            CopyPromptRules();
            break;
        case 5:
            if (gMainWindowForms.showPromptEditor)
                gMainWindowForms.showPromptEditor(this, /*modal=*/false);
            break;
        case 6: {
            // Shown for looking only: its list starts empty and nothing reads
            // what is chosen there.
            auto* form = new frmSelectLayout(this);
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->setModal(false);
            form->show();
            break;
        }
        case 9:
            arrival_.SaveAssociations();
            showCellCounts();
            break;
        default:
            break;
        }
    });
}

void frmMain::ClearWebPage()
{
    const int n = gWebCells->Count();
    if (n == 0) {
        CurrentDialogs().message(QStringLiteral("No definitions are present"));
        return;
    }
    if (CurrentDialogs().ask(QStringLiteral("Clear the web page definitions (") + SignedCount(n)
                                 + QStringLiteral(")?  Are you sure?"),
                             QString(), Buttons::YesNoCancel)
        != Answer::Yes)
        return;
    gWebCells = std::make_shared<WebCells>();
    ui_->web->reload();
}

void frmMain::ClearPromptDefinitions()
{
    const int n = gPromptCells->Count();
    if (n == 0) {
        CurrentDialogs().message(QStringLiteral("No definitions are present"));
        return;
    }
    if (CurrentDialogs().ask(QStringLiteral("Clear the prompt definitions(") + SignedCount(n)
                                 + QStringLiteral(")?  Are you sure?"),
                             QString(), Buttons::YesNoCancel)
        != Answer::Yes)
        return;
    // Each is made anew, empty, when next used; the prompt rules stay.
    gPromptCells.reset();
    promptsLayout_.clear();
    gPromptCell.reset();
    gDataCells.reset();
    gOrvCells.reset();
    gDataCell.reset();
    gOrvCell.reset();
    gOrvRules.reset();
    gDataRules.reset();
    gDataRule.reset();
    gOrvRule.reset();
}

void frmMain::CopyPromptRules()
{
    if (gMainWindowForms.showPromptNames)
        gMainWindowForms.showPromptNames(this, QStringLiteral("Select The Source Prompt and select OK"));
}

void frmMain::TreeMenuItem_Click(int index)
{
    RunEvent("TreeMenuItem_Click", [this, index] {
        switch (index) {
        case 1:
            ShowTreeDetailView();
            break;
        case 2:
            ShowPromptReorder();
            break;
        case 3:
            if (gMainWindowForms.showTempForm)
                gMainWindowForms.showTempForm(this);
            break;
        default:
            break;
        }
    });
}

void frmMain::ShowTreeDetailView()
{
    if (!gMainWindowForms.showTreeDetail)
        return;
    const int before = gPromptCells->Count();
    gMainWindowForms.showTreeDetail(this, QStringLiteral("DETAIL"));
    if (gPromptCells->Count() != before)
        ColorPromptCells();
}

void frmMain::ShowPromptReorder()
{
    if (gMainWindowForms.showPromptEditor)
        gMainWindowForms.showPromptEditor(this, /*modal=*/true);
}

void frmMain::ColorPromptCells()
{
    // Each web cell whose text names a prompt is highlighted with that
    // prompt: one pass over the page, each prompt found through the
    // collection's index.
    const std::shared_ptr<PromptCells> prompts = gPromptCells.get();
    if (prompts->Count() == 0)
        return;
    for (const auto& cell : gWebCells->NewEnum()) {
        const QString text = cell->Data;
        if (const std::shared_ptr<PromptCell> prompt = prompts->Item(text))
            ColorPromptCell(cell, prompt);
    }
    CurrentPage().flushChanges();
}

void frmMain::HelpMenuItem_Click(int index)
{
    RunEvent("HelpMenuItem_Click", [this, index] {
        if (index == 1)
            filSetHelpMenu(QStringLiteral("MAIN"));
        else if (index == 4 && gMainWindowForms.showAboutBox)
            gMainWindowForms.showAboutBox(this);
    });
}

void frmMain::HelpMenuItemT_Click(int index)
{
    // The Tutorials submenu holds only its separator line.
    const QAction* item = findChild<QAction*>(QStringLiteral("HelpMenuItemT_%1").arg(index));
    if (!item || item->isSeparator() || item->text().trimmed() == u"-")
        return;
}

void frmMain::filSetHelpMenu(const QString& prefix)
{
    if (gMainWindowForms.showHelpMenu)
        gMainWindowForms.showHelpMenu(this, prefix, QCursor::pos());
}

void frmMain::imahelp_Click()
{
    // Whatever goes wrong here, the click is simply over.
    try {
        SetProcName(QStringLiteral("imaHelp_Click"));
        filSetHelpMenu(QStringLiteral("FRMMAIN"));
    } catch (...) {
    }
}

} // namespace ff
