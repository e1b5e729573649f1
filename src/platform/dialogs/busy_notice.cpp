#include "platform/dialogs/busy_notice.h"

#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>
#include <utility>

namespace ff {

namespace {

// A step shorter than this shows nothing: a window that flashes up and is
// gone says nothing.
constexpr int kShownAfterMs = 300;

class WindowNotices final : public BusyNotices {
public:
    void begin(const QString& text) override
    {
        texts_ << text;
        if (dialog_) {
            dialog_->setLabelText(text);
            return;
        }
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        if (!timer_) {
            timer_ = new QTimer(qApp);
            timer_->setSingleShot(true);
            QObject::connect(timer_, &QTimer::timeout, [this] { show(); });
        }
        timer_->start(kShownAfterMs);
    }

    void end() override
    {
        if (!texts_.isEmpty())
            texts_.removeLast();
        if (!texts_.isEmpty()) {
            if (dialog_)
                dialog_->setLabelText(texts_.last());
            return;
        }
        if (timer_)
            timer_->stop();
        delete dialog_.data();
    }

private:
    void show()
    {
        if (texts_.isEmpty() || dialog_)
            return;
        // Over the window the user is in; at start-up, before the main
        // window shows, a window of its own.
        auto* dialog = new QProgressDialog(QApplication::activeWindow());
        dialog->setWindowTitle(DefaultTitle());
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->setCancelButton(nullptr);
        dialog->setRange(0, 0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumDuration(0);
        dialog->setLabelText(texts_.last());
        dialog->setMinimumWidth(480);
        dialog->show();
        dialog_ = dialog;
    }

    QStringList texts_;
    QPointer<QProgressDialog> dialog_;
    QPointer<QTimer> timer_;
};

BusyNotices* gInstalled = nullptr;

} // namespace

BusyNotices& CurrentBusyNotices()
{
    static WindowNotices window;
    return gInstalled ? *gInstalled : window;
}

BusyNotices* InstallBusyNotices(BusyNotices* notices)
{
    return std::exchange(gInstalled, notices);
}

} // namespace ff
