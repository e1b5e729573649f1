/*
 * Builds the launch of the sibling comparables program for the Databook in the main window's
 * caption. The path is checked as a file, its folder and name go into qdz.ini, and then that
 * file's appdir gives the program folder. A blank appdir yields no program and a problem;
 * otherwise a problem is added only when the shell planner finds no QDZ.EXE program there.
 */
#include "main_window/qdzline_launch.h"

#include "common/files.h"
#include "common/ini_file.h"
#include "common/shell_launch.h"

#include <QDir>
#include <QFileInfo>

namespace ff {

QString DatabookPathFromTitle(const QString& title)
{
    const QString mark = QStringLiteral("Data Source:");
    // Case-insensitive, e.g. "x [Data Source: C:/b/Book.mdb]" leaves " C:/b/Book.mdb]", which is
    // cut at the ']' and trimmed to "C:/b/Book.mdb"; with no ']' all the rest is kept.
    const qsizetype at = title.indexOf(mark, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    QString rest = title.mid(at + mark.size());
    const qsizetype end = rest.indexOf(QLatin1Char(']'));
    if (end >= 0)
        rest.truncate(end);
    return rest.trimmed();
}

std::optional<QdzlineLaunch> PrepareQdzlineLaunch(const QString& title, const QString& appraiseDir)
{
    const QString databook = DatabookPathFromTitle(title);
    if (databook.isEmpty() || !QFileInfo(databook).isFile())
        return std::nullopt;
    QString folder = appraiseDir;
    CkRSlash(folder);
    const QString ini = folder + QStringLiteral("qdz.ini");
    const QString section = QStringLiteral("DIRECTORIES");
    const QFileInfo file(databook);
    QString dataDir = QDir::cleanPath(file.absolutePath());
    CkRSlash(dataDir);
    // Written before appdir is read, so the keys are stored even when the launch then reports a
    // problem.
    IniWrite(ini, section, QStringLiteral("CURRDATADIR"), dataDir);
    IniWrite(ini, section, QStringLiteral("CURRDATABOOK"), file.fileName());

    QdzlineLaunch launch;
    QString programDir = IniRead(ini, section, QStringLiteral("appdir"), QString()).trimmed();
    if (programDir.isEmpty()) {
        // There is no system-wide place to look for the old program here.
        launch.problem = QStringLiteral("Qdzline is not set up: %1 names no program folder (key \"appdir\" of "
                                        "section [DIRECTORIES]).")
                             .arg(QDir::toNativeSeparators(ini));
        return launch;
    }
    CkRSlash(programDir);
    launch.program = programDir + QStringLiteral("QDZ.EXE");
    launch.arguments = {QStringLiteral("/F"), databook};
    const ShellRequest plan = PlanShellRequest(launch.program, kShowNormal, QString(), QString(), QString());
    if (plan.failure || plan.kind != ShellRequest::Kind::Program)
        launch.problem = QStringLiteral("Qdzline was not found: %1 holds no program QDZ.EXE.")
                             .arg(QDir::toNativeSeparators(programDir));
    return launch;
}

} // namespace ff
