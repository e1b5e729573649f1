/*
 * Copies the saved settings into the globals the program consults. ReadSetupPreferences keeps a
 * fixed order: load and apply the settings model, aim the Databook target at the vendor already in
 * force, copy the rule steps, pop-ups and colours, record the stored vendor, then save every
 * non-label value and apply again. ReadGridColorSchemes fills each scheme from two colour words
 * and a check box, and fixes the plain and selected schemes.
 */
#include "main_window/setup_preferences.h"

#include "cells/highlight_colors.h"
#include "cells/rule_preferences.h"
#include "common/color_scheme.h"
#include "common/settings_files.h"
#include "databook/databook_target.h"
#include "main_window/preference_globals.h"
#include "main_window/setup_settings.h"

namespace ff {

namespace {

// Colour words are taken as stored; bold is on when the check box's value reads as a non-zero
// integer.
void SetScheme(ColorScheme& scheme, const SetupSettings& s, const char* background, const char* text,
               const char* bold)
{
    scheme.BGColor = s.value(QLatin1String(background));
    scheme.FGColor = s.value(QLatin1String(text));
    scheme.FontBold = s.isSet(QLatin1String(bold));
}

} // namespace

void ReadGridColorSchemes(const SetupSettings& s)
{
    SetScheme(gOrvAppraisalScheme, s, "lblOrvAppraisalBGColor", "lblOrvAppraisalFGColor", "ckbOrvAppraisal");
    SetScheme(gOrvInternetScheme, s, "lblOrvInternetBGColor", "lblOrvInternetFGColor", "ckbOrvInternet");
    SetScheme(gOrvDatabaseScheme, s, "lblOrvDatabaseBGColor", "lblOrvDatabaseFGColor", "ckbOrvDatabase");
    SetScheme(gOrvWriteScheme, s, "lblOrvDatabaseBGColor", "lblOrvDatabaseFGColor", "ckbOrvInternet");
    SetScheme(gDatabookScheme, s, "lblDataBookBGColor", "lblDatabookFGColor", "ckbDatabook");
    SetScheme(gDatabookCaptureScheme, s, "lblDatabookCaptureBGColor", "lblDatabookCaptureFGColor",
              "ckbDatabookCapture");
    gPlainScheme.BGColor = QStringLiteral("WHITE");
    gPlainScheme.FGColor = QStringLiteral("BLACK");
    gPlainScheme.FontBold = true;
    gSelectedScheme.BGColor = QStringLiteral("Blue");
    gSelectedScheme.FGColor = QStringLiteral("White");
    gSelectedScheme.FontBold = true;
}

void ReadSetupPreferences()
{
    SetupSettings s;
    // The settings form's load: its values and, through its apply step, the
    // folders and flags it sets itself.
    s.Load();
    ApplySetupSettings(s);
    // The target of the vendor in force before this read.
    SetTargetDatabase(gTargetVendor);

    gAutoTrimPromptSpaces = s.isSet(QStringLiteral("CkbAutoTrimPromptSpaces"));
    gAutoTrimPromptNonPrintable = s.isSet(QStringLiteral("ckbAutoTrimPromptNonPrintable"));
    gAutoTrimPromptCase = s.isSet(QStringLiteral("ckbAutoAdjustCasePrompt"));
    // caseChoice yields 1 to 3 for the first set button of the group and 0 for none, e.g.
    // optPromptCase_1 set gives 2.
    gPromptCaseChoice = static_cast<std::int16_t>(s.caseChoice(QStringLiteral("optPromptCase")));
    gAutoTrimDataSpaces = s.isSet(QStringLiteral("ckbAutoTrimDataSpaces"));
    gAutoTrimDataNonPrintable = s.isSet(QStringLiteral("ckbAutoTrimDataNonPrintable"));
    gAutoTrimDataCase = s.isSet(QStringLiteral("ckbAutoAdjustDataCase"));
    gDataCaseChoice = static_cast<std::int16_t>(s.caseChoice(QStringLiteral("optDataCase")));
    gAutoTrimOrvSpaces = s.isSet(QStringLiteral("CkbAutoTrimOrvSpaces"));
    gAutoTrimOrvNonPrintable = s.isSet(QStringLiteral("ckbAutoTrimOrvNonPrintable"));
    gAutoTrimOrvCase = s.isSet(QStringLiteral("ckbAutoAdjustOrvCase"));
    gOrvCaseChoice = static_cast<std::int16_t>(s.caseChoice(QStringLiteral("optOrvCase")));
    gAllowPopups = s.isSet(QStringLiteral("ckbAllowPopups"));
    // Highlight colours come from the settings file itself, not from the loaded model.
    ReadHighlightColors(gSettingsIniPath);
    ReadGridColorSchemes(s);
    // Recorded after the SetTargetDatabase call above has already used the earlier vendor.
    gTargetVendor = s.vendor();

    // The settings form's unload: every value but the labels back to its
    // key, then its apply step once more.
    s.Save(/*labels=*/false);
    ApplySetupSettings(s);
}

} // namespace ff
