#pragma once
// Where the changes made to a page snapshot go: the live page it was taken
// from. The page loader is one; tests may record the batches instead.

#include <QJsonArray>

namespace ff {

class LivePage {
public:
    virtual ~LivePage() = default;
    // Applies one batch of PageDocument::takePendingChanges() records, in order.
    virtual void applyChanges(const QJsonArray& changes) = 0;
};

} // namespace ff
