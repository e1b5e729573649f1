#pragma once
// Path helpers of the file import.

#include <QString>

namespace ff {

// The path of an import file given as a path or a file address: trimmed,
// with anything up to and including its first "FILE://" taken off (in any
// letter case; the address form of a path keeps the path's own case, since
// the file system tells case apart).
QString removeDblBackSlashes(const QString& text);

// True when the file exists and holds at least one byte.
bool ImportFileExists(const QString& path);

} // namespace ff
