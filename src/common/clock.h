#pragma once
// "Now" for everything that reads the current date or time (today's date
// rule, dates written without a year), replaceable so tests are exact.

#include <QDateTime>
#include <functional>

namespace ff {

using ClockSource = std::function<QDateTime()>;

// The local date and time from the installed source (the system clock
// unless a test replaced it).
QDateTime CurrentDateTime();

// Installs `source` (an empty one restores the system clock) and returns
// the previous source.
ClockSource SetClock(ClockSource source);

// Fixes the clock for the life of the guard.
class FixedClock {
public:
    explicit FixedClock(QDateTime now)
        : previous_(SetClock([now] { return now; })) {}
    ~FixedClock() { SetClock(std::move(previous_)); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    ClockSource previous_;
};

} // namespace ff
