/*
 * Keeps the installed source in a function-local static and falls back to the system clock while
 * that source is empty.
 */
#include "common/clock.h"

namespace ff {

namespace {
ClockSource& source()
{
    static ClockSource s;
    return s;
}
} // namespace

QDateTime CurrentDateTime()
{
    const ClockSource& s = source();
    return s ? s() : QDateTime::currentDateTime();
}

ClockSource SetClock(ClockSource next)
{
    ClockSource previous = std::move(source());
    source() = std::move(next);
    return previous;
}

} // namespace ff
