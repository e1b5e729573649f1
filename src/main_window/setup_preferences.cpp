#include "main_window/setup_preferences.h"

#include "cells/rule_preferences.h"
#include "common/ini_file.h"
#include "common/settings_files.h"
#include "common/tag_binding.h"

#include <cstdint>

namespace ff {

namespace {

const QString kPreferences = QStringLiteral("PREFERENCES");

// A check box of the settings form's Rules page: ticked (1) unless the key
// says otherwise, and read as the box would read it.
bool CheckBoxSetting(const char* key)
{
    const QString value = IniRead(gSettingsIniPath, kPreferences, QLatin1String(key), QStringLiteral("1"));
    return CheckBoxValueFromIni(value) != 0;
}

// One group of the Uppercase / Propercase / Lowercase option buttons: the
// first button set gives 1, 2 or 3; none set gives 0 (no case change).
std::int16_t CaseChoiceSetting(const char* upperKey, const char* properKey, const char* lowerKey)
{
    const struct {
        const char* key;
        const char* fallback;
    } buttons[] = {{upperKey, "1"}, {properKey, "0"}, {lowerKey, "0"}};
    std::int16_t choice = 1;
    for (const auto& button : buttons) {
        const QString value = IniRead(gSettingsIniPath, kPreferences, QLatin1String(button.key),
                                      QLatin1String(button.fallback));
        if (IniToBool(value))
            return choice;
        ++choice;
    }
    return 0;
}

} // namespace

void ReadSetupPreferences()
{
    gAutoTrimPromptSpaces = CheckBoxSetting("AutoTrimPromptSpaces");
    gAutoTrimPromptNonPrintable = CheckBoxSetting("AutoTrimPromptNonPrintable");
    gAutoTrimPromptCase = CheckBoxSetting("AutoTrimPromptCase");
    gPromptCaseChoice = CaseChoiceSetting("AutoUpperCasePrompt", "AutoProperCasePrompt", "AutoLowerCasePrompt");
    gAutoTrimDataSpaces = CheckBoxSetting("AutoTrimDataSpaces");
    gAutoTrimDataNonPrintable = CheckBoxSetting("AutoTrimDataNonPrintable");
    gAutoTrimDataCase = CheckBoxSetting("AutoTrimDataCase");
    gDataCaseChoice = CaseChoiceSetting("AutoUpperDataCase", "AutoProperDataCase", "AutoLowerDataCase");
    gAutoTrimOrvSpaces = CheckBoxSetting("AutoTrimOrvSpaces");
    gAutoTrimOrvNonPrintable = CheckBoxSetting("AutoTrimOrvNonPrintable");
    gAutoTrimOrvCase = CheckBoxSetting("AutoTrimOrvCase");
    gOrvCaseChoice = CaseChoiceSetting("AutoUpperOrvCase", "AutoProperOrvCase", "AutoLowerOrvCase");
}

} // namespace ff
