#pragma once
// What the page road needs of the main window, besides the import's needs:
// the hand-over keys of the settings file, the browser's address and tabs,
// the labels, the cell counts and the link-table lookups.

#include "layouts/import_host.h"

namespace ff {

class PageRoadHost : public ImportHost {
public:
    // The keys of section "Fieldferry" of the settings file ("" when absent).
    virtual QString handoverValue(const QString& key) = 0;
    virtual void writeHandoverValue(const QString& key, const QString& value) = 0;

    virtual QString browserAddress() const = 0;   // web's address
    virtual void showBrowserTab() = 0;            // tab 0
    virtual void hideFrameBrowser() = 0;          // webFrame
    virtual void setBrowsersSilent() = 0;
    virtual void moveAddressToHistoryTop(const QString& address) = 0; // cboURL
    virtual void setPageBreakLabel(const QString& text) = 0;
    virtual QString layoutFileLabel() const = 0; // lblLayoutFile
    virtual void setBusyPointer(bool busy) = 0;

    // Shows the counts of the loaded layout's cells and rules (lblPromptCount).
    virtual void showCellCounts() = 0;

    virtual int webCellCount() const = 0;
    virtual int promptCellCount() const = 0;

    virtual QString readPageBreak(const QString& siteKey) = 0;
    virtual void addLayoutLink(const QString& siteKey, const QString& layoutFile) = 0;
};

} // namespace ff
