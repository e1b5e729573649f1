/*
 * Serves the two compiled-in settings files as whole text and as single values. Each file is read
 * from the resources once and kept in a function-local static. The ${DRIVE_ROOT} fill happens on
 * every call, so a changed root is seen without a restart. Each key lookup parses the whole text
 * anew.
 */
#include "common/default_settings.h"

#include "common/drive_root.h"
#include "common/ini_document.h"

#include <QFile>
#include <QStringList>

// Q_INIT_RESOURCE must be used outside any namespace, so it is wrapped here and called before each
// resource read.
static void InitCommonResources() { Q_INIT_RESOURCE(common_data); }

namespace ff {

namespace {

// A shipped settings file without its ";;" lines.
QString ShippedText(const QString& name)
{
    InitCommonResources();
    QFile f(QStringLiteral(":/common/") + name);
    // The open result is not checked because the resource is compiled into the program.
    f.open(QIODevice::ReadOnly); // compiled in: cannot be missing
    QStringList kept;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String(";;")))
            kept << line;
    }
    return kept.join(QLatin1Char('\n'));
}

QString WithDriveRoot(QString text) { return text.replace(QLatin1String("${DRIVE_ROOT}"), DriveRoot()); }

} // namespace

QString DefaultSettingsText()
{
    static const QString text = ShippedText(QStringLiteral("fferry.ini"));
    return WithDriveRoot(text);
}

QString DefaultZolt700Text()
{
    static const QString text = ShippedText(QStringLiteral("zolt700.ini"));
    return WithDriveRoot(text);
}

QString DefaultZolt700Setting(const QString& key)
{
    return IniDocument::fromText(DefaultZolt700Text()).value(QStringLiteral("DIRECTORIES"), key).value_or(QString());
}

QString DefaultSetting(const QString& section, const QString& key)
{
    return IniDocument::fromText(DefaultSettingsText()).value(section, key).value_or(QString());
}

} // namespace ff
