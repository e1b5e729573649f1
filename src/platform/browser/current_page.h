#pragma once
// The page the program is working on, shared by mining and the rules that
// read or change the page: its in-memory document (`gdoc`), the page tree
// rebuilt by every page walk (`treewebcells`), and the live page that
// receives the document's changes. Mining sets `doc` from the browser's
// snapshot (MiningHost::browserDocument), the main window sets `live`;
// tests set them directly.

#include "platform/browser/live_page.h"
#include "platform/browser/page_document.h"
#include "platform/browser/page_tree.h"

#include <memory>

namespace ff {

struct CurrentPageContext {
    std::shared_ptr<PageDocument> doc; // gdoc
    PageTree tree;                     // treewebcells
    LivePage* live = nullptr;          // not owned; null when no browser shows the page

    // Sends every change made to `doc` since the last flush to the live page
    // in one batch. Without a live page the changes stay in the document only.
    void flushChanges();
};

CurrentPageContext& CurrentPage();

// Empties the document, the tree and the live-page link (tests).
void ResetBrowserGlobals();

} // namespace ff
