/*
 * Keeps the target Databook in the shared globals below and chooses it between the maker's
 * Databook and ClickForms' comparables file. The vendor comes from an installed reader when there
 * is one, otherwise from the settings file. ChooseTargetVendor ties the steps together: it sets
 * gTargetVendor, ticks the menu, fills folder, file and table, then stores the choice.
 * TargetDatabookPath and TargetDatabookPresent read the globals filled this way.
 */
#include "databook/databook_target.h"

#include "common/files.h"
#include "common/ini_file.h"
#include "common/settings_files.h"
#include "databook/databook_host.h"
#include "databook/db_connection.h"

namespace ff {

int gTargetVendor = 0;
QString gTargetDir;
QString gTargetDataFile;
QString gTargetTable;
QString gClickFormsDir;
QString gZolt700AppDir;
QString gZolt700ExportDir;

namespace {
// A function-local static, empty until SetTargetVendorReader installs a reader.
std::function<int()>& VendorReader()
{
    static std::function<int()> reader;
    return reader;
}
} // namespace

void SetTargetDatabase(int vendor)
{
    if (vendor == kMakersDatabook) {
        const QString section = QStringLiteral("DIRECTORIES");
        gTargetDir = IniRead(gZolt700IniPath, section, QStringLiteral("DATADIR"), QString());
        gTargetDataFile = IniRead(gZolt700IniPath, section, QStringLiteral("DATAFILE"), QString());
        gTargetTable = IniRead(gZolt700IniPath, section, QStringLiteral("TABLE"), QString());
    } else if (vendor == kClickForms) {
        // Copies gClickFormsDir as it is now, so it must be known before ClickForms is chosen; a
        // later change does not reach gTargetDir.
        gTargetDir = gClickFormsDir;
        gTargetDataFile = QStringLiteral("comparables.mdb");
        gTargetTable = QStringLiteral("comps");
    }
}

void CheckTargetMenu(DatabookHost& host, int vendor)
{
    if (vendor == kMakersDatabook)
        host.setTargetMenuChecks(true, false);
    else if (vendor == kClickForms)
        host.setTargetMenuChecks(false, true);
}

int GetTargetVendor()
{
    if (const auto& reader = VendorReader())
        return reader() == kMakersDatabook ? kMakersDatabook : kClickForms;
    const QString kmb = IniRead(gSettingsIniPath, QStringLiteral("VENDOR"), QStringLiteral("KMB"), QStringLiteral("1"));
    // Only "1" after trimming picks the maker's Databook, and a missing key defaults to it; "0",
    // "" or "yes" give ClickForms.
    return kmb.trimmed() == u"1" ? kMakersDatabook : kClickForms;
}

void SetTargetVendorReader(std::function<int()> reader)
{
    VendorReader() = std::move(reader);
}

void ChooseTargetVendor(DatabookHost& host, int vendor)
{
    if (vendor != kMakersDatabook && vendor != kClickForms)
        return;
    gTargetVendor = vendor;
    CheckTargetMenu(host, vendor);
    SetTargetDatabase(vendor);
    const QString section = QStringLiteral("VENDOR");
    // KMB and BRADFORD are stored as opposite flags; for example, vendor 1 writes KMB=0 and
    // BRADFORD=1.
    IniWrite(gSettingsIniPath, section, QStringLiteral("KMB"), vendor == kMakersDatabook ? QStringLiteral("1") : QStringLiteral("0"));
    IniWrite(gSettingsIniPath, section, QStringLiteral("BRADFORD"), vendor == kClickForms ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TargetDatabookPath()
{
    QString dir = gTargetDir;
    // Works on a copy, so gTargetDir keeps its stored form.
    CkRSlash(dir);
    return dir + gTargetDataFile.trimmed();
}

bool DatabookPresentIn(const QString& folder, const QString& file)
{
    if (IsServerDataSource(folder))
        return !file.trimmed().isEmpty();
    return FileExistsIn(folder, file);
}

bool TargetDatabookPresent()
{
    return DatabookPresentIn(gTargetDir, gTargetDataFile);
}

void ResetDatabookGlobals()
{
    gTargetVendor = 0;
    gTargetDir.clear();
    gTargetDataFile.clear();
    gTargetTable.clear();
    gClickFormsDir.clear();
    gZolt700AppDir.clear();
    gZolt700ExportDir.clear();
    // With the reader cleared, GetTargetVendor reads the settings file again.
    VendorReader() = nullptr;
}

} // namespace ff
