#pragma once
// What the main window keeps that the user never sees: the Databook's table
// and field lists, the View Columns mirrors, the site and layout-link lists
// and the program-folder text the window's settings keep (the open report's
// state is the window's ReportState). Plain members, so the start-up, the
// commands and the tests read and write them without a form.

#include <QString>
#include <QStringList>

namespace ff {

struct MainState {
    // The target Databook's tables, its table's fields and their type
    // numbers (parallel to lstDatFields).
    QStringList lstTables;
    QStringList lstDatFields;
    QStringList lstFieldTypes;

    // "1" while the View Columns item Appraisal / Database is ticked.
    QString txtViewAppraisal = QStringLiteral("0");
    QString txtViewDatabase = QStringLiteral("0");

    // [WebSites] and [LayoutLinks] of the Windows folder's settings file;
    // the layout association empties and refills the second.
    QStringList lstWebSite;
    QStringList lstLayoutLink;
    // [DIRECTORIES] APPDIR of the Windows folder's FIELDFERRY.INI.
    QString txtAppPath;

    // The addresses the browser has gone to since a page was shown.
    QStringList lstWebFrames;

    // The selected comparable type, 0 (Sales) to 6.
    int CurrentCompType = 0;

    // The bound members from their settings keys (defaults for missing
    // keys), and back: a list replaces its whole section.
    void LoadBound();
    void SaveBound() const;
};

} // namespace ff
