/*
 * Turns a click on the page into a prompt-cell edit while capture mode is on. gdoc_onclick stamps
 * the click, drops it when it comes within a second of the last handled one, and otherwise hands
 * the node to ClickedElementToPrompt. That function maps the element to a web cell, sets gWebCell
 * and gPromptCell, shows the prompt dialog and colours the cell once the dialog is confirmed. The
 * steps share state only through the g-prefixed globals, so each one relies on those the step
 * before it set.
 */
#include "mining/page_clicks.h"

#include "common/clean_cell_name.h"
#include "common/clock.h"
#include "common/error_handling.h"
#include "common/shown_text.h"
#include "common/text_utils.h"
#include "mining/cell_copies.h"
#include "mining/cell_scans.h"
#include "mining/mining_host.h"
#include "mining/page_highlighting.h"
#include "mining/prompt_dialog.h"
#include "mining/style_profiles.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_node.h"

namespace ff {

bool gCaptureMode = false;
QString gClickStartTime;
QString gClickDoneTime;

namespace {

// Holds one watcher at a time: each SetCaptureModeWatcher call replaces it, and null turns
// notification off.
void (*gCaptureModeWatcher)() = nullptr;

// Second resolution only, so two stamps in the same second compare equal.
const QString kTimeFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss");

QString NowText() { return CurrentDateTime().toString(kTimeFormat); }

void Caption(const char* label, const QString& text)
{
    CurrentMiningHost().setCaption(QString::fromLatin1(label), text);
}

bool WebCellNamed(const QString& key)
{
    return gWebCells->ItemExists(key);
}

enum class Road { A, B, None };

// Road A keys the element by its id, with its unique id as fallback. Road B keys it by its unique
// id or, lacking one, by its TD offset parent's id. Any other type is ignored.
Road RoadOf(const PageNode& element)
{
    const QString kind = UTrim(element.typeName());
    if (kind == QLatin1String("HTMLTABLECELL") || kind == QLatin1String("HTMLDIVELEMENT")
        || kind == QLatin1String("HTMLFONTELEMENT") || kind == QLatin1String("HTMLSPANELEMENT")
        || kind == QLatin1String("HTMLANCHORELEMENT"))
        return Road::A;
    if (kind == QLatin1String("HTMLPHRASEELEMENT") || kind == QLatin1String("HTMLPARAELEMENT"))
        return Road::B;
    return Road::None;
}

} // namespace

void ResetClickGlobals()
{
    gCaptureMode = false;
    gClickStartTime.clear();
    gClickDoneTime.clear();
    gPromptDialogResult = 0;
}

void SetCaptureMode(bool on)
{
    gCaptureMode = on;
    // The watcher runs after the flag is stored, so it reads the new value.
    if (gCaptureModeWatcher)
        gCaptureModeWatcher();
}

void SetCaptureModeWatcher(void (*watcher)())
{
    gCaptureModeWatcher = watcher;
}

bool gdoc_onclick(PageNode* source)
{
    if (!gCaptureMode)
        return false;
    gClickStartTime = NowText();
    MiningHost& host = CurrentMiningHost();
    host.yieldEvents(1);
    // Only a handled click updates gClickDoneTime, so the gap is measured from the last handled
    // click.
    if (!LessThan1Second()) {
        ClickedElementToPrompt(source);
        gClickDoneTime = NowText();
        host.yieldEvents(1);
    }
    return false;
}

bool LessThan1Second()
{
    SetProcName(QStringLiteral("LessThan1Second"));
    const QDateTime done = QDateTime::fromString(gClickDoneTime, kTimeFormat);
    const QDateTime start = QDateTime::fromString(gClickStartTime, kTimeFormat);
    if (!done.isValid() || !start.isValid())
        return false; // a time that is no date (the first click): handled
    // Counts seconds from the last handled click to this one. Example: done 10:00:05 and start
    // 10:00:05 give 0, so the click is skipped; a start of 10:00:06 gives 1, so it is handled.
    return done.secsTo(start) < 1;
}

QString WebCellKeyOfElement(const QString& first, const QString& second)
{
    // Example: ("", "X") gives "X" even when no web cell is named X. ("A", "B") gives "A" if A
    // names a web cell, else "B" if B does, else "".
    if (TrimBlanks(first).isEmpty()) {
        if (second.isEmpty())
            return {};
        if (WebCellNamed(second))
            return second;
        if (TrimBlanks(second).isEmpty())
            return {};
        return second; // although no web cell has that name
    }
    if (WebCellNamed(first))
        return first;
    if (!second.isEmpty() && WebCellNamed(second))
        return second;
    return {};
}

void ShowPromptDialog()
{
    Caption("lblMyWebCellData", gWebCell->Data);
    Caption("lblWebCellId", gWebCell->id);
    gPromptCell = AddOrEditPromptCellByRules(*gPromptCells, *gWebCell);
    ShowPromptCellDialog();
}

std::int16_t PrepareClickedPrompt(const std::shared_ptr<webcell>& cell)
{
    // Returns 1 to skip the dialog and 3 to show it; a blank label never opens it.
    if (TrimBlanks(cell->Data).isEmpty())
        return 1;
    const QString name = ScanPromptCells4Match(*cell);
    if (!name.isEmpty()) {
        gPromptCell = gPromptCells->Item(name);
        gPromptCell->Data = cell->Data;
        gPromptCell->BreakText = cell->BreakText;
        gPromptRules = gPromptCell->rules();
        gDataCells = gPromptCell->datacells();
        // Every data cell gets the prompt's BreakText. gDataRules ends as the last data cell's
        // rules, and gDataCell is cleared afterwards.
        for (const auto& data : gDataCells->NewEnum()) {
            gDataCell = data;
            data->BreakText = gPromptCell->BreakText;
            gDataRules = data->rules();
        }
        gDataCell = nullptr;
        ConfirmDataProfile(*cell);
        return 3;
    }
    // A const copy: the collection cleans a name it may change in place
    // ("List Price:" would become "ListPrice" in the web cell and the
    // prompt's Data, which then never match the page again). The name is
    // the label on one line, also where the page shows it preformatted.
    const QString text = cell->Data;
    const QString label = OneLineText(text);
    if (const std::shared_ptr<PromptCell> named = gPromptCells->Item(label)) {
        gPromptCell = named;
        named->Data = text;
        ColorPromptCell(cell, named);
        ConfirmDataProfile(*cell);
        gDataCells = named->datacells();
        for (const auto& data : gDataCells->NewEnum()) {
            gDataCell = data;
            gDataRules = data->rules();
        }
        gDataCell = nullptr;
        return 3;
    }
    const std::shared_ptr<PromptCell> added = gPromptCells->Add(label);
    // A refused Add with a non-empty key goes on to a detached prompt; only an empty key stops
    // here.
    if (!added && CellKey(label).isEmpty())
        return 1; // a label of only blanks and colons: refused with its message
    // A key the collection already holds under another name is refused (and
    // reported); the dialog then works on a prompt of no collection.
    gPromptCell = added ? added : std::make_shared<PromptCell>();
    gPromptCell->Data = text;
    ConfirmDataProfile(*cell);
    return 3;
}

void ClickedElementToPrompt(PageNode* source)
{
    if (!source)
        return;
    MiningHost& host = CurrentMiningHost();
    switch (RoadOf(*source)) {
    case Road::A: {
        const QString key = WebCellKeyOfElement(UTrim(source->id()), UTrim(source->uniqueID()));
        Caption("lblMyWebCellId", key);
        const std::shared_ptr<webcell> cell = ScanWebCellsByProperty(*gWebCells, key, QStringLiteral("ID"));
        if (!cell)
            return;
        // Only a named cell replaces gWebCell; otherwise the dialog works on whatever gWebCell
        // already held.
        if (!QString(cell->Name).isEmpty())
            gWebCell = gWebCells->Item(UTrim(cell->Name));
        ShowPromptDialog();
        host.displayCellCounts();
        host.yieldEvents(1);
        if (gPromptDialogResult == kPromptDialogOk) {
            host.yieldEvents(1);
            ColorPromptCell(gWebCell, gPromptCell);
            host.yieldEvents(1);
        }
        break;
    }
    case Road::B: {
        const QString unique = UTrim(source->uniqueID());
        QString key;
        if (!unique.isEmpty()) {
            key = WebCellKeyOfElement(unique, QString());
        } else if (const PageNode* parent = source->offsetParent();
                   parent && UTrim(parent->tagName()) == QLatin1String("TD")) {
            // The parent's id is passed untrimmed, and unique is empty on this branch.
            key = WebCellKeyOfElement(parent->id(), unique);
        }
        // Returning here, like road A's early return, skips flushChanges at the end.
        if (!gWebCells->ItemExists(key))
            return;
        gWebCell = gWebCells->Item(key);
        Caption("lblWebCellId", gWebCell->id);
        if (PrepareClickedPrompt(gWebCell) == 3) {
            ShowPromptDialog();
            host.yieldEvents(1);
            // Road B also colours after Delete; road A colours only after OK.
            if (gPromptDialogResult == kPromptDialogOk || gPromptDialogResult == kPromptDialogDelete)
                ColorPromptCell(gWebCell, gPromptCell);
        }
        break;
    }
    case Road::None:
        break;
    }
    CurrentPage().flushChanges();
}

} // namespace ff
