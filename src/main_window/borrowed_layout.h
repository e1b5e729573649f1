#pragma once
// An imported file (or a page opened from a file) that no layout is linked
// to keeps the prompts loaded before it, so that the user can teach the
// file on them. What those prompts read there was read with a layout made
// for another kind of page: the mass transfer stores none of it, and W asks
// first. Once the user saves a layout for the file (or opens one), the file
// has a layout of its own.

#include <QString>

namespace ff {

// What decides whether the page shown is read with a layout of its own.
struct PageLayoutState {
    QString pageAddress;   // the address box: the file's address for an import
    QString currentLayout; // gCurrentLayoutFile: "" when the file's look-up found none
    QString promptsLayout; // the layout file the prompts in memory were loaded from, "" for none
    int promptCount = 0;
};

// The layout whose prompts would read a file's page that has no layout of
// its own; "" when the page has one, is no file's, or the prompts were
// taught on it (none was loaded from a layout file since they were last
// cleared).
QString BorrowedLayout(const PageLayoutState& state);

// The mass transfer's message when it stores nothing for that reason.
QString BorrowedLayoutRefusal(const QString& layout, const QString& pageAddress);
// W's question before it saves what such a layout read.
QString BorrowedLayoutQuestion(const QString& layout, const QString& pageAddress);

} // namespace ff
