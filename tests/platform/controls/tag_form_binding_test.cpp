/*
 * Tests how form controls are bound to INI settings through their tags, under a temporary drive
 * root. <WINDIR> tags land in the root's Windows folder and <APPRAISEDIR> tags in its Appraise
 * folder. A tag names a file, a section and a key, then a default after the bar; ### in a key
 * stands for the numbered keys of a list. TagLoadForm fills each tagged control from its key or
 * its default, and TagSaveForm writes the values back. The single-control readers and the list
 * saver are also checked on their own, including how they report bad input.
 */
#include "common/app_error.h"
#include "common/ini_file.h"
#include "common/system_folders.h"
#include "platform/controls/control_tag.h"
#include "platform/controls/control_values.h"
#include "platform/controls/list_control.h"
#include "platform/controls/tag_form_binding.h"
#include "support/scripted_dialogs.h"
#include "support/shown_text.h"
#include "support/temp_drive_root.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace ff;
using ff::test::ScriptedDialogs;
using ff::test::TempDriveRoot;

namespace {

// A small settings form: one bound control of each kind, and one unbound.
struct Form {
    QWidget widget;
    QLineEdit* txtDebug = new QLineEdit(&widget);
    QLabel* lblNote = new QLabel(&widget);
    QRadioButton* optSales = new QRadioButton(&widget);
    QRadioButton* optListings = new QRadioButton(&widget);
    QCheckBox* ckbAutoExit = new QCheckBox(&widget);
    QListWidget* lstWebSites = new QListWidget(&widget);
    QComboBox* cboUrl = new QComboBox(&widget);
    QLineEdit* txtFree = new QLineEdit(&widget);
    int autoExitClicks = 0;

    Form()
    {
        SetTag(txtDebug, "<WINDIR>FFERRY.INI[PREFERENCES]CloseDebugProcess|Debug Window");
        SetTag(lblNote, "<APPRAISEDIR>FFERRY.INI[PREFERENCES]Note|no note");
        SetTag(optSales, "<APPRAISEDIR>FFERRY.INI[COMPTYPE]SALES|1");
        SetTag(optListings, "<APPRAISEDIR>FFERRY.INI[COMPTYPE]LISTINGS|0");
        SetTag(ckbAutoExit, "<WINDIR>FFERRY.INI[PREFERENCES]AUTOEXIT|0");
        SetTag(lstWebSites, "<WINDIR>FFERRY.INI[WebSites]WebSite###|");
        // Two tags begin with XYF|. cboUrl still loads and saves its numbered keys, while txtFree,
        // with nothing after the bar, is the unbound control that must write nothing.
        SetTag(cboUrl, "XYF|<WINDIR>FIELDFERRY.INI[URL]SETTINGS###|");
        SetTag(txtFree, "XYF|");
        // Counts clicks so a test can see whether setting the value from code runs the handler.
        OnClick(ckbAutoExit, [this] { ++autoExitClicks; });
    }
};

class TagFormBinding : public ::testing::Test {
protected:
    void SetUp() override { WindowsVersionName(); }
    TempDriveRoot root;
    QString ini() const { return root.file("Windows/FFERRY.INI"); }
    QString appraiseIni() const { return root.file("Appraise/FFERRY.INI"); }
};

} // namespace

TEST_F(TagFormBinding, MissingKeysGiveTheTagDefaults)
{
    Form f;
    TagLoadForm(&f.widget);
    EXPECT_EQ(f.txtDebug->text(), "Debug Window");
    EXPECT_EQ(f.lblNote->text(), "no note");
    EXPECT_TRUE(f.optSales->isChecked());
    EXPECT_FALSE(f.optListings->isChecked());
    EXPECT_EQ(CheckValue(f.ckbAutoExit), 0);
    EXPECT_EQ(f.lstWebSites->count(), 0);
    EXPECT_EQ(f.cboUrl->count(), 0);
    EXPECT_FALSE(QFile::exists(ini())) << "loading writes nothing";
}

TEST_F(TagFormBinding, LoadChangeSaveReloadRoundTrips)
{
    // One URL is stored first, so the load can be seen reading it (count 1) and the save adding a
    // second.
    IniWrite(root.file("Windows/FIELDFERRY.INI"), "URL", "SETTINGS001", "http://a.example/");
    {
        Form f;
        TagLoadForm(&f.widget);
        EXPECT_EQ(f.cboUrl->count(), 1);
        f.txtDebug->setText("Mine");
        f.lblNote->setText("a note");
        SetOptionValue(f.optListings, true);
        // Value 2 is the greyed state, which the checks below expect to be stored and reloaded as
        // plain checked.
        SetCheckValue(f.ckbAutoExit, 2);
        f.lstWebSites->addItems({"one.com", "two.com"});
        f.cboUrl->addItem("http://b.example/");
        f.txtFree->setText("not bound");
        TagSaveForm(&f.widget);
    }
    EXPECT_EQ(IniRead(ini(), "PREFERENCES", "AUTOEXIT", ""), "1") << "greyed is saved as 1";
    // Turning optListings on turned optSales off, and each option writes its own key: SALES 0 and
    // LISTINGS 1.
    EXPECT_EQ(IniRead(appraiseIni(), "COMPTYPE", "SALES", ""), "0");
    EXPECT_EQ(IniRead(appraiseIni(), "COMPTYPE", "LISTINGS", ""), "1");
    Form g;
    TagLoadForm(&g.widget);
    EXPECT_EQ(g.txtDebug->text(), "Mine");
    EXPECT_EQ(g.lblNote->text(), "a note");
    EXPECT_FALSE(g.optSales->isChecked());
    EXPECT_TRUE(g.optListings->isChecked());
    EXPECT_EQ(CheckValue(g.ckbAutoExit), 1) << "a greyed box comes back checked";
    EXPECT_EQ(g.autoExitClicks, 1) << "setting the value from code ran the Click handler";
    EXPECT_EQ(ListControl(g.lstWebSites).List(1), "two.com");
    ASSERT_EQ(g.cboUrl->count(), 2);
    EXPECT_EQ(g.cboUrl->itemText(1), "http://b.example/");
    EXPECT_TRUE(g.txtFree->text().isEmpty());
    const QStringList files = QDir(root.file("Windows")).entryList(QDir::Files);
    EXPECT_EQ(files, QStringList({"FFERRY.INI", "FIELDFERRY.INI"})) << "unbound controls wrote nothing";
}

// A stored value that looks like markup is shown, and saved back, as written.
TEST_F(TagFormBinding, ALabelShowsItsStoredValueAsWritten)
{
    const QString note = QStringLiteral("<hr class=\"record\">");
    IniWrite(appraiseIni(), "PREFERENCES", "Note", note);
    Form f;
    TagLoadForm(&f.widget);
    // ShownText checks what the label displays, so markup in the value must appear as characters
    // rather than be rendered.
    EXPECT_EQ(ff::test::ShownText(f.lblNote), note);
    TagSaveForm(&f.widget);
    EXPECT_EQ(IniRead(appraiseIni(), "PREFERENCES", "Note", ""), note);
}

TEST_F(TagFormBinding, OptionAndCheckBoxValuesByTheStoredText)
{
    struct Case {
        const char* stored;
        bool option;
        int check;
    } cases[] = {
        {"", true, 0}, {"1", true, 1}, {"yes", true, 0}, {"00", true, 0}, {" 0 ", false, 0},
        {"0", false, 0}, {"2", true, 2}, {"1.5", true, 2}, {"2.5", true, 2},
    };
    for (const Case& c : cases) {
        IniWrite(appraiseIni(), "COMPTYPE", "SALES", c.stored);
        IniWrite(ini(), "PREFERENCES", "AUTOEXIT", c.stored);
        Form f;
        // Each case first sets the opposite state, so the check can pass only if the read itself
        // sets the option.
        SetOptionValue(f.optSales, !c.option);
        ErrTagReadOptionTag(f.optSales);
        ErrTagReadBkBoxTag(f.ckbAutoExit);
        // Expected: the option is off only for text that trims to exactly 0, so 00 and yes leave
        // it on. The box takes numbers and rounds them: 1.5 and 2.5 both give 2, so halves do not
        // simply round up. Text that is not a number gives 0.
        EXPECT_EQ(f.optSales->isChecked(), c.option) << c.stored;
        EXPECT_EQ(CheckValue(f.ckbAutoExit), c.check) << c.stored;
    }
    // A value that rounds to no check-box state is refused (error 380).
    IniWrite(ini(), "PREFERENCES", "AUTOEXIT", "3");
    Form f;
    EXPECT_THROW(ErrTagReadBkBoxTag(f.ckbAutoExit), AppError);
}

TEST_F(TagFormBinding, SeveralOptionsStoredOnLeaveTheLastOneOn)
{
    IniWrite(appraiseIni(), "COMPTYPE", "SALES", "1");
    IniWrite(appraiseIni(), "COMPTYPE", "LISTINGS", "1");
    Form f;
    // Both keys hold 1, and only one option in the group can stay on; the expected survivor is the
    // later control, optListings.
    TagLoadForm(&f.widget);
    EXPECT_FALSE(f.optSales->isChecked());
    EXPECT_TRUE(f.optListings->isChecked());
}

TEST_F(TagFormBinding, AListWithABlankThirdItemReloadsAsTwo)
{
    Form f;
    f.lstWebSites->addItems({"a.com", "b.com", "  ", "d.com"});
    // All four items are saved, the blank one too, but the reload keeps only the two items before
    // the blank.
    TagSaveList(f.lstWebSites);
    EXPECT_EQ(IniRead(ini(), "WebSites", "WebSite004", ""), "d.com") << "every item is saved";
    TagLstreadIni(f.lstWebSites);
    ASSERT_EQ(f.lstWebSites->count(), 2);
    EXPECT_EQ(f.lstWebSites->item(1)->text(), "b.com");
}

// The list's numbered keys are rewritten; another key of its section stays.
TEST_F(TagFormBinding, SavingAListRewritesItsKeys)
{
    IniWrite(ini(), "WebSites", "WebSite001", "old1.com");
    IniWrite(ini(), "WebSites", "WebSite002", "old2.com");
    IniWrite(ini(), "WebSites", "Chosen", "x");
    IniWrite(ini(), "Other", "Keep", "1");
    Form f;
    f.lstWebSites->addItem("  new.com ");
    TagSaveList(f.lstWebSites);
    EXPECT_EQ(IniRead(ini(), "WebSites", "WebSite001", ""), "new.com") << "(read back trimmed)";
    // The old WebSite002 is removed because the list now has one item. Chosen, which is not a
    // numbered key, and the Other section are left alone.
    EXPECT_EQ(IniRead(ini(), "WebSites", "WebSite002", "gone"), "gone");
    EXPECT_EQ(IniRead(ini(), "WebSites", "Chosen", "gone"), "x");
    EXPECT_EQ(IniRead(ini(), "Other", "Keep", ""), "1");
    TagLstreadIni(f.lstWebSites);
    EXPECT_EQ(f.lstWebSites->item(0)->text(), "new.com") << "loaded items are trimmed";
}

TEST_F(TagFormBinding, LabelsStayOutOfTheNoLabelsSave)
{
    Form f;
    f.lblNote->setText("shown only");
    f.txtDebug->setText("kept");
    TagSaveFormNoLabels(&f.widget);
    EXPECT_EQ(IniRead(appraiseIni(), "PREFERENCES", "Note", "absent"), "absent");
    EXPECT_EQ(IniRead(ini(), "PREFERENCES", "CloseDebugProcess", ""), "kept");
}

TEST_F(TagFormBinding, WrongKindForTheTextReaderIsReported)
{
    ScriptedDialogs dialogs;
    Form f;
    // The check box gets a tag whose default is 1, so a reader that applied the value anyway would
    // leave it checked; it must stay 0.
    SetTag(f.ckbAutoExit, "<WINDIR>FFERRY.INI[PREFERENCES]AUTOEXIT|1");
    ErrTagReadTag(f.ckbAutoExit);
    EXPECT_EQ(dialogs.messages(), QStringList{"invalid tag type of object sent"});
    EXPECT_EQ(CheckValue(f.ckbAutoExit), 0);
}

TEST_F(TagFormBinding, TooLongAListIsRefusedAndTheStoredListKept)
{
    ScriptedDialogs dialogs;
    Form f;
    f.lstWebSites->addItem("kept.com");
    TagSaveList(f.lstWebSites);
    // The key now has a single #, and the list holds eleven items. The save is refused with one
    // message, and WebSite001 still holds the earlier kept.com.
    SetTag(f.lstWebSites, "<WINDIR>FFERRY.INI[WebSites]WebSite#|");
    for (int i = 0; i < 10; ++i)
        f.lstWebSites->addItem(QString::number(i));
    TagSaveList(f.lstWebSites);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(IniRead(ini(), "WebSites", "WebSite001", ""), "kept.com");
}

TEST_F(TagFormBinding, ABadSettingsFileDoesNotCrashTheForm)
{
    // A folder with the INI file's name means the file can be neither read nor written. Loading
    // still gives the defaults, while saving throws.
    QDir().mkpath(ini()); // a folder where the file should be
    Form f;
    TagLoadForm(&f.widget);
    EXPECT_EQ(f.txtDebug->text(), "Debug Window");
    f.txtDebug->setText("x");
    EXPECT_THROW(TagSaveForm(&f.widget), AppError) << "the failed write is reported to the caller";
}
