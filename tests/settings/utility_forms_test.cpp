// The calendar, the close-debug settings and the captured-values view.
#include "settings/frm_calendar.h"
#include "settings/frm_close_debug.h"
#include "settings/frm_temp.h"


#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cells.h"
#include "common/clock.h"
#include "common/close_debug_settings.h"
#include "common/dialog_results.h"
#include "common/ini_file.h"
#include "support/temp_drive_root.h"

#include "support/form_child.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using namespace ff;

namespace {

// Path of an INI file in the Windows folder under the temporary drive root, where the forms keep
// their settings; the tests read ZIMBLER.INI and FFERRY.INI there.
QString WinIni(const test::TempDriveRoot& root, const QString& name) { return root.file(QStringLiteral("Windows/") + name); }

} // namespace

TEST(Calendar, DayButtonsMoveTheDateAndQuickExitClosesAtOnce)
{
    test::TempDriveRoot root;
    // Pins today at 2024-01-31 10:00, so Today and the month and week steps give dates that can be
    // checked.
    const FixedClock clock(QDateTime(QDate(2024, 1, 31), QTime(10, 0)));
    {
        // The form lives only in this block, so it is gone before ZIMBLER.INI is read below.
        frmCalendar form;
        form.show();
        EXPECT_FALSE(test::Child<QCheckBox>(&form, "ckbQuickExit")->isChecked());
        // 31 January plus one month falls back to 29 February, the last day of February in the
        // leap year 2024; a week back from there is 22 February.
        test::Child<QPushButton>(&form, "cmdNextMonth")->click();
        EXPECT_EQ(form.Value(), QDate(2024, 2, 29));
        test::Child<QPushButton>(&form, "cmdLastWeek")->click();
        EXPECT_EQ(form.Value(), QDate(2024, 2, 22));
        test::Child<QPushButton>(&form, "cmdDayZero")->click();
        // The day-zero button gives 1900-01-01, unlike the 1899-12-30 that Cancel leaves in the
        // next test.
        EXPECT_EQ(form.Value(), QDate(1900, 1, 1));
        EXPECT_TRUE(form.isVisible()) << "without Quick Exit the form stays open";
        // With Quick Exit on, the next date button accepts the dialog and hides it in the same
        // click.
        test::Child<QCheckBox>(&form, "ckbQuickExit")->setChecked(true);
        test::Child<QPushButton>(&form, "cmdToday")->click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_EQ(form.Value(), QDate(2024, 1, 31));
    }
    // Unloading saved Quick Exit; the next calendar starts with it and
    // closes on the first date button.
    EXPECT_EQ(IniRead(WinIni(root, QStringLiteral("ZIMBLER.INI")), QStringLiteral("PREFERENCES"),
                      QStringLiteral("QUICKEXIT"), {}),
              QStringLiteral("1"));
    // A second calendar under the same root reads the Quick Exit value the first one saved.
    frmCalendar form;
    form.show();
    EXPECT_TRUE(test::Child<QCheckBox>(&form, "ckbQuickExit")->isChecked());
    test::Child<QPushButton>(&form, "cmdDayZero")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Value(), QDate(1900, 1, 1));
}

TEST(Calendar, CancelLeavesDayZero)
{
    test::TempDriveRoot root;
    frmCalendar form;
    form.show();
    test::Child<QPushButton>(&form, "cmdCancel")->click();
    EXPECT_FALSE(form.isVisible());
    // Cancel is clicked before any date button, so Value() still holds the form's starting date.
    EXPECT_EQ(form.Value(), QDate(1899, 12, 30));
}

TEST(CloseDebug, OpensWithTheTimerOnAndSavesOnOkOrCloseBoxOnly)
{
    test::TempDriveRoot root;
    // Clears the close-debug globals so that earlier tests leave nothing behind; the first form
    // then shows the defaults: timer on, 3 seconds, "Debug Window".
    ResetCloseDebugSettings();
    const QString ini = WinIni(root, QStringLiteral("FFERRY.INI"));
    const QString section = QStringLiteral("PREFERENCES");
    {
        frmCloseDebug form;
        form.show();
        EXPECT_TRUE(test::Child<QRadioButton>(&form, "optTimerOn")->isChecked()) << "the key's default is on";
        EXPECT_FALSE(test::Child<QRadioButton>(&form, "optTimerOff")->isChecked());
        EXPECT_EQ(test::Child<QLineEdit>(&form, "txtsecs")->text(), QStringLiteral("3"));
        EXPECT_EQ(test::Child<QLineEdit>(&form, "txtclosedebugprocess")->text(), QStringLiteral("Debug Window"));
        // Choosing off hides the seconds field and disables its label.
        test::Child<QRadioButton>(&form, "optTimerOff")->click();
        EXPECT_FALSE(test::Child<QLineEdit>(&form, "txtsecs")->isVisible());
        EXPECT_FALSE(test::Child<QLabel>(&form, "lblSecs")->isEnabled());
        test::Child<QLineEdit>(&form, "txtclosedebugprocess")->setText(QStringLiteral("Inspector"));
        test::Child<QPushButton>(&form, "cmdCancel")->click();
        // gFormCancelled is -1 after Cancel and 0 after OK.
        EXPECT_EQ(gFormCancelled, -1);
    }
    // Although the option and the process name were changed, Cancel leaves no INI file and no
    // process name in the globals.
    EXPECT_FALSE(QFile::exists(ini)) << "Cancel writes nothing";
    EXPECT_TRUE(gCloseDebugProcess.isEmpty());

    {
        frmCloseDebug form;
        form.show();
        test::Child<QRadioButton>(&form, "optTimerOff")->click();
        test::Child<QLineEdit>(&form, "txtsecs")->setText(QStringLiteral("5"));
        // The process name was not edited this time, so OK saves the default "Debug Window".
        test::Child<QPushButton>(&form, "cmdOk")->click();
        EXPECT_EQ(gFormCancelled, 0);
    }
    EXPECT_EQ(IniRead(ini, section, QStringLiteral("CloseDebugWindowTimerOn"), {}), QStringLiteral("0"));
    EXPECT_EQ(IniRead(ini, section, QStringLiteral("CloseDebugWindowTimerSecs"), {}), QStringLiteral("5"));
    // The on and off globals are both kept, always set to opposite values.
    EXPECT_FALSE(gCloseDebugTimerOn);
    EXPECT_TRUE(gCloseDebugTimerOff);
    EXPECT_EQ(gCloseDebugSecs, QStringLiteral("5"));
    EXPECT_EQ(gCloseDebugProcess, QStringLiteral("Debug Window"));

    {
        // "0" leaves neither option selected; the close box saves like OK.
        frmCloseDebug form;
        form.show();
        EXPECT_FALSE(test::Child<QRadioButton>(&form, "optTimerOn")->isChecked());
        EXPECT_FALSE(test::Child<QRadioButton>(&form, "optTimerOff")->isChecked());
        test::Child<QRadioButton>(&form, "optTimerOn")->click();
        // Closing through the window's close box saves the newly chosen on, as "1".
        form.close();
    }
    EXPECT_EQ(IniRead(ini, section, QStringLiteral("CloseDebugWindowTimerOn"), {}), QStringLiteral("1"));
    EXPECT_TRUE(gCloseDebugTimerOn);
}

TEST(TempView, ListsEachPromptsReportAndDataCellsWithTheirValuesEnded)
{
    // Empties gPromptCells so that only the prompts added here are listed; the call at the end
    // does the same for later tests.
    ResetCellGlobals();
    const auto price = gPromptCells->Add(QStringLiteral("Price"));
    const auto orv1 = price->Orvcells()->Add(QStringLiteral("SalePrice"));
    orv1->Data = QStringLiteral("$250,000  ");
    orv1->DataRulesApplied = QStringLiteral("250000");
    orv1->TargetField = QStringLiteral("SALES_PRICE");
    const auto orv2 = price->Orvcells()->Add(QStringLiteral("ListPrice"));
    orv2->Data = QStringLiteral("  $260,000");
    const auto data = price->datacells()->Add(QStringLiteral("Price"));
    data->Data = QStringLiteral("$250,000 ");
    data->TargetField = QStringLiteral("PRICE");
    gPromptCells->Add(QStringLiteral("Beds")); // no targets: adds nothing

    frmTemp form;
    // Report cell names appear upper-cased, in the order they were added.
    EXPECT_EQ(test::Items(test::Child<QListWidget>(&form, "lstOrv")), (QStringList{QStringLiteral("SALEPRICE"), QStringLiteral("LISTPRICE")}));
    // Values are trimmed at both ends and end with "*", so "$250,000  " shows as "$250,000*" and
    // an empty value shows as "*" alone.
    EXPECT_EQ(test::Items(test::Child<QListWidget>(&form, "lstOrvData")), (QStringList{QStringLiteral("$250,000*"), QStringLiteral("$260,000*")}));
    EXPECT_EQ(test::Items(test::Child<QListWidget>(&form, "lstOrvDataRules")), (QStringList{QStringLiteral("250000*"), QStringLiteral("*")}));
    EXPECT_EQ(test::Items(test::Child<QListWidget>(&form, "lstOrvTarget")), (QStringList{QStringLiteral("SALES_PRICE*"), QStringLiteral("*")}));
    EXPECT_EQ(test::Items(test::Child<QListWidget>(&form, "lstData")), QStringList{QStringLiteral("PRICE")});
    EXPECT_EQ(test::Items(test::Child<QListWidget>(&form, "lstDataData")), QStringList{QStringLiteral("$250,000*")});
    EXPECT_EQ(test::Items(test::Child<QListWidget>(&form, "lstDataTarget")), QStringList{QStringLiteral("PRICE*")});
    EXPECT_EQ(test::Items(test::Child<QListWidget>(&form, "lstDataRules")), QStringList{QStringLiteral("*")});
    ResetCellGlobals();
}
