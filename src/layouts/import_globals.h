#pragma once
// Globals of the file import.

#include <QString>

namespace ff {

// The delimited-text or Excel file the import converted last; the record
// buttons convert it again, a web address empties it.
extern QString gImportFile;

// The "First Record Is Header Info" preference as read at start-up; the
// delimited-text import always takes its first non-blank line as the names
// and sets it.
extern bool gFirstRecordIsHeader;

void ResetImportGlobals();

} // namespace ff
