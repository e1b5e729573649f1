/*
 * Reads string values from the drive root's registry.ini, an INI file whose sections are registry
 * key paths. RegGetString turns the key path into a section name through rootName, reads the value
 * through IniRead, then strips its quotes and anything from the first NUL on. Values of other
 * types read as empty.
 */
#include "common/registry_file.h"

#include "common/ini_file.h"
#include "common/system_folders.h"

#include <QRegularExpression>

namespace ff {

namespace {

QString rootName(RegistryRoot root)
{
    switch (root) {
    case RegistryRoot::ClassesRoot: return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegistryRoot::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case RegistryRoot::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegistryRoot::Users: return QStringLiteral("HKEY_USERS");
    case RegistryRoot::CurrentConfig: return QStringLiteral("HKEY_CURRENT_CONFIG");
    }
    // Reached only for a value outside the enum, which gives an empty root name.
    return QString();
}

} // namespace

QString RegistryFilePath() { return KmbGetWinDir() + QStringLiteral("registry.ini"); }

QString RegGetString(RegistryRoot root, const QString& subkey, const QString& valueName)
{
    // Slashes become backslashes and the outer ones go, so " /Software/Bradford/ " under
    // CurrentUser reads the section HKEY_CURRENT_USER\Software\Bradford.
    QString path = subkey.trimmed();
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    const QString section = path.isEmpty() ? rootName(root) : rootName(root) + QLatin1Char('\\') + path;
    // An empty value name reads the key's default value.
    const QString name = valueName.isEmpty() ? QStringLiteral("@") : valueName;

    // A marker no stored value can equal tells a missing value from an empty one.
    const QString missing(QChar(0));
    QString value = IniRead(RegistryFilePath(), section, name, missing);
    if (value == missing)
        return QString();
    static const QRegularExpression otherType(QStringLiteral("^(hex(\\(\\w+\\))?|dword|qword):"),
                                              QRegularExpression::CaseInsensitiveOption);
    if (otherType.match(value).hasMatch())
        return QString();
    // A value stored with its surrounding quotes, such as "abc", reads as abc.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    const qsizetype nul = value.indexOf(QStringLiteral("\\0"));
    return nul >= 0 ? value.left(nul) : value;
}

} // namespace ff
