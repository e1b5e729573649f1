/*
 * Locates the working database files, keeps the link table's Website column at 255 characters, and
 * checks at start-up whether the target Databook can serve. Folders come from gAppDir and
 * gZolt700AppDir. The Databook check reads gTargetDir, gTargetDataFile and gTargetVendor, and
 * falls back to the comparables program's ini file.
 */
#include "main_window/working_databases.h"

#include "common/error_handling.h"
#include "common/files.h"
#include "common/ini_file.h"
#include "common/settings_files.h"
#include "databook/ado_connect.h"
#include "databook/database_file.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "databook/db_errors.h"
#include "databook/shown_data_source.h"
#include "main_window/preference_globals.h"

#include <QDir>

namespace ff {

QString WorkingDatabaseFolder(const QString& file)
{
    QString program = gAppDir;
    // CkRSlash ends the program folder with a slash in place, before the folder is tested or
    // returned.
    CkRSlash(program);
    if (FileExistsIn(program, file))
        return program;
    QString comparables = gZolt700AppDir;
    if (FileExistsIn(comparables, file))
        return CkRSlash(comparables);
    // When neither copy is found, the program folder is returned, so a new file is made beside the
    // program.
    return program;
}

void CheckLayoutLinkTable(const QString& path)
{
    // -1 marks a Website column not yet seen. The inner braces close the connection before the
    // table is widened.
    std::int32_t size = -1;
    {
        DbConnection db;
        db.openFile(path);
        for (const ColumnInfo& column : db.columns(db.resolveTable(QStringLiteral("LayoutLink")))) {
            // The match ignores case, so "WebSite" counts. If several columns match, the last
            // one's size is kept.
            if (column.name.compare(QLatin1String("Website"), Qt::CaseInsensitive) == 0)
                size = column.definedSize;
        }
    }
    if (size < 0)
        throw AppError(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
    if (size != 255)
        WidenLayoutLinkWebsite(path);
}

QString WorksWithoutDatabookNote()
{
    return QStringLiteral("  Fieldferry works without a Databook until one is chosen "
                          "(Setup, Configuration or File, Open Database).");
}

QString StartupDatabookProblem()
{
    QString folder = gTargetDir;
    QString file = gTargetDataFile.trimmed();
    // A missing Databook of the maker's leaves the target empty (the
    // settings form's labels blank it); it is still the one the comparables
    // program's settings name.
    if (file.isEmpty() && gTargetVendor == kMakersDatabook) {
        const QString section = QStringLiteral("DIRECTORIES");
        folder = IniRead(gZolt700IniPath, section, QStringLiteral("DATADIR"), QString());
        file = IniRead(gZolt700IniPath, section, QStringLiteral("DATAFILE"), QString()).trimmed();
    }
    // When no file is named, or the source is a server data source rather than a file, there is
    // nothing to check.
    if (file.isEmpty() || IsServerDataSource(folder))
        return {};
    const QString path = CkRSlash(folder) + file;
    const QString without = WorksWithoutDatabookNote();
    if (!FileExistsIn(folder, file))
        return QStringLiteral("The Databook %1 does not exist.").arg(QDir::toNativeSeparators(ShownDataSource(path))) + without;
    // A file that exists but fails CheckDatabaseFile gives that error's description, followed by
    // the note.
    try {
        CheckDatabaseFile(path);
    } catch (const AppError& e) {
        return e.description() + without;
    }
    return {};
}

} // namespace ff
