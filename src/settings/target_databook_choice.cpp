#include "settings/target_databook_choice.h"

#include "common/files.h"
#include "common/ini_file.h"
#include "common/settings_files.h"
#include "databook/data_control.h"
#include "databook/databook_check.h"
#include "databook/databook_files.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace ff {

std::optional<TargetDatabookChoice> ChooseTargetDatabook(const QString& currentDir, const QString& currentFile)
{
    QString folder = currentDir.trimmed();
    if (!folder.isEmpty())
        CkRSlash(folder);
    const auto chosen = CurrentDialogs().chooseFile(FileDialogRequest{
        QStringLiteral("Target Databook"), folder, currentFile.trimmed(), QStringLiteral("Databooks (*.mdb)")});
    if (!chosen || chosen->trimmed().isEmpty())
        return std::nullopt;
    const QString path = chosen->trimmed();
    if (!Fileexists(path)) {
        CurrentDialogs().message(QStringLiteral("File '") + QDir::toNativeSeparators(path)
                                 + QStringLiteral("' was not found.  Please retry."));
        return std::nullopt;
    }
    // The check every opened Databook passes; it names a file that is none.
    // One that another program holds past the check's wait is the user's
    // choice all the same: the main window checks it once it is free, and
    // says so when it takes it.
    DataControl dc;
    ConnectDestination(dc, path);
    QString held;
    if (!Check4NewListingFields(dc, QString(), &held) && held.isEmpty())
        return std::nullopt;
    const QFileInfo info(path);
    return TargetDatabookChoice{info.absolutePath() + QLatin1Char('/'), info.fileName(), QStringLiteral("COMPS")};
}

void StoreTargetDatabook(const TargetDatabookChoice& choice)
{
    const QString section = QStringLiteral("DIRECTORIES");
    IniWrite(gZolt700IniPath, section, QStringLiteral("DATADIR"), choice.dir);
    IniWrite(gZolt700IniPath, section, QStringLiteral("DATAFILE"), choice.file);
    IniWrite(gZolt700IniPath, section, QStringLiteral("TABLE"), choice.table);
}

} // namespace ff
