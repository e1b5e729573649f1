#pragma once
// What the record-page writers need of the window that shows the pages: the
// record counter, the main browser and the re-mining pass. The main window
// implements it; tests record the calls.

#include <QString>
#include <QUrl>

namespace ff {

class RecordPageView {
public:
    virtual ~RecordPageView() = default;
    // The record counter: the number shown and the count.
    virtual QString recordNumberText() const = 0;
    virtual void setRecordNumberText(const QString& text) = 0;
    virtual void setRecordCountText(const QString& text) = 0;
    // Starts loading the page in the main browser and returns at once.
    virtual void navigate(const QUrl& page) = 0;
    // Re-mines the shown page when the current layout file exists.
    virtual void reCaptureIfLayoutExists() = 0;
    // Lets pending events run n times.
    virtual void yieldEvents(int n) = 0;
};

} // namespace ff

namespace ff {

class RecordPageSet;

// The common end of a converter that wrote its pages: they are put in place
// (older pages above them removed), the counter shows the count (and record
// 1 when it showed nothing), the browser goes to page 1 and the page is
// mined with the current layout.
void FinishRecordPages(RecordPageSet& pages, RecordPageView& view);

} // namespace ff
