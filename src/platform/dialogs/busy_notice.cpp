#include "platform/dialogs/busy_notice.h"

#include "platform/dialogs/dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

namespace ff {

namespace {

// A step shorter than this shows nothing: a window that flashes up and is
// gone says nothing.
constexpr int kShownAfterMs = 300;

// The window: the step's words and the time it has taken so far, counted in
// seconds. Nothing in it moves between two counts (a moving bar repainted
// many times a second took the machine from the step it stands for).
class NoticeWindow final : public QDialog {
public:
    NoticeWindow(QWidget* parent, const QString& text) : QDialog(parent)
    {
        setObjectName(QStringLiteral("BusyNotice"));
        setWindowTitle(DefaultTitle());
        setWindowModality(Qt::ApplicationModal);
        // No close button: the step ends it.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        auto* layout = new QVBoxLayout(this);
        words_ = new QLabel(this);
        words_->setTextFormat(Qt::PlainText);
        words_->setWordWrap(true);
        words_->setMinimumWidth(420);
        layout->addWidget(words_);
        time_ = new QLabel(this);
        time_->setObjectName(QStringLiteral("BusyNoticeTime"));
        time_->setTextFormat(Qt::PlainText);
        layout->addWidget(time_);
        setText(text);
        connect(&tick_, &QTimer::timeout, this, [this] { showTime(); });
        tick_.start(1000);
    }
    void setText(const QString& text) { words_->setText(text); }
    // The time since the step began, which was `sinceMs` ago when shown.
    void startAt(qint64 sinceMs)
    {
        begunMsAgo_ = sinceMs;
        clock_.start();
        showTime();
    }

private:
    void showTime()
    {
        const qint64 seconds = (begunMsAgo_ + clock_.elapsed()) / 1000;
        time_->setText(QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0')));
    }
    QLabel* words_ = nullptr;
    QLabel* time_ = nullptr;
    QTimer tick_;
    QElapsedTimer clock_;
    qint64 begunMsAgo_ = 0;
};

class WindowNotices final : public BusyNotices {
public:
    void begin(const QString& text) override
    {
        texts_ << text;
        if (window_) {
            window_->setText(text);
            return;
        }
        if (texts_.size() > 1 || !qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        began_.start();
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
            if (window_)
                window_->setText(texts_.last());
            return;
        }
        if (timer_)
            timer_->stop();
        delete window_.data();
    }

private:
    void show()
    {
        if (texts_.isEmpty() || window_)
            return;
        // Over the window the user is in; at start-up, before the main
        // window shows, a window of its own.
        window_ = new NoticeWindow(QApplication::activeWindow(), texts_.last());
        window_->startAt(began_.elapsed());
        window_->show();
    }

    QStringList texts_;
    QPointer<NoticeWindow> window_;
    QPointer<QTimer> timer_;
    QElapsedTimer began_;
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
