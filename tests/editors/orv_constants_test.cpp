// Constant report cells: typing fixed values into the form-field grid and
// saving them as report cells whose rules put the value in place of what
// the page gives.
#include "appraisal_link/orv_field_grid.h"
#include "cells/cell_rule_application.h"
#include "cells/rule_names.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/orv_constants.h"
#include "editors/prompt_editor_fixture.h"
#include "layouts/layout_load.h"
#include "layouts/layout_save.h"
#include "platform/controls/flex_grid.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QKeyEvent>
#include <QTemporaryDir>

namespace ff {
namespace {

using test::PromptEditorTest;
using test::Descriptions;

// The catalogue's "CLEAR RESULTS" as the construction builds it: no
// parameter to ask for.
std::shared_ptr<Rule> BuildFromCatalogue(const QString& description, rules& among)
{
    auto rule = std::make_shared<Rule>();
    rule->Name = NewRuleName(among);
    rule->Description = description;
    rule->ruletype = QStringLiteral("FUNCTION");
    return rule;
}

class OrvConstantsTest : public PromptEditorTest {
protected:
    void SetUp() override
    {
        PromptEditorTest::SetUp();
        open(listPrice);
        session->ShowOrvFieldGrid();
    }
    int row(const QString& description) const
    {
        for (int i = 0; i < session->msfOrv.size(); ++i)
            if (session->msfOrv[i].description == description)
                return i;
        ADD_FAILURE() << "no grid row " << description.toStdString();
        return -1;
    }
    OrvConstantsEditor constants(RuleBuilder build = BuildFromCatalogue) { return {*session, std::move(build)}; }
};

TEST_F(OrvConstantsTest, SavingAConstantMakesAReportCellThatGivesTheValue)
{
    PromptEditorSession& s = *session;
    ASSERT_GT(s.msfOrv.size(), 2);
    constants().ckbDefineConstants_Click(1);
    EXPECT_EQ(s.orvConstantRow, 0);
    const int bedrooms = row(QStringLiteral("Bedrooms"));
    s.PlaceOrvConstantEditor(bedrooms);
    s.txtorvConstant = QStringLiteral("3");
    constants().txtorvConstant_KeyDown(kKeyEnter);
    EXPECT_EQ(s.msfOrv[bedrooms].value, QStringLiteral("3"));
    EXPECT_EQ(s.orvConstantRow, bedrooms + 1);

    constants().cmdConstants_Click();
    const std::shared_ptr<orvcell> cell = gPromptCell->Orvcells()->Item(QStringLiteral("BEDROOM"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->TargetField, QStringLiteral("BEDROOM"));
    EXPECT_EQ(Descriptions(*cell->rules()), (QStringList{QStringLiteral("CLEAR RESULTS"),
                                                         QStringLiteral("APPEND CHARACTER(S)")}));
    EXPECT_EQ(cell->rules()->itemnumber(2)->Parameter1, QStringLiteral("3"));
    EXPECT_NE(QString(cell->rules()->itemnumber(1)->Name), QString(cell->rules()->itemnumber(2)->Name));
    EXPECT_EQ(RulesApplied(*cell), QStringLiteral("3")); // whatever the page gives
    EXPECT_TRUE(boxes.messages().isEmpty());
    // Only the row with a value made a report cell.
    EXPECT_FALSE(gPromptCell->Orvcells()->Item(QStringLiteral("GLA")));

    // Saved again, the field is this prompt's already: nothing changes.
    const QString firstKey = cell->rules()->itemnumber(1)->Name;
    constants().cmdConstants_Click();
    EXPECT_EQ(cell->rules()->Count(), 2);
    EXPECT_EQ(QString(cell->rules()->itemnumber(1)->Name), firstKey);
}

TEST_F(OrvConstantsTest, TheEditorWritesOnlyWhenItMoves)
{
    PromptEditorSession& s = *session;
    const int last = static_cast<int>(s.msfOrv.size()) - 1;
    struct Case {
        int from;
        int key;
        int to;
        bool written;
    } cases[] = {
        {0, kKeyUp, 0, false},        // Up on the first row
        {last, kKeyDown, last, false}, // Down on the last row
        {last, kKeyEnter, last, true}, // Enter on the last row writes and stays
        {1, kKeyUp, 0, true},
        {1, kKeyDown, 2, true},
        {1, 'A', 1, false},            // any other key only edits the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        for (auto& gridRow : s.msfOrv)
            gridRow.value.clear();
        s.PlaceOrvConstantEditor(c.from);
        s.txtorvConstant = QStringLiteral("x");
        constants().txtorvConstant_KeyDown(c.key);
        EXPECT_EQ(s.orvConstantRow, c.to);
        EXPECT_EQ(s.msfOrv[c.from].value, c.written ? QStringLiteral("x") : QString());
    }
}

TEST_F(OrvConstantsTest, AFieldOfAnotherPromptIsNamedAndSkipped)
{
    // "Address:" reports GLA already.
    gPromptCells->Add(QStringLiteral("OTHER"))->Orvcells()->Add(QStringLiteral("GLA"));
    session->msfOrv[row(QStringLiteral("Gross Living Area"))].value = QStringLiteral("1500");
    constants().cmdConstants_Click();
    EXPECT_EQ(boxes.messages(), QStringList{QStringLiteral("GLA is already referenced in OTHER")});
    EXPECT_FALSE(gPromptCell->Orvcells()->Item(QStringLiteral("GLA")));
}

TEST_F(OrvConstantsTest, CopyToDataGivesTheDataCellCopiesUnderItsOwnKeys)
{
    PromptEditorSession& s = *session;
    s.ckbcopyToDatabook = 1;
    s.msfOrv[row(QStringLiteral("Bedrooms"))].value = QStringLiteral("3");
    constants().cmdConstants_Click();
    const std::shared_ptr<orvcell> report = gPromptCell->Orvcells()->Item(QStringLiteral("BEDROOM"));
    const std::shared_ptr<datacell> data = gPromptCell->datacells()->Item(QStringLiteral("BEDROOM"));
    ASSERT_TRUE(report && data);
    ASSERT_EQ(data->rules()->Count(), 2);
    EXPECT_EQ(Descriptions(*data->rules()), Descriptions(*report->rules()));
    for (int i = 1; i <= 2; ++i) {
        const QString key = data->rules()->itemnumber(i)->Name;
        EXPECT_EQ(QString(report->rules()->itemnumber(i)->Name), key);
        // The report list's lines carry that key: the rule is found by it.
        EXPECT_EQ(report->rules()->Item(key), report->rules()->itemnumber(i));
    }
    EXPECT_EQ(data->rules()->itemnumber(2)->Parameter1, QStringLiteral("3"));
}

TEST_F(OrvConstantsTest, WithoutTheCatalogueRuleTheCellIsSavedWithoutRules)
{
    session->msfOrv[row(QStringLiteral("Bedrooms"))].value = QStringLiteral("3");
    constants([](const QString&, rules&) { return std::shared_ptr<Rule>(); }).cmdConstants_Click();
    const std::shared_ptr<orvcell> cell = gPromptCell->Orvcells()->Item(QStringLiteral("BEDROOM"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->rules()->Count(), 0);
}

// The real form: the check box shows the editor over the first value cell, a
// click on the grid moves it, typing and Enter write the cell, and "Save
// Constants" makes a report cell that a saved and loaded layout keeps.
using OrvConstantsForm = PromptEditorTest;

void Key(QWidget* to, int qtKey, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(to, &release);
}

TEST_F(OrvConstantsForm, TheEditorOverTheGridMakesAConstantCellThatTheLayoutKeeps)
{
    clickOn(listPrice);
    const QString promptName = gPromptCell->Name;
    frmPromptCellDialog form;
    form.Form_Load();
    form.resize(1200, 900);
    form.show();
    FlexGrid& grid = *form.ui().msfOrv;
    QLineEdit* editor = form.ui().txtorvConstant;
    const auto cellRect = [&](int row) { return grid.visualRect(grid.model()->index(row, 1)); };
    const int bedrooms = static_cast<int>(form.session().msfOrv.indexOf(
        PromptEditorSession::GridRow{QStringLiteral("Bedrooms"), {}, false}));
    ASSERT_GT(bedrooms, 0);
    ASSERT_TRUE(form.ui().ckbDefineConstants->isEnabled());
    EXPECT_TRUE(form.ui().cmdConstants->isHidden());
    EXPECT_TRUE(editor->isHidden());

    // Ticked: the editor lies over the first field's value and has the focus.
    form.ui().ckbDefineConstants->click();
    EXPECT_FALSE(form.ui().cmdConstants->isHidden());
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->mapTo(&grid, QPoint()), grid.viewport()->mapTo(&grid, cellRect(0).topLeft()));
    EXPECT_EQ(editor->size(), cellRect(0).size());
    EXPECT_EQ(form.focusWidget(), editor);

    // A click on the grid only moves the editor: no report cell is made.
    const QStringList before = PromptEditorSession::OrvCellNames(*gPromptCell);
    emit grid.cellClicked(bedrooms, 1);
    EXPECT_EQ(editor->mapTo(&grid, QPoint()), grid.viewport()->mapTo(&grid, cellRect(bedrooms).topLeft()));
    EXPECT_EQ(PromptEditorSession::OrvCellNames(*gPromptCell), before);

    Key(editor, Qt::Key_3, QStringLiteral("3"));
    EXPECT_EQ(editor->text(), QStringLiteral("3"));
    EXPECT_NE(grid.TextMatrix(bedrooms, 1), QStringLiteral("3")); // typing alone writes nothing
    Key(editor, Qt::Key_Return);
    EXPECT_EQ(grid.TextMatrix(bedrooms, 1), QStringLiteral("3"));
    EXPECT_EQ(editor->mapTo(&grid, QPoint()), grid.viewport()->mapTo(&grid, cellRect(bedrooms + 1).topLeft()));
    EXPECT_TRUE(form.isVisible()); // Enter stayed with the editor

    form.ui().cmdConstants->click();
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form.ui().lstOrvCellNames->findItems(QStringLiteral("BEDROOM"), Qt::MatchExactly).size() == 1);
    form.ui().imaOk->click();
    ASSERT_TRUE(form.unloaded());

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("constants.mdb"));
    SaveLayoutFile(file, LayoutContent{gPromptCells.get(), std::make_shared<ProfileCells>(),
                                       std::make_shared<ProfileCells>(), false});
    std::shared_ptr<PromptCells> loaded;
    LayoutFile2PromptCells2(loaded, file);
    ASSERT_TRUE(loaded);
    const std::shared_ptr<PromptCell> prompt = loaded->Item(promptName);
    ASSERT_TRUE(prompt);
    const std::shared_ptr<orvcell> cell = prompt->Orvcells()->Item(QStringLiteral("BEDROOM"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(Descriptions(*cell->rules()),
              (QStringList{QStringLiteral("CLEAR RESULTS"), QStringLiteral("APPEND CHARACTER(S)")}));
    EXPECT_EQ(cell->rules()->itemnumber(2)->Parameter1, QStringLiteral("3"));
    EXPECT_EQ(RulesApplied(*cell), QStringLiteral("3"));
}

} // namespace
} // namespace ff
