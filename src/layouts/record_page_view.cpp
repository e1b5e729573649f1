#include "layouts/record_page_view.h"

#include "layouts/record_page_files.h"
#include "layouts/record_page_set.h"

namespace ff {

void FinishRecordPages(RecordPageSet& pages, RecordPageView& view)
{
    pages.putInPlace();
    if (view.recordNumberText().trimmed().isEmpty())
        view.setRecordNumberText(QStringLiteral("1"));
    view.setRecordCountText(QString::number(pages.count()));
    // With no record there is no page to show: the browser keeps its page.
    if (pages.count() < 1)
        return;
    view.navigate(QUrl::fromLocalFile(RecordPagePath(pages.userDir(), 1)));
    view.reCaptureIfLayoutExists();
}

} // namespace ff
