#pragma once
// A site key finds its layout file and page-break text in the link table;
// a layout file is linked to a site.

#include <QString>
#include <QStringList>

namespace ff {

class LayoutLinkTable;
class LayoutPicker;

// The layout file to use for the site, or "". With several listed (or one
// that is missing while no layout is current) the user picks through the
// picker, and the list left in it is stored. A lookup asked for while
// another one waits for the user gives the current layout and touches
// nothing: it must not store a list it never showed.
QString FindLayoutLink(LayoutLinkTable& table, const QString& siteKey, const QString& currentLayout,
                       LayoutPicker& picker);

// Adds the layout file to the site's list (asking before it replaces a
// single path or adds a site). workingList is the main window's list of the
// last links built (lstLayoutLink).
void AddLayoutLink(LayoutLinkTable& table, const QString& siteKey, const QString& layoutFile,
                   QStringList& workingList);
// AddLayoutLink for a layout file that exists and is not empty.
void AddLayoutLinkIfFound(LayoutLinkTable& table, const QString& siteKey, const QString& layoutFile,
                          QStringList& workingList);

// The site's page-break text, upper case, or "" (also on any error).
QString ReadPageBreak(LayoutLinkTable& table, const QString& siteKey);

} // namespace ff
