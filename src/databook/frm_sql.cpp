/*
 * Runs the comparables search dialog. The constructor wires its buttons, boxes and labels, then
 * fills the lists with loading_ set so that handlers ignore the filling, and opens the target
 * Databook with its whole table in the grid. A search builds SQL from criteria() through
 * BuildSearchSql, runs it with selected() into the query model, and puts the current row's
 * CENTRALKEY into txtAddress. OK or a double-click hands that key to the host and accepts. Every
 * handler runs inside RunEvent under its event's name.
 */
#include "databook/frm_sql.h"

#include "ui_frm_sql.h"

#include "common/date_text.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "databook/databook_target.h"
#include "databook/databook_wait.h"
#include "databook/db_errors.h"
#include "databook/shown_data_source.h"
#include "platform/controls/control_values.h"
#include "platform/controls/form_helpers.h"
#include "platform/controls/list_helpers.h"
#include "platform/controls/tag_form_binding.h"
#include "platform/dialogs/busy_cursor.h"
#include "platform/dialogs/dialogs.h"

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>

namespace ff {

namespace {

// The default tolerance a range box gets: 15 percent of its value.
constexpr double kDefaultPercent = 15.0;

} // namespace

// The result is true only when the dialog ended through accept(), which only cmdexit_Click calls,
// after it has handed txtAddress to the host.
bool ShowCompsSearch(CompsSearchHost& host, QWidget* parent)
{
    frmSql form(host, parent);
    return form.exec() == QDialog::Accepted;
}

frmSql::frmSql(CompsSearchHost& host, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmSql>()), host_(host)
{
    ui_->setupUi(this);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // model_ is a child of the dialog. The grid's selection model exists only once a model is set,
    // so the currentRowChanged connection below has to come after setModel.
    model_ = new QSqlQueryModel(this);
    ui_->grdDatabook->setModel(model_);
    wireCompanions();
    // Every label sends its mouse events through eventFilter, which passes clicks and
    // double-clicks on to labelEvent.
    for (QLabel* label : findChildren<QLabel*>())
        label->installEventFilter(this);
    connect(ui_->cmdSearch, &QPushButton::clicked, this, [this] { RunEvent("cmdSearch_Click", [this] { cmdSearch_Click(); }); });
    connect(ui_->cmdClear, &QPushButton::clicked, this, [this] { RunEvent("cmdClear_Click", [this] { cmdClear_Click(); }); });
    connect(ui_->cmdexit, &QPushButton::clicked, this, [this] { RunEvent("cmdexit_Click", [this] { cmdexit_Click(); }); });
    connect(ui_->grdDatabook->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RunEvent("grdDatabook_RowColChange", [this] { showCurrentRecord(); }); });
    connect(ui_->grdDatabook, &QAbstractItemView::doubleClicked, this, [this] {
        RunEvent("grdDatabook_DblClick", [this] {
            showCurrentRecord();
            cmdexit_Click();
        });
    });
    // The three sort boxes share one handler, which keeps at most one of them checked.
    for (QCheckBox* box : {ui_->ckbSortGrid, ui_->ckbSqft, ui_->Ckbsaleprice})
        OnClick(box, [this, box] { RunEvent("ckbSort_Click", [this, box] { sortBoxClicked(box); }); });
    OnClick(ui_->ckbIgnorePending, [this] {
        if (!loading_)
            RunEvent("ckbIgnorePending_Click", [this] { TagSaveCheckBox(ui_->ckbIgnorePending); });
    });
    OnClick(ui_->cboapprslType, [this] {
        // Only a chosen item sets the code letter; an emptied box leaves it,
        // and so does filling the list at load (the box selects its first
        // item by itself, which no one chose).
        if (loading_)
            return;
        const QString text = ui_->cboapprslType->currentText();
        if (!text.isEmpty())
            ui_->txtType->setText(text.left(1).toUpper());
    });
    connect(ui_->cboCity, &QComboBox::activated, this, [this] { RunEvent("cboCity_Click", [this] { cboCity_Click(); }); });
    // loadForm runs last, once every connection is in place, and it ends by opening the Databook.
    loadForm();
}

// QObject deletes children such as model_ only after members such as db_ are destroyed, so the
// query is released here while its connection still exists.
frmSql::~frmSql()
{
    // The grid's records go before the connection they were read on.
    model_->clear();
}

void frmSql::loadForm()
{
    // loading_ stays set while the lists fill, so the cboapprslType and check-box handlers neither
    // set the type letter nor save states nobody chose.
    loading_ = true;
    for (QComboBox* box : {ui_->cboSaleRange, ui_->cboLoadRange}) {
        // Both date operator boxes start at "On Or After", the same state that cmdClear_Click
        // restores.
        box->addItems(DateOperatorWords());
        box->setEditText(QStringLiteral("On Or After"));
    }
    for (QCheckBox* box : {ui_->ckbSortGrid, ui_->ckbSqft, ui_->Ckbsaleprice, ui_->ckbIgnorePending})
        ErrTagReadBkBoxTag(box);
    TagLstreadIni(ui_->cboCity);
    ui_->cboCity->setCurrentIndex(-1);
    ui_->cboapprslType->addItems(PropertyTypes());
    ui_->cboapprslType->setCurrentIndex(-1);
    // Blank report addresses are skipped.
    for (const QString& address : host_.reportAddresses()) {
        if (!address.trimmed().isEmpty())
            ui_->cboSearchKey->addItem(address);
    }
    // cboAddr gets a copy of the report addresses only, taken before the grid keys are added to
    // cboSearchKey. LstAddUnique skips any key already listed.
    lstCopy(ui_->cboSearchKey, ui_->cboAddr);
    ui_->cboAddr->setEditText(QString());
    for (const QString& key : host_.gridKeys())
        LstAddUnique(ui_->cboSearchKey, key.trimmed());
    ui_->cboSearchKey->setEditText(QString());
    loading_ = false;
    // The Databook is opened after loading_ is cleared. If opening fails, the form stays usable,
    // and cmdSearch_Click reports a Databook that is not open.
    connectDatabook();
}

void frmSql::connectDatabook()
{
    // The target Databook, whatever the vendor; until the first search the
    // grid shows its table.
    try {
        db_.openDataSource(TargetDatabookPath());
        // Another program that holds the Databook is waited for once.
        model_->setQuery(TryWhileHeld(db_, [&] {
            // A blank gTargetTable falls back to COMPS. The name resolveTable returns is used for
            // both the column list and the FROM clause.
            const QString table =
                db_.resolveTable(gTargetTable.trimmed().isEmpty() ? QStringLiteral("COMPS") : gTargetTable);
            // Its fields as the Databook's other grids list them (a file's
            // fold columns are the program's own, not the appraiser's).
            QStringList fields;
            for (const ColumnInfo& c : db_.columns(table))
                fields << DbConnection::quoted(c.name);
            // The initial query has no bind values.
            return selected(QStringLiteral("SELECT %1 FROM %2").arg(fields.join(QStringLiteral(", ")), DbConnection::quoted(table)),
                            {});
        }));
    } catch (const DatabookHeld& e) {
        CurrentDialogs().message(QStringLiteral("The Databook's records could not be read: ") + DatabookHindrance(e));
    } catch (const AppError& e) {
        // The form stays open: the appraiser can close it or fix the target.
        CurrentDialogs().message(e.description());
    }
}

void frmSql::wireCompanions()
{
    // Each value box shows its companions only while it holds non-blank text. Because this follows
    // textChanged, it also reacts to the program's own changes, such as cmdClear_Click emptying
    // the boxes.
    const auto follow = [this](QLineEdit* box, QList<QWidget*> companions) {
        connect(box, &QLineEdit::textChanged, this, [box, companions] {
            const bool filled = !box->text().trimmed().isEmpty();
            for (QWidget* w : companions)
                w->setVisible(filled);
        });
    };
    follow(ui_->txtSQFt, {ui_->txtSQftRange, ui_->lblRange});
    follow(ui_->txtPrice, {ui_->txtPriceRange, ui_->lblPriceRange});
    follow(ui_->txtage, {ui_->txtAgeRange, ui_->lblAgeRange});
    follow(ui_->txtPriceGLA, {ui_->txtPriceGLARange, ui_->lblPriceGLARange});
    follow(ui_->txtLandSize, {ui_->txtLandSizeRange, ui_->lbllandsizerange});
    follow(ui_->txtSaleDate, {ui_->cboSaleRange});
    follow(ui_->txtLoadDate, {ui_->cboLoadRange});
    // These boxes report focus changes to eventFilter: the five tolerance boxes, txtLandSize and
    // the two date boxes.
    for (QLineEdit* box : {ui_->txtSQftRange, ui_->txtPriceRange, ui_->txtAgeRange, ui_->txtPriceGLARange,
                           ui_->txtLandSizeRange, ui_->txtLandSize, ui_->txtSaleDate, ui_->txtLoadDate})
        box->installEventFilter(this);
}

bool frmSql::eventFilter(QObject* watched, QEvent* event)
{
    const auto valueOf = [this](QLineEdit* tolerance) -> QLineEdit* {
        if (tolerance == ui_->txtSQftRange) return ui_->txtSQFt;
        if (tolerance == ui_->txtPriceRange) return ui_->txtPrice;
        if (tolerance == ui_->txtAgeRange) return ui_->txtage;
        if (tolerance == ui_->txtPriceGLARange) return ui_->txtPriceGLA;
        if (tolerance == ui_->txtLandSizeRange) return ui_->txtLandSize;
        return nullptr;
    };
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // Focusing txtLandSize fills its tolerance box; this is the one case where a value
            // box, not the tolerance box, triggers the fill. The date boxes have no value box, so
            // valueOf returns nullptr and nothing happens.
            QLineEdit* tolerance = box == ui_->txtLandSize ? ui_->txtLandSizeRange : box;
            if (QLineEdit* value = valueOf(tolerance)) {
                // The tolerance is worked out by AdjustPercent from the value's text and the
                // tolerance's current text, with 15 percent as the default, and is then selected
                // for retyping.
                tolerance->setText(AdjustPercent(value->text(), tolerance->text(), kDefaultPercent));
                SelectAllText(tolerance);
            }
        }
        break;
    case QEvent::FocusOut:
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // Only the square-foot, price and price-per-GLA tolerances pass through Look4Percent
            // on leaving; the age and land-size tolerances stay as typed.
            if (box == ui_->txtSQftRange || box == ui_->txtPriceRange || box == ui_->txtPriceGLARange)
                box->setText(Look4Percent(valueOf(box)->text(), box->text()));
            // A date the user typed shows in full; an empty box stays empty
            // (no criterion) and a text that is no date stays as typed, for
            // the search to point it out.
            if ((box == ui_->txtSaleDate || box == ui_->txtLoadDate) && !box->text().trimmed().isEmpty()
                && IsDate(box->text()))
                box->setText(ReturnFullYear(box->text()));
        }
        break;
    // Mouse events from every watched object arrive here, line edits included. labelEvent ignores
    // any object that is not in its table.
    case QEvent::MouseButtonRelease:
        labelEvent(watched, false);
        break;
    case QEvent::MouseButtonDblClick:
        labelEvent(watched, true);
        break;
    default:
        break;
    }
    // Returning the base class's result lets each event go on to its widget as usual.
    return QDialog::eventFilter(watched, event);
}

void frmSql::labelEvent(QObject* label, bool doubleClick)
{
    // A label empties its field on a double-click, or on a click for the
    // few labels that answer a single click (the date labels answer both).
    struct Clears {
        QLabel* label;
        QList<QWidget*> fields;
        bool onClick;
        bool onDoubleClick;
    };
    // Each entry names a label, the fields it empties and whether a click, a double-click or both
    // set it off.
    const Clears table[] = {
        {ui_->lblBedroom, {ui_->txtBedRoom}, false, true},
        {ui_->lblState, {ui_->txtState}, false, true},
        {ui_->lblZip, {ui_->txtZip}, true, false},
        {ui_->lblCentralKey, {ui_->cboSearchKey}, false, true},
        {ui_->lblAddr, {ui_->cboAddr}, false, true},
        {ui_->lblCity, {ui_->cboCity}, false, true},
        {ui_->lblCounty, {ui_->txtCounty}, false, true},
        {ui_->lblNeighborhood, {ui_->txtNeighbor}, false, true},
        {ui_->lblBath, {ui_->txtBath}, false, true},
        {ui_->lblTax, {ui_->txtTaxMap}, false, true},
        {ui_->lblCensus, {ui_->txtCensus}, false, true},
        {ui_->lblStories, {ui_->txtStories}, false, true},
        {ui_->lblCTS, {ui_->txtCTS}, false, true},
        {ui_->lblType, {ui_->txtType}, false, true},
        {ui_->lblPorchPati2, {ui_->txtPorchPati2}, false, true},
        {ui_->lbldesignappl, {ui_->txtdesignappl}, false, true},
        {ui_->lblGLA, {ui_->txtSQFt}, false, true},
        {ui_->lblRange, {ui_->txtSQftRange}, false, true},
        {ui_->lblPrice, {ui_->txtPrice}, false, true},
        {ui_->lblPriceRange, {ui_->txtPriceRange}, false, true},
        {ui_->lblAge, {ui_->txtage}, false, true},
        {ui_->lblAgeRange, {ui_->txtAgeRange}, true, false},
        {ui_->lblSale, {ui_->txtSaleDate}, true, true},
        {ui_->lblLoad, {ui_->txtLoadDate}, true, true},
        {ui_->lblPriceGLA, {ui_->txtPriceGLA, ui_->txtPriceGLARange}, false, true},
        {ui_->lblPriceGLARange, {ui_->txtPriceGLARange}, true, false},
        {ui_->Label3, {ui_->txtLandSize, ui_->txtLandSizeRange}, false, true},
        {ui_->lbllandsizerange, {ui_->txtLandSizeRange}, false, true},
    };
    for (const Clears& c : table) {
        // Qt also delivers a release after a double-click, so a label that answers single clicks
        // sees both events. Each of the matching entry's fields goes to ClearAndFocus in the order
        // listed.
        if (c.label == label && (doubleClick ? c.onDoubleClick : c.onClick)) {
            RunEvent("Label_Click", [&c] {
                for (QWidget* field : c.fields)
                    ClearAndFocus(field);
            });
        }
    }
}

CompsSearchCriteria frmSql::criteria() const
{
    // The city comes from txtcity, which cboCity_Click fills, rather than from cboCity. Of the
    // sort boxes, only ckbSortGrid is read here.
    const Ui::frmSql& u = *ui_;
    CompsSearchCriteria k;
    k.txtBedRoom = u.txtBedRoom->text();
    k.txtState = u.txtState->text();
    k.txtZip = u.txtZip->text();
    k.cboSearchKey = u.cboSearchKey->currentText();
    k.cboAddr = u.cboAddr->currentText();
    k.txtcity = u.txtcity->text();
    k.txtCounty = u.txtCounty->text();
    k.txtNeighbor = u.txtNeighbor->text();
    k.txtBath = u.txtBath->text();
    k.txtTaxMap = u.txtTaxMap->text();
    k.txtCensus = u.txtCensus->text();
    k.txtStories = u.txtStories->text();
    k.txtCTS = u.txtCTS->text();
    k.txtType = u.txtType->text();
    k.txtPorchPati2 = u.txtPorchPati2->text();
    k.txtNotes = u.txtNotes->text();
    k.txtdesignappl = u.txtdesignappl->text();
    k.txtSQFt = u.txtSQFt->text();
    k.txtSQftRange = u.txtSQftRange->text();
    k.txtPrice = u.txtPrice->text();
    k.txtPriceRange = u.txtPriceRange->text();
    k.txtage = u.txtage->text();
    k.txtAgeRange = u.txtAgeRange->text();
    k.txtPriceGLA = u.txtPriceGLA->text();
    k.txtPriceGLARange = u.txtPriceGLARange->text();
    k.txtSaleDate = u.txtSaleDate->text();
    k.cboSaleRange = u.cboSaleRange->currentText();
    k.txtLoadDate = u.txtLoadDate->text();
    k.cboLoadRange = u.cboLoadRange->currentText();
    k.sortGrid = u.ckbSortGrid->isChecked();
    k.ignorePending = u.ckbIgnorePending->isChecked();
    return k;
}

void frmSql::cmdSearch_Click()
{
    // A failed connectDatabook is caught here, before any query is built.
    if (!db_.isOpen()) {
        CurrentDialogs().message(QStringLiteral("The Databook '%1' is not open.").arg(ShownDataSource(TargetDatabookPath())));
        return;
    }
    // A search reads the file at the Databook's name: another file may have
    // been put in its place since the form opened (a backup renamed over
    // it). The grid lets go of what it read from the file that was there.
    if (db_.fileReplaced()) {
        // The grid is cleared first, so the query it holds no longer reads from the old file while
        // the connection switches.
        model_->clear();
        try {
            db_.useFileAtItsName();
        } catch (const AppError& e) {
            CurrentDialogs().message(e.description());
            return;
        }
    }
    BusyCursor busy;
    // The search waits once for another program that holds the Databook,
    // its look at the indexes included.
    DatabookWait wait(db_);
    try {
        // BuildSearchSql gives either SQL with positional values, or an error text that is shown
        // instead of running anything.
        const CompsSearchQuery query = TryWhileHeld(db_, [&] { return BuildSearchSql(criteria(), db_); });
        if (!query.error.isEmpty()) {
            CurrentDialogs().message(query.error);
            return;
        }
        model_->setQuery(TryWhileHeld(db_, [&] { return selected(query.sql, query.values); }));
    } catch (const DatabookHeld& e) {
        CurrentDialogs().message(QStringLiteral("The Databook could not be searched: ") + DatabookHindrance(e));
        return;
    } catch (const AppError& e) {
        CurrentDialogs().message(QStringLiteral("The Databook refused the search: ") + e.description());
        return;
    }
    // All rows are fetched now, so the grid holds the full result rather than only the model's
    // first batch.
    while (model_->canFetchMore())
        model_->fetchMore();
    // showCurrentRecord is called directly because row 0 may already be current, in which case no
    // row change fires. With no rows, txtAddress is emptied.
    ui_->grdDatabook->selectRow(0);
    showCurrentRecord();
}

QSqlQuery frmSql::selected(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db_.database());
    // A failed prepare or exec is raised through RaiseSqlError with the driver. Values are bound
    // in list order to positional placeholders, so their order must match the SQL.
    if (!q.prepare(sql))
        RaiseSqlError(q.lastError(), q.driver());
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        RaiseSqlError(q.lastError(), q.driver());
    return q;
}

void frmSql::showCurrentRecord()
{
    // The key of the grid's current record (the column named without case:
    // a server hands names back as they are stored).
    const int row = ui_->grdDatabook->currentIndex().row();
    // record() gives the column names even when there are no rows. A row of -1 skips the loop, and
    // txtAddress is emptied.
    const QSqlRecord fields = model_->record();
    QString key;
    for (int i = 0; i < fields.count() && row >= 0; ++i) {
        if (fields.fieldName(i).compare(QStringLiteral("CENTRALKEY"), Qt::CaseInsensitive) == 0) {
            key = model_->index(row, i).data().toString();
            break;
        }
    }
    ui_->txtAddress->setText(UTrim(key));
}

void frmSql::cmdClear_Click()
{
    // Every criterion goes, so the next search starts from nothing; the
    // operators go back to their first state.
    for (QComboBox* box : {ui_->cboSearchKey, ui_->cboAddr, ui_->cboCity, ui_->cboapprslType}) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    for (QLineEdit* box : {ui_->txtNeighbor, ui_->txtCounty, ui_->txtState, ui_->txtZip, ui_->txtCensus, ui_->txtTaxMap,
                           ui_->txtSQFt, ui_->txtSQftRange, ui_->txtSaleDate, ui_->txtPriceGLA, ui_->txtPriceGLARange,
                           ui_->txtType, ui_->txtage, ui_->txtAgeRange, ui_->txtPorchPati2, ui_->txtStories, ui_->txtCTS,
                           ui_->txtBath, ui_->txtNotes, ui_->txtLoadDate, ui_->txtcity, ui_->txtPrice, ui_->txtPriceRange,
                           ui_->txtBedRoom, ui_->txtdesignappl, ui_->txtLandSize, ui_->txtLandSizeRange})
        box->clear();
    for (QComboBox* box : {ui_->cboSaleRange, ui_->cboLoadRange})
        box->setEditText(QStringLiteral("On Or After"));
}

void frmSql::cmdexit_Click()
{
    // The key handed over is whatever txtAddress holds, which may be empty. accept() then makes
    // ShowCompsSearch return true.
    host_.takeRecordKey(ui_->txtAddress->text());
    accept();
}

void frmSql::sortBoxClicked(QCheckBox* box)
{
    if (!box->isChecked())
        return; // clearing writes nothing: the box comes up set next time
    if (!loading_)
        TagSaveCheckBox(box);
    // Checking one box unchecks the other two, so the three act as a single choice.
    for (QCheckBox* other : {ui_->ckbSortGrid, ui_->ckbSqft, ui_->Ckbsaleprice}) {
        if (other != box)
            SetCheckValue(other, 0);
    }
}

void frmSql::cboCity_Click()
{
    // The chosen city line fills county, state, zip and city. raise() puts txtcity in front of its
    // sibling widgets before it takes focus.
    const CityLine parts = SplitCityLine(ui_->cboCity->currentText());
    ui_->txtCounty->setText(parts.county);
    ui_->txtState->setText(parts.state);
    ui_->txtZip->setText(parts.zip);
    ui_->txtcity->setText(parts.city);
    ui_->txtcity->raise();
    ui_->txtcity->setFocus();
}

} // namespace ff
