/*
 * Polls a held Databook on a one-second timer, and once the probe finds it free, stops the timer,
 * forgets its source and calls onFree.
 */
#include "main_window/held_databook.h"

#include "databook/databook_wait.h"

#include <QApplication>

namespace ff {

HeldDatabook::HeldDatabook(QObject* parent) : QObject(parent)
{
    timer_.setInterval(kLookEveryMs);
    connect(&timer_, &QTimer::timeout, this, [this] { look(); });
    mayLook = [] { return !DatabookWait::current() && !QApplication::activeModalWidget(); };
}

void HeldDatabook::held(const QString& source, bool checkPending)
{
    // An owed check carries over only while the same source stays held.
    checkPending_ = checkPending || (checkPending_ && source == source_);
    source_ = source;
    timer_.start();
}

void HeldDatabook::clear()
{
    timer_.stop();
    source_.clear();
    checkPending_ = false;
}

void HeldDatabook::look()
{
    // Any of these leaves the timer running for the next look.
    if (!isHeld() || (mayLook && !mayLook()) || probe_.heldNow(source_))
        return;
    timer_.stop();
    // Cleared before onFree so isHeld() is already false inside it.
    source_.clear();
    if (onFree)
        onFree();
}

} // namespace ff
