// The prompt definition dialog shows what the page says as written: page
// text that looks like markup (a site that shows its own tags, "<b>...</b>")
// is neither drawn as markup nor lost, in the labels and their tool tips.
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/prompt_editor_fixture.h"
#include "support/shown_text.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QTextDocument>

namespace ff {
namespace {

using test::PromptEditorTest;

class PromptDialogPageText : public PromptEditorTest {};

TEST_F(PromptDialogPageText, PageTextThatLooksLikeMarkupIsShownAsWritten)
{
    const QString label = QStringLiteral("<b>Sold Price:</b>");
    const QString value = QStringLiteral("<hr class=\"record\">$250,000");
    const auto sold = test::AddWebCell(*gWebCells, QStringLiteral("C5"), 100, 400, label);
    test::AddWebCell(*gWebCells, QStringLiteral("C6"), 300, 400, value, QStringLiteral("B"));
    clickOn(sold);
    frmPromptCellDialog form;
    form.Form_Load();
    const auto& ui = form.ui();

    const struct {
        QLabel* label;
        QString text;
    } shown[] = {
        {ui.lblPromptCellName, QStringLiteral("<B>SOLDPRICE</B>")},
        {ui.lblPromptCellData, label},
        {ui.lblDataCellData, value},
        {ui.lblDataCellApply, value},
        {ui.lblOrvCellData, value},
        {ui.lblOrvCellApply, value},
    };
    for (const auto& s : shown) {
        SCOPED_TRACE(s.label->objectName().toStdString());
        EXPECT_EQ(s.label->text().trimmed(), s.text) << "the page's text reached the label";
        EXPECT_EQ(test::ShownText(s.label).trimmed(), s.text);
    }
    // The tool tips that show a value whole read as the value.
    for (QLabel* whole : {ui.lblDataCellApply, ui.lblOrvCellApply}) {
        QTextDocument tip;
        tip.setHtml(whole->toolTip());
        EXPECT_EQ(tip.toPlainText(), value) << whole->objectName().toStdString();
    }
    form.reject();
}

} // namespace
} // namespace ff
