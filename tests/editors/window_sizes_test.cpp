// The editors' windows as a person meets them on a 1280x800 screen: each
// opens at a size that shows all its buttons, lists and boxes, and the
// prompt definition dialog keeps its size while it is open and from one
// opening to the next.
#include "prompt_editor_fixture.h"

#include "editors/frm_data_overwrite.h"
#include "editors/frm_edit_layout_link.h"
#include "editors/frm_extract.h"
#include "editors/frm_import_prompt.h"
#include "editors/frm_name.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/frm_prompt_cell_rename.h"
#include "editors/frm_prompt_edit.h"
#include "editors/frm_rule.h"
#include "editors/frm_rules_list.h"
#include "editors/frm_rules_list_double.h"
#include "editors/frm_translate.h"
#include "editors/frm_vrn_forms.h"
#include "support/window_fit.h"
#include "ui_frm_prompt_cell_dialog.h"
#include "ui_frm_prompt_edit.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace ff::test {
namespace {

std::string Faults(const QStringList& faults) { return faults.join(QLatin1Char('\n')).toStdString(); }

class EditorWindowSizes : public PromptEditorTest {
protected:
    // Opens the prompt definition dialog on `cell` as a page click does and
    // hands it, shown at its first size, to `user`.
    void openDialog(const std::shared_ptr<webcell>& cell, const std::function<void(frmPromptCellDialog&)>& user)
    {
        clickOn(cell);
        PromptCellDialogRunner runner([&](frmPromptCellDialog& form) {
            ShowAsOpened(&form);
            user(form);
            form.ui().imaCancel->click();
        });
        runner.exec();
    }
};

TEST_F(EditorWindowSizes, ThePromptDialogShowsEveryControlOnBothTabs)
{
    openDialog(listPrice, [](frmPromptCellDialog& form) {
        for (int tab : {0, 1}) {
            form.ui().TabTarget->setCurrentIndex(tab);
            ShowAsOpened(&form);
            EXPECT_EQ(ControlsOutOfView(&form), QStringList()) << "tab " << tab << ":\n" << Faults(ControlsOutOfView(&form));
        }
    });
}

TEST_F(EditorWindowSizes, ThePromptDialogKeepsItsSizeWhileOpenAndBetweenOpenings)
{
    QSize first;
    openDialog(listPrice, [&](frmPromptCellDialog& form) {
        first = form.size();
        QCheckBox* constants = form.ui().ckbDefineConstants;
        constants->click();
        ShowAsOpened(&form);
        ASSERT_TRUE(form.ui().cmdConstants->isVisible()) << "Define Constants shows Save Constants";
        EXPECT_EQ(form.size(), first) << "ticking Define Constants resized the dialog";
        EXPECT_EQ(ControlsOutOfView(&form), QStringList()) << Faults(ControlsOutOfView(&form));
        constants->click();
        ShowAsOpened(&form);
        EXPECT_EQ(form.size(), first);
    });

    // A label whose page text is long, with a long unbroken word, opens the
    // dialog at the same size and shows its lists whole.
    const auto remarks = AddWebCell(*gWebCells, QStringLiteral("C9"), 100, 400,
                                    QStringLiteral("Remarks: https://listings.example.com/property/"
                                                   "12-oak-street-springfield-il-62704-single-family-home"
                                                   " charming colonial with updated kitchen and baths"));
    openDialog(remarks, [&](frmPromptCellDialog& form) {
        EXPECT_EQ(form.size(), first) << "the second opening has another size";
        EXPECT_EQ(ControlsOutOfView(&form), QStringList()) << Faults(ControlsOutOfView(&form));
    });
}

TEST_F(EditorWindowSizes, TheRawPromptEditorShowsItsCommandsAndLists)
{
    clickOn(listPrice);
    frmPromptEdit form;
    form.Form_Load();
    ShowAsOpened(&form);
    EXPECT_LE(form.width(), kSmallScreen.width() - kFrameAllowance.width());
    EXPECT_LE(form.height(), kSmallScreen.height() - kFrameAllowance.height());
    // The commands and the prompt list beside the boxes, and the lists of
    // the prompt and its Databook targets; the report cell's panel lies
    // beyond, a scroll to the right.
    Ui::frmPromptEdit& ui = form.ui();
    const QWidget* mustShow[] = {ui.cmdOk, ui.cmdCancel, ui.CmdDelete, ui.cmdPromptSwapUp, ui.cmdPromptSwapDown,
                                 ui.cmdDeletePromptCell, ui.lstPromptName, ui.lstPromptRuleNames,
                                 ui.lstPromptCellRules, ui.lstDataCellNames, ui.lstOrvCellNames,
                                 ui.cmdDeletePromptRule, ui.lstDataRuleNames, ui.lstDataRules,
                                 ui.cmdDeleteDataRule, ui.txtName, ui.txtDataCellName};
    for (const QWidget* control : mustShow)
        EXPECT_EQ(VisiblePart(control, &form), QRect(control->mapTo(&form, QPoint(0, 0)), control->size()))
            << control->objectName().toStdString() << " is out of view";
}

// A prompt named from a long page text (a block of style text with no
// blank in it) is shown in the window at the size it opened with, its
// panels in view, and so are the prompts shown after it.
TEST_F(EditorWindowSizes, TheRawPromptEditorKeepsItsSizeForALongPromptName)
{
    clickOn(listPrice);
    const QString junk = QStringLiteral(".consent-layer{position:fixed;inset:0;z-index:9999;"
                                        "background:rgba(0,0,0,.6)}.consent-layer__box{max-width:640px;"
                                        "margin:10vh auto;padding:24px;border-radius:8px;background:#fff}"
                                        ".consent-layer__accept{float:right;font-weight:700;color:#1a3c6e}");
    ASSERT_GE(junk.size(), 200);
    ASSERT_TRUE(gPromptCells->Add(junk));
    frmPromptEdit form;
    form.Form_Load();
    ShowAsOpened(&form);
    const QSize opened = form.size();
    Ui::frmPromptEdit& ui = form.ui();
    for (int row : {1, 0}) {
        emit ui.lstPromptName->itemClicked(ui.lstPromptName->item(row));
        ShowAsOpened(&form);
        EXPECT_EQ(form.size(), opened) << "row " << row;
        for (const QWidget* control : {static_cast<QWidget*>(ui.lstPromptName), static_cast<QWidget*>(ui.txtName),
                                       static_cast<QWidget*>(ui.lstDataCellNames), static_cast<QWidget*>(ui.cmdOk)})
            EXPECT_EQ(VisiblePart(control, &form), QRect(control->mapTo(&form, QPoint(0, 0)), control->size()))
                << control->objectName().toStdString() << " is out of view, row " << row;
    }
}

TEST_F(EditorWindowSizes, TheRuleAndSmallEditorDialogsShowEveryControl)
{
    const auto check = [](QDialog&& form) {
        ShowAsOpened(&form);
        EXPECT_EQ(ControlsOutOfView(&form), QStringList())
            << form.objectName().toStdString() << ":\n" << Faults(ControlsOutOfView(&form));
    };
    check(frmRule());
    check(frmRulesList());
    check(frmRulesListDouble());
    check(frmExtract());
    check(frmTranslate());
    check(frmName());
    check(frmVrnForms());
    check(frmDataOverWrite());
    check(frmImportPrompt());
    check(frmPromptCellRename());
    check(frmEditLayoutLink());
}

} // namespace
} // namespace ff::test
