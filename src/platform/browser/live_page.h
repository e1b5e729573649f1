#pragma once
// Where the changes made to a page snapshot go: the live page it was taken
// from. The page loader is one; tests may record the batches instead.

#include <QString>

namespace ff {

class LivePage {
public:
    virtual ~LivePage() = default;
    // Applies one batch of change records, in order: the JSON text of
    // PageDocument::takePendingChangesJson().
    virtual void applyChanges(const QString& changesJson) = 0;
};

} // namespace ff
