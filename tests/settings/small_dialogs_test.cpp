// The small dialogs other commands show: the overwrite question, the
// prompt-name pickers, the folder picker and the self-closing notice.
#include "settings/frm_path.h"
#include "settings/frm_pause.h"
#include "settings/frm_prompts.h"
#include "settings/frm_yes_no.h"


#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "common/dialog_results.h"
#include "support/scripted_dialogs.h"

#include "support/form_child.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

using namespace ff;

namespace {

QStringList Selected(const QListWidget* list)
{
    QStringList out;
    for (const QListWidgetItem* item : list->selectedItems())
        out << item->text();
    return out;
}

// A layout in memory with the given prompts.
class Prompts {
public:
    explicit Prompts(const QStringList& names)
    {
        ResetCellGlobals();
        ResetDialogResults();
        for (const QString& name : names)
            gPromptCells->Add(name);
    }
    ~Prompts() { ResetCellGlobals(); }
};

QPushButton* Button(QWidget* form, const char* name)
{
    return form->findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

TEST(YesNoDialog, EachButtonStoresItsAnswerAndTheCloseBoxStoresNone)
{
    const std::pair<const char*, std::int16_t> buttons[] = {
        {"cmdYes", 1}, {"cmdYes2All", 2}, {"cmdNo", 3}, {"cmdNo2All", 4}, {"cmdPrompt", 5}, {"cmdCancel", 6},
    };
    for (const auto& [name, answer] : buttons) {
        SCOPED_TRACE(name);
        gYesNoAnswer = 0;
        frmYesNo form;
        test::Child<QLabel>(&form, "lblOverwrite")->setText(QStringLiteral("Overwrite 12 Main St?"));
        form.show();
        Button(&form, name)->click();
        EXPECT_EQ(gYesNoAnswer, answer);
        EXPECT_FALSE(form.isVisible());
    }
    for (std::int16_t before : {std::int16_t(0), std::int16_t(4)}) {
        gYesNoAnswer = before;
        frmYesNo form;
        form.show();
        form.close();
        EXPECT_EQ(gYesNoAnswer, before);
    }
}

TEST(PromptPicker, ListsEveryOtherPromptWithTheEditedNameShown)
{
    Prompts layout({QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("C")});
    test::ScriptedDialogs dialogs;
    gFormCancelled = -1;
    frmPrompts form(nullptr, QStringLiteral(" B "));
    EXPECT_EQ(test::Items(form.lstPrompts), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_TRUE(Selected(form.lstPrompts).isEmpty());
    EXPECT_EQ(form.lblPromptName->text(), QStringLiteral("B"));
    EXPECT_EQ(gFormCancelled, 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());

    form.lstPrompts->setCurrentRow(1);
    EXPECT_EQ(form.lblPromptName->text(), QStringLiteral("C"));
}

TEST(PromptPicker, APromptNotYetStoredLeavesAllListedAndTheFirstSelected)
{
    Prompts layout({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    frmPrompts form(nullptr, QStringLiteral("NEWPROMPT"));
    EXPECT_EQ(test::Items(form.lstPrompts), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(Selected(form.lstPrompts), QStringList{QStringLiteral("A")});
    EXPECT_EQ(form.lblPromptName->text(), QStringLiteral("A"));
}

TEST(PromptPicker, TwoListPickerStartsOnTheFirstOtherPrompt)
{
    Prompts layout({QStringLiteral("Price"), QStringLiteral("Beds")});
    frmPrompts3 form(nullptr, QStringLiteral("BEDS"));
    EXPECT_EQ(test::Items(form.lstPrompts), QStringList{QStringLiteral("PRICE")});
    EXPECT_EQ(test::Items(form.lstPrompts2), QStringList{QStringLiteral("PRICE")});
    EXPECT_EQ(Selected(form.lstPrompts), QStringList{QStringLiteral("PRICE")});
    EXPECT_EQ(form.lblPromptName->text(), QStringLiteral("PRICE"));
    EXPECT_EQ(form.lblPromptName2->text(), QString());

    form.show();
    Button(&form, "cmdCancel")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(gFormCancelled, -1);
}

TEST(PromptPicker, NoOtherPromptSaysSo)
{
    Prompts layout({QStringLiteral("Price")});
    test::ScriptedDialogs dialogs;
    frmPrompts form(nullptr, QStringLiteral("PRICE"));
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("No other prompts exist at this time.")});
}

TEST(PromptPicker, DeleteAsksAndRemovesThePromptThenListsThemAll)
{
    Prompts layout({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    test::ScriptedDialogs dialogs;
    frmPrompts form(nullptr, QStringLiteral("B"));
    form.lstPrompts->setCurrentRow(1); // C

    dialogs.answer(Answer::No);
    Button(&form, "cmdDelete")->click();
    EXPECT_EQ(gPromptCells->Count(), 3);
    EXPECT_EQ(test::Items(form.lstPrompts), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));

    dialogs.answer(Answer::Yes);
    Button(&form, "cmdDelete")->click();
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Delete C"));
    EXPECT_FALSE(gPromptCells->Item(QStringLiteral("C")));
    EXPECT_EQ(test::Items(form.lstPrompts), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(form.lblPromptName->text(), QStringLiteral("C")) << "the label keeps the deleted name";

    // The label names a prompt no longer there: the collection's notice.
    dialogs.answer(Answer::Yes);
    Button(&form, "cmdDelete")->click();
    EXPECT_EQ(dialogs.messages().back(), QStringLiteral("PromptCell C does not exists - deletion cancelled."));
    EXPECT_EQ(gPromptCells->Count(), 2);
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST(PromptPicker, EditOpensTheRawEditorOnTheNamedPromptOnly)
{
    Prompts layout({QStringLiteral("A"), QStringLiteral("B")});
    QStringList opened;
    const PromptEditorOpener previous =
        InstallPromptEditor([&](QWidget*) { opened << gPromptCell->Name; });
    frmPrompts form(nullptr, QStringLiteral("B"));
    form.lblPromptName->setText(QString());
    Button(&form, "cmdEdit")->click();
    EXPECT_TRUE(opened.isEmpty()) << "an empty label opens nothing";

    form.lstPrompts->setCurrentRow(0);
    Button(&form, "cmdEdit")->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("A")});

    form.lblPromptName->setText(QStringLiteral("GONE"));
    Button(&form, "cmdEdit")->click();
    EXPECT_EQ(opened.size(), 1);
    EXPECT_TRUE(QString(gPromptCell->Name).isEmpty()) << "an unknown name leaves an empty current prompt";
    InstallPromptEditor(previous);
}

TEST(PathPicker, StartsOnAnExistingFolderAndCancelGivesNothing)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("comps.2024/march"));
    const QString folder = QDir(dir.filePath(QStringLiteral("comps.2024/march"))).canonicalPath();

    {
        frmPath form;
        test::Child<QLineEdit>(&form, "txtFilename")->setText(folder);
        form.show();
        EXPECT_EQ(form.currentFolder(), folder);
        EXPECT_EQ(test::Child<QComboBox>(&form, "drvDrive")->currentText(), DriveOfFolder(folder, MountedDrives()));
        test::Child<QPushButton>(&form, "cmdOk")->click();
        EXPECT_EQ(test::Child<QLineEdit>(&form, "txtFilename")->text(), folder);
    }
    {
        frmPath form;
        test::Child<QLineEdit>(&form, "txtFilename")->setText(folder + QStringLiteral("/missing"));
        form.show();
        EXPECT_TRUE(form.currentFolder().isEmpty()) << "a path that does not exist moves nothing";
        test::Child<QPushButton>(&form, "cmdCancel")->click();
        EXPECT_EQ(test::Child<QLineEdit>(&form, "txtFilename")->text(), QString());
    }
    {
        frmPath form;
        test::Child<QLineEdit>(&form, "txtFilename")->setText(folder);
        form.show();
        form.close(); // the close box answers as Cancel
        EXPECT_EQ(test::Child<QLineEdit>(&form, "txtFilename")->text(), QString());
    }
}

TEST(PathPicker, ScrollsToTheStartingFolderAmongManyOthers)
{
    // The starting folder sorts far down a long list of its siblings, which
    // the folder list reads only after it has opened.
    QTemporaryDir dir;
    for (int i = 0; i < 300; ++i)
        QDir(dir.path()).mkdir(QStringLiteral("comps%1").arg(i, 3, 10, QLatin1Char('0')));
    const QString folder = QDir(dir.filePath(QStringLiteral("comps250"))).canonicalPath();

    frmPath form;
    test::Child<QLineEdit>(&form, "txtFilename")->setText(folder);
    form.show();
    auto* list = test::Child<QTreeView>(&form, "DirPath");
    const auto startInView = [&] {
        const QModelIndex current = list->currentIndex();
        return current.isValid() && list->model()->rowCount(current.parent()) == 300
            && list->viewport()->rect().contains(list->visualRect(current));
    };
    EXPECT_TRUE(test::WaitFor(startInView, 10000)) << "the starting folder is out of sight";
    EXPECT_EQ(form.currentFolder(), folder);
}

TEST(PathPicker, AFolderBelongsToTheDeepestDriveHoldingIt)
{
    const QStringList drives{QStringLiteral("/"), QStringLiteral("/media/usb"), QStringLiteral("/media/usb2")};
    EXPECT_EQ(DriveOfFolder(QStringLiteral("/media/usb/comps"), drives), QStringLiteral("/media/usb"));
    EXPECT_EQ(DriveOfFolder(QStringLiteral("/media/usb2"), drives), QStringLiteral("/media/usb2"));
    EXPECT_EQ(DriveOfFolder(QStringLiteral("/media/usb22/x"), drives), QStringLiteral("/"));
    EXPECT_EQ(DriveOfFolder(QStringLiteral("/home/ann"), drives), QStringLiteral("/"));
}

TEST(PauseNotice, ClosesItselfAtItsFirstTick)
{
    {
        frmPause form;
        EXPECT_EQ(form.Timer1.interval(), 1000);
        EXPECT_TRUE(form.Timer1.isActive());
    }
    QPointer<frmPause> form = ShowPause(nullptr, QStringLiteral("Saving"), 10);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Saving"));
    QEventLoop loop;
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(form.isNull());
}
