#pragma once
// The record pages one conversion writes, put in place as one set. Each page
// is first written beside the page it replaces, as PAGE<n>.htm.part; only
// once the last is written do they all take their names (and the older
// pages above them go), switched by a note written last
// (record_page_switch.h), so that not even a kill or a power cut part way
// leaves new records among old ones. A conversion that stops part way -- a
// full disk, a write the user aborts, a file whose pages would pass the
// budget -- removes what it wrote, so the user folder keeps the pages from
// before it.

#include <QByteArray>
#include <QString>

namespace ff {

class ProcScope;

// What the record pages of one conversion may take in all, in bytes. Every
// page repeats every field name of the file, so a file of a few hundred
// kilobytes with names of thousands of characters would write gigabytes
// and fill the disk. A real export's page is a few kilobytes (a field's row
// is about 230 bytes of markup and its name and value), so even the 32,767
// records the record counter numbers, at 30 fields each, stay below the
// default of 256 MB. Tests lower it.
qint64& RecordPagesByteBudget();

// The most record pages one conversion writes: the record counter numbers
// records with 16 bits. A page of a few hundred kilobytes that repeats its
// site's page-break text would otherwise make tens of thousands of tiny
// pages, each taking a block of the disk.
inline constexpr qint64 kMostRecordPages = 32767;

// What a page of `bytes` takes of the budget: what it takes on the disk,
// at least one block, however little it holds.
qint64 RecordPageCost(qsizetype bytes);

// Whether `pages` more pages costing `cost` in all fit beside `count` pages
// that cost `spent`.
enum class RecordPageRoom { Fits, TooManyPages, TooManyBytes };
RecordPageRoom RoomForRecordPages(qint64 count, qint64 spent, qint64 pages, qint64 cost);

// What the record pages are made from, for the message that a conversion
// would pass the budget: an imported file, or a page split at its site's
// page-break text.
enum class RecordPageSource { ImportedFile, SplitPage };

// Tells the user that the file or page at `path` would make more record
// pages than one conversion may write, so none were written and the pages
// from before are kept.
void TellRecordPagesOverBudget(RecordPageSource source, const QString& path, RecordPageRoom room);

class RecordPageSet {
public:
    explicit RecordPageSet(const QString& userDir);
    // A set that was not put in place is removed.
    ~RecordPageSet();
    RecordPageSet(const RecordPageSet&) = delete;
    RecordPageSet& operator=(const RecordPageSet&) = delete;

    const QString& userDir() const { return userDir_; }
    // The pages written so far.
    qint64 count() const { return count_; }
    // Whether a page of `bytes` more stays within the budget.
    RecordPageRoom roomFor(qsizetype bytes) const;
    // Writes the next page beside the one it replaces. AppError as
    // WritePagePart: 76 without a user folder, device I/O when the page
    // cannot be written.
    void add(const QByteArray& page);
    // Gives every page its name and removes the older pages above them, as
    // one switch (record_page_switch.h). AppError 61 or device I/O when the
    // switch cannot be made: the old pages stay, and this set may be put in
    // place again. Should a page not take its name, no record page is left
    // at all (never some new ones among old ones), the set counts none from
    // then on and device I/O names the page.
    void putInPlace();

private:
    void removeParts();

    QString userDir_;
    qint64 count_ = 0;
    qint64 bytes_ = 0; // what the pages take of the budget (RecordPageCost)
    bool placed_ = false;
};

// Adds the page to the set, through the procedure's handling of errors (a
// full disk asks Abort, Retry or Ignore). False when the conversion must give
// the set up: the page would pass the budget (the user has been told, naming
// the source file or page), or its write failed and was not retried (a page
// skipped would leave a record out of the set).
bool AddRecordPage(ProcScope& proc, RecordPageSet& pages, const QString& sourcePath, const QByteArray& page,
                   RecordPageSource source = RecordPageSource::ImportedFile);

} // namespace ff
