/*
 * Supplies the sample page and the desktop entry built into the program's resources. It writes the
 * sample page into a program folder only when no file of that name, in any case, is already there.
 */
#include "settings/sample_page_file.h"

#include "common/files.h"
#include "common/path_case.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

// Registers the settings_data resources before any of them is opened.
static void InitSettingsResources() { Q_INIT_RESOURCE(settings_data); }

namespace ff {

QByteArray ShippedSamplePage()
{
    InitSettingsResources();
    QFile page(QStringLiteral(":/settings/websample.htm"));
    return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
}

QByteArray ShippedPageCatcherEntry()
{
    InitSettingsResources();
    QFile entry(QStringLiteral(":/settings/pagelift.desktop"));
    return entry.open(QIODevice::ReadOnly) ? entry.readAll() : QByteArray();
}

QString SamplePageFile(const QString& programFolder)
{
    QString folder = programFolder;
    CkRSlash(folder);
    const QString wanted = folder + QStringLiteral("websample.htm");
    const QString found = FindPathNoCase(wanted);
    // An existing copy is kept whatever case its name has; only a missing one is written.
    if (Fileexists(found))
        return found;
    QDir().mkpath(folder);
    QSaveFile out(wanted);
    if (!out.open(QIODevice::WriteOnly) || out.write(ShippedSamplePage()) < 0 || !out.commit())
        return {};
    return wanted;
}

} // namespace ff
