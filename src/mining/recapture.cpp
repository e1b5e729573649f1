#include "mining/recapture.h"

#include "cells/cell_globals.h"
#include "common/error_handling.h"
#include "common/freed_memory.h"
#include "mining/matching_pass.h"
#include "mining/mining_host.h"
#include "mining/page_walk.h"
#include "platform/browser/current_page.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <vector>

namespace ff {

bool gContainsFrames = false;

namespace {

bool gRunning = false;
bool gAskedAgain = false;

template <class Collection>
void ClearValues(const Collection& cells)
{
    for (const auto& cell : cells) {
        if (cell->Data.isEmpty())
            continue;
        cell->Data.clear();
        cell->DataRulesApplied.clear();
    }
}

// The browser's document after `taken`: `taken` itself while the page
// shows it unchanged, else a new one, read once the last walk's cells (kept
// for the same page) and what the last pass built over them are let go of.
std::shared_ptr<PageDocument> DocumentAgain(MiningHost& host, const std::shared_ptr<PageDocument>& taken,
                                            std::shared_ptr<WebCells>& walked)
{
    if (std::shared_ptr<PageDocument> same = host.browserDocumentIfUnchanged(taken))
        return same;
    walked.reset();
    DropMatchingPassCaches();
    return host.browserDocument();
}

// What the last pass built over the cells: the page's index and text table
// stay while the cells are still the last walk's (a repeat capture of the
// page unchanged takes them back with the cells); the rules' results answer
// for the layout as it stood and go in any case.
void DropPassCachesUnlessWalked(bool cellsAreTheWalks)
{
    if (cellsAreTheWalks)
        DropPromptRuleResults();
    else
        DropMatchingPassCaches();
}

void RunPass()
{
    ProcScope proc("ReCapture");
    MiningHost& host = CurrentMiningHost();
    auto step = [&](auto&& statement) { return proc.step(statement); };
    // The cells the last walk made of the document in hand, kept aside
    // while the page may prove unchanged: then they are what a walk would
    // make again.
    std::shared_ptr<WebCells> walked;
    if (!step([&] { host.setBusyPointer(true); })) return;
    if (!step([&] {
            walked = CellsWalkedFrom(CurrentPage().doc.get());
            ClearMyWebCells();
            // Kept aside with the last walk's cells, which it holds.
            DropPassCachesUnlessWalked(walked != nullptr);
        }))
        return;
    if (!step([&] { host.yieldEvents(1); })) return;
    if (!step([] { gContainsFrames = ReadContainsFrames(QString()); })) return;
    if (!step([&] { host.yieldEvents(10); })) return;
    if (!step([&] {
            // With a document in hand the page is looked at once, below,
            // after the yields: what it shows then is what the pass reads,
            // whether or not it changed before, and a look now would only
            // wait on the page a second time. Without one it is read now.
            if (!CurrentPage().doc)
                CurrentPage().doc = host.browserDocument();
            if (!CurrentPage().doc)
                RaiseError(err::ObjectNotSet); // no HTML document in the browser
        }))
        return;
    if (!step([&] { host.yieldEvents(10); })) return;
    if (!step([] { ShowMainBrowser(); })) return;
    if (!step([&] { host.yieldEvents(10); })) return;
    if (!step([&] {
            // The document current now: the one in hand unless the page
            // changed since it was read (a navigation, a script changing
            // it, a new view size), which the host tells; a page shown
            // unchanged (a repeat capture) is not read again.
            const std::shared_ptr<PageDocument> doc = DocumentAgain(host, CurrentPage().doc, walked);
            if (!doc)
                RaiseError(err::ObjectNotSet);
            CurrentPage().doc = doc;
            std::vector<const webcell*> lookReadAgain;
            if (ReuseWalk(walked, doc.get(), lookReadAgain)) {
                // The cells are the walk's again: so is what was built over them.
                KeepMatchingPassCachesFor(*walked, lookReadAgain);
            } else {
                walked.reset(); // gone before the walk makes their like
                InitialDataMineHtml(doc.get());
            }
        }))
        return;
    if (!step([&] { host.yieldEvents(10); })) return;
    if (!step([] { ClearFoundFlags(); })) return;
    if (!step([] {
            for (const auto& prompt : gPromptCells->NewEnum()) {
                gPromptCell = prompt;
                prompt->Captured = false;
                ClearDataCellValues(*prompt);
                ClearOrvCellValues(*prompt);
            }
            gPromptCell = nullptr;
        }))
        return;
    if (!step([&] { host.yieldEvents(10); })) return;
    if (!step([] { UpdatePromptCells(); })) return;
    if (!step([] { UpdatePromptCells(); })) return;
    if (!step([&] { host.yieldEvents(10); })) return;
    // The last page's document and the snapshot are gone by now; so is what
    // the two passes shared, as far as a repeat capture cannot take it back.
    if (!step([] { DropPassCachesUnlessWalked(CellsWalkedFrom(CurrentPage().doc.get()) != nullptr); }))
        return;
    if (!step([&] { host.yieldEvents(1); }))
        return;
    // The freed pages go back once the event loop next turns: after the
    // pass (the user waits for the pointer, not for the allocator), and
    // after whatever the browser frees of the page's answer on that turn.
    ReturnFreedMemory();
}

} // namespace

bool ReCaptureRunning() { return gRunning; }

void ReCapture()
{
    if (gRunning) {
        gAskedAgain = true; // runs once the current pass is over
        return;
    }
    {
        gRunning = true;
        struct Done {
            ~Done()
            {
                gRunning = false;
                gAskedAgain = false;
                CurrentMiningHost().setBusyPointer(false);
            }
        } done;
        do {
            gAskedAgain = false;
            RunPass();
        } while (gAskedAgain);
    }
    // Once the passes are over: what the host does then may capture again.
    CurrentMiningHost().pageCaptured();
}

void ClearMyWebCells()
{
    SetProcName(QStringLiteral("ClearMyWebCells"));
    if (!gWebCells.isEmpty() && gWebCells->Count() > 0)
        gWebCells = nullptr;
}

void ClearFoundFlags()
{
    for (const auto& prompt : gPromptCells->NewEnum()) {
        gPromptCell = prompt;
        gDataCells = prompt->datacells();
        for (const auto& data : gDataCells->NewEnum()) {
            gDataCell = data;
            data->found = false;
        }
        gDataCell = nullptr;
        gOrvCells = prompt->Orvcells();
        for (const auto& orv : gOrvCells->NewEnum()) {
            gOrvCell = orv;
            orv->found = false;
        }
        gOrvCell = nullptr;
    }
    gPromptCell = nullptr;
}

void ClearDataCellValues(const PromptCell& prompt) { ClearValues(*prompt.datacells()); }
void ClearOrvCellValues(const PromptCell& prompt) { ClearValues(*prompt.Orvcells()); }

void ShowMainBrowser() { CurrentMiningHost().showMainBrowser(); }

bool ReadContainsFrames(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    const QFileInfo file(path.trimmed());
    if (!file.isFile() || file.size() <= 0)
        return false;
    const QString name = QStringLiteral("ff-frames-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool frames = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file.absoluteFilePath());
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT ContainsFrames FROM Settings")) && query.next()) {
                const QVariant v = query.value(0);
                frames = !v.isNull() && v.toBool();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return frames;
}

} // namespace ff
