#pragma once
// Paths compare without case, as they did on the program's original file
// system: settings bindings upper-case their file names ("FFERRY.INI") and
// several files are spelled in more than one case (PAGE1.htm, ViewSource.Htm).
// On a case-sensitive file system such a path is found here by matching each
// missing part of it without case.

#include <QString>

namespace ff {

// The spelling on disk of an existing file or folder that matches `path`
// without case; `path` itself when it exists as written or when nothing
// matches (so a new file keeps the caller's spelling).
QString FindPathNoCase(const QString& path);

// The folder separators a stored path may carry: "/" and, from old
// settings files, "\".
bool IsSeparator(QChar c);

} // namespace ff
