#pragma once
// The window's Databook while another program holds it past a step's wait
// (databook_wait.h): the stock shell's VACUUM, a backup, an administrator's
// VACUUM FULL. The window keeps it as its Databook rather than go on
// without one: its check, put off at the start or at a choice of it, is
// made once it is free (or at the next step that needs it), and a look-up
// given up meanwhile is made again then. Until then the look-ups of pages
// as they come pass it over rather than each wait for it again. Whether it
// is free is asked every second without waiting (DatabookProbe), while no
// other step on the Databook is under way and no question is open.

#include "databook/databook_holder.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

namespace ff {

class HeldDatabook : public QObject {
public:
    static constexpr int kLookEveryMs = 1000;

    explicit HeldDatabook(QObject* parent = nullptr);

    // Another program held the Databook at `source` past a step's wait.
    // `checkPending`: its check was put off (a check put off before stays
    // so). From now on it is watched, until it is free or cleared.
    void held(const QString& source, bool checkPending);
    // Watches nothing any more: the Databook was opened, changed or let go.
    void clear();
    bool isHeld() const { return !source_.isEmpty(); }
    // The check of the Databook held has not been made yet.
    bool checkPending() const { return checkPending_; }
    // Called once the Databook watched is free, with the watch ended
    // (checkPending() still says whether its check is owed).
    std::function<void()> onFree;
    // Whether a look may be made now (tests replace it): no step on the
    // Databook under way, no question or other modal window open.
    std::function<bool()> mayLook;

private:
    void look();

    QTimer timer_;
    QString source_;
    bool checkPending_ = false;
    DatabookProbe probe_;
};

} // namespace ff
