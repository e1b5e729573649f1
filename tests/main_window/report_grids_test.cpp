// The appraisal and Databook tabs as the appraiser works them: the start
// reads the open report (the report peer, a real second process) and builds
// the report grid from the field map; picking, typing and the column tools
// in the grids; writing a comparable slot; saving into the Databook.
#include "main_window_fixture.h"
#include "search_form_driver.h"

#include "appraisal_link/comp_types.h"
#include "appraisal_link/databook_grid.h"
#include "appraisal_link/orv_field_grid.h"
#include "appraisal_link/report_grid.h"
#include "cells/cell_globals.h"
#include "cells/orv_cell.h"
#include "cells/orv_cells.h"
#include "cells/prompt_cells.h"
#include "cells/rule.h"
#include "cells/rules_collection.h"
#include "common/color_scheme.h"
#include "common/color_words.h"
#include "databook/databook_schema.h"
#include "databook/databook_target.h"
#include "databook/db_connection.h"
#include "main_window/preference_globals.h"
#include "main_window/translation_table.h"
#include "platform/controls/flex_grid.h"
#include "support/form_child.h"
#include "support/report_peer_process.h"
#include "support/window_fit.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QWindow>

namespace ff::test {
namespace {

const QString kReport = QStringLiteral("/home/ann/Reports/Oak.zap");

// The macros the slot discovery runs for a report whose forms it does not
// read directly: they leave every slot they name empty.
QJsonObject EmptySlotMacros()
{
    return test::SlotMacros(3, [](const QString&) { return QString(); });
}

class ReportGrids : public MainWindowTest {
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        peer.reset();
    }

    // The appraisal program with one open report of form type DT3 whose
    // forms are `forms`; `fields` are its fields by address.
    void startPeer(const QStringList& forms, const QJsonObject& fields = {})
    {
        peer = std::make_unique<ReportPeerProcess>(QJsonObject{
            {"reports", QJsonArray{kReport}},
            {"forms", QJsonArray::fromStringList(forms)},
            {"fields", fields},
            {"macros", EmptySlotMacros()}});
        ASSERT_TRUE(peer->started());
    }

    QTabWidget* tabs() const { return find<QTabWidget>(QStringLiteral("TabFieldferry")); }
    FlexGrid& orv() const { return form->msfOrv(); }
    QLineEdit* orvBox() const { return find<QLineEdit>(QStringLiteral("txtGridText")); }
    QToolButton* button(const QString& name) const { return find<QToolButton>(name); }

    // The appraisal tab with the report grid of sales for a DT3 report.
    void openAppraisalTab()
    {
        if (form->report.txtFormType.isEmpty()) {
            form->report.txtFormType = QStringLiteral("DT3");
            form->SetTabCaptions();
        }
        // The report's and the Databook record's columns shown.
        form->ViewMenuItem_Click(1);
        form->ViewMenuItem_Click(2);
        tabs()->setCurrentIndex(1);
        ASSERT_EQ(tabs()->currentIndex(), 1);
        ASSERT_GT(orv().Rows(), 3);
    }

    static void click(FlexGrid& grid, int row, int col)
    {
        grid.scrollTo(grid.model()->index(row, col));
        const QPoint at = grid.visualRect(grid.model()->index(row, col)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(grid.viewport(), &event);
        }
    }
    static void key(QWidget* to, int qtKey, const QString& text = {})
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QCoreApplication::sendEvent(to, &release);
    }
    static std::uint32_t backColor(FlexGrid& grid, int row, int col)
    {
        grid.SetRow(row);
        grid.SetCol(col);
        return grid.CellBackColor();
    }

    std::unique_ptr<ReportPeerProcess> peer;
};

TEST_F(ReportGrids, TheStartReadsTheOpenReportAndBuildsTheReportGridFromTheBuiltInMap)
{
    startPeer({"DT3", "PHOTO1"}, {{"DT3|42|3", "9 Oak Ave"}});
    start();
    EXPECT_EQ(dialogs.timesAsked(kLaunchQuestion), 0);
    EXPECT_EQ(form->report.txtVrnReport, kReport);
    EXPECT_EQ(form->report.txtFormType, QStringLiteral("DT3"));
    EXPECT_EQ(form->report.lstActiveForms, (QStringList{"DT3", "PHOTO1"}));
    EXPECT_EQ(form->report.txtCompAddr[2].text, QStringLiteral("9 Oak Ave"));
    // A fresh machine gets the built-in field map in the program folder.
    EXPECT_TRUE(QFileInfo::exists(root.file(QStringLiteral("Fieldferry/Comp2vrn.mdb"))));
    ASSERT_GT(orv().Rows(), 10);
    EXPECT_EQ(orv().TextMatrix(0, 5), QStringLiteral("ADDRESS"));

    // The appraisal tab: forms "PHOTO1" show sales slots 1 to 3, each with
    // the address its slot holds.
    openAppraisalTab();
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(button(QStringLiteral("ImaCompRead_%1").arg(n))->isHidden(), n > 3) << n;
        EXPECT_EQ(button(QStringLiteral("ImaCompWrite_%1").arg(n))->isHidden(), n > 3) << n;
    }
    EXPECT_EQ(button(QStringLiteral("ImaCompWrite_2"))->toolTip(), QStringLiteral("Comp #2:9 Oak Ave"));
    EXPECT_EQ(button(QStringLiteral("ImaCompRead_1"))->toolTip(), QStringLiteral("Comp #1:Is Empty"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ReportGrids, WithoutTheAppraisalProgramTheStartAsksOnceAndGoesOn)
{
    start();
    EXPECT_EQ(dialogs.timesAsked(kLaunchQuestion), 1);
    EXPECT_EQ(form->report.txtFormType, QString());
    EXPECT_EQ(orv().Rows(), 0);
    EXPECT_TRUE(QFileInfo::exists(root.file(QStringLiteral("Fieldferry/Comp2vrn.mdb"))));
    EXPECT_FALSE(tabs()->isTabEnabled(1));
}

TEST_F(ReportGrids, PickingACellProposesItsValueAndTheColumnToolsSelectWithTheirColours)
{
    start();
    openAppraisalTab();
    for (int row = 0; row < orv().Rows(); ++row)
        orv().SetTextMatrix(row, 1, row == 2 ? QString() : QStringLiteral("r%1 ").arg(row));

    // A click on column 1: the value goes into column 4, the cell turns
    // plain; no edit box opens outside the value column.
    click(orv(), 1, 1);
    EXPECT_EQ(orv().TextMatrix(1, 4), QStringLiteral("r1"));
    EXPECT_EQ(backColor(orv(), 1, 1), ColorWordToRGB(gPlainScheme.BGColor));
    EXPECT_TRUE(orvBox()->isHidden());

    // Select If Full on column 1 keeps row 2's value; Select All copies
    // every row, painted with the report column's colours.
    orv().SetTextMatrix(2, 4, QStringLiteral("kept"));
    button(QStringLiteral("imaOrvAppraisal_1"))->click();
    EXPECT_EQ(orv().TextMatrix(2, 4), QStringLiteral("kept"));
    EXPECT_EQ(orv().TextMatrix(3, 4), QStringLiteral("r3"));
    button(QStringLiteral("imaOrvAppraisal_0"))->click();
    EXPECT_EQ(orv().TextMatrix(2, 4), QString());
    EXPECT_EQ(backColor(orv(), 3, 4), ColorWordToRGB(gOrvAppraisalScheme.BGColor));
    EXPECT_EQ(backColor(orv(), 3, 1), ColorWordToRGB(gOrvAppraisalScheme.BGColor));
    // The write frame's Erase Column empties the value column.
    button(QStringLiteral("imaOrvWriteAppraisal"))->click();
    for (int row = 0; row < orv().Rows(); ++row)
        EXPECT_EQ(orv().TextMatrix(row, 4), QString()) << row;

    // Arrow keys down column 1 propose each entered row's value.
    click(orv(), 0, 1);
    key(&orv(), Qt::Key_Down);
    key(&orv(), Qt::Key_Down);
    EXPECT_EQ(orv().Row(), 2);
    EXPECT_EQ(orv().Col(), 1);
    EXPECT_EQ(orv().TextMatrix(1, 4), QStringLiteral("r1"));
    EXPECT_EQ(orv().TextMatrix(0, 4), QStringLiteral("r0"));
}

// F7 on the appraisal tab steps to the next record page with the page's
// and the value column emptied; the report's own column stays.
TEST_F(ReportGrids, F7OnTheAppraisalTabEmptiesThePageAndValueColumns)
{
    start();
    form->show();
    openAppraisalTab();
    for (int row = 0; row < orv().Rows(); ++row)
        for (const int col : {1, 3, 4})
            orv().SetTextMatrix(row, col, QStringLiteral("c%1").arg(col));

    QKeyEvent f7(QEvent::KeyPress, Qt::Key_F7, Qt::NoModifier);
    QCoreApplication::sendEvent(form->windowHandle(), &f7);

    for (int row = 0; row < orv().Rows(); ++row) {
        EXPECT_EQ(orv().TextMatrix(row, 1), QStringLiteral("c1")) << row;
        EXPECT_EQ(orv().TextMatrix(row, 3), QString()) << row;
        EXPECT_EQ(orv().TextMatrix(row, 4), QString()) << row;
    }
}

TEST_F(ReportGrids, TypingOpensTheBoxAndMovingOnWritesIt)
{
    start();
    openAppraisalTab();
    orv().SetTextMatrix(0, 1, QStringLiteral("old"));
    click(orv(), 0, 1);

    // "7" opens the box over the current cell with "7"; Enter leaves it
    // open and unwritten; Down writes it and moves on.
    key(&orv(), Qt::Key_7, QStringLiteral("7"));
    ASSERT_FALSE(orvBox()->isHidden());
    EXPECT_EQ(orvBox()->text(), QStringLiteral("7"));
    EXPECT_EQ(orvBox()->cursorPosition(), 1);
    key(orvBox(), Qt::Key_5, QStringLiteral("5"));
    key(orvBox(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(orvBox()->isHidden());
    EXPECT_EQ(orv().TextMatrix(0, 1), QStringLiteral("old"));
    key(orvBox(), Qt::Key_Down);
    EXPECT_TRUE(orvBox()->isHidden());
    EXPECT_EQ(orv().TextMatrix(0, 1), QStringLiteral("75"));
    EXPECT_EQ(orv().Row(), 1);

    // A character that starts no value ("+") opens the box with the text it
    // had; Esc drops the edit.
    key(&orv(), Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_FALSE(orvBox()->isHidden());
    EXPECT_EQ(orvBox()->text(), QStringLiteral("75"));
    key(orvBox(), Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(orvBox()->isHidden());
    EXPECT_EQ(orv().TextMatrix(1, 1), QString());

    // A click on the value column opens the box over that cell; a scroll
    // of the grid writes what was typed (it is not lost).
    click(orv(), 2, 4);
    ASSERT_FALSE(orvBox()->isHidden());
    orvBox()->setText(QStringLiteral("typed"));
    emit orv().verticalScrollBar()->valueChanged(1);
    EXPECT_TRUE(orvBox()->isHidden());
    EXPECT_EQ(orv().TextMatrix(2, 4), QStringLiteral("typed"));

    // Left at the first column after the field names neither moves nor
    // writes; Right writes and moves.
    click(orv(), 3, 1);
    key(&orv(), Qt::Key_A, QStringLiteral("a"));
    key(orvBox(), Qt::Key_Left);
    EXPECT_EQ(orv().Col(), 1);
    EXPECT_FALSE(orvBox()->isHidden());
    EXPECT_EQ(orv().TextMatrix(3, 1), QString());
    key(orvBox(), Qt::Key_Right);
    EXPECT_EQ(orv().Col(), 2);
    EXPECT_EQ(orv().TextMatrix(3, 1), QStringLiteral("a"));
}

// The pop-up's Translation Table after a prompt was defined: it edits the
// table of the report cell the current row maps to through the window's hook
// (the rule dialogs lie above the window), and the row shows what the new
// table gives.
TEST_F(ReportGrids, TranslationTableWritesTheRowsTableAndShowsItsResult)
{
    start();
    openAppraisalTab();
    const int row = 2;
    const QString field = orv().TextMatrix(row, kOrvFieldNameColumn);
    ASSERT_FALSE(field.isEmpty());
    // What the prompt definition dialog leaves: one field template per grid
    // row and the report cells of the prompt it showed. The cell holds the
    // page's "gas forced air" under a rule whose memo is no table.
    for (int r = 0; r < orv().Rows(); ++r)
        gFieldMapOrvCells->Add(QStringLiteral("%1|1").arg(r))->TargetField = orv().TextMatrix(r, kOrvFieldNameColumn);
    const auto prompt = gPromptCells->Add(QStringLiteral("HEATING:"));
    const auto cell = prompt->Orvcells()->Add(field);
    cell->TargetField = field;
    cell->Data = QStringLiteral("gas forced air");
    cell->DataRulesApplied = QStringLiteral("GAS FORCED AIR");
    cell->found = true;
    const auto upper = cell->rules()->Add(QStringLiteral("K1"));
    upper->Description = QStringLiteral("UPPERCASE");
    upper->ParameterMemo = QStringLiteral("Oil|OFWA\r\n");
    gOrvCells = prompt->Orvcells();

    QStringList opened;
    std::optional<QString> answer;
    form->services.translationTable = [&](const QString& memo) {
        opened << memo;
        return answer;
    };
    QAction* command = find<QAction>(QStringLiteral("MPopTextData_1"));
    ASSERT_TRUE(command);
    orv().SetRow(row);

    // Cancelled: the dialog opened on the last rule's pairs; nothing changes.
    command->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("Oil|OFWA\r\n")});
    EXPECT_EQ(cell->rules()->Count(), 1);

    // OK adds a table after the other rule, which stays as it was.
    answer = QStringLiteral("GAS FORCED AIR|GFWA\r\n");
    command->trigger();
    ASSERT_EQ(cell->rules()->Count(), 2);
    EXPECT_EQ(upper->Description, QStringLiteral("UPPERCASE"));
    EXPECT_EQ(upper->ParameterMemo, QStringLiteral("Oil|OFWA\r\n"));
    EXPECT_TRUE(IsLastRuleTranslation(*cell));
    EXPECT_EQ(cell->rules()->itemnumber(2)->ParameterMemo, *answer);
    EXPECT_EQ(orv().TextMatrix(row, kOrvDescriptionColumn), TranslationRuleDescription());
    EXPECT_EQ(orv().TextMatrix(row, kOrvPageColumn), QStringLiteral("GFWA"));
    EXPECT_EQ(orvBox()->text(), orv().Text());

    // Again: the table itself is edited; no third rule.
    answer = QStringLiteral("GAS FORCED AIR|GFWA CAC\r\n");
    command->trigger();
    EXPECT_EQ(opened.last(), QStringLiteral("GAS FORCED AIR|GFWA\r\n"));
    EXPECT_EQ(cell->rules()->Count(), 2);
    EXPECT_EQ(orv().TextMatrix(row, kOrvPageColumn), QStringLiteral("GFWA CAC"));

    // Away from the report tab the command does nothing.
    tabs()->setCurrentIndex(0);
    command->trigger();
    EXPECT_EQ(opened.size(), 3);
}

TEST_F(ReportGrids, WriteAsksBeforeOverwritingASlotThenPokesTheValueColumn)
{
    startPeer({"DT3", "PHOTO1", "ALTPH1"}, {{"DT3|42|3", "9 Oak Ave"}});
    start();
    openAppraisalTab();
    orv().SetTextMatrix(0, 4, QStringLiteral("12 Elm St"));
    orv().SetTextMatrix(0, 3, QStringLiteral("page value"));
    peer->clearLog();

    // No: nothing is sent, nothing emptied (the values may go to another
    // slot).
    dialogs.answer(Answer::No);
    button(QStringLiteral("ImaCompWrite_2"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Overwrite 9 Oak Ave"});
    EXPECT_FALSE(peer->log().join(QLatin1Char('\n')).contains(QLatin1String("poke ")));
    EXPECT_EQ(orv().TextMatrix(0, 4), QStringLiteral("12 Elm St"));

    // Yes: the value column is poked into slot 2, the report read again,
    // and the value and page columns emptied (both preferences are on).
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    button(QStringLiteral("ImaCompWrite_2"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Overwrite 9 Oak Ave"});
    const QStringList log = peer->log();
    EXPECT_TRUE(log.filter(QLatin1String("poke ")).filter(QLatin1String("= 12 Elm St -> ok")).size() >= 1)
        << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(orv().TextMatrix(0, 4), QString());
    EXPECT_EQ(orv().TextMatrix(0, 3), QString());

    // An alt-comp slot's address is never read: it may hold a comparable,
    // so the write asks first.
    dialogs.clear();
    find<QRadioButton>(QStringLiteral("optCompType_3"))->click();
    ASSERT_EQ(form->state.CurrentCompType, 3);
    dialogs.answer(Answer::No);
    peer->clearLog();
    button(QStringLiteral("ImaCompWrite_1"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Overwrite ") + CompTypeLabel(3) + QStringLiteral("1")});
    EXPECT_FALSE(peer->log().join(QLatin1Char('\n')).contains(QLatin1String("poke ")));
}

class DatabookSave : public ReportGrids {
protected:
    void SetUp() override
    {
        ReportGrids::SetUp();
        start();
        gTargetDir = root.file(QStringLiteral("Data/"));
        gTargetDataFile = QStringLiteral("Comps.mdb");
        gTargetTable = QStringLiteral("COMPS");
        QDir().mkpath(gTargetDir);
        WriteDatabookTemplate(TargetDatabookPath());
        FillDatabookGridFields(form->AdoDataBook, form->msfDatabook());
        // The Databook is there now: its tab opens.
        form->SetTabCaptions();
        tabs()->setCurrentIndex(2);
        ASSERT_EQ(tabs()->currentIndex(), 2);
    }
    void TearDown() override
    {
        ReportGrids::TearDown();
        ResetDatabookGlobals();
    }

    FlexGrid& book() const { return form->msfDatabook(); }
    int rowOf(const char* field) const
    {
        for (int row = 0; row < book().Rows(); ++row)
            if (book().TextMatrix(row, 0).compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
                return row;
        ADD_FAILURE() << field;
        return 0;
    }
    // Fills the value and page columns as a capture does.
    void capture(const QString& city)
    {
        book().SetTextMatrix(rowOf("CENTRALKEY"), 3, QStringLiteral("12 Elm St"));
        book().SetTextMatrix(rowOf("CITY"), 3, city);
        book().SetTextMatrix(rowOf("CITY"), 2, city);
    }
    // Every record's `fields`, joined by "|".
    QStringList stored(const char* fields = "CENTRALKEY, CITY") const
    {
        DbConnection db;
        db.openFile(TargetDatabookPath());
        QSqlQuery q(db.database());
        q.exec(QStringLiteral("SELECT %1 FROM COMPS").arg(QLatin1String(fields)));
        QStringList records;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            records << values.join(QLatin1Char('|'));
        }
        return records;
    }
};

TEST_F(DatabookSave, ASaveAddsTheRecordThenOverwritesItOnlyAfterYes)
{
    ASSERT_EQ(book().TextMatrix(rowOf("CENTRALKEY"), 0).toUpper(), QStringLiteral("CENTRALKEY"));
    capture(QStringLiteral("Dover"));
    button(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(), QStringList{"12 ELM ST|Dover"});
    EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 3), QString()); // emptied after the save
    EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 2), QString());

    // No: nothing saved, and the values stay to be saved later.
    capture(QStringLiteral("Salem"));
    dialogs.answer(Answer::No);
    button(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Overwrite 12 Elm St,  Are you sure?"});
    EXPECT_EQ(stored(), QStringList{"12 ELM ST|Dover"});
    EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 3), QStringLiteral("Salem"));
    EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 2), QStringLiteral("Salem"));

    // Yes: the one record is overwritten, then the columns emptied.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    button(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Overwrite 12 Elm St,  Are you sure?"});
    EXPECT_EQ(stored(), QStringList{"12 ELM ST|Salem"});
    EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 3), QString());

    // Find reads the stored record into column 1 by the key box's key.
    find<QLineEdit>(QStringLiteral("txtDataBookAddress"))->setText(QStringLiteral("12 elm st"));
    button(QStringLiteral("imaDataDatabook_1"))->click();
    EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 1), QStringLiteral("Salem"));
}

// A value taken from the wrong place on the page ("AREA UNIT" where the
// price was meant) stores 0 as before, but W names each such field and its
// text; numbers with their marks, and blank values (stored empty), pass
// without a word.
TEST_F(DatabookSave, WNamesTheFieldsWhoseTextIsNoNumber)
{
    const struct {
        const char* field;
        const char* text;
        const char* stored;
    } values[] = {
        {"SELLINGPR", "AREA UNIT", "0"},
        {"GLA", "1,850 sqft", "1850"},
        {"BEDROOM", "-", "0"},
        {"YEARBUILT", "", ""},
        {"TOTALROOMS", " 7 ", "7"},
    };
    book().SetTextMatrix(rowOf("CENTRALKEY"), 3, QStringLiteral("Villa 12, Palm Jumeirah"));
    for (const auto& v : values)
        book().SetTextMatrix(rowOf(v.field), 3, QString::fromLatin1(v.text));
    button(QStringLiteral("imaDataWrite_1"))->click();

    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Saved, but these values are no numbers and were stored "
                                                          "as 0:\nSELLINGPR: \"AREA UNIT\"\nBEDROOM: \"-\"")});
    DbConnection db;
    db.openFile(TargetDatabookPath());
    QSqlQuery q(db.database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT CENTRALKEY, SELLINGPR, GLA, BEDROOM, YEARBUILT, TOTALROOMS FROM COMPS")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("VILLA 12, PALM JUMEIRAH"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(q.value(i + 1).isNull() ? QString() : QString::number(q.value(i + 1).toDouble()),
                  QString::fromLatin1(values[i].stored))
            << values[i].field;
    EXPECT_FALSE(q.next());

    // The next save of numbers alone says nothing.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    book().SetTextMatrix(rowOf("CENTRALKEY"), 3, QStringLiteral("Villa 12, Palm Jumeirah"));
    book().SetTextMatrix(rowOf("SELLINGPR"), 3, QStringLiteral("AED 2,520,000"));
    button(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Overwrite Villa 12, Palm Jumeirah,  Are you sure?")});
}

// A site that writes "184.500 €" for 184,500 euros and ages as ranges: W
// names the number fields the converters would read otherwise than the page
// means before anything is saved, and a date field's text that is no date
// (stored as the date that stands for none); a date in a language's words
// is stored as the page means it and asks nothing. No saves nothing and
// keeps the grid; Yes stores the values as read. A text field is not asked
// about, and a value that is no number is told of after the save as before,
// once. An existing record's overwrite question comes after this one.
TEST_F(DatabookSave, WAsksBeforeStoringNumbersThePageMeansOtherwise)
{
    const auto fill = [&] {
        book().SetTextMatrix(rowOf("CENTRALKEY"), 3, QStringLiteral("Calle Mayor, 7, Benavente"));
        book().SetTextMatrix(rowOf("CITY"), 3, QStringLiteral("Zona 3 - 4"));
        book().SetTextMatrix(rowOf("SELLINGPR"), 3, QStringLiteral("184.500 €"));
        book().SetTextMatrix(rowOf("AGE"), 3, QStringLiteral("30 a 50 años"));
        book().SetTextMatrix(rowOf("GLA"), 3, QStringLiteral("1,850 sqft"));
        book().SetTextMatrix(rowOf("PRICEGLA"), 3, QStringLiteral("AREA UNIT"));
        book().SetTextMatrix(rowOf("SALEDATE"), 3, QStringLiteral("18 de fevereiro de 2026"));
        book().SetTextMatrix(rowOf("CONTRACTDATE"), 3, QStringLiteral("Listed: soon"));
    };
    const QString question = QStringLiteral(
        "These values may not be the numbers or dates the page means:\n"
        "SELLINGPR: \"184.500 €\" reads as 184.5 (its dots group thousands)\n"
        "AGE: \"30 a 50 años\" reads as 3050 (it holds several numbers)\n"
        "CONTRACTDATE: \"Listed: soon\" reads as 12/30/1899 (no date: the date that stands for none)\n\n"
        "Store them as read?  No saves nothing: change them in the grid's last column, or give their fields a "
        "rule, and save again.  (A rule reads a value as the page writes it, whatever capitals show here.)");
    const auto records = [&] { return stored("CENTRALKEY, SELLINGPR, AGE, GLA, PRICEGLA, SALEDATE, CONTRACTDATE"); };

    fill();
    dialogs.answer(Answer::No);
    button(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().first().defaultButton, std::optional<Answer>(Answer::No));
    EXPECT_TRUE(records().isEmpty());
    EXPECT_EQ(book().TextMatrix(rowOf("SELLINGPR"), 3), QStringLiteral("184.500 €"));

    dialogs.clear();
    dialogs.answer(Answer::Yes);
    button(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_EQ(dialogs.texts(), (QStringList{question, QStringLiteral("Saved, but these values are no numbers and "
                                                                     "were stored as 0:\nPRICEGLA: \"AREA UNIT\"")}));
    EXPECT_EQ(records(),
              QStringList{QStringLiteral("CALLE MAYOR, 7, BENAVENTE|184.5|3050|1850|0|2026-02-18|1899-12-30")});

    // The record is there now: the numbers first, then the overwrite.
    dialogs.clear();
    dialogs.answer(Answer::Yes).answer(Answer::No);
    fill();
    button(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_EQ(dialogs.texts(),
              (QStringList{question, QStringLiteral("Overwrite Calle Mayor, 7, Benavente,  Are you sure?")}));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(DatabookSave, APageWhoseKeyHasNoRecordShowsNoStoredRecord)
{
    capture(QStringLiteral("Dover"));
    button(QStringLiteral("imaDataWrite_1"))->click();
    ASSERT_EQ(stored(), QStringList{"12 ELM ST|Dover"});

    // The page's key data cell, as a capture leaves it ("" for none).
    const auto showPage = [&](const char* key) {
        auto prompts = std::make_shared<PromptCells>();
        if (*key) {
            const auto cell = prompts->Add(QStringLiteral("ADDRESS"))->datacells()->Add(QStringLiteral("KEY"));
            cell->TargetField = QStringLiteral("CENTRALKEY");
            cell->Data = cell->DataRulesApplied = QString::fromLatin1(key);
        }
        gPromptCells = prompts;
        button(QStringLiteral("imaDataFieldferry_0"))->click();
    };
    const auto keyBox = find<QLineEdit>(QStringLiteral("txtDataBookAddress"));
    showPage("12 Elm St");
    EXPECT_EQ(keyBox->text(), QStringLiteral("12 ELM ST"));
    EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 1), QStringLiteral("Dover"));

    // The next page's property is not in the Databook, and the one after
    // gives no key: neither shows the stored record of the first.
    for (const char* key : {"99 New Rd", ""}) {
        SCOPED_TRACE(key);
        showPage(key);
        EXPECT_EQ(keyBox->text(), QString::fromLatin1(key).toUpper());
        EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 1), QString());
        EXPECT_EQ(book().TextMatrix(rowOf("CENTRALKEY"), 1), QString());
        showPage("12 Elm St");
        EXPECT_EQ(book().TextMatrix(rowOf("CITY"), 1), QStringLiteral("Dover"));
    }
}

// The grid is read and written field by field; what the appraiser sees
// must not follow: a record just read shows from its first field, and a
// save leaves the rows in view where they were.
TEST_F(DatabookSave, ARecordReadIntoTheGridShowsFromItsFirstRowAndASaveKeepsTheView)
{
    capture(QStringLiteral("Dover"));
    button(QStringLiteral("imaDataWrite_1"))->click();
    ASSERT_EQ(stored(), QStringList{"12 ELM ST|Dover"});
    ShowAsOpened(form.get());
    FlexGrid& grid = book();
    QScrollBar* bar = grid.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the rows all fit: nothing to test";
    const auto inView = [&](int row) {
        const QRect cell = grid.visualRect(grid.model()->index(row, 0));
        return cell.isValid() && grid.viewport()->rect().contains(cell);
    };
    const auto keyBox = find<QLineEdit>(QStringLiteral("txtDataBookAddress"));

    const struct {
        const char* what;
        std::function<void()> read;
    } reads[] = {
        {"Find by the key box", [&] {
             keyBox->setText(QStringLiteral("12 elm st"));
             button(QStringLiteral("imaDataDatabook_1"))->click();
         }},
        {"the search form's Ok", [&] {
             keyBox->clear();
             WorkSearchForm(button(QStringLiteral("imaDataDatabook_0")), [](frmSql& f) {
                 Child<QTableView>(&f, "grdDatabook")->setCurrentIndex(f.results().index(0, 0));
                 Child<QPushButton>(&f, "cmdexit")->click();
             });
         }},
        {"the page's key", [&] {
             auto prompts = std::make_shared<PromptCells>();
             const auto cell = prompts->Add(QStringLiteral("ADDRESS"))->datacells()->Add(QStringLiteral("KEY"));
             cell->TargetField = QStringLiteral("CENTRALKEY");
             cell->Data = cell->DataRulesApplied = QStringLiteral("12 Elm St");
             gPromptCells = prompts;
             button(QStringLiteral("imaDataFieldferry_0"))->click();
         }},
    };
    for (const auto& r : reads) {
        SCOPED_TRACE(r.what);
        grid.SetTextMatrix(rowOf("CITY"), 1, QString());
        bar->setValue(bar->maximum());
        r.read();
        ASSERT_EQ(grid.TextMatrix(rowOf("CITY"), 1), QStringLiteral("Dover")) << "the record was read";
        EXPECT_EQ(bar->value(), 0);
        EXPECT_TRUE(inView(0));
    }

    // A save reads the value column field by field and empties it; the
    // appraiser's rows stay in view.
    const int middle = bar->maximum() / 2;
    ASSERT_GT(middle, 0);
    capture(QStringLiteral("Dover"));
    bar->setValue(middle);
    dialogs.answer(Answer::Yes);
    button(QStringLiteral("imaDataWrite_1"))->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Overwrite 12 Elm St,  Are you sure?"});
    EXPECT_EQ(bar->value(), middle);
}

} // namespace
} // namespace ff::test
