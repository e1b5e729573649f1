#pragma once
// Splitting a page of several records into record pages, and stepping
// between them.

#include <QString>

namespace ff {

class RecordPageView;

// Splits the page file at `address` (the text after its first "FILE:///",
// or the whole text) at every occurrence of the page-break text, found in
// any letter case; writes piece k to PAGE<k>.htm of the user folder as it
// stood, followed by CR LF; the text after the last break becomes one more
// page only when it is longer than three quarters of the average piece.
// The pages are put in place as one set (RecordPageSet), within the budget
// of one conversion. Returns the number of pages written; 0 for a blank
// break text, a missing or empty file, or a break text that does not
// occur, and 0 with the record pages from before left whole when the
// pages would pass the budget (the user is told) or a write failed and was
// not retried.
qint64 SplitPages3(const QString& address, const QString& pageBreak, const QString& userDir);

// The record page for a record number shown as text (its leading digits;
// page 0 when there are none).
QString RecordPageForNumberText(const QString& numberText, const QString& userDir);

// Sends the browser to that page and lets its arrival start; a switch of
// the set that an earlier run left part way is finished first
// (record_page_switch.h).
void NavigateRecordPage(const QString& numberText, const QString& userDir, RecordPageView& view);

} // namespace ff
