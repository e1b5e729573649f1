#pragma once
// The main form, first cut: the browser and its page road, the address box,
// the labels and record counter the page road writes, the link database and
// the 3000 ms timer. The page road's logic lives in layouts (PageArrival,
// the import commands); this class holds only what needs the widgets.

#include "layouts/layout_link_table.h"
#include "layouts/page_arrival.h"
#include "layouts/page_road_host.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

namespace Ui {
class frmMain;
}

namespace ff {

class LayoutPicker;
class MiningHost;
class MiningHostScope;
class PageEventBridge;
class PageLoader;

// Services of other subsystems the form calls. They start wired to the real
// ones: the hand-over to section "Fieldferry" of the settings file
// (gSettingsIniPath, read afresh on every call), layout loading to the
// layout loader and the global prompt cells, the re-mining to ReCapture over
// the page in `web`, the counts to the global cells. Tests may replace any.
struct FrmMainServices {
    // Section "Fieldferry" of the settings file.
    std::function<QString(const QString& key)> readHandover;
    std::function<void(const QString& key, const QString& value)> writeHandover;
    // The hand-over keys read and written back in one step under the
    // settings file's lock (PageRoadHost::updateHandover); when empty, the
    // two services above are used without a lock.
    std::function<void(const std::function<bool(HandoverKeys&)>& change)> updateHandover;
    // Fills the global prompt cells from a layout file.
    std::function<void(const QString& layoutFile)> loadLayout;
    // Re-mines the page shown in `web` with the prompt cells loaded.
    std::function<void()> reCapture;
    std::function<int()> webCellCount;
    std::function<int()> promptCellCount;
    // The common file dialog: the chosen path, "" when cancelled. Filters
    // are patterns ("*.mdb"), one entry each.
    std::function<QString(bool save, const QString& initialDir, const QStringList& filters,
                          const QString& initialName)>
        fileDialog;
};

class frmMain : public QMainWindow, public PageRoadHost {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    FrmMainServices services;
    // The program, user and import folders (set by the start-up from the
    // settings file, with a trailing "/" unless blank).
    QString gAppDir, gUserDir, gImportDir;

    // Connects adoLayoutLink to the link database (created when missing).
    void OpenLayoutLink(const QString& path);
    // Replaces the "Select A Layout File" dialog (tests).
    void setLayoutPicker(LayoutPicker* picker);

    PageArrival& pageArrival() { return arrival_; }
    QTimer& timFieldferry() { return timer_; }
    Ui::frmMain& ui() { return *ui_; }

    // RecordPageView
    QString recordNumberText() const override;
    void setRecordNumberText(const QString& text) override;
    void setRecordCountText(const QString& text) override;
    void navigate(const QUrl& page) override;
    void reCaptureIfLayoutExists() override;
    void yieldEvents(int n) override;
    // ImportHost
    QString appDir() const override { return gAppDir; }
    QString importDir() const override { return gImportDir; }
    QString userDir() const override { return gUserDir; }
    std::optional<QString> chooseOpenFile(const QString& initialDir, const QStringList& filters,
                                          const QString& initialName) override;
    QString addressText() const override;
    void setAddressText(const QString& text) override;
    void showRecordCount(bool visible) override;
    void displayUrl(const QString& text) override;
    void setLayoutFileLabel(const QString& text) override;
    void setDefaultPointer() override;
    QString findLayoutLink(const QString& siteKey, const QString& currentLayout) override;
    void loadLayout(const QString& layoutFile) override;
    void reCapture() override;
    // PageRoadHost
    QString handoverValue(const QString& key) override;
    void writeHandoverValue(const QString& key, const QString& value) override;
    void updateHandover(const std::function<bool(HandoverKeys&)>& change) override;
    QString browserAddress() const override;
    void showBrowserTab() override;
    void hideFrameBrowser() override;
    void setBrowsersSilent() override;
    void moveAddressToHistoryTop(const QString& address) override;
    void setPageBreakLabel(const QString& text) override;
    QString layoutFileLabel() const override;
    void setBusyPointer(bool busy) override;
    void showCellCounts() override;
    int webCellCount() const override;
    int promptCellCount() const override;
    QString readPageBreak(const QString& siteKey) override;
    void addLayoutLink(const QString& siteKey, const QString& layoutFile) override;

public slots:
    void timFieldferry_Timer();
    // An address chosen (or typed and entered) in the address box is shown.
    void cboURL_Click();
    void imaPageUp_Click();
    void imaPageDown_Click();
    void ShowRecordCount(bool visible) { showRecordCount(visible); }
    // File menu "Open A Layout File" and toolbar button 4.
    void FileOpen_Click();
    // Toolbar buttons 6 (Browse) and 7 (Import).
    void Browse_Click();
    void Import_Click();
    // The toolbar's buttons by number: 2 mines the page with the current
    // layout, 3 saves the layout, 4 opens one, 6 browses, 7 imports.
    void imaFieldferry_Click(int index);
    // File menu: 4 "Open A Layout File", 5 "Save A Layout File", 6 "Read
    // Import File".
    void FileMenuItem_Click(int index);
    // Maintenance menu: 9 "Save Association(s)".
    void MaintenaceMenuItem_Click(int index);

protected:
    void changeEvent(QEvent* event) override;

private:
    void stepRecord(int delta);
    void stepRecordOnce(int delta);
    void saveLayout();
    void importLayout();
    void showMainBrowser();

    std::unique_ptr<Ui::frmMain> ui_;
    QTimer timer_;
    PageArrival arrival_{*this};
    std::unique_ptr<LayoutLinkTable> adoLayoutLink_;
    std::unique_ptr<PageLoader> pageLoader_; // reads the page shown in `web`
    std::unique_ptr<PageEventBridge> pageEvents_; // clicks and mouse-overs of `web`
    std::unique_ptr<MiningHost> miningHost_;
    std::unique_ptr<MiningHostScope> miningHostScope_;
    std::unique_ptr<LayoutPicker> ownPicker_;
    LayoutPicker* picker_ = nullptr;
    QStringList layoutLinkList_; // lstLayoutLink
    int busyDepth_ = 0;
};

} // namespace ff
