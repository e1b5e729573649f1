// The about box, the folder picker and the small dialogs as a person meets
// them on a 1280x800 screen: each opens at a size that shows all its
// buttons, lists and captions whole.
#include "settings/frm_about_box.h"
#include "settings/frm_close_debug.h"
#include "settings/frm_path.h"
#include "settings/frm_pause.h"
#include "settings/frm_prompts.h"
#include "settings/frm_yes_no.h"

#include "cells/cell_globals.h"
#include "cells/prompt_cells.h"
#include "support/form_child.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"
#include "support/window_fit.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QPointer>

namespace ff::test {
namespace {

// Joins the reported controls one per line for the failure message.
std::string Faults(const QStringList& faults) { return faults.join(QLatin1Char('\n')).toStdString(); }

// Shows the form as a person first meets it and expects no control cut off; on failure it asks
// again, so the list can be printed under the form's object name.
void ExpectWhole(QWidget& form)
{
    ShowAsOpened(&form);
    EXPECT_EQ(ControlsOutOfView(&form), QStringList())
        << form.objectName().toStdString() << ":\n" << Faults(ControlsOutOfView(&form));
}

TEST(SettingsWindowSizes, TheAboutBoxShowsTheProgramsPictureAndAllItsTexts)
{
    TempDriveRoot root;
    QMainWindow mainWindow;
    QPointer<frmAboutBox> box = ShowAboutBox(&mainWindow);
    // ShowAboutBox hands back a QPointer, which is null if the box is already gone, so the checks
    // below stop here.
    ASSERT_TRUE(box);
    ExpectWhole(*box);
    const QLabel* picture = Child<QLabel>(box.data(), "Image1");
    ASSERT_FALSE(picture->pixmap().isNull()) << "the about box has no picture";
    // A picture, not an empty square: some of it is drawn.
    const QImage drawn = picture->pixmap().toImage();
    // Counts the pixels with any opacity; more than half must be drawn for the picture to pass.
    int painted = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            painted += qAlpha(drawn.pixel(x, y)) > 0;
    EXPECT_GT(painted, drawn.width() * drawn.height() / 2);
    EXPECT_TRUE(picture->isVisible());
    delete box.data();
}

TEST(SettingsWindowSizes, TheFolderPickerAndTheSmallDialogsShowEveryControl)
{
    TempDriveRoot root;
    ScriptedDialogs dialogs;
    ResetCellGlobals();
    // The long second name gives the prompt forms an entry whose text must still fit.
    for (const char* name : {"LIST PRICE", "SALE PRICE/GROSS LIVING AREA", "BEDROOMS"})
        gPromptCells->Add(QString::fromLatin1(name));
    {
        frmPath form;
        // Fills the field with the real temporary path, so the folder picker is measured holding a
        // long path.
        Child<QLineEdit>(&form, "txtFilename")->setText(root.path());
        ExpectWhole(form);
    }
    {
        frmYesNo form;
        // A long street address in the caption checks that the label is wide enough for it.
        Child<QLabel>(&form, "lblOverwrite")->setText(QStringLiteral("Overwrite 1234 Long Meadow Road?"));
        ExpectWhole(form);
    }
    {
        frmPrompts form(nullptr, QStringLiteral("BEDROOMS"));
        ExpectWhole(form);
    }
    {
        frmPrompts3 form(nullptr, QStringLiteral("BEDROOMS"));
        ExpectWhole(form);
    }
    {
        QMainWindow mainWindow;
        frmProPassword form(&mainWindow);
        ExpectWhole(form);
    }
    {
        frmPause form;
        ExpectWhole(form);
    }
    {
        frmCloseDebug form;
        ExpectWhole(form);
    }
    ResetCellGlobals();
}

} // namespace
} // namespace ff::test
