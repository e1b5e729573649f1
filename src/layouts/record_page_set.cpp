#include "layouts/record_page_set.h"

#include "common/app_error.h"
#include "common/error_handling.h"
#include "layouts/record_page_files.h"
#include "layouts/record_page_switch.h"
#include "platform/dialogs/dialogs.h"

#include <QFile>

#include <algorithm>

namespace ff {

qint64& RecordPagesByteBudget()
{
    static qint64 budget = qint64(256) << 20;
    return budget;
}

qint64 RecordPageCost(qsizetype bytes)
{
    constexpr qint64 block = 4096;
    return std::max<qint64>(1, (qint64(bytes) + block - 1) / block) * block;
}

RecordPageRoom RoomForRecordPages(qint64 count, qint64 spent, qint64 pages, qint64 cost)
{
    if (count + pages > kMostRecordPages)
        return RecordPageRoom::TooManyPages;
    if (spent + cost > RecordPagesByteBudget())
        return RecordPageRoom::TooManyBytes;
    return RecordPageRoom::Fits;
}

void TellRecordPagesOverBudget(RecordPageSource source, const QString& path, RecordPageRoom room)
{
    const bool split = source == RecordPageSource::SplitPage;
    const QString what = split ? QStringLiteral("page") : QStringLiteral("file");
    const QString done = split ? QStringLiteral("split into record pages") : QStringLiteral("imported");
    const QString over = room == RecordPageRoom::TooManyPages
                             ? QStringLiteral("more than %1 record pages, more than the record counter can number")
                                   .arg(kMostRecordPages)
                             : QStringLiteral("more than %1 MB of record pages, more than one %2 may write")
                                   .arg(RecordPagesByteBudget() >> 20)
                                   .arg(split ? QStringLiteral("split") : QStringLiteral("import"));
    CurrentDialogs().message(QStringLiteral("The %1 %2 would make %3, so it was not %4.  The record pages "
                                            "from before are kept.")
                                 .arg(what, path, over, done));
}

RecordPageSet::RecordPageSet(const QString& userDir) : userDir_(userDir) {}

RecordPageSet::~RecordPageSet()
{
    if (!placed_)
        removeParts();
}

RecordPageRoom RecordPageSet::roomFor(qsizetype bytes) const
{
    return RoomForRecordPages(count_, bytes_, 1, RecordPageCost(bytes));
}

void RecordPageSet::add(const QByteArray& page)
{
    // A switch an earlier run left part way is finished first: its .part
    // files are the set the folder holds, and this set's would replace them.
    if (count_ == 0)
        FinishInterruptedRecordPageSwitch(userDir_);
    WritePagePart(UserFolderPagePath(userDir_, RecordPageName(count_ + 1)), page);
    ++count_;
    bytes_ += RecordPageCost(page.size());
    RecordPageWriteStep();
}

void RecordPageSet::putInPlace()
{
    // A switch that fails before its note leaves the old set and this set's
    // .part files: a retry switches them again, and the destructor removes
    // them when none comes.
    CommitRecordPageSet(userDir_, count_);
    placed_ = true;
    try {
        PutCommittedRecordPagesInPlace(userDir_, count_);
    } catch (const AppError&) {
        // The folder went over to no record page at all: that is the set
        // now, and a retry puts no page in place and counts none.
        count_ = 0;
        bytes_ = 0;
        throw;
    }
}

void RecordPageSet::removeParts()
{
    for (qint64 n = 1; n <= count_; ++n) {
        const QString path = RecordPagePath(userDir_, n);
        if (!path.isEmpty())
            QFile::remove(PagePartPath(path));
    }
}

bool AddRecordPage(ProcScope& proc, RecordPageSet& pages, const QString& sourcePath, const QByteArray& page,
                   RecordPageSource source)
{
    if (const RecordPageRoom room = pages.roomFor(page.size()); room != RecordPageRoom::Fits) {
        TellRecordPagesOverBudget(source, sourcePath, room);
        return false;
    }
    bool written = false;
    return proc.step([&] {
        pages.add(page);
        written = true;
    }) && written;
}

} // namespace ff
