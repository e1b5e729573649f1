#pragma once
// What the page road needs of the main window, besides the import's needs:
// the hand-over keys of the settings file, the browser's address and tabs,
// the labels, the cell counts and the link-table lookups.

#include "layouts/import_host.h"

#include <functional>
#include <utility>

namespace ff {

// The hand-over keys of section "Fieldferry" as the page catcher writes them.
struct HandoverKeys {
    QString viewSource;
    QString originalSource;
    QString originalUrl;
    bool operator==(const HandoverKeys&) const = default;
};

// Each key's name in the settings file and the member that holds it.
inline constexpr std::pair<const char*, QString HandoverKeys::*> kHandoverKeyNames[] = {
    {"ViewSource", &HandoverKeys::viewSource},
    {"Original Source", &HandoverKeys::originalSource},
    {"Original Url", &HandoverKeys::originalUrl},
};

// Reads the keys through `read`, lets `change` look at them and writes the
// ones it changed through `write` when it returns true; returns whether it
// wrote. Hosts build updateHandover on it.
bool ChangeHandoverKeys(const std::function<QString(const QString& key)>& read,
                        const std::function<void(const QString& key, const QString& value)>& write,
                        const std::function<bool(HandoverKeys&)>& change);

class PageRoadHost : public ImportHost {
public:
    // The keys of section "Fieldferry" of the settings file ("" when absent).
    virtual QString handoverValue(const QString& key) = 0;
    virtual void writeHandoverValue(const QString& key, const QString& value) = 0;
    // Reads the hand-over keys, lets `change` look at them (and do what must
    // not be split from them) and writes them back when it returns true: in
    // one step under the settings file's lock, which the page catcher takes
    // too. The default goes through the two members above, without a lock.
    virtual void updateHandover(const std::function<bool(HandoverKeys&)>& change);

    virtual QString browserAddress() const = 0;   // web's address
    // The address of the page shown: the browser's, or the address recorded
    // with it when it came through a hand-over. Commands that link the
    // page's site to a layout take this one.
    virtual QString pageAddress() const { return browserAddress(); }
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
    // Empties the prompt cells in memory (the layout's and those taught).
    virtual void clearPromptCells() = 0;
    // Asks whether the prompt cells in memory, saved in no layout, may go
    // (the question capture mode asks before it starts afresh).
    virtual bool askClearPromptCells() = 0;

    virtual QString readPageBreak(const QString& siteKey) = 0;
    virtual void addLayoutLink(const QString& siteKey, const QString& layoutFile) = 0;
};

} // namespace ff
