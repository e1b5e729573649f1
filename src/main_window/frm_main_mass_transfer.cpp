// The Fieldferry menu's mass transfer on the main window: record pages are
// shown in the browser one after the other, each mined when it has loaded,
// under a modal progress dialog (record n of N, Cancel). While it runs,
// nothing else of the window starts: the dialog holds the user's input and
// the busy flag holds the hand-over timer and a second transfer.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "common/dialog_results.h"
#include "common/error_handling.h"
#include "main_window/borrowed_layout.h"
#include "main_window/main_window_forms.h"
#include "main_window/mass_transfer.h"
#include "main_window/mass_transfer_progress.h"
#include "platform/dialogs/dialogs.h"
#include "platform/page_network/capture_moment.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineView>

namespace ff {

namespace {

// A record page that has not loaded by then is taken as failed.
constexpr int kRecordPageWaitMs = 30000;

class WindowTransferHost final : public MassTransferHost {
public:
    WindowTransferHost(frmMain& form, const QString& countText)
        : form_(form), count_(countText.trimmed().toInt())
    {
    }

    int recordCount() override { return count_; }

    // Each step lets events run: the session may end in it (a logout,
    // SIGTERM, the window closed), which closes the Databook, keeping what
    // the walk stored, and releases the cells. The walk then stops at once,
    // saying nothing.
    bool sessionEnded() override { return form_.isUnloaded(); }

    bool progress(int n, int total) override { return progress_.step(n, total) && !sessionEnded(); }

    bool showRecord(int n) override
    {
        const bool shown = form_.ShowRecordAndWait(n);
        if (sessionEnded())
            return false;
        if (!shown) {
            CurrentDialogs().message(
                QStringLiteral("Record page %1 could not be shown; the mass transfer stopped there.").arg(n));
            return false;
        }
        form_.reCapture();
        return true;
    }

    std::int16_t askOverwrite(const QString& question) override
    {
        if (!gMainWindowForms.askOverwrite)
            return 0;
        std::int16_t answer = 0;
        {
            const frmMain::PagesHeld held(form_);
            answer = gMainWindowForms.askOverwrite(&form_, question);
        }
        return sessionEnded() ? std::int16_t(kYesNoCancel) : answer;
    }

    void finish() { progress_.finish(); }

private:
    frmMain& form_;
    int count_;
    MassTransferProgress progress_{&form_, count_};
};

} // namespace

bool frmMain::ShowRecordAndWait(qint64 n)
{
    // The window's own page road handles the page's arrival first (its
    // connection is older); this wait ends after it.
    if (!showsRecordPages()) {
        ShowRecordNumber(n); // keeps the number within the count; shows nothing
        return false;
    }
    bool loaded = false;
    bool ok = false;
    QEventLoop wait;
    const auto done = connect(
        CaptureMoment::of(ui_->web->page()), &CaptureMoment::ready, &wait,
        [&](bool success) {
            loaded = true;
            ok = success;
            wait.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(kRecordPageWaitMs, &wait, &QEventLoop::quit);
    ShowRecordNumber(n);
    if (!loaded)
        wait.exec();
    disconnect(done);
    return loaded && ok;
}

void frmMain::MassFieldferry()
{
    if (massTransferRunning_)
        return;
    if (AdoDataBook.connectionString().isEmpty()) {
        CurrentDialogs().message(QStringLiteral(
            "No Databook is open.  Choose the target Databook (Setup) or open one (File, Open Database) first."));
        return;
    }
    // An imported file no layout is linked to is read with the prompts
    // another kind of page's layout left: none of what they read there is
    // the file's records.
    if (const QString borrowed = borrowedLayout(); !borrowed.isEmpty()) {
        CurrentDialogs().message(BorrowedLayoutRefusal(borrowed, addressText()));
        return;
    }
    // A Databook whose check was put off (another program held it) is
    // checked first.
    if (!openHeldDatabook())
        return;
    massTransferRunning_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{massTransferRunning_};
    WindowTransferHost host(*this, ui_->lblRecordCount->text());
    ff::MassFieldferry(host, AdoDataBook);
    host.finish();
}

} // namespace ff
