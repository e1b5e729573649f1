#include "layouts/record_page_view.h"

#include "layouts/record_page_files.h"

namespace ff {

void FinishRecordPages(const QString& userDir, qint64 pages, RecordPageView& view)
{
    RemoveRecordPagesAbove(userDir, pages);
    if (view.recordNumberText().trimmed().isEmpty())
        view.setRecordNumberText(QStringLiteral("1"));
    view.setRecordCountText(QString::number(pages));
    // With no record there is no page to show: the browser keeps its page.
    if (pages < 1)
        return;
    view.navigate(QUrl::fromLocalFile(RecordPagePath(userDir, 1)));
    view.reCaptureIfLayoutExists();
}

} // namespace ff
