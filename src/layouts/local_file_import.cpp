#include "layouts/local_file_import.h"

#include "common/error_handling.h"
#include "layouts/delimited_text_import.h"
#include "layouts/import_globals.h"
#include "layouts/import_host.h"
#include "layouts/page_address.h"
#include "layouts/page_road_globals.h"
#include "layouts/record_pages.h"
#include "layouts/site_key.h"
#include "layouts/xls_import.h"
#include "layouts/xml_import.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace ff {

namespace {

enum class Command { Browse, Import };

QString Folder(const QString& dir)
{
    const QString t = dir.trimmed();
    return t.isEmpty() || t.endsWith(QLatin1Char('/')) ? t : t + QLatin1Char('/');
}

// Shows a file that is not converted, as it is.
void ShowUnconverted(const QString& name, ImportHost& host)
{
    host.setAddressText(QStringLiteral("FILE:///") + name);
    host.yieldEvents(1);
    const QFileInfo info(name);
    if (info.isFile() && info.size() > 0)
        host.navigate(QUrl::fromLocalFile(name));
}

// The Open dialog's entries: every kind the command takes at once, shown
// as the dialog opens, then each kind alone. The dialog is given no file
// name: a pattern there would stand for a filter of one kind.
QStringList FileKindEntries(const QString& name, const QStringList& kinds)
{
    return QStringList{name + QStringLiteral(" (") + kinds.join(QLatin1Char(' ')) + QLatin1Char(')')} + kinds;
}

// The layout linked to an opened file, found by its file address. The
// import looks a file up under its whole address ("FILE:///" and the path),
// while Save Association(s) links the site key of the address box, which
// for a file address is the path alone: a link stored either way is found,
// one under the address first.
QString FindFileLayoutLink(const QString& address, const QString& currentLayout, ImportHost& host)
{
    const QString linked = host.findLayoutLink(address, currentLayout);
    const QString path = WebSiteFromUrl(address);
    if (!linked.isEmpty() || path.isEmpty() || path == address.trimmed().toUpper())
        return linked;
    return host.findLayoutLink(path, currentLayout);
}

// Runs the command up to the layout lookup; true when Import goes on to
// look up the layout of the converted file. `loadedLayout` is the layout
// Browse loaded itself (an Excel file's), else "".
bool OpenFile(Command command, ImportHost& host, QString& loadedLayout)
{
    const bool browse = command == Command::Browse;
    const auto chosen = browse ? host.chooseOpenFile(Folder(host.appDir()),
                                                     FileKindEntries(QStringLiteral("Pages and exports"),
                                                                     {QStringLiteral("*.htm"), QStringLiteral("*.html"),
                                                                      QStringLiteral("*.xml"), QStringLiteral("*.csv"),
                                                                      QStringLiteral("*.txt"), QStringLiteral("*.xls")}),
                                                     QString())
                               : host.chooseOpenFile(Folder(host.importDir()),
                                                     FileKindEntries(QStringLiteral("Exports"),
                                                                     {QStringLiteral("*.txt"), QStringLiteral("*.csv"),
                                                                      QStringLiteral("*.xls"), QStringLiteral("*.xml")}),
                                                     QString());
    if (!chosen)
        return false;
    const QString name = *chosen;

    if (!IsPageFileKind(name)
        && CurrentDialogs().ask(QStringLiteral("The filename ") + name
                                    + QStringLiteral(" appears to be invalid.  Continue anyway?"),
                                DefaultTitle(), Buttons::YesNo)
               != Answer::Yes) {
        host.setDefaultPointer();
        return false;
    }

    // Browse writes the file address in mixed case, Import in upper case; a
    // layout lookup upper-cases it either way.
    const QString scheme = browse ? QStringLiteral("File:///") : QStringLiteral("FILE:///");
    const QString ext = SplitFileName(name).extension;
    if (ext == QStringLiteral("XML")) {
        host.showRecordCount(true);
        if (!Parsexml2html(name, 1, host.userDir(), host))
            return false;
        host.setAddressText(QStringLiteral("File:///") + name);
        return !browse;
    }
    if (ext == QStringLiteral("CSV") || ext == QStringLiteral("TXT")) {
        gImportFile = name;
        host.showRecordCount(true);
        if (ParseCSV2Html(gImportFile, 1, host.userDir(), host) < 0)
            return false;
        host.setAddressText(scheme + gImportFile);
        return !browse;
    }
    if (ext == QStringLiteral("XLS")) {
        // The path keeps its case: the file system tells case apart.
        gImportFile = name.trimmed();
        host.showRecordCount(true);
        if (ParseXLS2Html(gImportFile, 1, host.userDir(), host) < 0)
            return false;
        host.setAddressText(scheme + gImportFile);
        if (browse) {
            gCurrentLayoutFile = host.findLayoutLink(gImportFile.toUpper(), gCurrentLayoutFile);
            if (!gCurrentLayoutFile.isEmpty()) {
                host.loadLayout(gCurrentLayoutFile);
                loadedLayout = gCurrentLayoutFile;
                host.reCapture();
            }
        }
        return !browse;
    }
    ShowUnconverted(name, host);
    return false;
}

// Browse; the layout it loaded itself, or "".
QString BrowseFile(ImportHost& host)
{
    ProcScope proc("Browse");
    QString loaded;
    OpenFile(Command::Browse, host, loaded);
    return loaded;
}

} // namespace

void LoadImportLayout(const QString& address, ImportHost& host)
{
    gCurrentLayoutFile = FindFileLayoutLink(address, gCurrentLayoutFile, host);
    if (gCurrentLayoutFile.isEmpty())
        return;
    host.loadLayout(gCurrentLayoutFile);
    host.reCapture();
    host.setLayoutFileLabel(gCurrentLayoutFile.trimmed().toUpper());
}

void Browse(ImportHost& host)
{
    BrowseFile(host);
}

void BrowseThenLoadLinkedLayout(ImportHost& host)
{
    const QString loadedByBrowse = BrowseFile(host);
    const QString address = host.addressText().trimmed().toUpper();
    if (!IsFileUrl(address))
        return;
    gCurrentLayoutFile = FindFileLayoutLink(address, QString(), host);
    const QFileInfo layout(gCurrentLayoutFile);
    if (!layout.isFile() || layout.size() == 0)
        return;
    // The layout Browse has just loaded is not loaded again: a damaged one
    // would be reported twice for one Browse.
    if (gCurrentLayoutFile != loadedByBrowse)
        host.loadLayout(gCurrentLayoutFile);
    host.reCapture();
    host.setLayoutFileLabel(gCurrentLayoutFile.trimmed().toUpper());
}

void Import(ImportHost& host)
{
    ProcScope proc("Import");
    QString loaded;
    if (!OpenFile(Command::Import, host, loaded))
        return;
    host.displayUrl(WebSiteFromUrl(host.addressText()));
    LoadImportLayout(host.addressText().trimmed().toUpper(), host);
}

} // namespace ff
