#include "platform/browser/current_page.h"

namespace ff {

void CurrentPageContext::flushChanges()
{
    if (!doc || !doc->hasPendingChanges())
        return;
    const QJsonArray changes = doc->takePendingChanges();
    if (live)
        live->applyChanges(changes);
}

CurrentPageContext& CurrentPage()
{
    static CurrentPageContext context;
    return context;
}

void ResetBrowserGlobals()
{
    CurrentPageContext& c = CurrentPage();
    c.doc.reset();
    c.tree.clear();
    c.live = nullptr;
    c.snapshotLive = nullptr;
}

} // namespace ff
