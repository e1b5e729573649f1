#pragma once
// The main window's small rules, apart from its widgets: the caption, the
// grid tabs' captions, the start-up's registry and user-name look-ups, the
// cell collections made at start-up and released at shut-down, and the
// highlight colours written back at shut-down.

#include <QString>

namespace ff {

// The Databook file a data control's connection text names: the text after
// "Data Source=" up to the next ";", trimmed; "" for an empty text. The
// path keeps its case (the caption is read back to open the file).
QString DatabookDataSource(const QString& connectionText);

// "Fieldferry - Version 0.1.0  [Data Source: <path>]".
QString MainTitleText(const QString& versionText, const QString& dataSource);

struct TabCaption {
    QString caption;
    bool enabled = false;
};
// Tab 1: available while a report's form type is known (a form type of
// blanks counts as known).
TabCaption AppraisalTabCaption(const QString& formType);
// Tab 2 by the target vendor (0 the maker's Databook, 1 ClickForms) and
// whether the target Databook's file is there; nullopt-like: an empty
// caption for another vendor, whose tab is left as it is.
TabCaption DatabookTabCaption(int vendor, bool targetPresent);

// The Windows user name (the text before any NUL); "" when unknown.
QString UserName();
// ClickForms' database folder: value PathDirDatabases of the key
// Software/Bradford/ClickForms/<user name> of the current user in the
// registry file; "" when the key or value is missing or not a string.
QString ReadClickFormsDataBasePath();

// New empty global cell collections and current cells (the report-cell
// globals are made on first use).
void CreateCellCollections();
// Releases the page's cells' collections and current cells.
void ReleaseCellCollections();

// Closes every window still open (the main window among them, whose
// shut-down runs once).
void UnloadAllForms();
// Closes the open windows whose object name is `name`, both trimmed and
// compared without case ("frmsetup " closes frmSetup).
void UnloadFormByName(const QString& name);

// The page highlight colours back to [Preferences] of the settings file,
// each as it stands in gColors.
void WriteHighlightColors();

} // namespace ff
