// The Fieldferry menu's mass transfer on the main window: record pages are
// shown in the browser one after the other, each mined when it has loaded,
// under a modal progress dialog (record n of N, Cancel). While it runs,
// nothing else of the window starts: the dialog holds the user's input and
// the busy flag holds the hand-over timer and a second transfer.
#include "main_window/frm_main.h"

#include "ui_frm_main.h"

#include "common/error_handling.h"
#include "main_window/main_window_forms.h"
#include "main_window/mass_transfer.h"
#include "platform/dialogs/dialogs.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <QWebEngineView>

namespace ff {

namespace {

// A record page that has not loaded by then is taken as failed.
constexpr int kRecordPageWaitMs = 30000;

class WindowTransferHost final : public MassTransferHost {
public:
    WindowTransferHost(frmMain& form, QWebEngineView& web, const QString& countText)
        : form_(form), web_(web), count_(countText.trimmed().toInt())
    {
        progress_.setWindowTitle(QStringLiteral("Mass Fieldferry (Database)"));
        progress_.setObjectName(QStringLiteral("frmMassTransferProgress"));
        progress_.setWindowModality(Qt::ApplicationModal);
        progress_.setMinimumDuration(0);
        progress_.setAutoClose(false);
        progress_.setAutoReset(false);
        progress_.setRange(0, count_);
    }

    int recordCount() override { return count_; }

    bool progress(int n, int total) override
    {
        progress_.setLabelText(QStringLiteral("Record %1 of %2").arg(n).arg(total));
        progress_.setValue(n - 1);
        return !progress_.wasCanceled();
    }

    bool showRecord(int n) override
    {
        // The window's own page road handles the page's arrival first (its
        // connection is older); this wait ends after it.
        bool loaded = false;
        bool ok = false;
        QEventLoop wait;
        const auto done = QObject::connect(
            &web_, &QWebEngineView::loadFinished, &wait,
            [&](bool success) {
                loaded = true;
                ok = success;
                wait.quit();
            },
            Qt::QueuedConnection);
        QTimer::singleShot(kRecordPageWaitMs, &wait, &QEventLoop::quit);
        form_.ShowRecordNumber(n);
        if (!loaded)
            wait.exec();
        QObject::disconnect(done);
        if (!loaded || !ok) {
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
        return gMainWindowForms.askOverwrite(&form_, question);
    }

    void finish() { progress_.setValue(count_); }

private:
    frmMain& form_;
    QWebEngineView& web_;
    int count_;
    QProgressDialog progress_{&form_};
};

} // namespace

void frmMain::MassFieldferry()
{
    if (massTransferRunning_)
        return;
    if (AdoDataBook.connectionString().isEmpty()) {
        CurrentDialogs().message(QStringLiteral(
            "No Databook is open.  Choose the target Databook (Setup) or open one (File, Open Database) first."));
        return;
    }
    massTransferRunning_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{massTransferRunning_};
    WindowTransferHost host(*this, *ui_->web, ui_->lblRecordCount->text());
    ff::MassFieldferry(host, AdoDataBook);
    host.finish();
}

} // namespace ff
