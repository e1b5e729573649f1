#include "common/cell_name.h"

#include <algorithm>

namespace ff {

void CellName::unwatch(NameWatcher* watcher, void* slot)
{
    auto it = std::find_if(watches_.begin(), watches_.end(), [&](const Watch& w) {
        return w.watcher == watcher && w.slot == slot;
    });
    if (it != watches_.end())
        watches_.erase(it);
}

void CellName::assign(const QString& s)
{
    if (static_cast<const QString&>(*this) == s)
        return;
    QString::operator=(s);
    // A watcher re-indexes only; it never changes this list.
    for (const Watch& w : watches_)
        w.watcher->nameChanged(w.slot);
}

} // namespace ff
