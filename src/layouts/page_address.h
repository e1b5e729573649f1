#pragma once
// The kinds of address a completed page can have.

#include <QString>

namespace ff {

// A file name's parts for telling file kinds apart, upper-cased: the name
// before its first "." and the extension after it ("DATA.BACKUP.CSV" gives
// DATA and BACKUP.CSV). Only the last path component counts, whichever of
// "/" and "\" separates the folders: a folder with a "." in its name (such
// as ~/.local) must not change the kind of the files in it.
struct FileNameParts {
    QString name;
    QString extension;
};
FileNameParts SplitFileName(const QString& path);

// The first five characters of the trimmed, upper-cased text are "FILE:".
bool IsFileAddress(const QString& text);
// The text before its first "///" is exactly "FILE:" (case counts).
bool IsFileUrl(const QString& text);
// The page the page catcher hands over: file name ViewSource.Htm.
bool IsViewSourcePage(const QString& address);
// A page named Text2Html.htm.
bool IsText2HtmlPage(const QString& address);
// The key a file page's page break is stored under: "FILE:///" and the
// upper-cased path with "\" separators (FILE:///C:\DATA\REPORT.HTM).
QString NormalizeFileUrl(const QString& address);

// True when the path, upper-cased and trimmed, ends with HTM, HTML, XML,
// TXT, XLS or CSV.
bool IsPageFileKind(const QString& path);

} // namespace ff
