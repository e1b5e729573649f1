/*
 * Builds the user's desktop entry for pagelift from the shipped template and installs it where the
 * file manager looks for one. OfferPageCatcher finds pagelift beside the running program and
 * writes the entry into the user's applications folder through RegisterPageCatcher. It reports
 * each outcome in one message box titled Page Catcher.
 */
#include "settings/page_catcher_registration.h"

#include "platform/dialogs/dialogs.h"
#include "settings/sample_page_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ff {

QString PageCatcherDesktopEntry(const QString& pageliftPath)
{
    // The shipped entry names the program bare; the user's entry names the
    // installed one, quoted in Exec since its folder may hold blanks.
    QString quoted = pageliftPath;
    // Backslashes are doubled before quotes are escaped; in the other order, the backslash just
    // put in front of each quote would be doubled too.
    quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    QStringList lines = QString::fromUtf8(ShippedPageCatcherEntry()).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Only lines that begin with the bare program name are rewritten, and the rest of each
        // line is kept: a line such as Exec=pagelift %U loses its first 13 characters and becomes
        // Exec="/opt/ff/pagelift" %U.
        if (line.startsWith(QLatin1String("Exec=pagelift")))
            line = QStringLiteral("Exec=\"") + quoted + QLatin1Char('"') + line.mid(13);
        else if (line.startsWith(QLatin1String("TryExec=pagelift")))
            line = QStringLiteral("TryExec=") + pageliftPath + line.mid(16);
    }
    return lines.join(QLatin1Char('\n'));
}

QString InstalledPagelift()
{
    const QFileInfo info(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("pagelift")));
    // Needs a regular file with execute permission; a folder or a non-executable file of that name
    // gives "".
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

QString UserApplicationsFolder()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An empty variable counts the same as an unset one.
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/applications");
}

bool RegisterPageCatcher(const QString& pageliftPath, const QString& applicationsFolder, QString* error)
{
    const QByteArray entry = PageCatcherDesktopEntry(pageliftPath).toUtf8();
    const QString path = QDir(applicationsFolder).filePath(QStringLiteral("pagelift.desktop"));
    QFile current(path);
    // A missing or unreadable entry falls through to the write; an identical one is left
    // untouched.
    if (current.open(QIODevice::ReadOnly) && current.readAll() == entry)
        return true;
    current.close();
    // QSaveFile writes a temporary file and renames it on commit, so a failed or short write
    // leaves any earlier entry whole.
    QSaveFile file(path);
    if (!QDir().mkpath(applicationsFolder) || !file.open(QIODevice::WriteOnly) || file.write(entry) != entry.size()
        || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void OfferPageCatcher()
{
    const QString title = QStringLiteral("Page Catcher");
    const QString pagelift = InstalledPagelift();
    if (pagelift.isEmpty()) {
        CurrentDialogs().message(QStringLiteral("pagelift is not installed beside Fieldferry (%1).")
                                     .arg(QCoreApplication::applicationDirPath()),
                                 title);
        return;
    }
    QString error;
    if (!RegisterPageCatcher(pagelift, UserApplicationsFolder(), &error)) {
        CurrentDialogs().message(QStringLiteral("The page catcher could not be offered for saved pages: ") + error, title);
        return;
    }
    CurrentDialogs().message(QStringLiteral("Saved web pages can now be opened with the Fieldferry page catcher "
                                            "(\"Open With\" in the file manager)."),
                             title);
}

} // namespace ff
