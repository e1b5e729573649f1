#pragma once
// A notice that a long step is under way, shown while the program waits for
// it beside the window's thread ("Bringing the Databook ... up to date"): a
// small window over the program's own, without a button, with the step's
// words and the time it has taken so far (in seconds), so the user sees why
// the window takes no input meanwhile and that it goes on. Shown once the
// step has taken a moment (300 ms). Tests install a recorder of their own,
// as they do for Dialogs.

#include <QString>

namespace ff {

class BusyNotices {
public:
    virtual ~BusyNotices() = default;
    // Shows `text` until the matching end(); a step shown inside another
    // shows its own text until it ends.
    virtual void begin(const QString& text) = 0;
    virtual void end() = 0;
};

// The notices in use: the program's window unless a test installed its own.
BusyNotices& CurrentBusyNotices();
// Installs `notices` (not owned) and returns the previous one; nullptr
// restores the program's.
BusyNotices* InstallBusyNotices(BusyNotices* notices);

// Shows a notice while it lives.
class BusyNotice {
public:
    explicit BusyNotice(const QString& text) : notices_(CurrentBusyNotices()) { notices_.begin(text); }
    ~BusyNotice() { notices_.end(); }
    BusyNotice(const BusyNotice&) = delete;
    BusyNotice& operator=(const BusyNotice&) = delete;

private:
    BusyNotices& notices_;
};

} // namespace ff
