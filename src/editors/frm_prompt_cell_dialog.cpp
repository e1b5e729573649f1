/*
 * Drives the prompt definition dialog's widgets from its PromptEditorSession and hands user input
 * back to it. Each widget event goes through act, which runs the session's handler, redraws every
 * control with showSession and closes the dialog once the session holds an answer. While it writes
 * controls, showSession turns the list click gates off and blocks signals, so the selections and
 * checks it sets are not taken for user clicks. Form_Load must run before the dialog is shown, and
 * every close goes through done, which unloads once. PromptCellDialogRunner builds a fresh form
 * for each call and returns that form's answer.
 */
#include "editors/frm_prompt_cell_dialog.h"

#include "editors/editor_controls.h"

#include "common/color_scheme.h"
#include "common/error_handling.h"
#include "common/text_utils.h"
#include "editors/editor_icons.h"
#include "platform/controls/control_tag.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/form_helpers.h"
#include "platform/controls/grid_helpers.h"
#include "platform/controls/tag_form_binding.h"
#include "ui_frm_prompt_cell_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextDocument>

namespace ff {

namespace {

// The opening size in pixels. Form_Load grows each side to the minimum size hint, so a hint of
// 1300x600 gives 1300x720.
constexpr QSize kOpeningSize(1260, 720);

// The colours of a plain and of a marked row of the form-field grid.
const ColorScheme kPlainScheme{0, QStringLiteral("WHITE"), QStringLiteral("BLACK"), true};
const ColorScheme kSelectedScheme{0, QStringLiteral("Blue"), QStringLiteral("White"), true};

} // namespace

// Collects the text of each item in list order, so ShowList can tell whether the contents changed.
static QStringList ListTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Shows the items and the selection; a list whose items did not change
// keeps its scroll position.
void ShowList(QListWidget* list, const QStringList& items, int selected)
{
    // The whole list is compared, so a reordered, added or removed item rebuilds it; an unchanged
    // list is left alone.
    if (ListTexts(list) != items) {
        list->clear();
        list->addItems(items);
    }
    // The selection is reset on every call. An index out of range, such as 5 on a three-item list
    // or -1, leaves no current row.
    list->clearSelection();
    if (selected >= 0 && selected < list->count())
        list->setCurrentRow(selected);
    else
        list->setCurrentRow(-1);
}

namespace {

// Takes the display text of each rule line, in order, for ShowList.
QStringList LineTexts(const RuleListState& rules)
{
    QStringList texts;
    for (const RuleListLine& line : rules.lines)
        texts.append(line.text);
    return texts;
}

// The text is set only when it differs, because setText would clear the selection and move the
// cursor of a box already showing it.
void ShowText(QLineEdit* box, const QString& text)
{
    if (box->text() != text)
        box->setText(text);
}

void ShowChecked(QCheckBox* box, int value)
{
    // Maps session value 0 to unchecked and 1 to checked; any other value, such as 2, shows partly
    // checked.
    box->setCheckState(value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked);
}

// The inverse of ShowChecked, except that a partly checked box always reads 2, so a session value
// of 5 shown and then read back becomes 2.
int CheckedValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    default: return 2;
    }
}

// A tool tip showing the page's text as written: a tool tip takes text that
// looks like markup for markup, so the text goes in as escaped markup.
QString PageTextToolTip(const QString& text)
{
    // Blank text gives an empty tool tip, which Qt shows as no tip at all; WhiteSpaceNormal
    // collapses runs of spaces as normal markup does.
    const QString shown = TrimBlanks(text);
    return shown.isEmpty() ? QString() : Qt::convertFromPlainText(shown, Qt::WhiteSpaceNormal);
}

int SelectedRow(const QListWidget* list)
{
    // Returns the row of the first selected item, or -1 when nothing is selected.
    const auto items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.front());
}

} // namespace

frmPromptCellDialog::frmPromptCellDialog(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::frmPromptCellDialog>())
{
    ui_->setupUi(this);
    // White, as the appraisers know it; a pressed compass image stands out.
    setStyleSheet(QStringLiteral("QDialog#frmPromptCellDialog { background: white; }"
                                 "QToolButton:checked { background-color: #cfe3ff; border: 2px solid #2a6fb0;"
                                 " border-radius: 3px; }"));
    // The compass lists and button groups must exist before setIcons and wireEvents use them.
    // Image i of each list is added as button id i, and that id is the index the compass slots
    // receive.
    dataCompass_ = {ui_->ImaDataCompass_0, ui_->ImaDataCompass_1, ui_->ImaDataCompass_2,
                    ui_->ImaDataCompass_3, ui_->ImaDataCompass_4, ui_->ImaDataCompass_5};
    orvCompass_ = {ui_->ImaOrvCompass_0, ui_->ImaOrvCompass_1, ui_->ImaOrvCompass_2,
                   ui_->ImaOrvCompass_3, ui_->ImaOrvCompass_4, ui_->ImaOrvCompass_5};
    dataCompassGroup_ = new QButtonGroup(this);
    orvCompassGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        dataCompassGroup_->addButton(dataCompass_[i], i);
        orvCompassGroup_->addButton(orvCompass_[i], i);
    }
    // The first comparable-type option starts checked; showSession later checks whichever option
    // the session names.
    ui_->optSaleRentalListing_0->setChecked(true);
    ui_->msfOrv->SetCols(2);
    ui_->msfOrv->SetColWidth(0, 2500);
    ui_->msfOrv->SetColWidth(1, 2500);
    // The minimum width comes from the first column's width as read back. For 2500, integer
    // division gives 2500/15 = 166, times 2 is 332, plus 30 gives 362.
    ui_->msfOrv->setMinimumWidth(ui_->msfOrv->ColWidth(0) / 15 * 2 + 30);
    setIcons();
    wireEvents();
    buildRulePickers();
    wireRuleLists();
    wireConstants();
    keepSize();
}

void frmPromptCellDialog::keepSize()
{
    // The dialog keeps the size it opens with while it is open and from one
    // opening to the next: a control shown or hidden keeps its place, and
    // what the page and the cells say wraps within its label instead of
    // widening the dialog (the labels' tool tips show it whole).
    // The prompt panel keeps its width whichever tab is shown; the tabs
    // take the rest, so their lists have the room.
    ui_->layDialog->setStretch(0, 0);
    ui_->layDialog->setStretch(1, 1);
    // showConstants hides and shows cmdConstants; keeping its size while hidden stops the controls
    // beside it from moving.
    QSizePolicy saveConstants = ui_->cmdConstants->sizePolicy();
    saveConstants.setRetainSizeWhenHidden(true);
    ui_->cmdConstants->setSizePolicy(saveConstants);
    for (QLabel* pageText : {ui_->lblPromptCellName, ui_->lblPromptCellData, ui_->lblFirstCopy, ui_->lblOrvCellData,
                             ui_->lblOrvCellApply, ui_->lblDataCellData, ui_->lblDataCellApply,
                             ui_->lblTargetType}) {
        pageText->setWordWrap(true);
        // An Ignored horizontal policy lets a label be narrower than its text, while the kept
        // vertical policy still gives the wrapped lines their height.
        pageText->setSizePolicy(QSizePolicy::Ignored, pageText->sizePolicy().verticalPolicy());
    }
}

frmPromptCellDialog::~frmPromptCellDialog() = default;

void frmPromptCellDialog::setIcons()
{
    // Entry i is the image for compass id i. The same file goes on the Data and Orv rows, so an id
    // means the same direction on both.
    static const char* const compassIcons[] = {"compass_east.svg", "compass_south.svg", "compass_west.svg",
                                               "compass_north.svg", "compass_samecell.svg", "compass_index.svg"};
    for (int i = 0; i < 6; ++i) {
        dataCompass_[i]->setIcon(EditorIcon(compassIcons[i]));
        orvCompass_[i]->setIcon(EditorIcon(compassIcons[i]));
    }
    const QSize big(32, 32);
    const std::pair<QToolButton*, QIcon> images[] = {
        {ui_->imaOk, EditorIcon("button_ok.svg", "dialog-ok")},
        {ui_->imaCancel, EditorIcon("button_cancel.svg", "dialog-cancel")},
        {ui_->imaDelete, EditorIcon("button_delete.svg", "edit-delete")},
        {ui_->imaRename, EditorIcon("button_rename.svg")},
        {ui_->imaSaveDataCell, EditorIcon("button_save.svg", "document-save")},
        {ui_->imaDeleteDataCell, EditorIcon("button_delete.svg", "edit-delete")},
        {ui_->imaSaveOrvCell, EditorIcon("button_save.svg", "document-save")},
        {ui_->imaDeleteOrvCell, EditorIcon("button_delete.svg", "edit-delete")},
        {ui_->imaPromptRuleUp, EditorIcon("button_up.svg", "go-up")},
        {ui_->imaPromptRuleDown, EditorIcon("button_down.svg", "go-down")},
        {ui_->imaAddPromptRule, EditorIcon("button_add.svg", "list-add")},
        {ui_->imaDeletePromptRule, EditorIcon("button_remove.svg", "list-remove")},
        {ui_->imaPromptCopy, EditorIcon("button_copy.svg", "edit-copy")},
        {ui_->imaPromptPaste, EditorIcon("button_paste.svg", "edit-paste")},
        {ui_->ImaImport, EditorIcon("button_import.svg", "document-import")},
        {ui_->imaDataRuleUp, EditorIcon("button_up.svg", "go-up")},
        {ui_->imaDataRuleDown, EditorIcon("button_down.svg", "go-down")},
        {ui_->imaAddDataRule, EditorIcon("button_add.svg", "list-add")},
        {ui_->imaDeleteDataRule, EditorIcon("button_remove.svg", "list-remove")},
        {ui_->imaDataCopy, EditorIcon("button_copy.svg", "edit-copy")},
        {ui_->imaDataPaste, EditorIcon("button_paste.svg", "edit-paste")},
        {ui_->imaOrvRuleUp, EditorIcon("button_up.svg", "go-up")},
        {ui_->imaOrvRuleDown, EditorIcon("button_down.svg", "go-down")},
        {ui_->imaAddOrvRule, EditorIcon("button_add.svg", "list-add")},
        {ui_->imaDeleteOrvRule, EditorIcon("button_remove.svg", "list-remove")},
        {ui_->imaOrvCopy, EditorIcon("button_copy.svg", "edit-copy")},
        {ui_->imaOrvPaste, EditorIcon("button_paste.svg", "edit-paste")},
    };
    // Icon only: the four main images have captions as separate labels beside them.
    for (const auto& [button, icon] : images) {
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    // Only the four dialog-level images are drawn at 32x32; the rest keep the default icon size.
    for (QToolButton* button : {ui_->imaOk, ui_->imaCancel, ui_->imaDelete, ui_->imaRename})
        button->setIconSize(big);
}

void frmPromptCellDialog::wireEvents()
{
    connect(ui_->imaOk, &QToolButton::clicked, this, &frmPromptCellDialog::imaOk_Click);
    connect(ui_->imaCancel, &QToolButton::clicked, this, &frmPromptCellDialog::imaCancel_Click);
    connect(ui_->imaDelete, &QToolButton::clicked, this, &frmPromptCellDialog::imaDelete_Click);
    connect(ui_->imaRename, &QToolButton::clicked, this, &frmPromptCellDialog::imaRename_Click);
    connect(ui_->ImaImport, &QToolButton::clicked, this, &frmPromptCellDialog::ImaImport_Click);
    connect(ui_->cmdPromptCopy, &QPushButton::clicked, this, &frmPromptCellDialog::cmdPromptCopy_Click);
    connect(ui_->cmdPromptEdit, &QPushButton::clicked, this, &frmPromptCellDialog::cmdPromptEdit_Click);
    // A mouse release on one of these caption labels acts as a click on its image, through
    // eventFilter.
    for (QLabel* caption : {ui_->lblOk, ui_->lblCancel, ui_->lblDelete, ui_->lblRename})
        caption->installEventFilter(this);
    // idClicked passes the clicked button's id, 0 to 5, which becomes the compass index.
    connect(dataCompassGroup_, &QButtonGroup::idClicked, this, &frmPromptCellDialog::ImaDataCompass_Click);
    connect(orvCompassGroup_, &QButtonGroup::idClicked, this, &frmPromptCellDialog::ImaOrvCompass_Click);
    // A double-click hands over the row of the item that was clicked.
    connect(ui_->lstDatacellTargetField, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        lstDatacellTargetField_DblClick(ui_->lstDatacellTargetField->row(item));
    });
    // Selection changes arrive here from any source; the handlers drop those that come while a
    // gate is off, as during showSession.
    connect(ui_->lstDataCellNames, &QListWidget::itemSelectionChanged, this,
            &frmPromptCellDialog::lstDataCellNames_Click);
    connect(ui_->lstOrvCellNames, &QListWidget::itemSelectionChanged, this,
            &frmPromptCellDialog::lstOrvCellNames_Click);
    connect(ui_->imaSaveDataCell, &QToolButton::clicked, this, &frmPromptCellDialog::imaSaveDataCell_Click);
    connect(ui_->imaDeleteDataCell, &QToolButton::clicked, this, &frmPromptCellDialog::imaDeleteDataCell_Click);
    connect(ui_->TabTarget, &QTabWidget::currentChanged, this, &frmPromptCellDialog::TabTarget_Click);
    connect(ui_->imaSaveOrvCell, &QToolButton::clicked, this, &frmPromptCellDialog::imaSaveOrvCell_Click);
    connect(ui_->imaDeleteOrvCell, &QToolButton::clicked, this, &frmPromptCellDialog::imaDeleteOrvCell_Click);
    connect(ui_->cmdCopyDataRules, &QPushButton::clicked, this, &frmPromptCellDialog::cmdCopyDataRules_Click);
    connect(ui_->msfOrv, &QTableWidget::cellClicked, this, &frmPromptCellDialog::msfOrv_Click);

    // What the user types or ticks is the session's at once.
    connect(ui_->txtdataCellname, &QLineEdit::textEdited, this,
            [this](const QString& text) { session_.txtdataCellname = text; });
    // Unlike the data cell name, the Orv cell name goes through act, so the session can react and
    // the dialog is redrawn after each keystroke.
    connect(ui_->txtOrvCellName, &QLineEdit::textEdited, this, [this](const QString& text) {
        act("txtOrvCellName_Change", [&] { session_.txtOrvCellName_Change(text); });
    });
    // Each box writes its session field through a member pointer as 0, 1 or 2 (from CheckedValue);
    // no act runs, so nothing is redrawn.
    const std::pair<QCheckBox*, int PromptEditorSession::*> boxes[] = {
        {ui_->ckbDataCellKey, &PromptEditorSession::ckbDataCellKey},
        {ui_->ckbDataCellDefault, &PromptEditorSession::ckbDataCellDefault},
        {ui_->ckbCopyToAppraisal, &PromptEditorSession::ckbCopyToAppraisal},
        {ui_->ckbOrvCellDefault, &PromptEditorSession::ckbOrvCellDefault},
        {ui_->ckbcopyToDatabook, &PromptEditorSession::ckbcopyToDatabook},
    };
    for (const auto& [box, field] : boxes)
        connect(box, &QCheckBox::clicked, this, [this, box = box, field = field] { session_.*field = CheckedValue(box); });
    const QList<QRadioButton*> compTypes = {ui_->optSaleRentalListing_0, ui_->optSaleRentalListing_1,
                                            ui_->optSaleRentalListing_2, ui_->optSaleRentalListing_3,
                                            ui_->optSaleRentalListing_4, ui_->optSaleRentalListing_5,
                                            ui_->optSaleRentalListing_6};
    // Option i reports index i, which matches the optSaleRentalListing_%1 name that showSession
    // looks up.
    for (int i = 0; i < compTypes.size(); ++i)
        connect(compTypes[i], &QRadioButton::clicked, this, [this, i] { optSaleRentalListing_Click(i); });
}

bool frmPromptCellDialog::eventFilter(QObject* watched, QEvent* event)
{
    // constantsEditorKey takes only Enter, Up and Down; any other key goes on to the base filter
    // and reaches the box.
    if (watched == ui_->txtorvConstant && event->type() == QEvent::KeyPress)
        return constantsEditorKey(static_cast<QKeyEvent*>(event)) || QDialog::eventFilter(watched, event);
    // A release on a caption runs its image's handler, and the event still passes on through the
    // base filter.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == ui_->lblOk)
            imaOk_Click();
        else if (watched == ui_->lblCancel)
            imaCancel_Click();
        else if (watched == ui_->lblDelete)
            imaDelete_Click();
        else if (watched == ui_->lblRename)
            imaRename_Click();
    }
    return QDialog::eventFilter(watched, event);
}

void frmPromptCellDialog::act(const char* event, const std::function<void()>& handling, QToolButton* pressed)
{
    // Once the form has unloaded, no event is handled, so a late signal cannot change the session
    // or close the dialog a second time.
    if (unloaded_)
        return;
    // The image looks pressed while it works.
    if (pressed)
        pressed->setDown(true);
    RunEvent(event, handling);
    if (pressed)
        pressed->setDown(false);
    // The redraw follows every handling, even one that changed nothing, so the controls show the
    // session's state afterwards.
    showSession();
    // An answer other than kPromptDialogClosed closes the dialog with it. For example, an answer
    // of 3 (OK) leads to done(3), after the redraw above.
    if (session_.answer() != kPromptDialogClosed)
        done(session_.answer());
}

void frmPromptCellDialog::Form_Load()
{
    // As large as a 1280x800 screen holds beside its title bar and panel,
    // at every opening: the lists have room for their entries.
    resize(kOpeningSize.expandedTo(minimumSizeHint()));
    // Runs in order: TagLoadForm, then RestoreTab reading lblTab, then the session's own
    // Form_Load, so the session starts on the tab found in lblTab.
    SetTop(this);
    TagLoadForm(this);
    RestoreTab();
    RunEvent("Form_Load", [this] { session_.Form_Load(); });
    // This is the first redraw; each later one follows an event in act.
    showSession();
}

void frmPromptCellDialog::RestoreTab()
{
    // A stored tab other than 0 or 1 shows the first.
    const int stored = TrimBlanks(ui_->lblTab->text()).toInt();
    session_.tab = stored == kDatabookTab ? kDatabookTab : kAppraisalTab;
}

// The mirror of RestoreTab. Form_Unload calls it before TagSaveForm, so lblTab holds the current
// tab by then.
void frmPromptCellDialog::SaveTab() { ui_->lblTab->setText(QString::number(session_.tab)); }

void frmPromptCellDialog::done(int result)
{
    // Unloading comes before the base done, so every closing path runs the session's Form_Unload
    // first.
    Form_Unload();
    QDialog::done(result);
}

void frmPromptCellDialog::Form_Unload()
{
    if (unloaded_)
        return;
    // The flag is set before the unload handling runs, so any re-entry during it returns at once
    // instead of unloading twice.
    unloaded_ = true;
    RunEvent("Form_Unload", [this] {
        session_.Form_Unload();
        SaveTab();
        TagSaveForm(this);
    });
}

void frmPromptCellDialog::DataListsClicksOff()
{
    SetClickedOn(ui_->lstDataCellNames, false);
    SetClickedOn(ui_->lstDatacellTargetField, false);
}

void frmPromptCellDialog::DataListsClicksOn()
{
    SetClickedOn(ui_->lstDataCellNames, true);
    SetClickedOn(ui_->lstDatacellTargetField, true);
}

void frmPromptCellDialog::OrvListsClicksOff()
{
    SetClickedOn(ui_->lstOrvCellNames, false);
    SetClickedOn(ui_->lstOrvCellTargetField, false);
}

void frmPromptCellDialog::OrvListsClicksOn()
{
    SetClickedOn(ui_->lstOrvCellNames, true);
    SetClickedOn(ui_->lstOrvCellTargetField, true);
}

void frmPromptCellDialog::PromptRulesClicksOff() { SetClickedOn(ui_->lstPromptRules, false); }

void frmPromptCellDialog::PromptRulesClicksOn() { SetClickedOn(ui_->lstPromptRules, true); }

void frmPromptCellDialog::showSession()
{
    const PromptEditorSession& s = session_;
    // The gates go off before any list is touched and come on again only at the end, so the
    // selections set in between do not run the click handlers.
    DataListsClicksOff();
    OrvListsClicksOff();
    PromptRulesClicksOff();

    ui_->lblPromptCellName->setText(s.lblPromptCellName);
    ui_->lblPromptCellData->setText(s.lblPromptCellData);
    ui_->lblFirstCopy->setText(s.lblFirstCopy);
    // The first-copy note takes no space when it has nothing to say.
    ui_->lblFirstCopy->setVisible(!s.lblFirstCopy.isEmpty());
    ShowList(ui_->lstPromptRules, LineTexts(s.lstPromptRules), s.lstPromptRules.selected);
    // The prompt cells and the Orv target fields are always shown with no row selected.
    ShowList(ui_->lstPromptCells, s.lstPromptCells, -1);

    ShowList(ui_->lstDataCellNames, s.lstDataCellNames.items, s.lstDataCellNames.selected);
    ShowList(ui_->lstDatacellTargetField, s.lstDatacellTargetField.items, s.lstDatacellTargetField.selected);
    ShowText(ui_->txtDataCellTargetField, s.txtDataCellTargetField);
    ShowText(ui_->txtdataCellname, s.txtdataCellname);
    ui_->lblTargetType->setText(s.lblTargetType);
    {
        // Signals are blocked so that setting the states here emits nothing.
        const QSignalBlocker a(ui_->ckbDataCellKey), b(ui_->ckbDataCellDefault), c(ui_->ckbCopyToAppraisal);
        ShowChecked(ui_->ckbDataCellKey, s.ckbDataCellKey);
        ShowChecked(ui_->ckbDataCellDefault, s.ckbDataCellDefault);
        ShowChecked(ui_->ckbCopyToAppraisal, s.ckbCopyToAppraisal);
    }
    ui_->lblDataCellData->setText(s.lblDataCellData);
    ui_->lblDataCellApply->setText(s.lblDataCellApply);
    ui_->lblDataCellApply->setToolTip(PageTextToolTip(s.lblDataCellApply));
    ShowList(ui_->lstDataRules, LineTexts(s.lstDataRules), s.lstDataRules.selected);
    ShowText(ui_->txtdatarule, s.txtdatarule);
    showCompass(dataCompass_, dataCompassGroup_, s.dataCompass);

    ui_->lblOrvCellData->setText(s.lblOrvCellData);
    ui_->lblOrvCellApply->setText(s.lblOrvCellApply);
    ui_->lblOrvCellApply->setToolTip(PageTextToolTip(s.lblOrvCellApply));
    ShowText(ui_->txtOrvCellName, s.txtOrvCellName);
    ShowList(ui_->lstOrvCellNames, s.lstOrvCellNames.items, s.lstOrvCellNames.selected);
    ShowList(ui_->lstOrvRules, LineTexts(s.lstOrvRules), s.lstOrvRules.selected);
    ShowList(ui_->lstOrvCellTargetField, s.lstOrvCellTargetField, -1);
    {
        const QSignalBlocker a(ui_->ckbOrvCellDefault), b(ui_->ckbcopyToDatabook);
        ShowChecked(ui_->ckbOrvCellDefault, s.ckbOrvCellDefault);
        ShowChecked(ui_->ckbcopyToDatabook, s.ckbcopyToDatabook);
    }
    showCompass(orvCompass_, orvCompassGroup_, s.orvCompass);
    ShowText(ui_->txtOrvCellTargetField, s.txtOrvCellTargetField);
    ui_->lblDescription->setText(s.lblDescription);
    ui_->lblOrvCell->setText(s.lblOrvCell);
    ui_->lblOrvRow->setText(s.lblOrvRow);
    ui_->lblHOffset->setText(s.lblHOffset);
    ShowText(ui_->txtFormType, s.txtFormType);
    // showGrid runs before showConstants, because the constants editor checks the grid's row count
    // and is placed over one of its cells.
    showGrid();
    showConstants();
    // The option is found by object name. A compType with no matching option, such as 9, leaves
    // the current check as it was.
    if (QRadioButton* option = ui_->fracompType->findChild<QRadioButton*>(
            QStringLiteral("optSaleRentalListing_%1").arg(s.compType))) {
        const QSignalBlocker block(option);
        option->setChecked(true);
    }
    showRulePickers();
    {
        // Blocked so that moving to the session's tab does not fire TabTarget_Click.
        const QSignalBlocker block(ui_->TabTarget);
        ui_->TabTarget->setCurrentIndex(s.tab);
    }

    DataListsClicksOn();
    OrvListsClicksOn();
    PromptRulesClicksOn();
}

void frmPromptCellDialog::showCompass(const QList<QToolButton*>& images, QButtonGroup* group, int pressed)
{
    // No image pressed is a state of its own (a target shown as DEFAULT
    // before any display), which an exclusive group cannot hold.
    group->setExclusive(false);
    // A pressed value outside 0 to 5, such as -1, leaves every image unchecked.
    for (int i = 0; i < images.size(); ++i) {
        const QSignalBlocker block(images[i]);
        images[i]->setChecked(i == pressed);
    }
    group->setExclusive(true);
}

void frmPromptCellDialog::showGrid()
{
    FlexGrid& grid = *ui_->msfOrv;
    const QSignalBlocker block(&grid);
    const auto& rows = session_.msfOrv;
    // The grid always has at least one row, so an empty session still shows one row.
    grid.SetRows(std::max<int>(1, static_cast<int>(rows.size())));
    grid.SetFixedRows(session_.msfOrvFixedRows);
    for (int r = 0; r < rows.size(); ++r) {
        const ColorScheme& scheme = rows[r].marked ? kSelectedScheme : kPlainScheme;
        msfgridTextcolor(grid, r, 0, rows[r].description, scheme);
        msfgridTextcolor(grid, r, 1, rows[r].value, scheme);
        // The mark travels with the cells themselves, not only their colours.
        for (int c = 0; c < 2; ++c)
            if (QTableWidgetItem* item = grid.item(r, c))
                item->setData(kOrvFieldMarkRole, rows[r].marked);
    }
    // With no rows, row 0 is written blank in plain colours, so no earlier text or colour stays in
    // it.
    if (rows.isEmpty())
        for (int c = 0; c < 2; ++c)
            msfgridTextcolor(grid, 0, c, QString(), kPlainScheme);
}

void frmPromptCellDialog::imaOk_Click()
{
    // Each image handler passes its own button, so the image looks pressed while the session
    // works.
    act("imaOk_Click", [this] { session_.imaOk_Click(); }, ui_->imaOk);
}

void frmPromptCellDialog::imaCancel_Click()
{
    act("imaCancel_Click", [this] { session_.imaCancel_Click(); }, ui_->imaCancel);
}

void frmPromptCellDialog::imaDelete_Click()
{
    act("imaDelete_Click", [this] { session_.imaDelete_Click(); }, ui_->imaDelete);
}

void frmPromptCellDialog::imaRename_Click()
{
    act("imaRename_Click", [this] { session_.imaRename_Click(); }, ui_->imaRename);
}

void frmPromptCellDialog::ImaImport_Click()
{
    act("ImaImport_Click", [this] { session_.ImaImport_Click(); }, ui_->ImaImport);
}

void frmPromptCellDialog::cmdPromptCopy_Click()
{
    // Text buttons pass no image, so nothing is shown pressed.
    act("cmdPromptCopy_Click", [this] { session_.cmdPromptCopy_Click(); });
}

void frmPromptCellDialog::cmdPromptEdit_Click()
{
    act("cmdPromptEdit_Click", [this] { session_.cmdPromptEdit_Click(); });
}

void frmPromptCellDialog::ImaDataCompass_Click(int index)
{
    // index is captured by reference; this is sound because act runs the handling before this slot
    // returns.
    act("ImaDataCompass_Click", [&] { session_.ImaDataCompass_Click(index); });
}

void frmPromptCellDialog::ImaOrvCompass_Click(int index)
{
    act("ImaOrvCompass_Click", [&] { session_.ImaOrvCompass_Click(index); });
}

void frmPromptCellDialog::lstDatacellTargetField_DblClick(int index)
{
    // A double-click while the gate is off is ignored.
    if (!IsClickedOn(ui_->lstDatacellTargetField))
        return;
    act("lstDatacellTargetField_DblClick", [&] { session_.lstDatacellTargetField_DblClick(index); });
}

void frmPromptCellDialog::lstDataCellNames_Click()
{
    if (!IsClickedOn(ui_->lstDataCellNames))
        return;
    // The row is read from the widget before act; it is -1 when the selection was cleared.
    const int index = SelectedRow(ui_->lstDataCellNames);
    act("lstDataCellNames_Click", [&] { session_.lstDataCellNames_Click(index); });
}

void frmPromptCellDialog::imaSaveDataCell_Click()
{
    act("imaSaveDataCell_Click", [this] { session_.imaSaveDataCell_Click(); }, ui_->imaSaveDataCell);
}

void frmPromptCellDialog::imaDeleteDataCell_Click()
{
    act("imaDeleteDataCell_Click", [this] {
        // The deletion goes by the row selected in the list as it stands now, copied into the
        // session before the session deletes.
        session_.lstDataCellNames.selected = SelectedRow(ui_->lstDataCellNames);
        session_.imaDeleteDataCell_Click();
    }, ui_->imaDeleteDataCell);
}

void frmPromptCellDialog::lstOrvCellNames_Click()
{
    if (!IsClickedOn(ui_->lstOrvCellNames))
        return;
    const int index = SelectedRow(ui_->lstOrvCellNames);
    act("lstOrvCellNames_Click", [&] { session_.lstOrvCellNames_Click(index); });
}

void frmPromptCellDialog::TabTarget_Click(int tab)
{
    act("TabTarget_Click", [&] {
        // The session gets the new tab first and is then told which tab was left. For example,
        // moving from tab 0 to tab 1 calls TabTarget_Click(0) with tab already 1.
        const int left = session_.tab;
        session_.tab = tab;
        session_.TabTarget_Click(left);
    });
}

void frmPromptCellDialog::imaSaveOrvCell_Click()
{
    act("imaSaveOrvCell_Click", [this] { session_.imaSaveOrvCell_Click(); }, ui_->imaSaveOrvCell);
}

void frmPromptCellDialog::imaDeleteOrvCell_Click()
{
    act("imaDeleteOrvCell_Click", [this] {
        session_.lstOrvCellNames.selected = SelectedRow(ui_->lstOrvCellNames);
        session_.imaDeleteOrvCell_Click();
    }, ui_->imaDeleteOrvCell);
}

void frmPromptCellDialog::cmdCopyDataRules_Click()
{
    act("cmdCopyDataRules_Click", [this] { session_.cmdCopyDataRules_Click(); });
}

void frmPromptCellDialog::msfOrv_Click(int row, int col)
{
    // The description column is fixed: a click on a row's description is a
    // click on its value cell.
    const int cell = std::max(col, 1);
    act("msfOrv_Click", [&] { session_.msfOrv_Click(row, cell); });
}

void frmPromptCellDialog::optSaleRentalListing_Click(int index)
{
    act("optSaleRentalListing_Click", [&] { session_.optSaleRentalListing_Click(index); });
}

std::int16_t PromptCellDialogRunner::exec()
{
    // A new form for each call, parented to the active window and destroyed when exec returns.
    frmPromptCellDialog form(QApplication::activeWindow());
    form.Form_Load();
    // With a test user, the modal loop is skipped and the user acts directly on the loaded form.
    if (user_) {
        user_(form);
        if (!form.unloaded())
            form.reject(); // a user who walks away has closed the window
    } else {
        // The modal loop returns only after done has unloaded the form.
        form.exec();
    }
    // The session's answer, read after the form has unloaded on either path.
    return form.answer();
}

} // namespace ff
