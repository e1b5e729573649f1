/*
 * Every host call is answered from public fields, so a test sets the inputs before calling the
 * page-road code and reads the outputs afterwards. Handover settings come from ini, link answers
 * from links and page breaks from breaks; one user folder stands for the app, import and user
 * folders. onLookup and onMine run inside a lookup or a capture, letting a test change state
 * mid-call, for example the browser address.
 */
#pragma once
// A page-road host for tests: keeps the labels, the settings keys and the
// link answers it is given, and logs lookups, loads, minings and
// navigations in order.

#include "common/app_error.h"
#include "layouts/page_road_host.h"
#include "platform/dialogs/dialogs.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace ff::test {

class FakeRoadHost final : public PageRoadHost {
public:
    // RecordPageView
    QString recordNumberText() const override { return number; }
    void setRecordNumberText(const QString& t) override { number = t; }
    void setRecordCountText(const QString& t) override { count = t; }
    // The local path is logged, in order with lookups and loads, and the URL kept.
    void navigate(const QUrl& page) override { log << "navigate " + page.toLocalFile(); navigations << page; }
    void reCaptureIfLayoutExists() override {}
    void yieldEvents(int) override {}
    // ImportHost
    QString appDir() const override { return user; }
    QString importDir() const override { return user; }
    QString userDir() const override { return user; }
    QString addressText() const override { return address; }
    void setAddressText(const QString& t) override { address = t; }
    void showRecordCount(bool v) override { counterShown = v; }
    void displayUrl(const QString& t) override { urlLabel = t; }
    void setLayoutFileLabel(const QString& t) override { layoutLabel = t; }
    void setDefaultPointer() override {}
    // The current layout passed in is recorded and onLookup runs before the answer; a key absent
    // from links gives an empty string.
    QString findLayoutLink(const QString& key, const QString& current) override
    {
        log << "lookup " + key;
        lookupCurrents << current;
        if (onLookup)
            onLookup();
        return links.value(key);
    }
    // The folder and filters are recorded; an unset chosen returns no file.
    std::optional<QString> chooseOpenFile(const QString& dir, const QStringList& filters,
                                          const QString&) override
    {
        dialogDir = dir;
        dialogFilters = filters;
        return chosen;
    }
    // A layout loads as three prompt cells. With notALayout set it gives none and raises the
    // loader's message through CurrentDialogs, where the test's scripted boxes see it.
    void loadLayout(const QString& file) override
    {
        log << "load " + file;
        prompts = notALayout ? 0 : 3;
        if (notALayout)
            CurrentDialogs().message(QStringLiteral("The file ") + file + QStringLiteral(" is not a layout file."));
    }
    // The capture logs the browser address as it is at that moment and raises the web cell count
    // from 5 to 10, so a test can tell that a capture ran.
    void reCapture() override
    {
        log << "mine " + browser;
        cells = 10;
        if (onMine)
            onMine();
    }
    // PageRoadHost
    QString handoverValue(const QString& key) override
    {
        // Lets a test drive the path where reading a handover value fails.
        if (failHandover)
            throw AppError(71, QStringLiteral("Disk not ready"));
        return ini.value(key);
    }
    void writeHandoverValue(const QString& key, const QString& value) override { ini[key] = value; }
    QString browserAddress() const override { return browser; }
    void showBrowserTab() override {}
    void hideFrameBrowser() override {}
    void setBrowsersSilent() override {}
    void moveAddressToHistoryTop(const QString&) override {}
    void setPageBreakLabel(const QString& t) override { pageBreakLabel = t; }
    QString layoutFileLabel() const override { return layoutLabel; }
    void setBusyPointer(bool) override {}
    void showCellCounts() override { log << "counts"; }
    int webCellCount() const override { return cells; }
    int promptCellCount() const override { return prompts; }
    bool askClearPromptCells() override
    {
        log << "ask clear prompts";
        return clearAnswer;
    }
    void clearPromptCells() override
    {
        log << "clear prompts";
        prompts = 0;
    }
    QString readPageBreak(const QString& key) override { return breaks.value(key); }
    // Linking only logs the key and file; nothing is stored.
    void addLayoutLink(const QString& key, const QString& file) override { log << "link " + key + " " + file; }
    std::optional<QString> chosen;
    QString dialogDir;
    QStringList dialogFilters;
    QStringList lookupCurrents;

    QString user, number, count, address, urlLabel, layoutLabel, pageBreakLabel, browser;
    bool counterShown = false;
    bool failHandover = false;
    bool notALayout = false; // loading gives no prompts and the loader's message
    // Five web cells before any capture.
    int cells = 5;
    int prompts = 0;
    bool clearAnswer = false; // the user's answer to clearing unsaved prompts
    QHash<QString, QString> ini, links, breaks;
    QStringList log;
    QList<QUrl> navigations;
    std::function<void()> onMine;
    std::function<void()> onLookup;
};

} // namespace ff::test
