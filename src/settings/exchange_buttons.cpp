/*
 * Starts the exchange programs get.exe and put.exe found in a program folder, and the help program
 * under the settings file's Appdir. Each check that fails is shown in a message box and ends the
 * run with false. Otherwise the result is the launch call's own.
 */
#include "settings/exchange_buttons.h"

#include "common/files.h"
#include "common/host_helpers.h"
#include "common/ini_file.h"
#include "common/path_case.h"
#include "common/shell_launch.h"
#include "common/text_utils.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ff {

namespace {

const QString kTitle = QStringLiteral("Send/Receive");

QString InFolder(QString folder, const QString& name) { return CkRSlash(folder) + name; }

void Tell(const QString& text) { CurrentDialogs().message(text, kTitle); }

} // namespace

QString ExchangeProgram(const QString& programFolder, const QString& name)
{
    if (programFolder.trimmed().isEmpty())
        return {};
    // The name is tried as given, then without its extension ("get.exe", then "get"). Each is
    // matched in the folder without regard to case.
    for (const QString& candidate : {name, QFileInfo(name).completeBaseName()}) {
        const QString path = FindPathNoCase(InFolder(programFolder, candidate));
        if (Fileexists(path))
            return path;
    }
    return {};
}

bool RunExchange(ExchangeCommand command, const QString& customerCode, const ExchangeFolders& folders,
                 QWidget* owner)
{
    // Every command but Get runs put.exe, PutLayout and SendViewSource included.
    const QString name = command == ExchangeCommand::Get ? QStringLiteral("get.exe") : QStringLiteral("put.exe");
    const QString program = ExchangeProgram(folders.programFolder, name);
    if (program.isEmpty()) {
        Tell(QStringLiteral("The exchange program %1 is not installed in the program folder %2.")
                 .arg(name, folders.programFolder));
        return false;
    }
    if (customerCode.trimmed().isEmpty()) {
        Tell(QStringLiteral("Enter your Customer # first."));
        return false;
    }
    // The customer code is always the first argument. PutLayout and SendViewSource add one path
    // after it.
    QStringList arguments{customerCode};
    if (command == ExchangeCommand::PutLayout) {
        const QString layout = FindPathNoCase(folders.layoutFile);
        if (folders.layoutFile.isEmpty() || !Fileexists(layout)) {
            Tell(QStringLiteral("Load the layout to send first."));
            return false;
        }
        arguments << layout;
    } else if (command == ExchangeCommand::SendViewSource) {
        // The page's name is matched without regard to case, so the message can name the path that
        // was looked for.
        const QString page = FindPathNoCase(InFolder(folders.userFolder, QStringLiteral("ViewSource.htm")));
        if (folders.userFolder.trimmed().isEmpty() || !Fileexists(page)) {
            CurrentDialogs().message(page + QStringLiteral(" was not found."), QString());
            return false;
        }
        const QString sent = InFolder(folders.userFolder, QStringLiteral("Sent"));
        QDir().mkpath(sent);
        // The page is copied under a fresh name into the user folder's Sent folder, and the copy's
        // path is what put.exe gets.
        const QString copy = findunique(sent, QStringLiteral("Htm"));
        QFile::remove(copy); // an empty file of that name may be left from a failed copy
        if (!QFile::copy(page, copy)) {
            Tell(QStringLiteral("The page could not be copied to %1; nothing was sent.").arg(copy));
            return false;
        }
        arguments << copy;
    }
    return GShellArguments(program, arguments, kShowDefault, QStringLiteral("OPEN"), owner);
}

bool RunSrcbindHelp(const QString& settingsIniPath, QWidget* owner)
{
    // The folder comes from the Directories section's Appdir key. Nothing here checks that the
    // help program exists before it is launched.
    QString folder = IniRead(settingsIniPath, QStringLiteral("Directories"), QStringLiteral("Appdir"), QString());
    const QString program = InFolder(InFolder(folder, QStringLiteral("Help")), QLatin1String(kSrcbindHelpProgram));
    return GShell(program, kShowMaximized, QString(), QString(), QStringLiteral("open"), owner);
}

} // namespace ff
