#include "layouts/record_pages.h"

#include "common/error_handling.h"
#include "layouts/import_paths.h"
#include "layouts/record_page_files.h"
#include "layouts/record_page_view.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace ff {

void WritePageFile(const QByteArray& text, qint64 n, const QString& userDir)
{
    WriteUserFolderPage(userDir, RecordPageName(n), text + "\r\n");
}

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

    qint64 count = 0;
    qint64 total = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = upper.indexOf(needle, from);
        if (hit < 0)
            break;
        ++count;
        const QByteArray piece = text.mid(from, hit - from);
        if (!proc.step([&] { WritePageFile(piece, count, userDir); }))
            return count - 1;
        total += piece.size();
        from = hit + needle.size();
    }
    if (count == 0)
        return 0;
    const float average = static_cast<float>(total) / static_cast<float>(count);
    const QByteArray rest = text.mid(from);
    if (static_cast<float>(rest.size()) > 0.75f * average) {
        ++count;
        if (!proc.step([&] { WritePageFile(rest, count, userDir); }))
            return count - 1;
    }
    return count;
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
    view.navigate(QUrl::fromLocalFile(RecordPageForNumberText(numberText, userDir)));
    view.yieldEvents(10);
}

} // namespace ff
