// The Appraisal tab of the prompt definition dialog over the built-in field
// map: the open report's form type settled (main window, appraisal program,
// chooser), the form-field grid, a row click adding and removing a report
// cell, saving and deleting report cells, the comparable types and the tab
// strip.
#include "appraisal_link/orv_field_grid.h"
#include "editors/frm_prompt_cell_dialog.h"
#include "editors/prompt_editor_fixture.h"
#include "support/report_peer_process.h"
#include "support/temp_drive_root.h"
#include "support/window_fit.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QMouseEvent>
#include <QScrollBar>

namespace ff {
namespace {

using test::PromptEditorTest;

const QString kLaunch = QStringLiteral("The Appraisal Program is not running at this time.  Launch it?");

class AppraisalTab : public PromptEditorTest {
protected:
    QStringList rows() const
    {
        QStringList out;
        for (const auto& row : session->msfOrv)
            out << row.description;
        return out;
    }
    int rowOf(const QString& description) const { return static_cast<int>(rows().indexOf(description)); }
    QStringList reportCells() const { return PromptEditorSession::OrvCellNames(*gPromptCell); }
    // A click on the value cell of the row showing `description`.
    void clickRow(const QString& description)
    {
        const int row = rowOf(description);
        ASSERT_GE(row, 0) << description.toStdString();
        session->msfOrv_Click(row, 1);
    }
};

TEST_F(AppraisalTab, TheGridListsTheMapsFieldsInNumericRowOrder)
{
    open(listPrice);
    // Rows 8, 9 (cells 2, 5, 8), 10, 11 ...: ordered by value, a text order
    // would put row 10 before row 8. "<NO GRID>" records have no row.
    const QStringList shown = rows();
    EXPECT_EQ(shown.mid(0, 7), (QStringList{"Address", "City", "State", "Zip", "Proximity to Subject", "Sale Price",
                                            "Sale Price/Gross Liv. Area"}));
    EXPECT_EQ(shown.mid(shown.indexOf("Total Rooms"), 3), (QStringList{"Total Rooms", "Bedrooms", "Baths"}));
    EXPECT_EQ(shown.last(), QStringLiteral("Days on Market"));
    EXPECT_FALSE(shown.contains(QStringLiteral("<NO GRID>")));
    EXPECT_EQ(shown.size(), gFieldMapOrvCells->Count());
    // Template n stands for row n.
    const std::shared_ptr<orvcell> sale = gFieldMapOrvCells->Item(QStringLiteral("5|1"));
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->TargetField, QStringLiteral("SELLINGPR"));
    EXPECT_EQ(sale->OrvRow, QStringLiteral("11"));
    EXPECT_EQ(sale->Index, QStringLiteral("5"));
}

TEST_F(AppraisalTab, ClickingAFieldAddsItsReportCellAndMarksTheRow)
{
    open(listPrice);
    ASSERT_EQ(reportCells(), QStringList{"DEFAULT"});
    clickRow(QStringLiteral("Sale Price"));

    EXPECT_EQ(reportCells(), QStringList{"SELLINGPR"}); // the placeholder gone
    const std::shared_ptr<orvcell> cell = gPromptCell->Orvcells()->Item(QStringLiteral("SELLINGPR"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->TargetField, QStringLiteral("SELLINGPR"));
    EXPECT_EQ(cell->PromptCellName, QStringLiteral("LISTPRICE"));
    EXPECT_TRUE(cell->found);
    const auto& row = session->msfOrv[rowOf(QStringLiteral("Sale Price"))];
    EXPECT_TRUE(row.marked);
    EXPECT_EQ(row.value, session->lblOrvCellApply);
    EXPECT_EQ(row.value, QStringLiteral("$250,000"));
    EXPECT_EQ(session->lstOrvCellNames.items, QStringList{"SELLINGPR"});
    // Only that row is marked.
    int marked = 0;
    for (const auto& r : session->msfOrv)
        marked += r.marked ? 1 : 0;
    EXPECT_EQ(marked, 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(AppraisalTab, ClickingAMarkedRowAsksBeforeRemovingItsReportCell)
{
    const QString question = QStringLiteral("Remove Sale Price/SELLINGPR.  Are you sure?");
    struct Case {
        Answer answer;
        QStringList cells;
        bool marked;
        QStringList boxes;
    };
    const QList<Case> cases = {
        // Yes: the cell goes, the placeholder comes back, the row is plain.
        {Answer::Yes, {"DEFAULT"}, false, {question}},
        // No: the click goes on as a choice of a field the prompt has.
        {Answer::No, {"SELLINGPR"}, true, {question, "SELLINGPR is already referenced in LISTPRICE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == Answer::Yes ? "Yes" : "No");
        test::ResetPassAndPageGlobals();
        SetUp();
        open(listPrice);
        clickRow(QStringLiteral("Sale Price"));
        boxes.clear();
        boxes.answer(c.answer);
        clickRow(QStringLiteral("Sale Price"));
        EXPECT_EQ(reportCells(), c.cells);
        EXPECT_EQ(session->msfOrv[rowOf(QStringLiteral("Sale Price"))].marked, c.marked);
        EXPECT_EQ(boxes.texts(), c.boxes);
        EXPECT_EQ(session->lstOrvCellNames.items, c.cells);
    }
}

TEST_F(AppraisalTab, AMarkedRowWhoseFieldIsNoTargetOnlyLosesItsMark)
{
    open(listPrice);
    const int row = rowOf(QStringLiteral("Gross Living Area"));
    session->msfOrv[row] = {QStringLiteral("Gross Living Area"), QStringLiteral("1,850"), true};
    session->msfOrv_Click(row, 1);
    EXPECT_FALSE(session->msfOrv[row].marked);
    EXPECT_EQ(session->msfOrv[row].value, QString());
    EXPECT_EQ(reportCells(), QStringList{"DEFAULT"});
    // The next click chooses it.
    session->msfOrv_Click(row, 1);
    EXPECT_EQ(reportCells(), QStringList{"GLA"});
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(AppraisalTab, AFieldAnotherPromptTargetsIsRefused)
{
    open(address);
    clickRow(QStringLiteral("Sale Price"));
    open(listPrice);
    clickRow(QStringLiteral("Sale Price"));
    EXPECT_EQ(boxes.texts(), QStringList{"SELLINGPR is already referenced in ADDRESS"});
    EXPECT_EQ(reportCells(), QStringList{"DEFAULT"});
}

TEST_F(AppraisalTab, CopyToDataAlsoSavesTheDataCellOfTheField)
{
    open(listPrice);
    session->ckbcopyToDatabook = 1;
    clickRow(QStringLiteral("Gross Living Area"));
    EXPECT_EQ(reportCells(), QStringList{"GLA"});
    EXPECT_TRUE(data(QStringLiteral("GLA")));
    EXPECT_EQ(PromptEditorSession::DataCellNames(*gPromptCell), QStringList{"GLA"});
}

TEST_F(AppraisalTab, ATypedNameSavedBecomesAReportCellAndMarksItsField)
{
    open(listPrice);
    session->txtOrvCellName_Change(QStringLiteral("gla"));
    session->imaSaveOrvCell_Click();
    const std::shared_ptr<orvcell> cell = gPromptCell->Orvcells()->Item(QStringLiteral("GLA"));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->TargetField, QStringLiteral("GLA"));
    EXPECT_TRUE(session->msfOrv[rowOf(QStringLiteral("Gross Living Area"))].marked);
    // Saving beside the placeholder keeps it (only a grid choice drops it).
    EXPECT_EQ(reportCells(), (QStringList{"DEFAULT", "GLA"}));

    // A blank name asks for one; a blank answer saves nothing.
    session->txtOrvCellName_Change(QString());
    forms.name(QString());
    session->imaSaveOrvCell_Click();
    EXPECT_EQ(reportCells(), (QStringList{"DEFAULT", "GLA"}));
    EXPECT_EQ(forms.asked, QStringList{"frmName"});
}

TEST_F(AppraisalTab, DeletingReportCellsEndsWithThePlaceholder)
{
    open(listPrice);
    clickRow(QStringLiteral("Sale Price"));
    clickRow(QStringLiteral("Gross Living Area"));
    ASSERT_EQ(reportCells(), (QStringList{"SELLINGPR", "GLA"}));
    // Nothing selected: nothing happens.
    session->lstOrvCellNames.selected = -1;
    session->imaDeleteOrvCell_Click();
    EXPECT_EQ(reportCells(), (QStringList{"SELLINGPR", "GLA"}));

    session->lstOrvCellNames.selected = 0;
    session->imaDeleteOrvCell_Click();
    EXPECT_EQ(reportCells(), QStringList{"GLA"});
    EXPECT_EQ(session->txtOrvCellName, QStringLiteral("GLA"));
    // The grid row of a cell deleted by the button stays marked.
    EXPECT_TRUE(session->msfOrv[rowOf(QStringLiteral("Sale Price"))].marked);

    session->lstOrvCellNames.selected = 0;
    session->imaDeleteOrvCell_Click();
    EXPECT_EQ(reportCells(), QStringList{"DEFAULT"});
    EXPECT_EQ(session->txtOrvCellName, QStringLiteral("DEFAULT"));
    EXPECT_EQ(session->lstOrvCellNames.selected, 0);
}

TEST_F(AppraisalTab, AComparableTypeListsItsFeaturesAndClicksChooseNothing)
{
    open(listPrice);
    session->optSaleRentalListing_Click(1); // "Rentals"
    ASSERT_GE(session->msfOrv.size(), 2);
    EXPECT_EQ(session->msfOrv[0].description, QStringLiteral("Feature"));
    EXPECT_EQ(session->msfOrv[0].value, QStringLiteral("Rental "));
    EXPECT_EQ(session->msfOrv[1].description, QStringLiteral("Address"));
    EXPECT_EQ(rows().indexOf(QStringLiteral("Monthly Rent")), 6);
    EXPECT_EQ(session->msfOrvFixedRows, 1);
    EXPECT_EQ(session->SelectedCompType(), 1);
    EXPECT_FALSE(gFieldMapOrvCells.peek());
    for (int row = 0; row < 4; ++row)
        session->msfOrv_Click(row, 1);
    EXPECT_EQ(reportCells(), QStringList{"DEFAULT"});
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(AppraisalTab, TheFormTypeIsSettledFromTheMainWindowTheProgramOrTheChooser)
{
    test::TempDriveRoot root; // no appraisal program answers here
    struct Case {
        const char* name;
        QString mainWindow;
        QString chosen;      // the chooser's answer ("" Cancel); none when not shown
        bool chooserShown;
        QString dialogFormType;
        QString firstRow;    // "" for an empty grid
    };
    const QList<Case> cases = {
        {"main window", "DT3", "", false, "DT3", "Address"},
        {"chooser", "", "704SUMRY", true, "704SUMRY", ""}, // the seed maps no 704SUMRY fields
        {"chooser, a mapped form", "", "ER4", true, "ER4", "Address"},
        {"chooser cancelled", "", "", true, "", ""},
        // A form type is a value of the selection, never part of it.
        {"hostile", "DT3' OR '1'='1", "", false, "DT3' OR '1'='1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ResetPassAndPageGlobals();
        gFieldMapOrvCells.reset();
        boxes.clear();
        forms.asked.clear();
        host.setFormType(c.mainWindow);
        if (c.chooserShown) {
            boxes.answer(Answer::No);
            forms.formType(c.chosen);
        }
        open(listPrice);
        EXPECT_EQ(forms.asked, c.chooserShown ? QStringList{"frmVrnForms"} : QStringList{});
        EXPECT_EQ(boxes.texts(), c.chooserShown ? QStringList{kLaunch} : QStringList{});
        EXPECT_EQ(session->txtFormType, c.dialogFormType);
        EXPECT_EQ(session->msfOrv.isEmpty() ? QString() : session->msfOrv[0].description, c.firstRow);
    }
}

TEST_F(AppraisalTab, TheChosenFormTypeIsNotAskedForAgainAtTheTabSwitch)
{
    test::TempDriveRoot root;
    host.setFormType(QString());
    boxes.answer(Answer::No);
    forms.formType(QStringLiteral("ER4"));
    open(listPrice);
    ASSERT_EQ(session->txtFormType, QStringLiteral("ER4"));
    // Leaving the Appraisal tab selects the map again with the chosen type.
    session->tab = kDatabookTab;
    session->TabTarget_Click(kAppraisalTab);
    EXPECT_EQ(forms.asked, QStringList{"frmVrnForms"});
    EXPECT_EQ(boxes.texts(), QStringList{kLaunch});
    EXPECT_EQ(session->txtFormType, QStringLiteral("ER4"));
}

// The form picked in the chooser stands for the whole opening of the dialog:
// the tabs switch back and forth without asking for the form, or offering to
// launch the appraisal program, again.
TEST_F(AppraisalTab, TheFormPickedInTheChooserIsKeptWhileTheDialogIsOpen)
{
    test::TempDriveRoot root; // no appraisal program answers here
    host.setFormType(QString());
    boxes.answer(Answer::No);
    forms.formType(QStringLiteral("ER4"));
    clickOn(listPrice);
    frmPromptCellDialog form;
    form.Form_Load();
    test::ShowAsOpened(&form);
    ASSERT_EQ(forms.asked, QStringList{"frmVrnForms"});
    for (const int tab : {kDatabookTab, kAppraisalTab, kDatabookTab, kAppraisalTab}) {
        form.ui().TabTarget->setCurrentIndex(tab);
        ASSERT_EQ(form.session().tab, tab);
    }
    EXPECT_EQ(forms.asked, QStringList{"frmVrnForms"});
    EXPECT_EQ(boxes.texts(), QStringList{kLaunch});
    EXPECT_EQ(form.session().txtFormType, QStringLiteral("ER4"));
    // The grid still offers the picked form's fields, and a click chooses one.
    FlexGrid& grid = *form.ui().msfOrv;
    ASSERT_EQ(grid.TextMatrix(0, 0), QStringLiteral("Address"));
    const int row = form.session().msfOrv.indexOf(PromptEditorSession::GridRow{"Sale Price", {}, false});
    ASSERT_GE(row, 0);
    emit grid.cellClicked(row, 1);
    EXPECT_EQ(PromptEditorSession::OrvCellNames(*gPromptCell), QStringList{"SELLINGPR"});
    form.reject();
}

// The grid is filled and marked cell by cell: the rows a person sees stay
// put. It opens at its first row, and a click keeps the clicked row in view.
TEST_F(AppraisalTab, TheFieldGridOpensAtItsFirstRowAndAClickKeepsTheRowInView)
{
    test::TempDriveRoot root;
    clickOn(listPrice);
    frmPromptCellDialog form;
    form.Form_Load();
    test::ShowAsOpened(&form);
    FlexGrid& grid = *form.ui().msfOrv;
    QScrollBar* bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the rows all fit: nothing to test";
    const auto inView = [&](int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, 1));
        return cell.isValid() && grid.viewport()->rect().contains(cell);
    };
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(inView(0));

    // A row in the middle, clicked as the mouse does.
    const int row = form.session().msfOrv.indexOf(PromptEditorSession::GridRow{"Sale Price", {}, false});
    ASSERT_GE(row, 0);
    bar->setValue(bar->maximum() / 2);
    grid.scrollTo(grid.model()->index(row, 1));
    const int before = bar->value();
    ASSERT_GT(before, 0);
    const QPoint at = grid.visualRect(grid.model()->index(row, 1)).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.viewport(), &event);
    }
    ASSERT_EQ(PromptEditorSession::OrvCellNames(*gPromptCell), QStringList{"SELLINGPR"}) << "the click chose the row";
    EXPECT_TRUE(grid.item(row, 1)->data(kOrvFieldMarkRole).toBool());
    EXPECT_EQ(bar->value(), before);
    EXPECT_TRUE(inView(row));
    form.reject();
}

TEST_F(AppraisalTab, TheAppraisalProgramNamesTheFormOfItsActiveReport)
{
    test::TempDriveRoot root;
    test::ReportPeerProcess peer(QJsonObject{
        {"reports", QJsonArray{QStringLiteral("/home/ann/Reports/Oak.zap")}},
        {"forms", QJsonArray{"ER4", "RENT2"}},
    });
    ASSERT_TRUE(peer.started()) << peer.stderrText().toStdString();
    host.setFormType(QString());
    open(listPrice);
    EXPECT_EQ(session->txtFormType, QStringLiteral("ER4"));
    EXPECT_TRUE(forms.asked.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(rows().value(0), QStringLiteral("Address"));
}

TEST_F(AppraisalTab, TheFormShowsMarksInItsCellsAndTakesClicksOnTheDescriptions)
{
    test::TempDriveRoot root;
    clickOn(listPrice);
    frmPromptCellDialog form;
    form.Form_Load();
    FlexGrid& grid = *form.ui().msfOrv;
    const int row = form.session().msfOrv.indexOf(PromptEditorSession::GridRow{"Sale Price", {}, false});
    ASSERT_GE(row, 0);
    ASSERT_TRUE(form.ui().cmdCopyDataRules->isEnabled());
    // A click on the description (the fixed column) chooses the row.
    emit grid.cellClicked(row, 0);
    EXPECT_EQ(PromptEditorSession::OrvCellNames(*gPromptCell), QStringList{"SELLINGPR"});
    EXPECT_TRUE(grid.item(row, 0)->data(kOrvFieldMarkRole).toBool());
    EXPECT_TRUE(grid.item(row, 1)->data(kOrvFieldMarkRole).toBool());
    EXPECT_EQ(grid.TextMatrix(row, 1), QStringLiteral("$250,000"));
    EXPECT_FALSE(grid.item(row + 1, 0)->data(kOrvFieldMarkRole).toBool());
    // The comparable types are the option buttons.
    form.ui().optSaleRentalListing_2->click();
    EXPECT_EQ(grid.TextMatrix(0, 1), QStringLiteral("Listing "));
    form.reject();
}

// The dialog offers Copy Data Rules beside the report rules; the prompt's
// Copy, Edit and Rename commands have no control a person sees.
TEST_F(AppraisalTab, CopyDataRulesIsOfferedThePromptCommandsAreNot)
{
    test::TempDriveRoot root;
    clickOn(listPrice);
    frmPromptCellDialog form;
    form.Form_Load();
    form.show();
    form.ui().TabTarget->setCurrentIndex(0);
    EXPECT_TRUE(form.ui().cmdCopyDataRules->isVisible());
    for (QWidget* hidden : std::initializer_list<QWidget*>{form.ui().cmdPromptCopy, form.ui().cmdPromptEdit,
                                                            form.ui().imaRename, form.ui().lblRename})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    form.reject();
}

} // namespace
} // namespace ff
