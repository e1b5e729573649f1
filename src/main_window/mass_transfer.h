#pragma once
// The mass transfer: every record page of a split listing is shown, mined
// and saved into the target Databook by its key (the data cell that
// targets CENTRALKEY). A record of that key that is there once is
// overwritten only after the overwrite question, whose "to all" answers
// hold for the rest of the walk; other records are added. The key field is
// stored as the layout's rules gave it, like every other field. Each record
// is saved whole or not at all; the records reach the Databook in batches,
// one durable commit each, and a walk that ends early (Cancel, a failure)
// keeps every record saved before it.
//
// The walk itself knows no window: the host shows record pages, asks the
// question and reports progress (the main window with its browser and a
// modal progress dialog; tests and benchmarks with their own).

#include "databook/databook_host.h"
#include "main_window/doubtful_records.h"

#include <QString>
#include <cstdint>

namespace ff {

class DataControl;
class PromptCells;
class datacell;

// The key of the page: of the data cells whose TargetField is "CENTRALKEY"
// (exactly so), the rules-applied value of the last (useRules) or the raw
// value of the first; "" when no data cell targets the key. `fieldText` is
// not used.
QString FindCentralKeyValue(const PromptCells& prompts, const QString& fieldText, bool useRules);
bool IsNotBlank(const QString& text);
QString DataCellTargetField(const datacell& cell);
QString DataCellValue(const datacell& cell);

// The page values as a save writes them: each data cell with a target
// field, in collection order, with its rules-applied value (a later cell
// for the same field wins).
FieldValueRows PageValueRows(const PromptCells& prompts);

// The overwrite question is asked unless a "to all" answer was given
// (gYesNoAnswer); the answer lets a record be overwritten or not.
bool MustAskOverwrite(std::int16_t answer);
bool MayOverwrite(std::int16_t answer);

class MassTransferHost {
public:
    virtual ~MassTransferHost() = default;
    // The number of record pages (the record counter's).
    virtual int recordCount() = 0;
    // Before record page n of `total`: false when the user cancelled.
    virtual bool progress(int n, int total) = 0;
    // Shows record page n and mines it into the global prompt cells; false
    // when it could not be shown (the user has been told).
    virtual bool showRecord(int n) = 0;
    // The overwrite question; returns the new answer (see gYesNoAnswer).
    virtual std::int16_t askOverwrite(const QString& question) = 0;
    // The program is ending (the user's session ended while a step let
    // events run): the walk stops where it is and says nothing more.
    virtual bool sessionEnded() { return false; }
};

class SaveBatch;

// The overwrite question about the record of `key`, asked through `host`
// unless a "to all" answer holds, with the batch committed first: nothing
// is held while the question waits. `again`: the record is not the one the
// user was asked about before (another program saved or changed it since),
// which the question says first. gYesNoAnswer holds the answer. False, with
// nothing asked, where the commit failed (`failure`, in the program's
// words).
bool AskOverwriteHoldingNothing(MassTransferHost& host, SaveBatch& batch, const QString& key, bool again,
                                QString& failure);

struct MassTransferResult {
    int added = 0;
    int overwritten = 0;
    int skipped = 0;        // no key, or an existing record left as it was
    int withoutKey = 0;     // of the skipped: pages that gave no key
    bool cancelled = false; // Cancel at the question or on the progress
    bool failed = false;    // a page or a save failed (the user was told)
    // The records stored with a number field's value in doubt, named once
    // the walk ends.
    QList<DoubtfulRecord> doubtful;
};

// The whole walk from record page 1, whatever page is shown when it starts
// (a walk begun on record page k would never save page 1 and would save page
// k twice), over the Databook control (connected to the target Databook).
// A walk that stores no record says why, unless the user chose it (Cancel,
// No) or was told already (a failure); one that stored values the pages may
// mean as other numbers names their records.
MassTransferResult MassFieldferry(MassTransferHost& host, DataControl& databook);

} // namespace ff
