#include "layouts/layout_open.h"

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cells.h"
#include "cells/rules_collection.h"
#include "common/error_handling.h"
#include "layouts/layout_import.h"
#include "layouts/layout_load.h"
#include "layouts/non_empty_file.h"
#include "layouts/page_road_globals.h"
#include "layouts/page_road_host.h"
#include "layouts/site_key.h"
#include "mining/recapture.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

namespace {

// What the loader leaves out but a later save writes back: the layout's
// text-style profiles (replacing the previous layout's) and its frames flag.
// A file the loader could not read has already been reported; it gives no
// profiles.
void ReadLayoutExtras(const QString& path)
{
    auto prompts = std::make_shared<ProfileCells>();
    auto data = std::make_shared<ProfileCells>();
    try {
        ReadLayoutProfiles(path, *prompts, *data);
    } catch (const AppError&) {
        prompts = std::make_shared<ProfileCells>();
        data = std::make_shared<ProfileCells>();
    }
    gPromptProfiles = prompts;
    gDataProfiles = data;
    gContainsFrames = ReadLayoutContainsFrames(path);
}

} // namespace

QString PickLayoutFile(const QString&, const QString&, const QString& chosen)
{
    return IsNonEmptyFile(chosen) ? chosen : QString();
}

QString LayoutFileLabelText(const QString& path)
{
    if (path.trimmed().isEmpty())
        return {};
    return IsNonEmptyFile(path) ? path : path + QStringLiteral(" was not found.");
}

QString CellCountsText(PromptCells& prompts)
{
    qint64 p = 0, pr = 0, a = 0, ar = 0, d = 0, dr = 0;
    for (const auto& prompt : prompts) {
        ++p;
        pr += prompt->rules()->Count();
        for (const auto& orv : *prompt->Orvcells()) {
            ++a;
            ar += orv->rules()->Count();
        }
        for (const auto& data : *prompt->datacells()) {
            ++d;
            dr += data->rules()->Count();
        }
    }
    return QStringLiteral("P:%1 r:%2\r\nA:%3 r:%4\r\nD:%5 r:%6").arg(p).arg(pr).arg(a).arg(ar).arg(d).arg(dr);
}

void FileOpen(PageRoadHost& host)
{
    ProcScope proc("FileOpen");
    QString start = host.userDir().trimmed();
    while (start.endsWith(QLatin1Char('/')) && start.size() > 1)
        start.chop(1);
    const auto name = host.chooseOpenFile(start + QLatin1Char('/'), {QStringLiteral("*.mdb")}, QString());
    if (!name || name->trimmed().isEmpty())
        return;
    host.setBusyPointer(true);
    // The path keeps its case: the file system tells case apart.
    const QString chosen = name->trimmed();
    if (IsNonEmptyFile(chosen)) {
        if (!FileHasExtension(chosen, QStringLiteral("MDB"))) {
            CurrentDialogs().message(QStringLiteral("Extension appears to be invalid.  Extension should be .mdb"));
            host.setBusyPointer(false);
            return;
        }
        gCurrentLayoutFile = chosen;
        // The page's site: its own address, also for a page shown from the
        // local copy a hand-over made.
        const QString site = WebSiteFromUrl(host.pageAddress());
        host.displayUrl(site);
        const QString linked = host.findLayoutLink(site, chosen);
        gCurrentLayoutFile = PickLayoutFile(gCurrentLayoutFile, linked, chosen);
        host.setLayoutFileLabel(LayoutFileLabelText(gCurrentLayoutFile));
        host.loadLayout(gCurrentLayoutFile);
        ReadLayoutExtras(gCurrentLayoutFile);
        // Another program's database (reported by the load) is no site's layout.
        if (IsLayoutFile(gCurrentLayoutFile))
            host.addLayoutLink(site, gCurrentLayoutFile);
    }
    if (IsNonEmptyFile(gCurrentLayoutFile)) {
        host.reCapture();
        host.setLayoutFileLabel(LayoutFileLabelText(gCurrentLayoutFile));
    }
    host.showCellCounts();
    host.setBusyPointer(false);
}

} // namespace ff
