#pragma once
// The busy notices a test's program shows (busy_notice.h), recorded in place
// of the window's: their words in order, how many are open, and `onBegin`,
// run from the event loop once a notice is shown.

#include "platform/dialogs/busy_notice.h"

#include <QStringList>
#include <QTimer>
#include <functional>

namespace ff::test {

class RecordedNotices final : public BusyNotices {
public:
    RecordedNotices() : before_(InstallBusyNotices(this)) {}
    ~RecordedNotices() override { InstallBusyNotices(before_); }
    RecordedNotices(const RecordedNotices&) = delete;
    RecordedNotices& operator=(const RecordedNotices&) = delete;
    void begin(const QString& text) override
    {
        texts << text;
        ++open;
        if (onBegin)
            QTimer::singleShot(0, onBegin);
    }
    void end() override { --open; }

    QStringList texts;
    int open = 0;
    std::function<void()> onBegin;

private:
    BusyNotices* before_;
};

} // namespace ff::test
