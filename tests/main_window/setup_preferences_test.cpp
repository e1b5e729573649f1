// The rule steps every captured value runs through are read from the
// settings file: at start-up, with the settings form's defaults for missing
// keys, and again on every later read.
#include "main_window/setup_preferences.h"

#include "cells/cell_globals.h"
#include "cells/cell_rule_application.h"
#include "cells/rule_preferences.h"
#include "cells/rules_engine.h"
#include "common/color_scheme.h"
#include "common/settings_files.h"
#include "main_window/fferry_startup.h"
#include "main_window/frm_main.h"
#include "main_window_fixture.h"

#include <gtest/gtest.h>

using namespace ff;

namespace {

class RulePreferences : public test::MainWindowTest {
protected:

    // What each kind of cell without rules of its own makes of a text.
    QString data(const QString& text) const { return ApplyRules({}, text, {}, none, dataCell); }
    QString orv(const QString& text) const { return ApplyRules({}, text, {}, none, orvCell); }
    QString prompt(const QString& text) const { return ApplyRules({}, text, {}, none, promptCell); }

    rules none;
    datacell dataCell;
    orvcell orvCell;
    PromptCell promptCell;
};

const QString kCaptured = QString::fromUtf16(u" a\u00A0b\t");

// A first start with nothing chosen yet: trimmed, non-breaking spaces gone,
// upper case; a prompt changes case only.
TEST_F(RulePreferences, StartUpSwitchesTheStepsOnWhenNothingIsStored)
{
    writeSettings(QStringLiteral("[DIRECTORIES]\n[PREFERENCES]\n"));
    start();
    EXPECT_EQ(data(kCaptured), QStringLiteral("AB"));
    EXPECT_EQ(orv(kCaptured), QStringLiteral("AB"));
    EXPECT_EQ(prompt(QStringLiteral("Sale Price:")), QStringLiteral("SALE PRICE:"));
    EXPECT_EQ(prompt(QStringLiteral(" Sale Price: ")), QStringLiteral(" SALE PRICE: "));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(RulePreferences, EachStepFollowsItsOwnKey)
{
    const struct {
        const char* preferences; // the section's lines
        const char16_t* data;
        const char16_t* orv;
        const char* prompt; // of "Sale Price:"
    } cases[] = {
        {"", u"AB", u"AB", "SALE PRICE:"},
        {"AutoTrimDataSpaces=0", u" AB\t", u"AB", "SALE PRICE:"},
        {"AutoTrimOrvSpaces=0", u"AB", u" AB\t", "SALE PRICE:"},
        {"AutoTrimOrvNonPrintable=0", u"AB", u"A\u00A0B", "SALE PRICE:"},
        {"AutoTrimDataNonPrintable=0\nAutoTrimDataCase=0", u"a\u00A0b", u"AB", "SALE PRICE:"},
        // The prompts' trim boxes are stored but no prompt step reads them.
        {"AutoTrimPromptSpaces=1\nAutoTrimPromptNonPrintable=1\nAutoTrimPromptCase=0", u"AB", u"AB",
         "Sale Price:"},
        // The first option button set decides; none set means no case step.
        {"AutoUpperDataCase=0\nAutoProperDataCase=1", u"Ab", u"AB", "SALE PRICE:"},
        {"AutoUpperDataCase=0\nAutoLowerDataCase=1\nAutoUpperOrvCase=1\nAutoLowerOrvCase=1", u"ab", u"AB",
         "SALE PRICE:"},
        {"AutoUpperOrvCase=0", u"AB", u"ab", "SALE PRICE:"},
        {"AutoUpperCasePrompt=0\nAutoProperCasePrompt=0\nAutoLowerCasePrompt=1", u"AB", u"AB", "sale price:"},
        {"AutoUpperCasePrompt=0\nAutoProperCasePrompt=1", u"AB", u"AB", "Sale Price:"},
    };
    // One start, then the settings change under it as the settings form
    // changes them: every read sets every step again, so a row inherits
    // nothing from the row before.
    writeSettings(QStringLiteral("[DIRECTORIES]\n"));
    ASSERT_TRUE(LocateSettingsFiles());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preferences);
        writeSettings(QStringLiteral("[preferences]\n%1\n").arg(QLatin1String(c.preferences)));
        ReadSetupPreferences();
        EXPECT_EQ(data(kCaptured), QString::fromUtf16(c.data));
        EXPECT_EQ(orv(kCaptured), QString::fromUtf16(c.orv));
        EXPECT_EQ(prompt(QStringLiteral("Sale Price:")), QLatin1String(c.prompt));
    }
}

// The grid colours are read under the keys as they are stored, misspellings
// and all; the write column borrows the Databook column's colours and the
// page column's boldness.
TEST_F(RulePreferences, GridColourSchemesComeFromTheirStoredKeys)
{
    writeSettings(QStringLiteral("[PREFERENCES]\n"
                                 "OrvAppraisaBgColorl=Yellow\nOrvAppraisalBGColor=Magenta\n"
                                 "OrvDatabaseBGColor=Cyan\nOrvDatabaseFGColor=White\nOrvDatabaseFontBold=1\n"
                                 "OrvInternetFontBold=0\nDatabookFgColorl=Red\nDatabookCaptureFontBold=0\n"));
    start();
    const auto scheme = [](const ColorScheme& s) {
        return QStringLiteral("%1/%2/%3").arg(s.BGColor, s.FGColor, s.FontBold ? QStringLiteral("bold") : QString());
    };
    EXPECT_EQ(scheme(gOrvAppraisalScheme), QStringLiteral("Yellow/Black/bold"));
    EXPECT_EQ(scheme(gOrvInternetScheme), QStringLiteral("Red/Black/"));
    EXPECT_EQ(scheme(gOrvDatabaseScheme), QStringLiteral("Cyan/White/bold"));
    EXPECT_EQ(scheme(gOrvWriteScheme), QStringLiteral("Cyan/White/"));
    EXPECT_EQ(scheme(gDatabookScheme), QStringLiteral("Blue/Red/bold"));
    EXPECT_EQ(scheme(gDatabookCaptureScheme), QStringLiteral("Red/Black/"));
    EXPECT_EQ(scheme(gPlainScheme), QStringLiteral("WHITE/BLACK/bold"));
    EXPECT_EQ(scheme(gSelectedScheme), QStringLiteral("Blue/White/bold"));
}

} // namespace
