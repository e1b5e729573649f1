#include "layouts/record_page_set.h"

#include "common/app_error.h"
#include "common/error_handling.h"
#include "layouts/record_page_files.h"
#include "platform/dialogs/dialogs.h"

#include <QFile>

namespace ff {

qint64& RecordPagesByteBudget()
{
    static qint64 budget = qint64(256) << 20;
    return budget;
}

RecordPageSet::RecordPageSet(const QString& userDir) : userDir_(userDir) {}

RecordPageSet::~RecordPageSet()
{
    if (!placed_)
        removeParts();
}

bool RecordPageSet::fits(qsizetype bytes) const
{
    return bytes_ + bytes <= RecordPagesByteBudget();
}

void RecordPageSet::add(const QByteArray& page)
{
    WritePagePart(UserFolderPagePath(userDir_, RecordPageName(count_ + 1)), page);
    ++count_;
    bytes_ += page.size();
}

void RecordPageSet::putInPlace()
{
    for (qint64 n = 1; n <= count_; ++n) {
        try {
            PutPagePartInPlace(RecordPagePath(userDir_, n));
        } catch (const AppError&) {
            placed_ = true;
            RemoveRecordPagesAbove(userDir_, 0);
            throw;
        }
    }
    placed_ = true;
    RemoveRecordPagesAbove(userDir_, count_);
}

void RecordPageSet::removeParts()
{
    for (qint64 n = 1; n <= count_; ++n) {
        const QString path = RecordPagePath(userDir_, n);
        if (!path.isEmpty())
            QFile::remove(PagePartPath(path));
    }
}

bool AddRecordPage(ProcScope& proc, RecordPageSet& pages, const QString& sourcePath, const QByteArray& page)
{
    if (!pages.fits(page.size())) {
        CurrentDialogs().message(QStringLiteral("The file %1 would make more than %2 MB of record pages, more than "
                                                "one import may write, so it was not imported.  The record pages "
                                                "from before are kept.")
                                     .arg(sourcePath)
                                     .arg(RecordPagesByteBudget() >> 20));
        return false;
    }
    bool written = false;
    return proc.step([&] {
        pages.add(page);
        written = true;
    }) && written;
}

} // namespace ff
