/*
 * Collects the main window's helper functions: reading the data source from a connection text,
 * building the title and tab captions, finding the user's name and a per-user registry path,
 * closing top-level windows, creating and dropping the global cell collections, and writing
 * highlight colours to the settings file.
 */
#include "main_window/main_shell.h"

#include "cells/cell_globals.h"
#include "common/host_helpers.h"
#include "common/ini_file.h"
#include "common/registry_file.h"
#include "common/settings_files.h"
#include "common/text_utils.h"

#include <QApplication>
#include <QWidget>

namespace ff {

QString DatabookDataSource(const QString& connectionText)
{
    const QString text = connectionText.trimmed();
    // The search ignores case; 12 is the length of "DATA SOURCE=".
    const qsizetype at = text.indexOf(QStringLiteral("DATA SOURCE="), 0, Qt::CaseInsensitive);
    // Without that key the whole text is taken, cut at its first ';'.
    const QString rest = at < 0 ? text : text.mid(at + 12);
    // For example, "Provider=P;Data Source= srv ;X=1" gives "srv".
    return rest.section(QLatin1Char(';'), 0, 0).trimmed();
}

QString MainTitleText(const QString& versionText, const QString& dataSource)
{
    return QStringLiteral("Fieldferry - Version %1  [Data Source: %2]").arg(versionText, dataSource);
}

TabCaption AppraisalTabCaption(const QString& formType)
{
    // The flag tells whether the tab is available; an empty form type yields the N/A caption.
    if (!formType.isEmpty())
        return {QStringLiteral("Fieldferry To Appraisal (F3)"), true};
    return {QStringLiteral("N/A Fieldferry To Appraisal (F3)"), false};
}

TabCaption DatabookTabCaption(int vendor, bool targetPresent)
{
    QString available, missing;
    // Vendor 0 names the Databook tab, 1 the Comparables tab; any other gives an empty caption.
    if (vendor == 0) {
        available = QStringLiteral("Fieldferry To Databook (F4)");
        missing = QStringLiteral("N/A Fieldferry To Databook (F4)");
    } else if (vendor == 1) {
        available = QStringLiteral("Fieldferry To Comparables");
        missing = QStringLiteral("N/A Fieldferry To Comparables");
    } else {
        return {};
    }
    // A missing target gives the N/A text with the flag false.
    return targetPresent ? TabCaption{available, true} : TabCaption{missing, false};
}

// The name is cut at its first NUL character, if any.
QString UserName() { return OsUserName().section(QChar(0), 0, 0); }

QString ReadClickFormsDataBasePath()
{
    // The key sits under the current user, in a subkey named by UserName().
    return RegGetString(RegistryRoot::CurrentUser,
                        QStringLiteral("Software\\Bradford\\ClickForms\\") + UserName(),
                        QStringLiteral("PathDirDatabases"));
}

void UnloadAllForms()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Only visible top-level windows are closed; hidden ones are left as they are.
        if (window->isVisible())
            window->close();
    }
}

void UnloadFormByName(const QString& name)
{
    const QString wanted = name.trimmed();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // Names match after trimming and ignoring case; every visible match is closed.
        if (window->isVisible() && window->objectName().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            window->close();
    }
}

void CreateCellCollections()
{
    // Each global is replaced by a fresh, empty object, dropping the global's hold on what it held
    // before.
    gWebCells = std::make_shared<WebCells>();
    gWebCell = std::make_shared<webcell>();
    gPromptProfiles = std::make_shared<ProfileCells>();
    gDataProfiles = std::make_shared<ProfileCells>();
    gPromptCells = std::make_shared<PromptCells>();
    gPromptCell = std::make_shared<PromptCell>();
    gDataCells = std::make_shared<datacells>();
    gDataCell = std::make_shared<datacell>();
    gDataRules = std::make_shared<rules>();
    gPromptRules = std::make_shared<rules>();
    gDataRule = std::make_shared<Rule>();
    gPromptRule = std::make_shared<Rule>();
}

void ReleaseCellCollections()
{
    // Only these shared pointers are reset; each object goes once no other owner holds it.
    gPromptProfiles = nullptr;
    gPromptCells = nullptr;
    gPromptCell = nullptr;
    gDataCells = nullptr;
    gDataCell = nullptr;
    gOrvCells = nullptr;
    gOrvCell = nullptr;
    gDataRules = nullptr;
    gOrvRules = nullptr;
    gPromptRules = nullptr;
}

void WriteHighlightColors()
{
    const QString section = QStringLiteral("Preferences");
    // Each key is paired with a pointer to its colour field so one loop writes all six.
    const std::pair<const char*, const QString*> keys[] = {
        {"PromptColor", &gColors.PromptColor}, {"PromptStyle", &gColors.PromptStyle},
        {"PromptFontColor", &gColors.PromptFontColor}, {"DataColor", &gColors.DataColor},
        {"DataStyle", &gColors.DataStyle}, {"DataFontColor", &gColors.DataFontColor},
    };
    for (const auto& [key, value] : keys)
        IniWrite(gSettingsIniPath, section, QLatin1String(key), *value);
}

} // namespace ff
