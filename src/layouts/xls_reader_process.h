#pragma once
// Reading a workbook in the child program fferry-xls-reader, under a time
// and a memory limit: a crafted file that makes the reading library fault,
// loop or swell ends the child, and the program only hears that the
// workbook could not be read.

#include "layouts/xls_sheet.h"

#include <QString>
#include <chrono>

namespace ff {

struct XlsReaderLimits {
    // The reader program; empty for fferry-xls-reader beside the running
    // program (or in the build folder, for the tests).
    QString program;
    std::chrono::milliseconds time = std::chrono::seconds(60);
    // The child's address space; not applied under AddressSanitizer, which
    // reserves far more address space than it uses.
    qint64 memoryBytes = qint64(2) << 30;
    // What the program reads of the child's answer: its bytes (cell texts
    // travel as UTF-16), and the rows and cells it keeps.
    qint64 answerBytes = qint64(64) << 20;
    XlsSheetBounds sheet;
};

// The limits every read runs under; tests change them.
XlsReaderLimits& CurrentXlsReaderLimits();

// Reads the first worksheet of the workbook at path. False, with `error`
// saying why in words a user can act on, when the workbook cannot be read,
// the child faulted or passed a limit, its answer passed one of the
// program's, or it could not be started.
bool ReadXlsSheet(const QString& path, XlsSheet& sheet, QString& error);

} // namespace ff
