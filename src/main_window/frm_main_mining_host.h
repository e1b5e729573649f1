#pragma once
// What mining reaches of the main form: its hidden labels, the busy
// pointer, the browser shown and the browser's current document. Each
// document taken from the browser is also bound to the page-event bridge, so
// clicks and mouse-overs of that page (and only that page) reach mining. A
// document taken again is the one in hand while the page has not changed
// (PageLoader::unchangedSince).

#include "mining/mining_host.h"

namespace ff {

class PageEventBridge;
class PageLoader;
class frmMain;

class FrmMainMiningHost final : public MiningHost {
public:
    FrmMainMiningHost(frmMain& form, PageLoader& loader, PageEventBridge& bridge);
    ~FrmMainMiningHost() override;

    void setCaption(const QString& label, const QString& caption) override;
    QString caption(const QString& label) const override;
    void setBusyPointer(bool busy) override;
    void yieldEvents(int n) override;
    void showMainBrowser() override;
    std::shared_ptr<PageDocument> browserDocument() override;
    std::shared_ptr<PageDocument> browserDocumentIfUnchanged(const std::shared_ptr<PageDocument>& taken) override;
    void displayCellCounts() override;
    void promptDefinitionsChanged() override;
    void pageCaptured() override;

private:
    frmMain& form_;
    PageLoader& loader_;
    PageEventBridge& bridge_;
    bool cursorShown_ = false; // the hourglass this host put up
};

} // namespace ff
