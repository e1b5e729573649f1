#include "layouts/record_pages.h"

#include "common/error_handling.h"
#include "layouts/import_paths.h"
#include "layouts/record_page_files.h"
#include "layouts/record_page_set.h"
#include "layouts/record_page_switch.h"
#include "layouts/record_page_view.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace ff {

qint64 SplitPages3(const QString& address, const QString& pageBreak, const QString& userDir)
{
    ProcScope proc("SplitPages3");
    if (pageBreak.trimmed().isEmpty())
        return 0;
    const QString marker = QStringLiteral("FILE:///");
    const qsizetype at = address.indexOf(marker);
    const QString path = at < 0 ? address : address.mid(at + marker.size());
    if (!ImportFileExists(path))
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseError(err::FileNotFound, file.errorString());
    // One character per byte; ASCII letters compare without case, and the
    // upper-cased copy keeps every offset of the original.
    const QByteArray text = file.readAll();
    const QByteArray upper = text.toUpper();
    const QByteArray needle = pageBreak.toLatin1().toUpper();

    // Where each piece starts and ends. The pages are measured against the
    // budget before any is written: a page made to repeat its break text
    // costs nothing of the disk then.
    QList<std::pair<qsizetype, qsizetype>> pieces;
    qint64 total = 0;
    qint64 cost = 0;
    qsizetype from = 0;
    const auto room = [&] { return RoomForRecordPages(0, 0, pieces.size(), cost); };
    for (;;) {
        const qsizetype hit = upper.indexOf(needle, from);
        if (hit < 0)
            break;
        pieces.append({from, hit});
        total += hit - from;
        cost += RecordPageCost(hit - from + 2);
        from = hit + needle.size();
        if (room() != RecordPageRoom::Fits)
            break;
    }
    if (pieces.isEmpty())
        return 0;
    if (room() == RecordPageRoom::Fits) {
        // The text after the last break is a record only when it is about as
        // long as the others.
        const float average = static_cast<float>(total) / static_cast<float>(pieces.size());
        const qsizetype rest = text.size() - from;
        if (static_cast<float>(rest) > 0.75f * average) {
            pieces.append({from, text.size()});
            cost += RecordPageCost(rest + 2);
        }
    }
    if (const RecordPageRoom r = room(); r != RecordPageRoom::Fits) {
        TellRecordPagesOverBudget(RecordPageSource::SplitPage, path, r);
        return 0;
    }

    // Written as one set: a split that stops part way leaves the record
    // pages from before it whole.
    RecordPageSet pages(userDir);
    for (const auto& [begin, end] : pieces) {
        if (!AddRecordPage(proc, pages, path, text.mid(begin, end - begin) + "\r\n", RecordPageSource::SplitPage))
            return 0;
    }
    // Ignore after a failed switch has put nothing in place: no page is shown.
    bool placed = false;
    if (!proc.step([&] {
            pages.putInPlace();
            placed = true;
        }) || !placed)
        return 0;
    return pages.count();
}

QString RecordPageForNumberText(const QString& numberText, const QString& userDir)
{
    const QString t = numberText.trimmed();
    qsizetype digits = 0;
    while (digits < t.size() && t.at(digits) >= QLatin1Char('0') && t.at(digits) <= QLatin1Char('9') && digits < 18)
        ++digits;
    return RecordPagePath(userDir, digits == 0 ? 0 : t.left(digits).toLongLong());
}

void NavigateRecordPage(const QString& numberText, const QString& userDir, RecordPageView& view)
{
    // A set that a killed run left part way switched is finished before a
    // page of it is shown (the folder may have been chosen since the start).
    FinishInterruptedRecordPageSwitch(userDir);
    view.navigate(QUrl::fromLocalFile(RecordPageForNumberText(numberText, userDir)));
    view.yieldEvents(10);
}

} // namespace ff
