#pragma once
// What mining needs of the main window, which lies above it: the hidden
// labels it writes, the busy pointer, letting pending events run, showing
// the main browser, the browser's current document, and refreshing the
// layout counts. The main window installs its own host; until then (and in
// tests) a plain host keeps the captions in memory and lets Qt's event loop
// run for the yields.

#include <QHash>
#include <QString>
#include <memory>

namespace ff {

class PageDocument;

class MiningHost {
public:
    virtual ~MiningHost() = default;

    // Captions of the main window's labels, by control name ("lblHitMisses",
    // "lblid", "lbluniqueid", "lblMyWebCellId", "lblWebCellId",
    // "lblMyWebCellData").
    virtual void setCaption(const QString& label, const QString& caption) { captions_[label] = caption; }
    virtual QString caption(const QString& label) const { return captions_.value(label); }

    // The hourglass while true, the normal pointer when false.
    virtual void setBusyPointer(bool busy) { busy_ = busy; }
    bool busyPointer() const { return busy_; }

    // Lets the pending events run n times (nothing when n < 1).
    virtual void yieldEvents(int n);

    // Shows the main browser in place of the frame browser.
    virtual void showMainBrowser() {}
    // The main browser's document as it stands now; null when it shows none.
    // A host with a browser also binds the page's clicks to it. Without a
    // browser (tests, a page built in memory) the page in hand
    // (CurrentPage().doc) stands for it.
    virtual std::shared_ptr<PageDocument> browserDocument();
    // `taken` (a document taken before) while the browser still shows it
    // unchanged, bound as browserDocument() binds; else null, and nothing
    // is read of the page. A host that cannot tell answers null.
    virtual std::shared_ptr<PageDocument> browserDocumentIfUnchanged(const std::shared_ptr<PageDocument>& taken);
    // The browser's document once more, `taken` having been taken before:
    // `taken` itself while the browser still shows it unchanged, else a
    // fresh one as browserDocument() gives it. A snapshot is dear; a pass
    // that lets events run between two looks at the page takes a second
    // only when the page changed in between.
    std::shared_ptr<PageDocument> browserDocumentAgain(const std::shared_ptr<PageDocument>& taken);
    // Refreshes the layout counts display.
    virtual void displayCellCounts() {}
    // The prompt dialog stored or deleted a definition: what shows the
    // page's values shows them as the layout now takes them.
    virtual void promptDefinitionsChanged() {}
    // A capture pass has ended: what shows the page's values shows those
    // of the page captured.
    virtual void pageCaptured() {}

private:
    QHash<QString, QString> captions_;
    bool busy_ = false;
};

// The installed host (a plain one until someone installs another).
MiningHost& CurrentMiningHost();
// Installs a host while the scope lives; the previous one comes back after.
class MiningHostScope {
public:
    explicit MiningHostScope(MiningHost& host);
    ~MiningHostScope();
    MiningHostScope(const MiningHostScope&) = delete;
    MiningHostScope& operator=(const MiningHostScope&) = delete;

private:
    MiningHost* previous_;
};

} // namespace ff
