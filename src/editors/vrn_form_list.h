#pragma once
// The appraisal forms the form chooser offers: one entry per known form
// type, "CODE,Title", in the known-form list's order.

#include <QString>
#include <QStringList>

namespace ff {

// The 54 entries. A form whose printed title we do not know yet is
// titled with its own code.
QStringList VrnFormEntries();

// An entry's code (the text before the first comma) and title (the text
// after it); an entry without a comma gives its whole text for both.
struct VrnFormChoice {
    QString code;
    QString title;
};
VrnFormChoice SplitVrnFormEntry(const QString& entry);

} // namespace ff
