/*
 * Two-column pair editor: row i of lstSource pairs with row i of lstTarget. fill loads both lists
 * from a memo and memo writes them back. Selecting a row in either list copies its text into the
 * matching box and selects the paired row in the other, so both boxes show one pair. Add writes
 * the boxes into a row. OK offers to add a pair still left in the boxes; Cancel and the close box
 * leave the dialog cancelled.
 */
#include "editors/frm_rules_list_double.h"

#include "common/dialog_results.h"
#include "platform/controls/form_helpers.h"
#include "platform/controls/list_helpers.h"
#include "platform/dialogs/dialogs.h"
#include "ui_frm_rules_list_double.h"

#include <QSignalBlocker>

namespace ff {

frmRulesListDouble::frmRulesListDouble(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmRulesListDouble>())
{
    ui_->setupUi(this);
    gFormCancelled = kFormOk;
    connect(ui_->cmdAdd, &QPushButton::clicked, this, &frmRulesListDouble::cmdAdd_Click);
    connect(ui_->cmdRemove, &QPushButton::clicked, this, &frmRulesListDouble::cmdRemove_Click);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmRulesListDouble::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmRulesListDouble::cmdCancel_Click);
    // A selection made by code follows the pair as a click would.
    connect(ui_->lstSource, &QListWidget::currentRowChanged, this, &frmRulesListDouble::lstSource_Click);
    // currentRowChanged fires for selections made by code too, which is how each handler reaches
    // the other.
    connect(ui_->lstTarget, &QListWidget::currentRowChanged, this, &frmRulesListDouble::lstTarget_Click);
    // Typing starts in the source box.
    ui_->txtSource->setFocus();
}

frmRulesListDouble::~frmRulesListDouble() = default;

void frmRulesListDouble::fill(const QString& memo)
{
    // With signals blocked, refilling runs neither click handler, so the text boxes keep their
    // contents.
    const QSignalBlocker source(ui_->lstSource), target(ui_->lstTarget);
    if (memo.isEmpty()) {
        ui_->lstSource->clear();
        ui_->lstTarget->clear();
        return;
    }
    FillPairLists(ui_->lstSource, ui_->lstTarget, memo);
}

QString frmRulesListDouble::memo() const { return LstPairsToLines(ui_->lstSource, ui_->lstTarget); }

void frmRulesListDouble::cmdAdd_Click()
{
    const QString source = ui_->txtSource->text();
    // A source already listed is that pair: its target is replaced rather
    // than a second row left without a target.
    int row = LstIndexOf(ui_->lstSource, source, true);
    {
        const QSignalBlocker blockSource(ui_->lstSource), blockTarget(ui_->lstTarget);
        // A new source is appended and row becomes its index.
        if (row < 0) {
            ui_->lstSource->addItem(source);
            row = ui_->lstSource->count() - 1;
        }
        // The target list is padded up to row. For example, with 3 sources and 2 targets, a new
        // source goes to row 3; empty targets are added at rows 2 and 3, and row 3 then gets the
        // typed target.
        while (ui_->lstTarget->count() <= row)
            ui_->lstTarget->addItem(QString());
        ui_->lstTarget->item(row)->setText(ui_->txtTarget->text());
    }
    ui_->txtSource->clear();
    ui_->txtTarget->clear();
    ui_->txtSource->setFocus();
}

void frmRulesListDouble::cmdRemove_Click()
{
    // Each list loses its own current row. With signals blocked, the row changes after takeItem do
    // not refill the text boxes. Both lists are then left with no current row.
    const QSignalBlocker source(ui_->lstSource), target(ui_->lstTarget);
    const int sourceRow = ui_->lstSource->currentRow();
    const int targetRow = ui_->lstTarget->currentRow();
    if (sourceRow >= 0)
        delete ui_->lstSource->takeItem(sourceRow);
    if (targetRow >= 0)
        delete ui_->lstTarget->takeItem(targetRow);
    ui_->lstSource->setCurrentRow(-1);
    ui_->lstTarget->setCurrentRow(-1);
}

void frmRulesListDouble::lstSource_Click()
{
    const int row = ui_->lstSource->currentRow();
    if (row < 0)
        return;
    const QString text = ui_->lstSource->item(row)->text();
    ui_->txtSource->setText(text);
    const int pair = LstIndexOf(ui_->lstSource, text, true);
    // The check on the other list's current row ends the back-and-forth: selecting the target runs
    // lstTarget_Click, which finds the source already on that row and stops.
    if (pair >= 0 && pair < ui_->lstTarget->count() && ui_->lstTarget->currentRow() != pair)
        ui_->lstTarget->setCurrentRow(pair); // runs lstTarget_Click
}

void frmRulesListDouble::lstTarget_Click()
{
    const int row = ui_->lstTarget->currentRow();
    if (row < 0)
        return;
    const QString text = ui_->lstTarget->item(row)->text();
    ui_->txtTarget->setText(text);
    const int pair = LstIndexOf(ui_->lstTarget, text, true);
    if (pair >= 0 && pair < ui_->lstSource->count() && ui_->lstSource->currentRow() != pair)
        ui_->lstSource->setCurrentRow(pair); // runs lstSource_Click
}

// Example: after a click on the pair "a" -> "b", the boxes hold a and b and nothing is pending;
// changing the target box to "c", or typing a source that is not listed, makes the pair pending.
bool frmRulesListDouble::pairPending() const
{
    const QString source = ui_->txtSource->text();
    const QString target = ui_->txtTarget->text();
    if (source.isEmpty() && target.isEmpty())
        return false;
    // The boxes showing a listed pair as it stands (after a click on it)
    // hold nothing new.
    const int row = LstIndexOf(ui_->lstSource, source, true);
    return row < 0 || row >= ui_->lstTarget->count() || ui_->lstTarget->item(row)->text() != target;
}

void frmRulesListDouble::cmdOk_Click()
{
    // A pair typed but not added yet is the appraiser's to keep or drop;
    // Ok never loses it without a word.
    if (pairPending()) {
        const QString question = QStringLiteral("Add the pair \"%1\" -> \"%2\" to the list?")
                                     .arg(ui_->txtSource->text(), ui_->txtTarget->text());
        // Yes adds the pair and then accepts, and No accepts without adding it. Any other answer
        // returns and leaves the dialog open.
        switch (CurrentDialogs().ask(question, windowTitle(), Buttons::YesNoCancel)) {
        case Answer::Yes:
            cmdAdd_Click();
            break;
        case Answer::No:
            break;
        default:
            return; // back to the list
        }
    }
    cancelled_ = false;
    gFormCancelled = kFormOk;
    QDialog::accept();
}

void frmRulesListDouble::cmdCancel_Click()
{
    cancelled_ = true;
    gFormCancelled = kFormCancelled;
    QDialog::reject();
}

void frmRulesListDouble::reject() { cmdCancel_Click(); }

} // namespace ff
