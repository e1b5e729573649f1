/*
 * Maps each settings-form control to a file, section, key and default, and moves values between
 * those files and a map keyed by control name. Load reads every tag in one call, normalises
 * check-box and option values, then fills the Databook target labels from the stored vendor; Save
 * writes every binding back except shown ones, and labels only when asked. ApplySetupSettings
 * copies the loaded map into the folder, flag, target and colour-scheme globals, reads the
 * debug-closer keys from the settings file, and either records the comparables program's Databook
 * or takes the target vendor from the vendor buttons.
 */
#include "main_window/setup_settings.h"

#include "common/app_error.h"
#include "common/close_debug_settings.h"
#include "common/color_picker.h"
#include "common/folder_settings.h"
#include "common/files.h"
#include "common/ini_file.h"
#include "common/path_case.h"
#include "common/settings_files.h"
#include "common/tag_binding.h"
#include "common/text_utils.h"
#include "databook/databook_target.h"
#include "main_window/preference_globals.h"

namespace ff {

namespace {

using K = SetupControlKind;

// Tag prefixes joined by literal concatenation: a tag is a folder placeholder and file, a
// [section], a key and, after '|', the key's default.
#define FF_APPRAISE "<APPRAISEDIR>FFERRY.INI"
// FFERRY.INI's [PREFERENCES] section in the Appraise folder, shared by most rule and colour keys.
#define FF_PREFS FF_APPRAISE "[PREFERENCES]"

// Control name, kind and tag per setting. Load relies on the values coming back in this order, and
// values_ is keyed by control name, so each name must appear once; caseChoice reads option groups
// by their _0 to _2 suffixes.
const std::vector<SetupBinding> kBindings = {
    // Application Directories
    {"txtdatadir", K::Text, FF_APPRAISE "[DIRECTORIES]DATADIR|"},
    {"txtProgramPath", K::Text, FF_APPRAISE "[DIRECTORIES]APPDIR|"},
    {"txtUserPath", K::Text, FF_APPRAISE "[DIRECTORIES]UserDir|"},
    {"txtImportPath", K::Text, FF_APPRAISE "[DIRECTORIES]ImportDir|"},
    {"optVendor_0", K::Option, FF_APPRAISE "[VENDOR]KMB|1"},
    {"optVendor_1", K::Option, FF_APPRAISE "[VENDOR]BRADFORD|0"},
    {"lblzolt700dir", K::Shown, "<WINDIR>zolt700.INI[DIRECTORIES]DATADIR|"},
    {"lblzolt700DataFile", K::Shown, "<WINDIR>zolt700.INI[DIRECTORIES]DATAFILE|Databook.mdb"},
    {"lblZolt700Table", K::Shown, "<WINDIR>zolt700.INI[DIRECTORIES]TABLE|"},
    // Rules: prompts
    {"CkbAutoTrimPromptSpaces", K::CheckBox, FF_PREFS "AutoTrimPromptSpaces|1"},
    {"ckbAutoTrimPromptNonPrintable", K::CheckBox, FF_PREFS "AutoTrimPromptNonPrintable|1"},
    {"ckbAutoAdjustCasePrompt", K::CheckBox, FF_PREFS "AutoTrimPromptCase|1"},
    {"optPromptCase_0", K::Option, FF_PREFS "AutoUpperCasePrompt|1"},
    {"optPromptCase_1", K::Option, FF_PREFS "AutoProperCasePrompt|0"},
    {"optPromptCase_2", K::Option, FF_PREFS "AutoLowerCasePrompt|0"},
    // Rules: appraisal data
    {"CkbAutoTrimOrvSpaces", K::CheckBox, FF_PREFS "AutoTrimOrvSpaces|1"},
    {"ckbAutoTrimOrvNonPrintable", K::CheckBox, FF_PREFS "AutoTrimOrvNonPrintable|1"},
    {"ckbAutoAdjustOrvCase", K::CheckBox, FF_PREFS "AutoTrimOrvCase|1"},
    {"optOrvCase_0", K::Option, FF_PREFS "AutoUpperOrvCase|1"},
    {"optOrvCase_1", K::Option, FF_PREFS "AutoProperOrvCase|0"},
    {"optOrvCase_2", K::Option, FF_PREFS "AutoLowerOrvCase|0"},
    // Rules: database data
    {"ckbAutoTrimDataSpaces", K::CheckBox, FF_PREFS "AutoTrimDataSpaces|1"},
    {"ckbAutoTrimDataNonPrintable", K::CheckBox, FF_PREFS "AutoTrimDataNonPrintable|1"},
    {"ckbAutoAdjustDataCase", K::CheckBox, FF_PREFS "AutoTrimDataCase|1"},
    {"optDataCase_0", K::Option, FF_PREFS "AutoUpperDataCase|1"},
    {"optDataCase_1", K::Option, FF_PREFS "AutoProperDataCase|0"},
    {"optDataCase_2", K::Option, FF_PREFS "AutoLowerDataCase|0"},
    // Rules: columns (the appraisal flag's key is stored without its "l")
    {"ckbCopyCells", K::CheckBox, FF_PREFS "CopyCells|1"},
    {"ckbAppraisalClearAppraisalColumn", K::CheckBox, FF_PREFS "AppraisalClearAppraisalColumn|1"},
    {"ckbAppraisalClearFieldferryColumn", K::CheckBox, FF_PREFS "AppraisalClearFieldferryColumn|1"},
    {"ckbAppraisalAutoFieldferryIfEmpty", K::CheckBox, FF_PREFS "AppraisaAutoFieldferryIfEmpty|1"},
    {"ckbDatabaseClearDatabaseColumn", K::CheckBox, FF_PREFS "DatabaseClearDatabaseColumn|1"},
    {"ckbDatabaseClearFieldferryColumn", K::CheckBox, FF_PREFS "DatabaseClearFieldferryColumn|1"},
    {"ckbdatabaseAutoFieldferryIfEmpty", K::CheckBox, FF_PREFS "DatabaseAutoFieldferryIfEmpty|1"},
    // Rules: settings
    {"CkbAssociations", K::CheckBox, FF_PREFS "Associations|1"},
    {"ckbAllowPopups", K::CheckBox, FF_PREFS "AllowPopups|1"},
    {"CkbPasswords", K::CheckBox, FF_PREFS "Passwords|1"},
    {"ckbFontComparison", K::CheckBox, FF_PREFS "fontcomparison|0"},
    // Web colour and style
    {"txtColorScheme", K::Text, FF_APPRAISE "[COLORSCHEME]COLORSCHEME|bluegreen.cs"},
    {"lblpromptcolor", K::Label, FF_PREFS "PromptColor|Green"},
    {"lblPromptStyle", K::Label, FF_PREFS "PromptStyle|None"},
    {"lblPromptFontcolor", K::Label, FF_PREFS "PromptFontColor|FFFFFF"},
    {"lblDataColor", K::Label, FF_PREFS "DataColor|Yellow"},
    {"lblDataStyle", K::Label, FF_PREFS "DataStyle|Dotted"},
    {"lblDataFontColor", K::Label, FF_PREFS "DataFontColor|FFFFFF"},
    // Databook and appraisal colours: the keys as stored, misspellings kept
    {"lblDataBookBGColor", K::Label, FF_PREFS "DatabookBgColorl|Blue"},
    {"lblDatabookFGColor", K::Label, FF_PREFS "DatabookFgColorl|Blue"},
    {"ckbDatabook", K::CheckBox, FF_PREFS "DatabookFontBold|1"},
    {"lblDatabookCaptureBGColor", K::Label, FF_PREFS "DatabookCaptureBgColorl|Red"},
    {"lblDatabookCaptureFGColor", K::Label, FF_PREFS "DatabookCaptureFgColorl|Black"},
    {"ckbDatabookCapture", K::CheckBox, FF_PREFS "DatabookCaptureFontBold|1"},
    {"lblOrvAppraisalBGColor", K::Label, FF_PREFS "OrvAppraisaBgColorl|Green"},
    {"lblOrvAppraisalFGColor", K::Label, FF_PREFS "OrvAppraisalFGColor|Black"},
    {"ckbOrvAppraisal", K::CheckBox, FF_PREFS "OrvAppraisalFontBold|1"},
    {"lblOrvInternetBGColor", K::Label, FF_PREFS "OrvInternetBGColor|Red"},
    {"lblOrvInternetFGColor", K::Label, FF_PREFS "OrvInternetFGColor|Black"},
    {"ckbOrvInternet", K::CheckBox, FF_PREFS "OrvInternetFontBold|1"},
    {"lblOrvDatabaseBGColor", K::Label, FF_PREFS "OrvDatabaseBGColor|Blue"},
    {"lblOrvDatabaseFGColor", K::Label, FF_PREFS "OrvDatabaseFGColor|Black"},
    {"ckbOrvDatabase", K::CheckBox, FF_PREFS "OrvDatabaseFontBold|1"},
    // Layout links and imports ("Use" lives in the Windows folder's copy)
    {"ckbLayoutLink", K::CheckBox, "<WINDIR>FFERRY.INI[LayoutLinks]Use|1"},
    {"ckbWebsiteFrames", K::CheckBox, FF_PREFS "WebSiteFrames|0"},
    {"ckbCaptureHighLight", K::CheckBox, FF_PREFS "CaptureHighLight|1"},
    {"txtCode", K::Text, "<APPRAISEDIR>ZENTRAVO.INI[CUSTLOG]CODE|"},
    {"ckbFirstRecord", K::CheckBox, FF_PREFS "FirstRecordIsHeader|1"},
};

#undef FF_PREFS
#undef FF_APPRAISE

} // namespace

// Exposes the same table Load and Save walk.
const std::vector<SetupBinding>& SetupBindings() { return kBindings; }

void SetupSettings::Load()
{
    // Each settings file read once for all of its keys.
    QStringList tags;
    for (const SetupBinding& b : kBindings)
        tags << QLatin1String(b.tag);
    // One value per tag, in tag order; read[i] belongs to kBindings[i].
    const QStringList read = TagReadValues(tags);
    for (std::size_t i = 0; i < kBindings.size(); ++i) {
        const SetupBinding& b = kBindings[i];
        const QString& stored = read[static_cast<qsizetype>(i)];
        // Text, label and shown controls keep the stored text unchanged.
        QString value = stored;
        // As the controls take them: a check box keeps its number, an option
        // button is set unless the text is "0".
        if (b.kind == K::CheckBox) {
            try {
                value = QString::number(CheckBoxValueFromIni(stored));
            } catch (const AppError&) {
                value = QStringLiteral("1"); // a number too large for a box is still not 0
            }
        }
        else if (b.kind == K::Option)
            value = BoolToIni(IniToBool(stored));
        values_[QLatin1String(b.control)] = value;
    }
    // Runs after values_ is filled, since vendor() reads the loaded optVendor_0.
    fillTargetLabels();
}

void SetupSettings::Save(bool labels) const
{
    // One rewrite of each settings file for all of its keys: a key at a
    // time took the file's lock and read it again for every control.
    QList<std::pair<QString, QString>> writes;
    for (const SetupBinding& b : kBindings) {
        // Shown values are never written back; labels only when asked, and ReadSetupPreferences
        // does not ask.
        if ((b.kind == K::Label && !labels) || b.kind == K::Shown)
            continue;
        // Text and label controls write what the model holds, blank when the control is absent.
        QString value = values_.value(QLatin1String(b.control));
        // Check boxes and options are written as their truth value, so a loaded "2" goes back as
        // the ini form of true.
        if (b.kind == K::CheckBox || b.kind == K::Option)
            value = BoolToIni(isSet(QLatin1String(b.control)));
        writes.append({QLatin1String(b.tag), value});
    }
    TagWriteValues(writes);
}

bool SetupSettings::isSet(const QString& control) const
{
    // Trimmed and read as an integer: " 1 " is set, while a missing, empty or non-numeric value
    // reads 0 and is not.
    return values_.value(control).trimmed().toInt() != 0;
}

int SetupSettings::caseChoice(const QString& group) const
{
    // The first set button of _0, _1, _2 wins and is returned one-based, e.g. _0 "0" and _1 "1"
    // give 2; none set gives 0.
    for (int i = 0; i < 3; ++i) {
        if (isSet(group + QLatin1Char('_') + QString::number(i)))
            return i + 1;
    }
    return 0;
}

// Vendor 1 whenever optVendor_0 is not set, including when neither vendor button is.
int SetupSettings::vendor() const { return isSet(QStringLiteral("optVendor_0")) ? 0 : 1; }

void SetupSettings::fillTargetLabels()
{
    // The stored vendor button's choice names the target first.
    SetTargetDatabase(vendor());
    // The target globals SetTargetDatabase leaves become the labels' starting values, which
    // FillTargetLabels may then replace.
    lblTargetDir = gTargetDir;
    lblTargetDataFile = gTargetDataFile;
    lblTargetTable = gTargetTable;
    FillTargetLabels(lblTargetDir, lblTargetDataFile, lblTargetTable);
}

void FillTargetLabels(QString& dir, QString& file, QString& table)
{
    // Given values stand when their Databook is present; otherwise zolt700.ini in the Windows
    // folder is tried.
    if (DatabookPresentIn(dir, file))
        return;
    const QString zolt700 = gWinDir + QStringLiteral("zolt700.ini");
    const QString section = QStringLiteral("Directories");
    // Blank when the key is missing, which then fails the presence check below.
    const QString dataDir = IniRead(zolt700, section, QStringLiteral("DataDir"), QString());
    const QString dataFile = IniRead(zolt700, section, QStringLiteral("DataFile"), QString());
    const bool there = DatabookPresentIn(dataDir, dataFile);
    // All three are taken from zolt700.ini or all three cleared, so the labels never mix a folder
    // from one source with a file from another.
    dir = there ? dataDir : QString();
    file = there ? dataFile : QString();
    table = there ? IniRead(zolt700, section, QStringLiteral("Table"), QString()) : QString();
}

// Records the comparables program's Databook under the settings file's [Directories] in one write;
// the table is always COMPS.
void WriteDatabookKeys(const QString& folder, const QString& file)
{
    const QString section = QStringLiteral("Directories");
    IniWriteAll(gSettingsIniPath, {{section, QStringLiteral("DatabookDir"), folder},
                                   {section, QStringLiteral("DatabookDataFile"), file},
                                   {section, QStringLiteral("DatabookTable"), QStringLiteral("COMPS")}});
}

void ApplySetupSettings(const SetupSettings& s)
{
    // A blank or relative folder stands for the drive root's, never the
    // folder the program was started from.
    gDataDir = FolderSettingValue(QStringLiteral("DATADIR"), s.value(QStringLiteral("txtdatadir")));
    gAppDir = FolderSettingValue(QStringLiteral("APPDIR"), s.value(QStringLiteral("txtProgramPath")));
    gUserDir = FolderSettingValue(QStringLiteral("UserDir"), s.value(QStringLiteral("txtUserPath")));
    gImportDir = FolderSettingValue(QStringLiteral("ImportDir"), s.value(QStringLiteral("txtImportPath")));
    gCopyCells = s.isSet(QStringLiteral("ckbCopyCells"));
    gDatabaseClearDatabaseColumn = s.isSet(QStringLiteral("ckbDatabaseClearDatabaseColumn"));
    gDatabaseClearFieldferryColumn = s.isSet(QStringLiteral("ckbDatabaseClearFieldferryColumn"));
    gDatabaseAutoFieldferryIfEmpty = s.isSet(QStringLiteral("ckbdatabaseAutoFieldferryIfEmpty"));
    gAppraisalClearAppraisalColumn = s.isSet(QStringLiteral("ckbAppraisalClearAppraisalColumn"));
    gAppraisalClearFieldferryColumn = s.isSet(QStringLiteral("ckbAppraisalClearFieldferryColumn"));
    gAppraisalAutoFieldferryIfEmpty = s.isSet(QStringLiteral("ckbAppraisalAutoFieldferryIfEmpty"));
    // The target comes from the labels Load filled, not from the vendor buttons directly.
    gTargetDir = s.lblTargetDir;
    gTargetDataFile = s.lblTargetDataFile;
    gTargetTable = s.lblTargetTable;
    // Relies on gAppDir being set above; the trimmed scheme file name is joined to it.
    gColorSchemeFile = gAppDir + s.value(QStringLiteral("txtColorScheme")).trimmed();
    gFontComparison = s.isSet(QStringLiteral("ckbFontComparison"));

    // The debug-window closer's settings are kept in the settings file itself.
    const QString prefs = QStringLiteral("Preferences");
    // Read straight from the settings file: timer off, "3" seconds kept as text and no process
    // when keys are missing.
    gCloseDebugTimerOn =
        CStr2Boolean(IniRead(gSettingsIniPath, prefs, QStringLiteral("CloseDebugTimerOn"), QStringLiteral("0")));
    gCloseDebugSecs = IniRead(gSettingsIniPath, prefs, QStringLiteral("Secs"), QStringLiteral("3"));
    gCloseDebugProcess = IniRead(gSettingsIniPath, prefs, QStringLiteral("CloseDebugProcess"), QString());

    // The comparables program's own folders, and its Databook when it has
    // one; without one the vendor buttons choose the target.
    QString appraise = gAppraiseDir;
    // The trailing slash is added to a copy, so gAppraiseDir keeps its form.
    const QString zolt700 = CkRSlash(appraise) + QStringLiteral("zolt700.ini");
    const QString section = QStringLiteral("directories");
    const QString dataDir = IniRead(zolt700, section, QStringLiteral("Datadir"), QString());
    const QString dataFile = IniRead(zolt700, section, QStringLiteral("DataFile"), QString());
    // The comparables program's own folders are recorded whether or not its Databook exists.
    gZolt700AppDir = IniRead(zolt700, section, QStringLiteral("AppDir"), QString());
    gZolt700ExportDir = IniRead(zolt700, section, QStringLiteral("ExportDir"), QString());
    // With a Databook there, gTargetVendor keeps its value; without one the stored vendor button
    // sets it.
    if (FileExistsIn(dataDir, dataFile))
        WriteDatabookKeys(dataDir, dataFile);
    else
        gTargetVendor = s.vendor();
}

} // namespace ff
