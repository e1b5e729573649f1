#include "platform/browser/current_page.h"

namespace ff {

void CurrentPageContext::flushChanges()
{
    if (!doc || !doc->hasPendingChanges())
        return;
    // Without a live page (tests, a page read from a file) the batch is
    // dropped without being written out as JSON.
    if (!live) {
        doc->dropPendingChanges();
        return;
    }
    live->applyChanges(doc->takePendingChangesJson());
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
}

} // namespace ff
