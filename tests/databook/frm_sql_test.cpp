// The search form over a small target Databook: what it offers at load,
// its boxes' companions and focus steps, Clear, the settings-bound boxes,
// and opening it modally the way the main window does.
#include "databook/frm_sql.h"
#include "databook_engines.h"

#include "common/ini_file.h"
#include "databook/databook_schema.h"
#include "support/form_child.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

namespace {

// The host the form is built on: it answers with these fixed lists and appends every key the form
// hands back to taken, so a test can check exactly what OK delivered.
struct SearchHost final : CompsSearchHost {
    QStringList reportAddresses() const override { return addresses; }
    QStringList gridKeys() const override { return keys; }
    void takeRecordKey(const QString& key) override { taken << key; }
    // The blank entry matters: the form leaves it out of both address lists, so cboAddr ends with
    // two items and cboSearchKey gets no blank one.
    QStringList addresses{QStringLiteral("12 ELM ST"), QStringLiteral("  "), QStringLiteral("9 OAK AVE")};
    // The duplicate of the first address and the empty key are both dropped from cboSearchKey,
    // which is why it holds four items and not six.
    QStringList keys{QStringLiteral("12 ELM ST"), QStringLiteral("5 RIVER RD"), QString(), QStringLiteral("7 MILL LN")};
    QStringList taken;
};

// Each test gets a fresh target Databook under its own temporary drive root, with three COMPS rows
// and the globals the form reads pointed at it.
class SearchForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Reset first so targets left by an earlier test cannot leak in; TearDown resets again for
        // tests that follow.
        ResetDatabookGlobals();
        gTargetDir = root.file(QStringLiteral("Data/"));
        gTargetDataFile = QStringLiteral("Comps.mdb");
        gTargetTable = QStringLiteral("COMPS");
        QDir().mkpath(gTargetDir);
        WriteDatabookTemplate(TargetDatabookPath());
        DbConnection db;
        db.openFile(TargetDatabookPath());
        // Two Dover rows with different sale dates let a city search return two rows in a known
        // order (2004-06-01 before 2004-03-07). Two rows share a GLA of 1500.
        const char* rows[][4] = {{"12 ELM ST", "Dover", "1500", "2004-03-07"},
                                 {"5 RIVER RD", "Dover", "1720", "2004-06-01"},
                                 {"9 OAK AVE", "Reno", "1500", "2003-01-01"}};
        // CENTRALKEY and ADDRESS both take the first column, so the key the form hands back equals
        // the address shown. GLA is bound as a number, not text.
        for (const auto& r : rows)
            db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS, CITY, GLA, SALEDATE) VALUES (?, ?, ?, ?, ?)"),
                    {QString::fromLatin1(r[0]), QString::fromLatin1(r[0]), QString::fromLatin1(r[1]),
                     QString::fromLatin1(r[2]).toDouble(), QString::fromLatin1(r[3])});
    }
    void TearDown() override { ResetDatabookGlobals(); }

    // sendEvent delivers synchronously, so the form's focus handlers have run by the time this
    // returns, even though no widget actually gains focus.
    static void focus(QWidget* box, QEvent::Type type)
    {
        QFocusEvent e(type, Qt::TabFocusReason);
        QApplication::sendEvent(box, &e);
    }
    // A left-button double click at (1,1), inside any visible label, delivered straight to the
    // label's handler.
    static void doubleClick(QWidget* label)
    {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QApplication::sendEvent(label, &e);
    }

    // The settings file the sort and pending check boxes read at load and write on click.
    QString zolt700() const { return root.file(QStringLiteral("Windows/ZOLT700.INI")); }

    TempDriveRoot root;
    ScriptedDialogs dialogs;
    SearchHost host;
};

QLineEdit* Box(const frmSql& form, const char* name) { return Child<QLineEdit>(&form, name); }
QComboBox* Combo(const frmSql& form, const char* name) { return Child<QComboBox>(&form, name); }
QCheckBox* Check(const frmSql& form, const char* name) { return Child<QCheckBox>(&form, name); }

// The search form the main window opened, once its event loop runs.
frmSql* OpenSearchForm()
{
    // Returns the first visible frmSql among the top-level windows, or null when the modal form is
    // not up yet.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* form = qobject_cast<frmSql*>(w); form && form->isVisible())
            return form;
    }
    return nullptr;
}

} // namespace

TEST_F(SearchForm, SearchesTheTargetDatabookAndHandsTheChosenKeyBack)
{
    frmSql form(host);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Search Fields"));
    // The report's addresses unchanged, then the grids' keys once each.
    EXPECT_EQ(Items(Combo(form, "cboSearchKey")),
              (QStringList{QStringLiteral("12 ELM ST"), QStringLiteral("9 OAK AVE"), QStringLiteral("5 RIVER RD"),
                           QStringLiteral("7 MILL LN")}));
    EXPECT_EQ(Items(Combo(form, "cboAddr")), (QStringList{QStringLiteral("12 ELM ST"), QStringLiteral("9 OAK AVE")}));
    EXPECT_EQ(Combo(form, "cboSearchKey")->currentText(), QString());
    EXPECT_EQ(Combo(form, "cboAddr")->currentText(), QString());
    // Before any search the grid shows every row of the table.
    EXPECT_EQ(form.results().rowCount(), 3); // the whole table until the first search
    // Checks every result column, so an added column whose name ends in _FOLD would fail here.
    for (int i = 0; i < form.results().columnCount(); ++i) // none of the program's own fold columns
        EXPECT_FALSE(form.results().record().fieldName(i).endsWith(QLatin1String("_FOLD")));
    EXPECT_EQ(Box(form, "txtType")->text(), QString()); // no type chosen yet

    // Lower-case "dover" still finds both "Dover" rows, so the city match ignores case.
    Box(form, "txtcity")->setText(QStringLiteral("dover"));
    form.cmdSearch_Click();
    ASSERT_EQ(form.results().rowCount(), 2);
    // Column 1 of the results is the key column.
    EXPECT_EQ(form.results().record().fieldName(1), QStringLiteral("CENTRALKEY"));
    // txtAddress follows the current record, which after a search is the first row (the newer
    // 2004-06-01 sale).
    EXPECT_EQ(Box(form, "txtAddress")->text(), QStringLiteral("5 RIVER RD")); // newest sale first
    auto* grid = Child<QTableView>(&form, "grdDatabook");
    // Row 1 is the older Dover sale; moving the grid's current index rewrites txtAddress.
    grid->setCurrentIndex(form.results().index(1, 0));
    EXPECT_EQ(Box(form, "txtAddress")->text(), QStringLiteral("12 ELM ST"));
    // OK hands txtAddress's text to the host once and accepts the dialog; the form stays usable
    // for the searches below.
    form.cmdexit_Click();
    EXPECT_EQ(host.taken, QStringList{QStringLiteral("12 ELM ST")});
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // A search that finds nothing leaves no current record.
    Box(form, "txtcity")->setText(QStringLiteral("Nowhere"));
    form.cmdSearch_Click();
    EXPECT_EQ(form.results().rowCount(), 0);
    EXPECT_EQ(Box(form, "txtAddress")->text(), QString());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A copy of the Databook renamed over it while the form is open (as a
// restore tool puts a backup back), holding one more listing: the next
// search reads the file now at the name.
TEST_F(SearchForm, ASearchReadsTheFileNowAtTheDatabooksName)
{
    const QString book = TargetDatabookPath();
    const QString copy = book + QStringLiteral(".new");
    // The copy starts as an exact duplicate, so the extra row inserted next is the only
    // difference.
    ASSERT_TRUE(QFile::copy(book, copy));
    {
        DbConnection db;
        db.openFile(copy);
        db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS, CITY, SALEDATE) VALUES (?, ?, ?, ?)"),
                {QStringLiteral("3 NEW ST"), QStringLiteral("3 NEW ST"), QStringLiteral("Dover"),
                 QStringLiteral("2005-01-01")});
    }
    frmSql form(host);
    Box(form, "txtcity")->setText(QStringLiteral("dover"));
    form.cmdSearch_Click();
    // Before the rename the search still sees the two original Dover rows.
    ASSERT_EQ(form.results().rowCount(), 2);

    // std::rename replaces the existing file at the Databook's name, which QFile::rename would
    // refuse to do.
    ASSERT_EQ(std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(book).constData()), 0);
    form.cmdSearch_Click();
    // Three Dover rows now: the search opened the replaced file instead of reusing what it read
    // before.
    ASSERT_EQ(form.results().rowCount(), 3);
    EXPECT_EQ(Box(form, "txtAddress")->text(), QStringLiteral("3 NEW ST")); // newest sale first
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

TEST_F(SearchForm, TolerancesDatesAndCityLinesFollowTheirBoxes)
{
    frmSql form(host);
    QLineEdit* gla = Box(form, "txtSQFt");
    QLineEdit* glaRange = Box(form, "txtSQftRange");
    // The tolerance box stays hidden until its value box has text.
    EXPECT_FALSE(glaRange->isVisibleTo(&form));
    gla->setText(QStringLiteral("1500"));
    EXPECT_TRUE(glaRange->isVisibleTo(&form));
    EXPECT_TRUE(Child<QLabel>(&form, "lblRange")->isVisibleTo(&form));
    focus(glaRange, QEvent::FocusIn);
    // Focus-in fills an empty tolerance with 15% of the value: 1500 × 0.15 = 225.
    EXPECT_EQ(glaRange->text(), QStringLiteral("225"));
    glaRange->setText(QStringLiteral("10%"));
    focus(glaRange, QEvent::FocusOut);
    // On focus-out a percentage becomes an amount of the value: 10% of 1500 = 150.
    EXPECT_EQ(glaRange->text(), QStringLiteral("150"));
    focus(glaRange, QEvent::FocusIn);
    EXPECT_EQ(glaRange->text(), QStringLiteral("150")); // a set tolerance stays
    Box(form, "txtage")->setText(QStringLiteral("20"));
    Box(form, "txtAgeRange")->setText(QStringLiteral("10%"));
    focus(Box(form, "txtAgeRange"), QEvent::FocusOut);
    // The age tolerance keeps the percent sign as typed instead of turning it into an amount.
    EXPECT_EQ(Box(form, "txtAgeRange")->text(), QStringLiteral("10%")); // the age takes the number
    // Entering the land size fills its tolerance too.
    Box(form, "txtLandSize")->setText(QStringLiteral("20000"));
    focus(Box(form, "txtLandSize"), QEvent::FocusIn);
    // Land size takes 15% too, 20000 × 0.15 = 3000, filled as its own box gains focus.
    EXPECT_EQ(Box(form, "txtLandSizeRange")->text(), QStringLiteral("3000"));

    // An untouched date box stays empty and adds nothing.
    QLineEdit* sale = Box(form, "txtSaleDate");
    QComboBox* saleOperator = Combo(form, "cboSaleRange");
    EXPECT_EQ(Items(saleOperator), DateOperatorWords());
    focus(sale, QEvent::FocusIn);
    focus(sale, QEvent::FocusOut);
    EXPECT_EQ(sale->text(), QString());
    EXPECT_FALSE(saleOperator->isVisibleTo(&form));
    sale->setText(QStringLiteral("3/7/2004"));
    focus(sale, QEvent::FocusOut);
    // A valid date is rewritten with two-digit month and day, and only then does the operator list
    // appear.
    EXPECT_EQ(sale->text(), QStringLiteral("03/07/2004"));
    EXPECT_TRUE(saleOperator->isVisibleTo(&form));
    // The operator defaults to "On Or After" once a date is set.
    EXPECT_EQ(saleOperator->currentText(), QStringLiteral("On Or After"));

    QComboBox* cities = Combo(form, "cboCity");
    // One city line is split into city, state (upper-cased here: "va" becomes "VA"), zip and
    // county.
    cities->addItem(QStringLiteral("Springfield, va 22150 Fairfax"));
    cities->setCurrentIndex(0);
    // activated is emitted by hand because setCurrentIndex alone emits only currentIndexChanged,
    // and the split runs on activated.
    emit cities->activated(0);
    EXPECT_EQ(Box(form, "txtcity")->text(), QStringLiteral("Springfield"));
    EXPECT_EQ(Box(form, "txtState")->text(), QStringLiteral("VA"));
    EXPECT_EQ(Box(form, "txtZip")->text(), QStringLiteral("22150"));
    EXPECT_EQ(Box(form, "txtCounty")->text(), QStringLiteral("Fairfax"));

    EXPECT_EQ(Items(Combo(form, "cboapprslType")), PropertyTypes());
    Combo(form, "cboapprslType")->setCurrentIndex(1);
    // Choosing the property type at index 1 writes the code "C" into txtType.
    EXPECT_EQ(Box(form, "txtType")->text(), QStringLiteral("C"));

    // Labels empty their fields; "$$/SqFt:" takes the value and its tolerance.
    Box(form, "txtBedRoom")->setText(QStringLiteral("3"));
    doubleClick(Child<QLabel>(&form, "lblBedroom"));
    EXPECT_EQ(Box(form, "txtBedRoom")->text(), QString());
    Box(form, "txtPriceGLA")->setText(QStringLiteral("150"));
    Box(form, "txtPriceGLARange")->setText(QStringLiteral("20"));
    doubleClick(Child<QLabel>(&form, "lblPriceGLA"));
    EXPECT_EQ(Box(form, "txtPriceGLA")->text(), QString());
    EXPECT_EQ(Box(form, "txtPriceGLARange")->text(), QString());
    EXPECT_FALSE(Box(form, "txtPriceGLARange")->isVisibleTo(&form));
    doubleClick(Child<QLabel>(&form, "lblCity"));
    // Double-clicking the city label empties the combo's list but leaves the city text.
    EXPECT_EQ(cities->count(), 0);
    EXPECT_EQ(Box(form, "txtcity")->text(), QStringLiteral("Springfield")); // the label empties the list only

    // A bad date is told and runs no search.
    sale->setText(QStringLiteral("13/45/2004"));
    form.cmdSearch_Click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("is not a date")));
    EXPECT_EQ(form.results().rowCount(), 3);
}

TEST_F(SearchForm, ClearEmptiesEveryCriterion)
{
    frmSql form(host);
    // Fills every criterion box except txtAddress, which holds the chosen key rather than a
    // criterion.
    for (QLineEdit* box : form.findChildren<QLineEdit*>()) {
        if (box->objectName().startsWith(QLatin1String("txt")) && box->objectName() != QLatin1String("txtAddress"))
            box->setText(QStringLiteral("12"));
    }
    Combo(form, "cboSearchKey")->setEditText(QStringLiteral("ELM"));
    Combo(form, "cboAddr")->setEditText(QStringLiteral("ELM"));
    Combo(form, "cboSaleRange")->setEditText(QStringLiteral("Equal To"));
    Box(form, "txtAddress")->setText(QStringLiteral("12 ELM ST"));
    form.cmdClear_Click();
    // criteria() is the snapshot a search would use, so checking it covers every box Clear must
    // empty.
    const CompsSearchCriteria k = form.criteria();
    for (const QString& text : {k.txtBedRoom, k.txtState, k.txtZip, k.cboSearchKey, k.cboAddr, k.txtcity, k.txtCounty,
                                k.txtNeighbor, k.txtBath, k.txtTaxMap, k.txtCensus, k.txtStories, k.txtCTS, k.txtType,
                                k.txtPorchPati2, k.txtNotes, k.txtdesignappl, k.txtSQFt, k.txtSQftRange, k.txtPrice,
                                k.txtPriceRange, k.txtage, k.txtAgeRange, k.txtPriceGLA, k.txtPriceGLARange,
                                k.txtSaleDate, k.txtLoadDate})
        EXPECT_EQ(text, QString());
    EXPECT_EQ(Box(form, "txtLandSize")->text(), QString());
    EXPECT_FALSE(Box(form, "txtSQftRange")->isVisibleTo(&form));
    // Clear puts the date operator back to its default instead of leaving it empty.
    EXPECT_EQ(Combo(form, "cboSaleRange")->currentText(), QStringLiteral("On Or After"));
    EXPECT_EQ(Items(Combo(form, "cboSearchKey")).size(), 4); // the lists stay
    // Clear keeps the chosen key.
    EXPECT_EQ(Box(form, "txtAddress")->text(), QStringLiteral("12 ELM ST"));
    form.cmdSearch_Click();
    // With every criterion empty, a search returns the whole table again.
    EXPECT_EQ(form.results().rowCount(), 3);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SearchForm, SortAndPendingBoxesKeepTheirSettings)
{
    // Both sort settings are stored as set, so the form must pick one at load.
    IniWrite(zolt700(), QStringLiteral("PREFERENCES"), QStringLiteral("SORTGRID"), QStringLiteral("1"));
    IniWrite(zolt700(), QStringLiteral("PREFERENCES"), QStringLiteral("SORTSQFT"), QStringLiteral("1"));
    const auto stored = [this](const char* key) {
        return IniRead(zolt700(), QStringLiteral("PREFERENCES"), QString::fromLatin1(key), QString());
    };
    {
        frmSql form(host);
        // Of the sort boxes only the last set one stays set; loading writes nothing.
        EXPECT_FALSE(Check(form, "ckbSortGrid")->isChecked());
        EXPECT_TRUE(Check(form, "ckbSqft")->isChecked());
        EXPECT_EQ(stored("IGNOREPENDING"), QString());
        // The two sort boxes exclude each other: checking one unchecks the other.
        Check(form, "ckbSortGrid")->click();
        EXPECT_TRUE(Check(form, "ckbSortGrid")->isChecked());
        EXPECT_FALSE(Check(form, "ckbSqft")->isChecked());
        // Unchecking the other box writes nothing, so its stored 1 stays in the file.
        EXPECT_EQ(stored("SORTSQFT"), QStringLiteral("1")); // clearing a box writes nothing
        // Cleared for this search, set again at the next opening.
        Check(form, "ckbSortGrid")->click();
        EXPECT_FALSE(Check(form, "ckbSortGrid")->isChecked());
        // Unchecking the grid sort writes nothing either; only the check box on the form changes.
        EXPECT_EQ(stored("SORTGRID"), QStringLiteral("1"));
        Check(form, "ckbIgnorePending")->click();
        // The pending box writes its setting on every click, 1 when checked and 0 when cleared.
        EXPECT_EQ(stored("IGNOREPENDING"), QStringLiteral("1"));
        Check(form, "ckbIgnorePending")->click();
        EXPECT_EQ(stored("IGNOREPENDING"), QStringLiteral("0"));
    }
    frmSql again(host);
    EXPECT_FALSE(Check(again, "ckbSortGrid")->isChecked()); // SORTSQFT, read later, wins
    EXPECT_TRUE(Check(again, "ckbSqft")->isChecked());
    // The stored "0" is read back as unchecked.
    EXPECT_FALSE(Check(again, "ckbIgnorePending")->isChecked());
}

TEST_F(SearchForm, OpensModallyAndOnlyOkHandsAKeyBack)
{
    // OK with a key typed by hand: the host gets it as it stands.
    QTimer::singleShot(0, [] {
        frmSql* form = OpenSearchForm();
        ASSERT_NE(form, nullptr);
        Box(*form, "txtAddress")->setText(QStringLiteral("typed key"));
        Child<QPushButton>(form, "cmdexit")->click();
    });
    // ShowCompsSearch returns true after OK, and the host receives txtAddress's text exactly as
    // typed.
    EXPECT_TRUE(ShowCompsSearch(host));
    EXPECT_EQ(host.taken, QStringList{QStringLiteral("typed key")});

    // Closing the window hands nothing back.
    QTimer::singleShot(0, [] {
        frmSql* form = OpenSearchForm();
        ASSERT_NE(form, nullptr);
        form->close();
    });
    // Closing the window returns false and leaves host.taken at its one entry.
    EXPECT_FALSE(ShowCompsSearch(host));
    EXPECT_EQ(host.taken.size(), 1);

    // A missing target Databook is told; the form still opens and closes.
    gTargetDataFile = QStringLiteral("Gone.mdb");
    QTimer::singleShot(0, [] {
        frmSql* form = OpenSearchForm();
        ASSERT_NE(form, nullptr);
        Child<QPushButton>(form, "cmdSearch")->click();
        Child<QPushButton>(form, "cmdexit")->click();
    });
    EXPECT_TRUE(ShowCompsSearch(host));
    // The second message is the one that names the missing file.
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[1].contains(QStringLiteral("Gone.mdb")));
    // OK with an empty txtAddress still hands a key back: the empty string.
    EXPECT_EQ(host.taken.last(), QString());
}
