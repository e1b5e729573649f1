/*
 * Removes one collection's watch from a name and reports each real change of value to every watch.
 * The in-place watch is reported first, then the list in order.
 */
#include "common/cell_name.h"

#include <algorithm>

namespace ff {

void CellName::unwatch(NameWatcher* watcher, void* slot)
{
    if (first_.watcher == watcher && first_.slot == slot) {
        if (!more_ || more_->empty()) {
            first_ = {};
        } else {
            // The earliest later watch moves into place, so the order of watches is kept.
            first_ = more_->front();
            more_->erase(more_->begin());
        }
        return;
    }
    if (!more_)
        return;
    auto it = std::find_if(more_->begin(), more_->end(), [&](const Watch& w) {
        return w.watcher == watcher && w.slot == slot;
    });
    if (it != more_->end())
        more_->erase(it);
}

void CellName::assign(const QString& s)
{
    // Assigning the text the name already holds reports nothing.
    if (static_cast<const QString&>(*this) == s)
        return;
    QString::operator=(s);
    // A watcher re-indexes only; it never changes this list.
    if (first_.watcher)
        first_.watcher->nameChanged(first_.slot);
    if (more_)
        for (const Watch& w : *more_)
            w.watcher->nameChanged(w.slot);
}

} // namespace ff
