#pragma once
// The hourglass: shown while the guard lives, restored however the scope ends.

#include <QApplication>
#include <QGuiApplication>

namespace ff {

class BusyCursor {
public:
    BusyCursor() { if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) { QGuiApplication::setOverrideCursor(Qt::WaitCursor); active_ = true; } }
    ~BusyCursor() { if (active_) QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
private:
    bool active_ = false;
};

} // namespace ff
