#include "layouts/page_arrival.h"

#include "common/app_error.h"
#include "common/error_handling.h"
#include "common/files.h"
#include "common/own_file.h"
#include "common/own_folder_tree.h"
#include "common/saved_page_parts.h"
#include "layouts/import_globals.h"
#include "layouts/layout_open.h"
#include "layouts/non_empty_file.h"
#include "layouts/page_address.h"
#include "layouts/page_road_globals.h"
#include "layouts/page_road_host.h"
#include "layouts/record_page_files.h"
#include "layouts/record_pages.h"
#include "layouts/site_key.h"
#include "platform/dialogs/dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ff {

namespace {

// An empty hand-over file still counts as there.
bool FileThere(const QString& path) { return QFileInfo(path).isFile(); }

QString ViewSourcePath(const QString& userDir)
{
    return UserFolderFile(userDir, QStringLiteral("ViewSource.Htm"));
}

// What tells one version of a file from another without reading it.
QString FileStamp(const QString& path)
{
    const QFileInfo info(path);
    return path + QLatin1Char('|') + QString::number(info.size()) + QLatin1Char('|')
           + QString::number(info.lastModified().toMSecsSinceEpoch());
}

// A browser that has no page to give (none loaded yet, or one too large or
// too deeply nested to be read) fails the mining with error 91; the page
// road then ends quietly, as it does on an overflow: the next tick or page
// tries again, and a box on every tick would only stand in the user's way.
void EndQuietlyWithoutAPage(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const AppError& e) {
        if (e.number() != err::ObjectNotSet && e.number() != err::Overflow)
            throw;
    }
}

// The own files a page saved "complete" brought to the hand-over
// (pagelift's handed_over_parts.h) go beside the taken page, in place of
// the last one's: moved, as pagelift puts them in place whole with each
// page. A page without them leaves none of the last page's beside it. The
// last page's go aside into the user folder, where the next pagelift run
// removes them: unlinking a large folder's files may hold the window for
// seconds on a busy disk.
void TakeHandedOverParts(const QString& userDir)
{
    const QString takenParts = SavedPartsFolderOf(TakenPagePath(userDir));
    const QByteArray handed = QFile::encodeName(QFileInfo(SavedPartsFolderOf(ViewSourcePath(userDir))).fileName());
    QString problem;
    const int user = OpenOwnFolder(userDir.trimmed(), &problem);
    const int taken = user < 0 ? -1 : OpenOwnFolder(QFileInfo(takenParts).absolutePath(), &problem);
    if (taken >= 0) {
        struct stat info {};
        const bool brought = ::fstatat(user, handed.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
        const QByteArray aside =
            PartsFolderAside(handed, "t" + QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
        problem = ReplaceOwnFolder(user, brought ? handed : QByteArray(), taken, takenParts, user, aside);
    } else if (problem.isEmpty()) {
        problem = QStringLiteral("%1 could not be opened").arg(takenParts);
    }
    if (taken >= 0)
        ::close(taken);
    if (user >= 0)
        ::close(user);
    if (!problem.isEmpty())
        RaiseError(err::PathFileAccess, problem + QLatin1Char('.'));
}

// Ten ticks of the timer (half a minute): far longer than any page takes to
// load, short enough that a page the browser gave up on silently does not
// hold the next hand-over back for long.
constexpr int kTicksToWaitForAPage = 10;

} // namespace

QString TakenPagePath(const QString& userDir)
{
    return QDir(userDir.trimmed()).filePath(QStringLiteral("Taken/ViewSource.Htm"));
}

PageArrival::PageArrival(PageRoadHost& host) : host_(host) {}

void PageArrival::post(std::function<void()> step)
{
    queue_.push_back(std::move(step));
    runQueue();
}

void PageArrival::runQueue()
{
    // A step under way runs the rest when it has ended; a hold, when it
    // is let go.
    if (running_ || held_ > 0)
        return;
    running_ = true;
    while (!queue_.empty() && held_ == 0) {
        auto next = std::move(queue_.front());
        queue_.pop_front();
        try {
            next();
        } catch (...) {
            // Reported by the step's own event frame; the queue goes on.
        }
    }
    running_ = false;
}

void PageArrival::release()
{
    if (held_ == 0 || --held_ > 0)
        return;
    if (tickMissed_) {
        tickMissed_ = false;
        queue_.push_back([this] { timFieldferry_Timer(); });
    }
    runQueue();
}

void PageArrival::timFieldferry_Timer()
{
    // Ticks do not pile up behind a hold: the one run after it takes what
    // is waiting by then.
    if (held_ > 0) {
        tickMissed_ = true;
        return;
    }
    post([this] { RunEvent("TimFieldferry_Timer", [this] { EndQuietlyWithoutAPage([this] { tick(); }); }); });
}

void PageArrival::web_DocumentComplete()
{
    post([this] {
        RunEvent("Web_DocumentComplete", [this] { EndQuietlyWithoutAPage([this] { documentComplete(); }); });
        if (completedPageHandled)
            completedPageHandled();
    });
}

void PageArrival::ReCaptureWithLayout()
{
    post([this] { RunEvent("ReCaptureWithLayout", [this] { reCaptureWithLayout(); }); });
}

void PageArrival::SaveAssociations()
{
    post([this] { RunEvent("SaveAssociations", [this] { saveAssociations(); }); });
}

void PageArrival::saveAssociations()
{
    const QString address = host_.addressText().trimmed();
    const QString s = WebSiteFromUrl(address.toUpper());
    host_.displayUrl(s);
    if (address.isEmpty()) {
        // Nothing to link: without a word the user takes the site as linked
        // and finds the next page of it captured with nothing.
        CurrentDialogs().message(QStringLiteral(
            "No page is shown, so there is no site to link the layout to.  Hand a page of the site over "
            "(or open one), then choose Save Association(s) again."));
        return;
    }
    if (s.isEmpty())
        return;
    if (IsNonEmptyFile(gCurrentLayoutFile))
        host_.addLayoutLink(s, gCurrentLayoutFile);
    else if (!host_.layoutFileLabel().isEmpty()) {
        // The label's path, without the note a missing file gets.
        QString shown = host_.layoutFileLabel().trimmed();
        const QString note = QStringLiteral(" was not found.");
        if (shown.endsWith(note))
            shown.chop(note.size());
        host_.addLayoutLink(s, shown.trimmed());
    }
}

QString PageArrival::PageAddress() const
{
    return handedOverAddress_.isEmpty() ? host_.browserAddress() : handedOverAddress_;
}

bool PageArrival::ViewSourceReady()
{
    if (host_.handoverValue(QStringLiteral("ViewSource")).isEmpty())
        return false;
    if (!FileThere(ViewSourcePath(host_.userDir())))
        return false;
    host_.yieldEvents(10);
    return !host_.handoverValue(QStringLiteral("Original Url")).trimmed().isEmpty();
}

void PageArrival::Form_Activate()
{
    post([this] {
        RunEvent("Form_Activate", [this] {
            if (ViewSourceReady())
                host_.navigate(QUrl::fromLocalFile(ViewSourcePath(host_.userDir())));
        });
    });
}

bool PageArrival::web_BeforeNavigate2(const QString& target)
{
    if (host_.browserAddress().trimmed().isEmpty())
        return false;
    host_.setBrowsersSilent();
    return target.trimmed().toUpper().startsWith(QStringLiteral("ABOUT:BLANK"));
}

void PageArrival::loadLayout(const QString& file)
{
    const QString stamp = FileStamp(file);
    if (stamp == unloadable_)
        return;
    host_.loadLayout(file);
    layoutLoaded(file);
}

void PageArrival::layoutLoaded(const QString& file)
{
    unloadable_ = host_.promptCellCount() == 0 ? FileStamp(file) : QString();
}

void PageArrival::reCaptureWithLayout()
{
    host_.setBusyPointer(true);
    if (IsNonEmptyFile(gCurrentLayoutFile)) {
        if (host_.promptCellCount() == 0)
            loadLayout(gCurrentLayoutFile);
        host_.showBrowserTab();
        host_.reCapture();
    }
    host_.setBusyPointer(false);
}

void PageArrival::tick()
{
    ProcScope proc("TimFieldferry_Timer");
    if (enableTimer)
        enableTimer(false);
    // On again at the end of the tick, also when an error box was answered
    // Abort: hand-overs must not stop being picked up for the rest of the run.
    struct Reenable {
        PageArrival* self;
        ~Reenable()
        {
            if (self->enableTimer)
                self->enableTimer(true);
        }
    } reenable{this};

    if (ticksWaitingForPage_ >= 0 && ++ticksWaitingForPage_ <= kTicksToWaitForAPage)
        return;
    ticksWaitingForPage_ = -1;

    const QString userDir = host_.userDir();
    bool ready = false;
    bool navigated = false;
    // Reading the settings file is a device step: its errors ask the user.
    if (!proc.step([&] { ready = ViewSourceReady(); }))
        return;
    // A copy the user lets go (Ignore on a full disk) is no page taken.
    if (ready && !proc.step([&] {
            ready = false;
            ready = takeHandover(userDir);
        }))
        return;
    if (ready) {
        const QString address = taken_->originalUrl;
        const QString site = WebSiteFromUrl(address);
        if (!site.trimmed().isEmpty())
            host_.displayUrl(site);
        layoutBeforeHandover_ = gCurrentLayoutFile;
        gCurrentLayoutFile = host_.findLayoutLink(site, gCurrentLayoutFile);
        if (!gCurrentLayoutFile.isEmpty())
            host_.setLayoutFileLabel(LayoutFileLabelText(gCurrentLayoutFile));
        // The page is mined when it has completed (web_DocumentComplete);
        // mining here would read the page it replaces.
        if (!site.trimmed().isEmpty() && FileThere(TakenPagePath(userDir))) {
            host_.navigate(QUrl::fromLocalFile(TakenPagePath(userDir)));
            navigated = true;
            // The address box names the page from the moment it shows, not
            // only once every resource of it has loaded.
            host_.setAddressText(address.trimmed());
        }
        host_.displayUrl(address.trimmed().toUpper());
        if (!proc.step([&] { clearTakenHandover(); }))
            return;
        if (handOverTaken)
            handOverTaken();
    }
    // A page on its way is mined when it has loaded; reading the browser
    // now would wait for a page that is not there yet.
    if (navigated)
        ticksWaitingForPage_ = 0;
    else if (host_.webCellCount() == 0)
        reCaptureWithLayout();
}

bool PageArrival::takeHandover(const QString& userDir)
{
    bool took = false;
    host_.updateHandover([&](HandoverKeys& keys) {
        if (keys.viewSource.isEmpty() || keys.originalUrl.trimmed().isEmpty() ||
            !FileThere(ViewSourcePath(userDir)))
            return false;
        // The copy goes only into a Taken folder of the program's own: one
        // that is a link to a folder elsewhere, or a file standing at its
        // name, is named and left. The hand-over waits until it is moved
        // away; what is in the way is said once, not at every tick.
        QString problem = MakeOwnFolder(QFileInfo(TakenPagePath(userDir)).absolutePath());
        if (problem.isEmpty())
            problem = OwnFileWayProblem(TakenPagePath(userDir));
        if (problem.isEmpty())
            problem = OwnFolderWayProblem(SavedPartsFolderOf(TakenPagePath(userDir)));
        if (!problem.isEmpty() && problem == toldInTheWay_)
            return false;
        toldInTheWay_ = problem;
        if (!problem.isEmpty())
            RaiseError(err::PathFileAccess, problem + QLatin1Char('.'));
        CopyFileWhole(ViewSourcePath(userDir), TakenPagePath(userDir));
        TakeHandedOverParts(userDir);
        taken_ = keys;
        took = true;
        return false;
    });
    return took;
}

void PageArrival::clearTakenHandover()
{
    host_.updateHandover([&](HandoverKeys& keys) {
        if (!taken_ || keys != *taken_)
            return false;
        keys.viewSource.clear();
        return true;
    });
}

void PageArrival::documentComplete()
{
    ProcScope proc("Web_DocumentComplete");
    ticksWaitingForPage_ = -1; // the page on its way has come (or another has)
    // The completed page is mined once, at the end (not also here, before
    // its layout has been looked up).
    const QString u = host_.browserAddress().trimmed().toUpper();
    const QString userDir = host_.userDir();

    bool navigated = false;
    auto showSplit = [&](qint64 n) {
        if (n > 0) {
            host_.setRecordCountText(QString::number(n));
            host_.setRecordNumberText(QStringLiteral("1"));
            host_.navigate(QUrl::fromLocalFile(RecordPagePath(userDir, 1)));
            host_.showRecordCount(true);
            navigated = true;
        } else {
            host_.showRecordCount(false);
        }
    };

    if (IsViewSourcePage(u)) {
        // No other browser's address box exists here: the address the page
        // catcher recorded with the page stands for it.
        // The taken page's own address; a page shown without being taken
        // (the form's activation) has only the one waiting.
        const bool takenPage =
            taken_ && QDir::cleanPath(QUrl(host_.browserAddress()).toLocalFile()) ==
                          QDir::cleanPath(TakenPagePath(userDir));
        const QString recorded =
            takenPage ? taken_->originalUrl : host_.handoverValue(QStringLiteral("Original Url"));
        const QString site = WebSiteFromUrl(recorded);
        // The address box shows the page's own address, as the outside
        // browser's did, so the commands that take the page's address (the
        // layout link of Open A Layout File and Save Association(s)) link
        // the site and not the local copy.
        handedOverAddress_ = recorded.trimmed();
        host_.setAddressText(handedOverAddress_);
        host_.displayUrl(site);
        // The layout the prompts in memory were saved in, before the
        // hand-over's tick looked the new site's up.
        const QString lastLayout = layoutBeforeHandover_.value_or(gCurrentLayoutFile);
        layoutBeforeHandover_.reset();
        gCurrentLayoutFile = host_.findLayoutLink(site, gCurrentLayoutFile);
        host_.setLayoutFileLabel(LayoutFileLabelText(gCurrentLayoutFile));
        gPageBreak = host_.readPageBreak(site);
        host_.setPageBreakLabel(gPageBreak);
        const bool anotherSite = !promptsSite_.isEmpty() && site != promptsSite_;
        promptsSite_ = site;
        if (IsNonEmptyFile(gCurrentLayoutFile)) {
            if (!gPageBreak.trimmed().isEmpty()) {
                const QString page = QUrl(host_.browserAddress()).toLocalFile();
                showSplit(SplitPages3(page.isEmpty() ? ViewSourcePath(userDir) : page, gPageBreak, userDir));
            }
            loadLayout(gCurrentLayoutFile);
        } else if (anotherSite && host_.promptCellCount() > 0) {
            // The site has no layout: what was loaded or taught for the last
            // site is none of its layout, and would be matched on its page
            // and saved with what is taught on it. Prompts the last site's
            // layout file holds go, as a site with a layout replaces them;
            // prompts saved nowhere are the user's work, kept unless the
            // user lets them go.
            if (IsNonEmptyFile(lastLayout) || host_.askClearPromptCells())
                host_.clearPromptCells();
        }
    } else {
        // A record page split from a handed-over page is still that page.
        if (RecordPageNumber(QFileInfo(QUrl(host_.browserAddress()).toLocalFile()).fileName()) == 0)
            handedOverAddress_.clear();
        if (IsText2HtmlPage(u)) {
            if (!IsNonEmptyFile(gImportFile))
                return;
            gCurrentLayoutFile = host_.findLayoutLink(u, gCurrentLayoutFile);
            if (!IsNonEmptyFile(gCurrentLayoutFile))
                return;
            host_.setLayoutFileLabel(LayoutFileLabelText(gCurrentLayoutFile));
            loadLayout(gCurrentLayoutFile); // mined at the end
        }
        if (IsFileAddress(u)) {
            const QString v = NormalizeFileUrl(u);
            gPageBreak = host_.readPageBreak(v);
            host_.setPageBreakLabel(gPageBreak);
            if (!gPageBreak.trimmed().isEmpty()) {
                const QString page = QUrl(host_.browserAddress()).toLocalFile();
                // A record page is never split again.
                if (RecordPageNumber(QFileInfo(page).fileName()) == 0)
                    showSplit(SplitPages3(page, gPageBreak, userDir));
            }
        }
    }
    if (navigated) {
        ticksWaitingForPage_ = 0; // a split page's first record page
    } else if (RecordPageNumber(QFileInfo(QUrl(host_.browserAddress()).toLocalFile()).fileName()) == 0
               && !IsText2HtmlPage(u)) {
        // The record counter tells the page shown: a page that is none of a
        // set of record pages (a listing handed over and not split, another
        // site's page) hides the counter an earlier import or split left.
        host_.showRecordCount(false);
    }

    host_.moveAddressToHistoryTop(PageAddress());
    host_.hideFrameBrowser();
    // Steps never run inside one another here, so the completed page is
    // mined now that it is there (unless it was split: its first record
    // page comes next and is mined when it completes). A page without a
    // layout is still walked into its web cells: a new site is taught on
    // it, by clicks in capture mode that look for them.
    if (navigated)
        return;
    if (IsNonEmptyFile(gCurrentLayoutFile)) {
        reCaptureWithLayout();
    } else {
        host_.setBusyPointer(true);
        host_.reCapture();
        host_.setBusyPointer(false);
    }
}

} // namespace ff
