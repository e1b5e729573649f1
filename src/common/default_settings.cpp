#include "common/default_settings.h"

#include "common/drive_root.h"
#include "common/ini_document.h"

#include <QFile>
#include <QStringList>

static void InitCommonResources() { Q_INIT_RESOURCE(common_data); }

namespace ff {

namespace {

const QString& ShippedText()
{
    static const QString text = [] {
        InitCommonResources();
        QFile f(QStringLiteral(":/common/fferry.ini"));
        f.open(QIODevice::ReadOnly); // compiled in: cannot be missing
        QStringList kept;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String(";;")))
                kept << line;
        }
        return kept.join(QLatin1Char('\n'));
    }();
    return text;
}

} // namespace

QString DefaultSettingsText()
{
    QString text = ShippedText();
    return text.replace(QLatin1String("${DRIVE_ROOT}"), DriveRoot());
}

QString DefaultSetting(const QString& section, const QString& key)
{
    return IniDocument::fromText(DefaultSettingsText()).value(section, key).value_or(QString());
}

} // namespace ff
