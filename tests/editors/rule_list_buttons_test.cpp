// The rule-list buttons of the real prompt definition dialog act on the
// line the user selected.
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/prompt_editor_fixture.h"
#include "support/temp_drive_root.h"
#include "ui_frm_prompt_cell_dialog.h"

namespace ff {
namespace {

using test::PromptEditorTest;

// The real dialog's Up and Delete buttons act on the selected line. Keys K1 and K2 stay where they
// are while their rules' contents swap, so every check reads a description by its key.
TEST_F(PromptEditorTest, TheUpButtonMovesTheSelectedLinesRule)
{
    test::TempDriveRoot root;
    clickOn(listPrice);
    frmPromptCellDialog form;
    form.Form_Load();
    rules& own = *gDataCell->rules();
    own.Add(QStringLiteral("K1"))->Description = QStringLiteral("TRIM");
    own.Add(QStringLiteral("K2"))->Description = QStringLiteral("UPPERCASE");
    // Rules added after Form_Load reach the list only once the cell is displayed again and the
    // session is shown.
    form.session().DisplayDataCell(gDataCell);
    form.showSession();

    form.ui().lstDataRules->setCurrentRow(1);
    form.ui().imaDataRuleUp->click();
    EXPECT_EQ(own.Item(QStringLiteral("K1"))->Description, QStringLiteral("UPPERCASE"));
    EXPECT_EQ(own.Item(QStringLiteral("K2"))->Description, QStringLiteral("TRIM"));
    EXPECT_EQ(form.ui().lstDataRules->currentRow(), 0);
    EXPECT_EQ(form.ui().lstDataRules->item(0)->text(), QStringLiteral("UPPERCASE "));

    // After the move, row 0 is the selected line and holds K1's rule, so K1 is the key that goes.
    form.ui().imaDeleteDataRule->click();
    EXPECT_FALSE(own.Item(QStringLiteral("K1")));
    form.reject();
}

} // namespace
} // namespace ff
