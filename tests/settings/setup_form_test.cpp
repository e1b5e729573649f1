// The settings form over a temporary drive root: what it loads, what each
// way of closing writes and applies, the colour pages and the sample page,
// the folder buttons and the layout links page.
#include "settings/frm_setup.h"


#include "cells/cell_globals.h"
#include "common/color_scheme.h"
#include "common/color_words.h"
#include "common/ini_file.h"
#include "common/tag_binding.h"
#include "common/settings_files.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "layouts/layout_link_table.h"
#include "main_window/preference_globals.h"
#include "main_window/setup_preferences.h"
#include "main_window/setup_settings.h"
#include "platform/browser/page_loader.h"
#include "platform/controls/control_values.h"
#include "platform/controls/flex_grid.h"

#include "support/form_child.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QListWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace ff {
namespace {

using test::Child;

class SetupFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A settings file without keys: every value takes its default.
        root.write("Appraise/FFERRY.INI", "\n");
        ASSERT_TRUE(LocateSettingsFiles());
        ReadSetupPreferences(); // what start-up does
    }
    void TearDown() override
    {
        gColors = myColors{};
        ResetColorSchemes();
        ResetPreferenceGlobals();
        ResetDatabookGlobals();
        ResetSettingsFileGlobals();
        frmSetup::layoutListEditor() = nullptr;
    }
    QString ini(const char* section, const char* key)
    {
        return IniRead(gSettingsIniPath, QLatin1String(section), QLatin1String(key), QStringLiteral("<none>"));
    }
    QString links() { return root.file("Fieldferry/LayoutLink.mdb"); }

    test::TempDriveRoot root;
    test::ScriptedDialogs dialogs;
};

TEST_F(SetupFormTest, AFirstStartStoresTheNonLabelKeysAndOkAddsTheLabels)
{
    for (const SetupBinding& b : SetupBindings()) {
        const TagAddress at = SplitTag(QLatin1String(b.tag));
        if (!at.filePart.contains("FFERRY", Qt::CaseInsensitive) || !at.filePart.startsWith("<APPRAISEDIR>"))
            continue;
        const bool stored = ini(at.section.toLatin1(), at.key.toLatin1()) != "<none>";
        EXPECT_EQ(stored, b.kind != SetupControlKind::Label) << b.control;
    }
    EXPECT_EQ(IniRead(root.file("Windows/FFERRY.INI"), "LayoutLinks", "Use", "<none>"), "1");

    {
        frmSetup form;
        form.cmdOk_Click();
    }
    // The colours in force (the highlight reader's defaults) are what Ok stores.
    EXPECT_EQ(ini("PREFERENCES", "PromptColor"), "Red");
    EXPECT_EQ(ini("PREFERENCES", "PromptFontColor"), "White"); // "FFFFFF" is no list word
    EXPECT_EQ(ini("PREFERENCES", "OrvAppraisaBgColorl"), "Green");
    // The comparables program's labels are shown only: its file stays untouched.
    EXPECT_FALSE(QFileInfo::exists(root.file("Windows/zolt700.ini")));
}

TEST_F(SetupFormTest, AStoredHexColourShowsAsTheFirstListWord)
{
    IniWrite(gSettingsIniPath, "PREFERENCES", "PromptFontColor", "FFFFFF");
    IniWrite(gSettingsIniPath, "PREFERENCES", "PromptColor", "red");
    ReadSetupPreferences();
    frmSetup form;
    auto* list = Child<QListWidget>(&form, "lstPromptFontColors");
    ASSERT_EQ(list->currentRow(), 0);
    EXPECT_EQ(list->currentItem()->text(), "White");
    EXPECT_EQ(Child<QLabel>(&form, "lblPromptFontcolor")->text(), "White");
    EXPECT_EQ(gColors.PromptFontColor, "White");
    EXPECT_EQ(gColors.PromptColor, "Red"); // found by containment
    EXPECT_EQ(Child<QListWidget>(&form, "lstPromptStyles")->count(), 9);
    EXPECT_EQ(list->count(), 16);
}

TEST_F(SetupFormTest, GridColumnDefaultsRepaintTheirPreviewCell)
{
    frmSetup form;
    Child<QCheckBox>(&form, "ckbOrvAppraisal")->setChecked(false);
    EXPECT_FALSE(gOrvAppraisalScheme.FontBold);
    Child<QPushButton>(&form, "cmdDefaultOrvAppraisal")->click();
    EXPECT_EQ(gOrvAppraisalScheme.BGColor, "White");
    EXPECT_EQ(gOrvAppraisalScheme.FGColor, "Lime");
    EXPECT_TRUE(gOrvAppraisalScheme.FontBold);
    EXPECT_TRUE(Child<QCheckBox>(&form, "ckbOrvAppraisal")->isChecked());
    EXPECT_EQ(Child<QLabel>(&form, "lblOrvAppraisalFGColor")->text(), "Lime");
    FlexGrid* grid = Child<FlexGrid>(&form, "msfOrv");
    QTableWidgetItem* cell = grid->item(0, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(), "Appraisal");
    EXPECT_TRUE(cell->font().bold());
    const std::uint32_t lime = ColorWordToRGB("Lime");
    EXPECT_EQ(cell->foreground().color(), QColor(lime & 0xFF, (lime >> 8) & 0xFF, (lime >> 16) & 0xFF));
    // The other columns keep what they had.
    EXPECT_EQ(gOrvInternetScheme.BGColor, "Red");
}

TEST_F(SetupFormTest, TheSamplePageShowsTheHighlightColoursInForce)
{
    frmSetup form;
    Child<QPushButton>(&form, "cmddefaultPromptColors")->click(); // Yellow, None, Black
    EXPECT_EQ(gColors.PromptColor, "Yellow");
    EXPECT_EQ(gColors.PromptStyle, "None");
    EXPECT_EQ(gColors.PromptFontColor, "Black");
    auto computed = [&](const char* property) {
        return form.samplePage()
            .runScript(QStringLiteral("getComputedStyle(document.getElementById('PROMPT'))['%1']")
                           .arg(QLatin1String(property)))
            .toString();
    };
    EXPECT_EQ(computed("backgroundColor"), "rgb(255, 255, 0)");
    EXPECT_EQ(computed("borderTopStyle"), "none");
    EXPECT_EQ(computed("color"), "rgb(0, 0, 0)");

    // A pick on the list restyles at once.
    Child<QListWidget>(&form, "lstPromptColors")->setCurrentRow(5); // Red
    EXPECT_EQ(computed("backgroundColor"), "rgb(255, 0, 0)");
}

TEST_F(SetupFormTest, ConfirmedCancelPutsTheColoursBackAndWritesNothing)
{
    QFile file(gSettingsIniPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const myColors atOpening = gColors;
    const QString dataDir = gDataDir;
    {
        frmSetup form;
        form.show();
        Child<QListWidget>(&form, "lstDataColors")->setCurrentRow(3); // Black
        Child<QLineEdit>(&form, "txtdatadir")->setText("/somewhere/else");
        EXPECT_EQ(gColors.DataColor, "Black");

        dialogs.answer(Answer::No);
        form.cmdCancel_Click();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(gColors.DataColor, "Black");

        dialogs.answer(Answer::Yes);
        form.cmdCancel_Click();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(dialogs.texts().value(0), "All changes will be not be saved.  Are you sure?");
    }
    EXPECT_EQ(gColors.DataColor, atOpening.DataColor);
    EXPECT_EQ(gColors.PromptFontColor, atOpening.PromptFontColor);
    EXPECT_EQ(gDataDir, dataDir);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(SetupFormTest, TheCloseBoxStoresAndAppliesEverythingButTheLabels)
{
    {
        frmSetup form;
        form.show();
        Child<QLineEdit>(&form, "txtdatadir")->setText("/data/typed");
        Child<QCheckBox>(&form, "ckbdatabaseAutoFieldferryIfEmpty")->setChecked(false);
        Child<QListWidget>(&form, "lstDataColors")->setCurrentRow(3); // Black
        form.close();
    }
    EXPECT_EQ(ini("DIRECTORIES", "DATADIR"), "/data/typed");
    EXPECT_EQ(gDataDir, "/data/typed/");
    EXPECT_FALSE(gDatabaseAutoFieldferryIfEmpty);
    EXPECT_TRUE(gAppraisalAutoFieldferryIfEmpty);
    EXPECT_EQ(ini("PREFERENCES", "DataColor"), "<none>"); // a label: only Ok writes it
    EXPECT_EQ(gColors.DataColor, "Black");                  // but the pick is in force
}

// A server address typed into the comparables program's settings with a
// password in it: the form shows the address without it, and keeps the
// setting as it was typed.
TEST_F(SetupFormTest, ATargetAddressHoldingAPasswordShowsWithoutItAndIsKeptWhole)
{
    const QString typed = QStringLiteral("postgresql://ann:wrongsecret13@server.example:5432/");
    root.write("Windows/zolt700.ini", QStringLiteral("[Directories]\nDataDir=%1\nDataFile=databook\nTable=COMPS\n")
                                          .arg(typed)
                                          .toUtf8());
    {
        frmSetup form;
        EXPECT_EQ(Child<QLabel>(&form, "lblTargetDir")->text(), "postgresql://ann@server.example:5432/");
        EXPECT_EQ(Child<QLabel>(&form, "lblTargetDataFile")->text(), "databook");
        form.cmdOk_Click();
    }
    EXPECT_EQ(gTargetDir, typed);
    EXPECT_EQ(gTargetDataFile, "databook");
}

TEST_F(SetupFormTest, FolderButtonsPutThePickIntoTheirBoxAndACancelLeavesIt)
{
    std::vector<QString> starts;
    std::vector<QString> answers = {"/picked/data", ""};
    frmSetup::folderChooser() = [&](QWidget*, const QString& start) {
        starts.push_back(start);
        const QString a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    frmSetup form;
    Child<QLineEdit>(&form, "txtdatadir")->setText("/no/such/folder");
    Child<QPushButton>(&form, "cmdDataPath")->click();
    EXPECT_EQ(Child<QLineEdit>(&form, "txtdatadir")->text(), "/picked/data");
    Child<QLineEdit>(&form, "txtUserPath")->setText(root.path());
    Child<QPushButton>(&form, "cmdUser")->click();
    EXPECT_EQ(Child<QLineEdit>(&form, "txtUserPath")->text(), root.path()); // cancelled
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0], QCoreApplication::applicationDirPath()); // no such folder
    EXPECT_EQ(starts[1], root.path());
    frmSetup::folderChooser() = nullptr;
}

class SetupLinksTest : public SetupFormTest {
protected:
    void SetUp() override
    {
        SetupFormTest::SetUp();
        LayoutLinkTable table(links(), /*create=*/true);
        table.add("WWW.HOMES.EXAMPLE", "/layouts/homes.mdb\r\n\r\n  \r\n/layouts/homes2.mdb\r\n");
        table.add("o'brien-realty.example", "/layouts/obrien.mdb\r\n/layouts/obrien2.mdb\r\n");
    }
    QVariant stored(const QString& site, const QString& field)
    {
        DbConnection db;
        db.openFile(links());
        return db.scalar("SELECT " + DbConnection::quoted(field) + " FROM LayoutLink WHERE WebSite = ?", {site});
    }
    void selectRow(frmSetup& form, int row)
    {
        auto* grid = Child<QTableView>(&form, "grdlayoutlink");
        grid->setCurrentIndex(grid->model()->index(row, 1));
    }
};

TEST_F(SetupLinksTest, ShowLayoutsWritesTheListExactlyAndCancelWritesNothing)
{
    frmSetup form;
    EXPECT_EQ(Child<QLabel>(&form, "lblWebSite")->text(), "WWW.HOMES.EXAMPLE");
    EXPECT_EQ(test::Items(Child<QListWidget>(&form, "lstLayouts")),
              (QStringList{"/layouts/homes.mdb", "/layouts/homes2.mdb"}));
    QStringList shown;
    std::optional<QStringList> answer = QStringList{"/layouts/homes2.mdb"};
    frmSetup::layoutListEditor() = [&](QWidget*, const QStringList& layouts) {
        shown = layouts;
        return answer;
    };
    Child<QPushButton>(&form, "Command1")->click();
    EXPECT_EQ(shown, (QStringList{"/layouts/homes.mdb", "/layouts/homes2.mdb"}));
    EXPECT_EQ(stored("WWW.HOMES.EXAMPLE", "LAYOUTlinkS").toString(), "/layouts/homes2.mdb\r\n");
    EXPECT_EQ(test::Items(Child<QListWidget>(&form, "lstLayouts")), QStringList{"/layouts/homes2.mdb"});

    answer = std::nullopt;
    Child<QPushButton>(&form, "Command1")->click();
    EXPECT_EQ(stored("WWW.HOMES.EXAMPLE", "LAYOUTlinkS").toString(), "/layouts/homes2.mdb\r\n");
}

TEST_F(SetupLinksTest, AFlagTickIsStoredAtOnceAndShownWhenTheFormOpensAgain)
{
    {
        frmSetup form;
        selectRow(form, 1);
        EXPECT_EQ(Child<QLabel>(&form, "lblWebSite")->text(), "o'brien-realty.example");
        Child<QCheckBox>(&form, "ckbDeleteLeadingTags")->setChecked(true);
        Child<QCheckBox>(&form, "ckbWebsiteFrames")->setChecked(true);
        dialogs.answer(Answer::Yes);
        form.cmdCancel_Click(); // Cancel undoes nothing on this page
    }
    EXPECT_EQ(stored("o'brien-realty.example", "DeleteLeadingTags").toInt(), 1);
    EXPECT_EQ(stored("o'brien-realty.example", "ContainsFrames").toInt(), 1);
    EXPECT_EQ(stored("o'brien-realty.example", "DeleteHeader").toInt(), 0);
    EXPECT_EQ(stored("WWW.HOMES.EXAMPLE", "DeleteLeadingTags").toInt(), 0);

    frmSetup again;
    EXPECT_FALSE(Child<QCheckBox>(&again, "ckbDeleteLeadingTags")->isChecked());
    selectRow(again, 1);
    EXPECT_TRUE(Child<QCheckBox>(&again, "ckbDeleteLeadingTags")->isChecked());
    EXPECT_EQ(stored("WWW.HOMES.EXAMPLE", "DeleteLeadingTags").toInt(), 0); // showing writes nothing
}

TEST_F(SetupLinksTest, DeletingOnASiteKeyWithAQuote)
{
    frmSetup form;
    selectRow(form, 1);
    auto* layouts = Child<QListWidget>(&form, "lstLayouts");
    layouts->item(0)->setSelected(true);
    dialogs.answer(Answer::No);
    Child<QPushButton>(&form, "cmdDeleteLayoutLink")->click();
    // No deletes nothing but narrows the list to the site.
    EXPECT_EQ(form.linkPage().recordCount(), 1);
    EXPECT_EQ(stored("o'brien-realty.example", "LAYOUTlinkS").toString(),
              "/layouts/obrien.mdb\r\n/layouts/obrien2.mdb\r\n");

    layouts->item(0)->setSelected(true);
    dialogs.answer(Answer::Yes);
    Child<QPushButton>(&form, "cmdDeleteLayoutLink")->click();
    EXPECT_EQ(stored("o'brien-realty.example", "LAYOUTlinkS").toString(), "/layouts/obrien2.mdb\r\n");

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    Child<QPushButton>(&form, "cmdDelete")->click();
    EXPECT_EQ(dialogs.texts().value(0), "Delete O'BRIEN-REALTY.EXAMPLE.  Are you sure?");
    EXPECT_TRUE(stored("o'brien-realty.example", "WebSite").isNull());
    EXPECT_EQ(stored("WWW.HOMES.EXAMPLE", "WebSite").toString(), "WWW.HOMES.EXAMPLE");
}

TEST_F(SetupFormTest, WithoutALinkFileTheFormOpensWithAnEmptyList)
{
    frmSetup form;
    EXPECT_EQ(form.linkPage().recordCount(), 0);
    EXPECT_EQ(Child<QLabel>(&form, "lblWebSite")->text(), "lblWebSite");
    Child<QCheckBox>(&form, "ckbDeleteLeadingTags")->setChecked(true); // nothing to write
    Child<QPushButton>(&form, "cmdDelete")->click();                   // nothing to ask
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

} // namespace
} // namespace ff
