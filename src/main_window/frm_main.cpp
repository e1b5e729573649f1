#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "layouts/delimited_text_import.h"
#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "cells/web_cells.h"
#include "layouts/import_globals.h"
#include "layouts/layout_import.h"
#include "layouts/layout_load.h"
#include "layouts/layout_save.h"
#include "layouts/layout_open.h"
#include "layouts/local_file_import.h"
#include "layouts/layout_links.h"
#include "layouts/page_address.h"
#include "layouts/page_road_globals.h"
#include "layouts/record_pages.h"
#include "layouts/xls_import.h"
#include "common/ini_document.h"
#include "common/files.h"
#include "common/text_utils.h"
#include "common/ini_file.h"
#include "databook/ado_connection_class.h"
#include "common/settings_files.h"
#include "main_window/borrowed_layout.h"
#include "main_window/frm_main_mining_host.h"
#include "main_window/frm_select_layout.h"
#include "main_window/grid_edit_box.h"
#include "main_window/preference_globals.h"
#include "mining/mining_host.h"
#include "mining/page_clicks.h"
#include "mining/page_walk.h"
#include "mining/page_event_bridge.h"
#include "mining/recapture.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_loader.h"
#include "platform/page_network/capture_moment.h"
#include "platform/page_network/page_settings.h"
#include "platform/controls/list_helpers.h"
#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFileInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <utility>

namespace ff {

namespace {

// A browser's page. While silent (the user does not want to see the
// pages' messages) a page's alert, confirm and prompt boxes are not shown.
class BrowserPage : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    bool silent = false;

protected:
    void javaScriptAlert(const QUrl& origin, const QString& text) override
    {
        if (!silent)
            QWebEnginePage::javaScriptAlert(origin, text);
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override
    {
        return !silent && QWebEnginePage::javaScriptConfirm(origin, text);
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& value, QString* result) override
    {
        return !silent && QWebEnginePage::javaScriptPrompt(origin, text, value, result);
    }
};

// The main browser's page: asks the page road before each navigation.
class RoadPage final : public BrowserPage {
public:
    RoadPage(PageArrival& arrival, QObject* parent) : BrowserPage(parent), arrival_(arrival) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        return !arrival_.web_BeforeNavigate2(url.toString());
    }

private:
    PageArrival& arrival_;
};

// Runs `make` when the view is first shown.
class OnFirstShow final : public QObject {
public:
    OnFirstShow(QWidget* view, std::function<void()> make) : QObject(view), make_(std::move(make))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            std::exchange(make_, nullptr)();
        }
        return false;
    }

private:
    std::function<void()> make_;
};

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::frmMain>())
{
    ui_->setupUi(this);
    services.readHandover = [](const QString& key) {
        return IniRead(gSettingsIniPath, QStringLiteral("Fieldferry"), key, QString());
    };
    services.writeHandover = [](const QString& key, const QString& value) {
        IniWrite(gSettingsIniPath, QStringLiteral("Fieldferry"), key, value);
    };
    services.updateHandover = [](const std::function<bool(HandoverKeys&)>& change) {
        const QString section = QStringLiteral("Fieldferry");
        IniUpdate(gSettingsIniPath, [&](IniDocument& doc) {
            return ChangeHandoverKeys(
                [&](const QString& key) { return doc.value(section, key).value_or(QString()); },
                [&](const QString& key, const QString& value) { doc.setValue(section, key, value); }, change);
        });
    };
    services.loadLayout = [](const QString& file) {
        // A load that fails part way leaves no layout rather than the
        // previous one under the new file's name.
        gPromptCells = std::make_shared<PromptCells>();
        std::shared_ptr<PromptCells> cells = gPromptCells.get();
        LayoutFile2PromptCells2(cells, file);
        gPromptCells = cells;
    };
    services.reCapture = [] { ReCapture(); };
    services.fileDialog = [](bool save, const QString& initialDir, const QStringList& filters,
                                 const QString& initialName) {
        QStringList entries;
        for (const QString& f : filters)
            entries << (f.contains(QLatin1Char('(')) ? f : QStringLiteral("%1 (%1)").arg(f));
        // Through the dialogs in use, as every other box of the program.
        return CurrentDialogs()
            .chooseFile(FileDialogRequest{QString(), initialDir, initialName, entries.join(QStringLiteral(";;")), save})
            .value_or(QString());
    };
    // A Databook another program held is opened, or looked up again, once
    // it is free.
    heldDatabook_.onFree = [this] { RunEvent("DatabookFree", [this] { databookFree(); }); };
    services.webCellCount = [] { return gWebCells->Count(); };
    services.promptCellCount = [] { return gPromptCells->Count(); };
    ui_->web->setPage(new RoadPage(arrival_, ui_->web));
    // The frame browser is hidden until something shows it: its page, a
    // browser of its own, is made then, not before the window's first paint.
    new OnFirstShow(ui_->webFrame, [this] { makeFramePage(); });
    pageLoader_ = std::make_unique<PageLoader>(ui_->web); // its settings keep local files private
    CurrentPage().live = pageLoader_.get();
    pageEvents_ = std::make_unique<PageEventBridge>(ui_->web->page());
    miningHost_ = std::make_unique<FrmMainMiningHost>(*this, *pageLoader_, *pageEvents_);
    miningHostScope_ = std::make_unique<MiningHostScope>(*miningHost_);
    ShowRecordCount(false);

    timer_.setObjectName(QStringLiteral("timFieldferry"));
    timer_.setInterval(3000);
    arrival_.enableTimer = [this](bool on) {
        if (on)
            timer_.start();
        else
            timer_.stop();
    };
    connect(&timer_, &QTimer::timeout, this, &frmMain::timFieldferry_Timer);
    arrival_.handOverTaken = [this] { emit handOverTaken(); };
    arrival_.completedPageHandled = [this] { emit completedPageHandled(); };
    // Queued: the page road runs from the program's own event loop, never
    // inside the browser's notification, so the mining may wait for
    // answers from the page (scripts) while it runs.
    // A page shown from a file is complete for the road once its markup and
    // style sheets are in, not only at the end of a load that a picture on
    // a bad network may hold open (capture_moment.h). Each showing is told
    // once and shows another page (the next listing, the next record page,
    // a record page converted again): the Databook grid tells them apart by
    // it. The engine's own loadStarted would not do: a load that starts while
    // the last one is still open (a picture that drips) is not told.
    connect(CaptureMoment::of(ui_->web->page()), &CaptureMoment::ready, this, [this](bool) {
        ++pageLoads_;
        statusWords_.pageReady(CaptureMoment::of(ui_->web->page())->missing());
        QMetaObject::invokeMethod(this, [this] { arrival_.web_DocumentComplete(); }, Qt::QueuedConnection);
    });
    // A page captured at the bound before its text had come is complete
    // once more when its text has come: the same showing (the grid keeps
    // what was typed for it), now with the page the user sees.
    connect(CaptureMoment::of(ui_->web->page()), &CaptureMoment::readyAgain, this, [this] {
        statusWords_.pageReadyAgain(CaptureMoment::of(ui_->web->page())->missing());
        QMetaObject::invokeMethod(this, [this] { arrival_.web_DocumentComplete(); }, Qt::QueuedConnection);
    });
    connectControls();
    connectToolbar();
    ExpertModeOn(false); // as the start-up leaves it
    installKeyPreview();
    connectFramePlaces();
    connectCompTypes();
    connectReport();
    connectGrids();
    layOutGridArea(ui_->fraOrvArea, msfOrv());
    layOutGridArea(ui_->fraDatabookArea, msfDatabook());
    timer_.start();
}

frmMain::~frmMain()
{
    // The browser goes with the window's widgets, after this: a load it ends
    // as it goes must not reach a window that is half gone.
    disconnect(CaptureMoment::of(ui_->web->page()), nullptr, this, nullptr);
    miningHostScope_.reset(); // mining falls back to the host it had before
    if (CurrentPage().live == pageLoader_.get())
        CurrentPage().live = nullptr;
}

void frmMain::connectControls()
{
    for (int i = 0; i <= 7; ++i) {
        auto* button = findChild<QToolButton*>(QStringLiteral("imaFieldferry_%1").arg(i));
        connect(button, &QToolButton::clicked, this, [this, i] { imaFieldferry_Click(i); });
    }
    connectMenus();
    connect(ui_->ViewMenuItem_1, &QAction::triggered, this, [this] { viewToggled(1); });
    connect(ui_->ViewMenuItem_2, &QAction::triggered, this, [this] { viewToggled(2); });
    connect(ui_->cboURL, &QComboBox::activated, this, &frmMain::cboURL_Click);
    connect(ui_->imaPageUp, &QToolButton::clicked, this, &frmMain::imaPageUp_Click);
    connect(ui_->imaPageDown, &QToolButton::clicked, this, &frmMain::imaPageDown_Click);
}

void frmMain::OpenLayoutLink(const QString& path)
{
    adoLayoutLink_ = std::make_unique<LayoutLinkTable>(path, /*create=*/true);
}

void frmMain::setLayoutPicker(LayoutPicker* picker) { picker_ = picker; }

void frmMain::closeEvent(QCloseEvent* event)
{
    // The shut-down never cancels the closing.
    Form_Unload();
    QMainWindow::closeEvent(event);
    // The program ends with its window, said in so many words. Qt's own end
    // when the last window closes is a posted event that any event loop
    // started before it is delivered throws away (a page the road mines
    // just then waits for the page's answer in one): the window was gone
    // and the program ran on without it. A queued call is never thrown away.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void frmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !massTransferRunning_) {
        // The page road's look at the hand-over waits for the start-up's
        // end, as it did when the window showed only then: run before, it
        // would let the start-up's question block it.
        if (!started_)
            activatedBeforeStart_ = true;
        else
            arrival_.Form_Activate();
    }
}

frmMain::PagesHeld::PagesHeld(frmMain& form) : form_(&form) { form.arrival_.hold(); }

frmMain::PagesHeld::~PagesHeld()
{
    if (!form_)
        return;
    QMetaObject::invokeMethod(
        form_.data(), [form = form_] { form->arrival_.release(); }, Qt::QueuedConnection);
}

void frmMain::timFieldferry_Timer()
{
    // A hand-over waits until the mass transfer has walked its pages, and
    // until the start-up has begun its part after the first paint.
    if (!massTransferRunning_ && finishing_)
        arrival_.timFieldferry_Timer();
}

void frmMain::FileOpen_Click()
{
    RunEvent("FileOpen", [this] { FileOpen(*this); });
}

void frmMain::Browse_Click()
{
    RunEvent("Browse", [this] { BrowseThenLoadLinkedLayout(*this); });
}

void frmMain::Import_Click()
{
    RunEvent("Import", [this] { Import(*this); });
}

void frmMain::imaFieldferry_Click(int index)
{
    RunEvent("tblgo_ButtonClick", [this, index] {
        SetProcName(QStringLiteral("tblgo_ButtonClick"));
        switch (index) {
        case 0:
            // Leaves capture mode: the page's clicks follow links again.
            ff::SetCaptureMode(false);
            SetCaptureMode(false);
            break;
        case 1:
            startCapture();
            break;
        case 2:
            arrival_.ReCaptureWithLayout();
            break;
        case 3:
            showMainBrowser();
            saveLayout();
            showCellCounts();
            break;
        case 4:
            showMainBrowser();
            FileOpen(*this);
            showCellCounts();
            break;
        case 5:
            showMainBrowser();
            ConnectAppraisalReport();
            SetTabCaptions();
            break;
        case 6:
            BrowseThenLoadLinkedLayout(*this);
            break;
        case 7:
            Import(*this);
            break;
        default:
            break;
        }
    });
    setDefaultPointer();
}

void frmMain::startCapture()
{
    // Capture mode goes on first: a Cancel below leaves it on, unmined.
    ff::SetCaptureMode(true);
    SetCaptureMode(true);
    if (gPromptCells->Count() > 0) {
        const Answer answer = askClearPromptDefinitions(Buttons::YesNoCancel);
        if (answer == Answer::Cancel)
            return;
        if (answer == Answer::Yes)
            clearPromptCells();
    }
    Capture();
}

Answer frmMain::askClearPromptDefinitions(Buttons buttons)
{
    // Return keeps the prompts: Yes drops every one, saved or not.
    return CurrentDialogs().ask(QStringLiteral("Clear the prompt definitions layout (")
                                    + QString::number(gPromptCells->Count())
                                    + QStringLiteral(" definitions)!  Are you sure?"),
                                QString(), buttons, Answer::No);
}

void frmMain::saveLayout()
{
    const auto choose = [this] {
        // The user folder as stored, with its trailing separator, or the
        // loaded layout's own folder and name.
        const LayoutSaveOffer offer = OfferedLayoutSave(userDir(), gCurrentLayoutFile);
        return services.fileDialog ? services.fileDialog(true, offer.folder,
                                                         {QStringLiteral("*.") + kLayoutFileExtension}, offer.fileName)
                                   : QString();
    };
    if (FileSave(choose, gContainsFrames))
        setLayoutFileLabel(LayoutFileLabelText(gCurrentLayoutFile));
}

void frmMain::importLayout()
{
    FileImport([this] {
        QString start = userDir().trimmed();
        while (start.size() > 1 && start.endsWith(QLatin1Char('/')))
            start.chop(1);
        return services.fileDialog ? services.fileDialog(false, start, {QStringLiteral("*.mdb")}, QString())
                                   : QString();
    });
}

void frmMain::showMainBrowser()
{
    ui_->web->show();
    ui_->webFrame->hide();
}

void frmMain::cboURL_Click()
{
    SetProcName(QStringLiteral("cboUrl_Click"));
    // A text that names no address is dropped without a message.
    const QUrl address = QUrl::fromUserInput(ui_->cboURL->currentText().trimmed());
    if (address.isValid())
        ui_->web->load(address);
}

void frmMain::imaPageUp_Click() { stepRecord(-1); }
void frmMain::imaPageDown_Click() { stepRecord(+1); }

void frmMain::stepRecord(int delta)
{
    RunEvent("imaPage_Click", [this, delta] { stepRecordOnce(delta); });
    setDefaultPointer();
}

void frmMain::stepRecordOnce(int delta)
{
    ShowRecordNumber(ui_->lblRecordNumber->text().trimmed().toLongLong() + delta);
}

bool frmMain::showsRecordPages() const
{
    return browserAddress().toUpper().contains(QStringLiteral("PAGE")) || !gImportFile.isEmpty();
}

void frmMain::ShowRecordNumber(qint64 n)
{
    setBusyPointer(true);
    const qint64 count = ui_->lblRecordCount->text().trimmed().toLongLong();
    if (n > count)
        n = count;
    if (n < 1)
        n = 1;
    ui_->lblRecordNumber->setText(QString::number(n));
    if (browserAddress().toUpper().contains(QStringLiteral("PAGE"))) {
        NavigateRecordPage(ui_->lblRecordNumber->text(), userDir(), *this);
    } else if (!gImportFile.isEmpty()) {
        // Not on a record page: the import file is converted again.
        const QString ext = SplitFileName(gImportFile).extension;
        if (ext == QStringLiteral("CSV"))
            ParseCSV2Html(gImportFile, static_cast<int>(n), userDir(), *this);
        else if (ext == QStringLiteral("XLS"))
            ParseXLS2Html(gImportFile, static_cast<int>(n), userDir(), *this);
    }
    // The page is mined when it has loaded (web_DocumentComplete).
    setBusyPointer(false);
}

QString frmMain::recordNumberText() const { return ui_->lblRecordNumber->text(); }
void frmMain::setRecordNumberText(const QString& text) { ui_->lblRecordNumber->setText(text); }
void frmMain::setRecordCountText(const QString& text) { ui_->lblRecordCount->setText(text); }
void frmMain::navigate(const QUrl& page) { ui_->web->load(page); }

void frmMain::reCaptureIfLayoutExists()
{
    const QFileInfo layout(gCurrentLayoutFile);
    if (layout.isFile() && layout.size() > 0)
        reCapture();
}

void frmMain::yieldEvents(int n)
{
    for (int i = 0; i < n; ++i)
        QCoreApplication::processEvents();
}

std::optional<QString> frmMain::chooseOpenFile(const QString& initialDir, const QStringList& filters,
                                               const QString& initialName)
{
    const QString name = services.fileDialog ? services.fileDialog(false, initialDir, filters, initialName) : QString();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString frmMain::addressText() const { return ui_->cboURL->currentText(); }
void frmMain::setAddressText(const QString& text) { ui_->cboURL->setCurrentText(text); }
void frmMain::showRecordCount(bool visible) { ui_->fraRecordCount->setVisible(visible); }
void frmMain::displayUrl(const QString& text) { ui_->lblUrl->setText(text.trimmed().toUpper()); }

void frmMain::setLayoutFileLabel(const QString& text)
{
    if (!text.trimmed().isEmpty())
        ui_->lblLayoutFile->setText(text);
}

void frmMain::setDefaultPointer()
{
    while (busyDepth_ > 0)
        setBusyPointer(false);
}

QString frmMain::findLayoutLink(const QString& siteKey, const QString& currentLayout)
{
    if (!adoLayoutLink_)
        return {};
    if (!picker_) {
        ownPicker_ = std::make_unique<frmSelectLayout>(this);
        picker_ = ownPicker_.get();
    }
    return FindLayoutLink(*adoLayoutLink_, siteKey, currentLayout, *picker_);
}

void frmMain::loadLayout(const QString& layoutFile)
{
    if (services.loadLayout)
        services.loadLayout(layoutFile);
    promptsLayout_ = layoutFile;
    arrival_.layoutLoaded(layoutFile);
}

QString frmMain::borrowedLayout() const
{
    return BorrowedLayout({addressText(), gCurrentLayoutFile, promptsLayout_, promptCellCount()});
}

void frmMain::reCapture()
{
    if (services.reCapture)
        services.reCapture();
}

QString frmMain::handoverValue(const QString& key)
{
    return services.readHandover ? services.readHandover(key) : QString();
}

void frmMain::writeHandoverValue(const QString& key, const QString& value)
{
    if (services.writeHandover)
        services.writeHandover(key, value);
}

void frmMain::updateHandover(const std::function<bool(HandoverKeys&)>& change)
{
    if (services.updateHandover)
        services.updateHandover(change);
    else
        PageRoadHost::updateHandover(change);
}

QString frmMain::browserAddress() const { return ui_->web->url().toString(); }
QString frmMain::pageAddress() const { return arrival_.PageAddress(); }
void frmMain::showBrowserTab() { ui_->TabFieldferry->setCurrentIndex(0); }
void frmMain::hideFrameBrowser() { ui_->webFrame->hide(); }

void frmMain::setBrowsersSilent()
{
    for (QWebEnginePage* browser : {ui_->web->page(), framePage_}) {
        if (auto* page = dynamic_cast<BrowserPage*>(browser))
            page->silent = !gAllowPopups;
    }
}

void frmMain::makeFramePage()
{
    auto* page = new BrowserPage(ui_->webFrame);
    ui_->webFrame->setPage(page);
    KeepLocalFilesPrivate(page);
    framePage_ = page;
    setBrowsersSilent();
}

void frmMain::moveAddressToHistoryTop(const QString& address)
{
    // The page just shown heads the address history; the box keeps the
    // text it shows.
    QComboBox* box = ui_->cboURL;
    const QString shown = box->currentText();
    LstMoveToTop(box, address);
    // The oldest addresses go once the list fills the numbered keys it is
    // saved under (three digits), so it can always be saved.
    constexpr int kHistoryRoom = 999;
    while (box->count() > kHistoryRoom)
        box->removeItem(box->count() - 1);
    box->setCurrentText(shown);
}

void frmMain::setPageBreakLabel(const QString& text) { ui_->lblPageBreak->setText(text); }
QString frmMain::layoutFileLabel() const { return ui_->lblLayoutFile->text(); }

void frmMain::setBusyPointer(bool busy)
{
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++busyDepth_;
    } else if (busyDepth_ > 0) {
        QApplication::restoreOverrideCursor();
        --busyDepth_;
    }
}

void frmMain::showCellCounts()
{
    ui_->lblPromptCount->setText(CellCountsText(*gPromptCells));
}

int frmMain::webCellCount() const { return services.webCellCount ? services.webCellCount() : 0; }
int frmMain::promptCellCount() const { return services.promptCellCount ? services.promptCellCount() : 0; }

void frmMain::clearPromptCells()
{
    gPromptCells.reset(); // made anew, empty, when next used
    gPromptCell.reset();
    promptsLayout_.clear();
    showCellCounts();
}

bool frmMain::askClearPromptCells()
{
    return askClearPromptDefinitions(Buttons::YesNo) == Answer::Yes;
}

QString frmMain::readPageBreak(const QString& siteKey)
{
    return adoLayoutLink_ ? ReadPageBreak(*adoLayoutLink_, siteKey) : QString();
}

void frmMain::addLayoutLink(const QString& siteKey, const QString& layoutFile)
{
    if (adoLayoutLink_)
        AddLayoutLink(*adoLayoutLink_, siteKey, layoutFile, state.lstLayoutLink);
}

// The folder globals are absolute and end in "/" (FolderSettingValue).
QString frmMain::appDir() const { return gAppDir; }
QString frmMain::importDir() const { return gImportDir; }
QString frmMain::userDir() const { return gUserDir; }

} // namespace ff
