/*
 * Builds the Setup dialog and moves values between the settings model, the global highlight
 * colours, the link table and the controls. The constructor connects each button, list and box to
 * its handler, mostly run through RunEvent under the event's name, and then runs Form_Load.
 * showSettings and takeSettings walk the same SetupBindings table in opposite directions.
 * Colour-list clicks write straight into the live colour values and repaint a preview cell or the
 * sample page. Link-page handlers write through linkPage_ and then call showLinkList to show the
 * list again. done runs Form_Unload once, and Form_Unload saves and applies unless a confirmed
 * Cancel set cancelled_.
 */
#include "settings/frm_setup.h"

#include "ui_frm_setup.h"

#include "cells/cell_globals.h"
#include "common/app_error.h"
#include "common/error_handling.h"
#include "common/files.h"
#include "common/settings_files.h"
#include "common/text_utils.h"
#include "databook/databook_target.h"
#include "databook/shown_data_source.h"
#include "editors/frm_edit_layout_link.h"
#include "layouts/page_road_globals.h"
#include "main_window/preference_globals.h"
#include "main_window/frm_select_layout.h"
#include "main_window/setup_preferences.h"
#include "platform/browser/page_loader.h"
#include "platform/controls/control_values.h"
#include "platform/controls/flex_grid.h"
#include "platform/controls/form_helpers.h"
#include "platform/controls/grid_helpers.h"
#include "platform/controls/list_helpers.h"
#include "platform/dialogs/dialogs.h"
#include "settings/exchange_buttons.h"
#include "settings/frm_path.h"
#include "settings/page_catcher_registration.h"
#include "settings/sample_page_file.h"
#include "settings/sample_page_style.h"
#include "settings/setup_color_pages.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSqlQueryModel>

namespace ff {

namespace {

// Memo lines are split on CR LF only, so a memo that uses bare LF comes back as a single line.
const QString kCrLf = QStringLiteral("\r\n");

// The link record's yes/no fields and the boxes that show them.
struct LinkFlag {
    // Object name of the check box, looked up through control(); a missing box reaches RaiseError.
    const char* box;
    // Field name passed to linkPage_.flag and linkPage_.setFlag.
    const char* field;
};
// "Website Uses Frames" shows and sets the site's own frames flag.
const LinkFlag kLinkFlags[] = {
    {"ckbDeleteScripts", "DeleteScripts"},         {"ckbDeleteHeader", "DeleteHeader"},
    {"ckbDeleteLeadingTags", "DeleteLeadingTags"}, {"ckbDeleteTrailingTags", "DeleteTrailingTags"},
    {"ckbReorderWebCells", "ReorderWebCells"},     {"ckbReorderPromptCells", "ReorderPromptCells"},
    {"ckbWebsiteFrames", "ContainsFrames"},
};

// The target Databook's folder: kept whole beside its label, which shows a
// server's address without a password typed into it.
const char* const kTargetFolder = "targetFolder";

// The full folder is kept in a dynamic property so that takeSettings and cmdDatabook_Click read it
// back unchanged, whatever ShownDataSource puts into the visible text.
void ShowTargetFolder(QLabel* label, const QString& folder)
{
    label->setProperty(kTargetFolder, folder);
    label->setText(ShownDataSource(folder));
}

// Gives an empty string for a label that ShowTargetFolder never set, because an unset property
// converts to "".
QString TargetFolderOf(const QLabel* label)
{
    return label->property(kTargetFolder).toString();
}

// A label that runs `handler` when clicked, as the picture buttons'
// captions do.
class LabelClick final : public QObject {
public:
    // The label is the filter's QObject parent, so the filter is deleted with the label; the bare
    // `new LabelClick` calls in the constructor rely on this.
    LabelClick(QLabel* label, std::function<void()> handler) : QObject(label), handler_(std::move(handler))
    {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only a left-button release runs the handler. Returning true consumes the event, so the
        // label does no handling of its own.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            handler_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> handler_;
};

// A memo's layout files: its non-blank lines.
QStringList MemoLines(const QString& memo)
{
    // Kept lines are not trimmed; for example "a.lay\r\n  \r\nb.lay" gives {"a.lay", "b.lay"}.
    QStringList lines;
    for (const QString& line : memo.split(kCrLf)) {
        if (!TrimBlanks(line).isEmpty())
            lines << line;
    }
    return lines;
}

// The default LayoutListEditor runs frmSelectLayout on the stack: a cancelled pick gives nullopt,
// otherwise the entries that remain.
std::optional<QStringList> EditWithLayoutChooser(QWidget* parent, const QStringList& layouts)
{
    frmSelectLayout chooser(parent);
    const LayoutPick pick = chooser.pick(layouts);
    if (pick.cancelled)
        return std::nullopt;
    return pick.remaining;
}

} // namespace

frmSetup::LayoutListEditor& frmSetup::layoutListEditor()
{
    // A function-local static, so a replacement assigned by a test lasts for every later form.
    // Command1_Click falls back to EditWithLayoutChooser if it was set empty.
    static LayoutListEditor editor = EditWithLayoutChooser;
    return editor;
}

frmSetup::FolderChooser& frmSetup::folderChooser()
{
    // Same pattern as layoutListEditor; PickFolderInto falls back to ChoosePath when this is
    // empty.
    static FolderChooser chooser = ChoosePath;
    return chooser;
}

template <class T>
T* frmSetup::control(const char* name) const
{
    // findChild filters by type as well as name, so a control of the wrong class counts as missing
    // and goes to RaiseError with its name.
    T* c = findChild<T*>(QLatin1String(name));
    if (!c)
        RaiseError(err::ObjectNotSet, QLatin1String(name));
    return c;
}

frmSetup::frmSetup(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::frmSetup>())
{
    ui_->setupUi(this);
    // The sample page's loader drives the WebSample widget and gives up a load after 15000 ms.
    sample_ = std::make_unique<PageLoader>(ui_->WebSample);
    sample_->setTimeoutMs(15000);

    // The preview grids: one painted row, a cell per styled column.
    ui_->msfOrv->SetRows(3);
    // PaintPreviewGrids paints only row 0; the column counts must cover the largest cell.col used
    // by PreviewCells.
    ui_->msfOrv->SetCols(3);
    ui_->msfDatabook->SetRows(3);
    ui_->msfDatabook->SetCols(2);
    const int orvWidths[] = {1800, 2600, 2600};
    for (int c = 0; c < 3; ++c)
        ui_->msfOrv->SetColWidth(c, orvWidths[c]);
    for (int c = 0; c < 2; ++c)
        ui_->msfDatabook->SetColWidth(c, 2600);

    // The lambdas keep references to the ColorFrames() entries, so those entries must outlive the
    // form. A frame whose boldBox name is empty gets no bold handler.
    for (const ColorFrame& frame : ColorFrames()) {
        for (int i = 0; i < frame.columnCount; ++i) {
            const ColorColumn& column = frame.columns[i];
            OnClick(control<QListWidget>(column.list), [this, &frame, &column] {
                RunEvent("ColorList_Click", [&] { ColorListClick(frame, column); });
            });
        }
        if (*frame.boldBox) {
            OnClick(control<QCheckBox>(frame.boldBox),
                    [this, &frame] { RunEvent("Bold_Click", [&] { BoldClick(frame); }); });
        }
        connect(control<QPushButton>(frame.defaultButton), &QPushButton::clicked, this,
                [this, &frame] { RunEvent("Default_Click", [&] { DefaultClick(frame); }); });
    }
    // Both vendor options share one handler and pass their index to SetTargetDatabase.
    OnClick(ui_->optVendor_0, [this] { optVendor_Click(0); });
    OnClick(ui_->optVendor_1, [this] { optVendor_Click(1); });
    // Any tab change calls TabSetup_Click, which refreshes the sample page only for the tab at
    // index 2.
    connect(ui_->TabSetup, &QTabWidget::currentChanged, this, &frmSetup::TabSetup_Click);
    connect(ui_->cmdOk, &QPushButton::clicked, this, &frmSetup::cmdOk_Click);
    connect(ui_->cmdCancel, &QPushButton::clicked, this, &frmSetup::cmdCancel_Click);

    // Each button opens the chooser starting from the text of its paired box, and the chosen
    // folder goes back into that box.
    const std::pair<QPushButton*, QWidget*> folderButtons[] = {
        {ui_->cmdDataPath, ui_->txtdatadir},   {ui_->cmdProgramPath, ui_->txtProgramPath},
        {ui_->cmdUser, ui_->txtUserPath},      {ui_->cmdImport, ui_->txtImportPath},
    };
    for (const auto& [button, target] : folderButtons) {
        // `target` is copied into the lambda so that each button keeps its own box after the loop
        // ends.
        connect(button, &QPushButton::clicked, this,
                [this, target = target] { RunEvent("PickFolderInto", [&] { PickFolderInto(target); }); });
    }

    connect(ui_->cmdDatabook, &QPushButton::clicked, this,
            [this] { RunEvent("cmdDatabook_Click", [this] { cmdDatabook_Click(); }); });

    const std::pair<QPushButton*, ExchangeCommand> exchange[] = {
        {ui_->cmdGet, ExchangeCommand::Get},
        {ui_->cmdPut, ExchangeCommand::Put},
        {ui_->cmdPutLayout, ExchangeCommand::PutLayout},
        {ui_->cmdSendViewSource, ExchangeCommand::SendViewSource},
    };
    for (const auto& [button, command] : exchange) {
        // The code box text and the three globals are read when the button is clicked, not when
        // the button is connected.
        connect(button, &QPushButton::clicked, this, [this, command = command] {
            RunEvent("Exchange_Click", [&] {
                RunExchange(command, ui_->txtCode->text(), {gAppDir, gUserDir, gCurrentLayoutFile}, this);
            });
        });
    }

    // The tool buttons and their caption labels share these two handlers.
    auto offer = [] { RunEvent("imaSrcbindExe_Click", [] { OfferPageCatcher(); }); };
    auto help = [this] { RunEvent("imaSrcbindHelp_Click", [this] { RunSrcbindHelp(gSettingsIniPath, this); }); };
    connect(ui_->imaSrcbindExe, &QToolButton::clicked, this, offer);
    connect(ui_->imaSrcbindHelp, &QToolButton::clicked, this, help);
    new LabelClick(ui_->Label18, offer);
    new LabelClick(ui_->lblSrcbindHelp, help);

    // The hidden "&Edit": the link editor, tied to no record.
    connect(ui_->cmdEdit, &QPushButton::clicked, this, [this] { RunEvent("cmdEdit_Click", [this] { ShowEditLayoutLink(this); }); });
    connect(ui_->Command1, &QPushButton::clicked, this, [this] { RunEvent("Command1_Click", [this] { Command1_Click(); }); });
    connect(ui_->cmdDelete, &QPushButton::clicked, this, [this] { RunEvent("cmdDelete_Click", [this] { cmdDelete_Click(); }); });
    connect(ui_->cmdDeleteLayoutLink, &QPushButton::clicked, this,
            [this] { RunEvent("cmdDeleteLayoutLink_Click", [this] { cmdDeleteLayoutLink_Click(); }); });
    // These handlers are not wrapped in RunEvent here; linkFlagClick checks its guard first and
    // then runs its own RunEvent.
    for (const LinkFlag& flag : kLinkFlags) {
        QCheckBox* box = control<QCheckBox>(flag.box);
        OnClick(box, [this, box, field = flag.field] { linkFlagClick(box, field); });
    }
    // editingFinished fires both on Return and on losing focus.
    connect(ui_->txtPageBreak, &QLineEdit::editingFinished, this,
            [this] { RunEvent("txtPageBreak_LostFocus", [this] { txtPageBreak_LostFocus(); }); });

    // The load runs inside the constructor, so the form already shows every value before exec.
    Form_Load();
}

// Members are destroyed before the QDialog base deletes its child widgets. linkPage_ and its model
// therefore go while the grid still exists, which is why the grid is detached first.
frmSetup::~frmSetup()
{
    // The grid lets go of the link list before the list goes.
    ui_->grdlayoutlink->setModel(nullptr);
}

// The steps run in order. tempcolors must exist before KeepHighlightColors copies into it, and the
// settings must be loaded before FillTargetLabels and the colour pages read the controls.
void frmSetup::Form_Load()
{
    ProcScope scope("Form_Load");
    // The first error ends the load without a message; the form opens with
    // what was done so far.
    const std::function<bool()> steps[] = {
        [&] { tempcolors = std::make_unique<myColors>(); return true; },
        [&] {
            // A program folder is known from start-up; the shipped sample is
            // written there when it is missing.
            if (!gAppDir.isEmpty()) {
                // An empty result from SamplePageFile leaves the browser without a page.
                const QString page = SamplePageFile(gAppDir);
                if (!page.isEmpty())
                    sample_->loadFile(page);
            }
            return true;
        },
        [&] { KeepHighlightColors(); return true; },
        [&] {
            settings_.Load();
            showSettings();
            return true;
        },
        [&] { FillTargetLabels(); return true; },
        [&] { LoadColorPages(); return true; },
        [&] { PaintPreviewGrids(); return true; },
        [&] {
            QString folder = gAppDir;
            // A link table that fails to connect returns false. This skips the grid wiring, the
            // selection of the first tab and SetTop.
            if (!linkPage_.Connect(CkRSlash(folder) + QStringLiteral("LayoutLink.mdb")))
                return false;
            connectLinkPage();
            return true;
        },
        [&] { ui_->TabSetup->setCurrentIndex(0); return true; },
        [&] { SetTop(this); return true; },
    };
    // A step returning false or throwing AppError ends the load; any other exception type leaves
    // Form_Load.
    for (const auto& step : steps) {
        try {
            if (!step())
                return;
        } catch (const AppError&) {
            return;
        }
    }
}

void frmSetup::showSettings()
{
    for (const SetupBinding& b : SetupBindings()) {
        const QString name = QLatin1String(b.control);
        QWidget* w = control<QWidget>(b.control);
        // Text, Label and Shown controls all take the stored string as their text.
        switch (b.kind) {
        case SetupControlKind::Text:
        case SetupControlKind::Label:
        case SetupControlKind::Shown:
            SetControlText(w, settings_.value(name));
            break;
        case SetupControlKind::CheckBox: {
            // A stored number a box cannot show counts as ticked when not 0.
            int value = settings_.value(name).toInt();
            // For example, a stored "5" is out of range and is shown as 1 if the setting is set,
            // otherwise 0; values 0 to 2 are passed through as they are.
            if (value < 0 || value > 2)
                value = settings_.isSet(name) ? 1 : 0;
            SetCheckValue(static_cast<QCheckBox*>(w), value);
            break;
        }
        case SetupControlKind::Option:
            SetOptionValue(static_cast<QRadioButton*>(w), settings_.isSet(name));
            break;
        }
    }
}

// The inverse of showSettings: a check box is stored as its numeric value, an option as "1" or
// "0".
void frmSetup::takeSettings()
{
    for (const SetupBinding& b : SetupBindings()) {
        const QString name = QLatin1String(b.control);
        QWidget* w = control<QWidget>(b.control);
        switch (b.kind) {
        case SetupControlKind::Text:
        case SetupControlKind::Label:
        case SetupControlKind::Shown:
            settings_.setValue(name, ControlText(w));
            break;
        case SetupControlKind::CheckBox:
            settings_.setValue(name, QString::number(CheckValue(static_cast<QCheckBox*>(w))));
            break;
        case SetupControlKind::Option:
            settings_.setValue(name, OptionValue(static_cast<QRadioButton*>(w)) ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        }
    }
    // The folder comes from the label's property, not from its shown text; the file and table come
    // from the visible captions.
    settings_.lblTargetDir = TargetFolderOf(ui_->lblTargetDir);
    settings_.lblTargetDataFile = ui_->lblTargetDataFile->text();
    settings_.lblTargetTable = ui_->lblTargetTable->text();
}

// The controls are taken first, so the values applied are the ones the form shows.
void frmSetup::ApplySetupSettings()
{
    takeSettings();
    ff::ApplySetupSettings(settings_);
}

void frmSetup::KeepHighlightColors()
{
    // Does nothing before Form_Load creates tempcolors or after Form_Unload resets it.
    if (tempcolors)
        *tempcolors = gColors;
}

void frmSetup::RestoreHighlightColors()
{
    // Must run before Form_Unload resets tempcolors; cmdCancel_Click calls it before reject for
    // this reason.
    if (tempcolors)
        gColors = *tempcolors;
}

void frmSetup::FillTargetLabels()
{
    // The three current label values go through ff::FillTargetLabels, and whatever the variables
    // hold afterwards is shown again.
    QString dir = TargetFolderOf(ui_->lblTargetDir);
    QString file = ui_->lblTargetDataFile->text();
    QString table = ui_->lblTargetTable->text();
    ff::FillTargetLabels(dir, file, table);
    ShowTargetFolder(ui_->lblTargetDir, dir);
    ui_->lblTargetDataFile->setText(file);
    ui_->lblTargetTable->setText(table);
}

void frmSetup::optVendor_Click(int index)
{
    // SetTargetDatabase sets the target globals, and the labels are then shown from those globals.
    SetTargetDatabase(index);
    ShowTargetFolder(ui_->lblTargetDir, gTargetDir);
    ui_->lblTargetDataFile->setText(gTargetDataFile);
    ui_->lblTargetTable->setText(gTargetTable);
}

void frmSetup::TabSetup_Click()
{
    if (ui_->TabSetup->currentIndex() == 2)
        HTMLREFRESH();
}

void frmSetup::HTMLREFRESH()
{
    // The snapshot is held for the duration of the call while ff::HTMLREFRESH uses it and the
    // loader.
    const std::shared_ptr<PageDocument> doc = sample_->snapshot();
    ff::HTMLREFRESH(doc.get(), sample_.get());
}

// ---- Colour pages ----------------------------------------------------------

void frmSetup::LoadColorPages()
{
    // The lists must be filled before SelectCurrentColors can select in them. The settings are
    // loaded and shown a second time, then taken back and applied, so the sample refresh reflects
    // the current values. processEvents lets the view repaint before the load continues.
    FillColorLists();
    settings_.Load();
    showSettings();
    SelectCurrentColors();
    ApplySetupSettings();
    HTMLREFRESH();
    QCoreApplication::processEvents();
}

void frmSetup::FillColorLists()
{
    for (const ColorFrame& frame : ColorFrames()) {
        for (int i = 0; i < frame.columnCount; ++i) {
            QListWidget* list = control<QListWidget>(frame.columns[i].list);
            const QSignalBlocker quiet(list); // no word is chosen by filling
            list->clear();
            // Columns marked styleWords list border styles; all other columns list colour words.
            list->addItems(frame.columns[i].styleWords ? BorderStyleWords() : ColorWords());
        }
    }
}

void frmSetup::SelectCurrentColors()
{
    for (const ColorFrame& frame : ColorFrames()) {
        for (int i = 0; i < frame.columnCount; ++i) {
            const ColorColumn& column = frame.columns[i];
            // The highlight lists show the colours in force, the grid lists
            // the words their labels loaded.
            const QString value = column.highlight ? LiveValue(column) : control<QLabel>(column.label)->text();
            QListWidget* list = control<QListWidget>(column.list);
            // equalMatch columns select only items equal to the value; the others select every
            // item containing it.
            if (column.equalMatch)
                LstSelectAllEqualTo(list, value, false);
            else
                LstSelectAllContaining(list, value, false);
        }
    }
}

void frmSetup::ColorListClick(const ColorFrame& frame, const ColorColumn& column)
{
    // The list selection becomes the label text, and that text becomes the live value used by
    // painting. Frames with a preview cell repaint that cell; other frames refresh the sample
    // page.
    QLabel* label = control<QLabel>(column.label);
    LstSelectionToControl(control<QListWidget>(column.list), label);
    LiveValue(column) = label->text();
    if (frame.preview)
        paintPreview(frame);
    else
        HTMLREFRESH();
}

void frmSetup::BoldClick(const ColorFrame& frame)
{
    // Only frames with a bold box reach here, so such frames must also have a preview cell.
    frame.preview->scheme->FontBold = CheckValue(control<QCheckBox>(frame.boldBox)) != 0;
    paintPreview(frame);
}

void frmSetup::DefaultClick(const ColorFrame& frame)
{
    // Each column gets frame.defaults[i] in its label, list selection and live value.
    for (int i = 0; i < frame.columnCount; ++i) {
        const ColorColumn& column = frame.columns[i];
        const QString word = QLatin1String(frame.defaults[i]);
        QLabel* label = control<QLabel>(column.label);
        QListWidget* list = control<QListWidget>(column.list);
        label->setText(word);
        LstSelectAllContaining(list, word, false);
        // In frames without a preview, column 2's label is then taken from the list selection, so
        // it may differ from the default word.
        if (!frame.preview && i == 2)
            LstSelectionToControl(list, label);
        LiveValue(column) = word;
    }
    if (frame.preview) {
        // Preview frames reset the bold box to ticked before repainting.
        SetCheckValue(control<QCheckBox>(frame.boldBox), 1);
        paintPreview(frame);
    } else {
        HTMLREFRESH();
    }
}

void frmSetup::paintPreview(const ColorFrame& frame)
{
    const PreviewCell& cell = *frame.preview;
    // The cell is painted in row 0, at cell.col, with the cell's text and scheme.
    msfgridTextcolor(*control<FlexGrid>(cell.grid), 0, cell.col, QLatin1String(cell.text), *cell.scheme);
}

void frmSetup::PaintPreviewGrids()
{
    for (const PreviewCell& cell : PreviewCells())
        msfgridTextcolor(*control<FlexGrid>(cell.grid), 0, cell.col, QLatin1String(cell.text), *cell.scheme);
}

// ---- Folders ---------------------------------------------------------------

void frmSetup::cmdDatabook_Click()
{
    // The search starts from the current full folder and file. nullopt leaves the labels and
    // targetChosen_ as they were.
    const auto choice = ChooseTargetDatabook(TargetFolderOf(ui_->lblTargetDir), ui_->lblTargetDataFile->text());
    if (!choice)
        return;
    // A Databook file is the maker's kind of target; the vendor's click
    // shows its stored target first, the choice replaces it.
    SetOptionValue(ui_->optVendor_0, true);
    ShowTargetFolder(ui_->lblTargetDir, choice->dir);
    ui_->lblTargetDataFile->setText(choice->file);
    ui_->lblTargetTable->setText(choice->table);
    targetChosen_ = choice;
}

void frmSetup::PickFolderInto(QWidget* target)
{
    const QString current = ControlText(target);
    // For example, a box holding a folder that no longer exists starts the chooser at the
    // application directory.
    const QString start = current.isEmpty() || !QFileInfo(current).isDir() ? QCoreApplication::applicationDirPath()
                                                                           : current;
    const QString chosen = (folderChooser() ? folderChooser() : FolderChooser(ChoosePath))(this, start);
    // A cancelled pick leaves the folder the box held.
    if (!chosen.isEmpty())
        SetControlText(target, chosen);
}

// ---- Layout links ----------------------------------------------------------

void frmSetup::connectLinkPage()
{
    // The selection model is connected after setModel, because setModel gives the view a new
    // selection model.
    ui_->grdlayoutlink->setModel(linkPage_.model());
    connect(ui_->grdlayoutlink->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RunEvent("grdlayoutlink_RowColChange", [this] { grdlayoutlink_RowColChange(); }); });
    showLinkList();
}

void frmSetup::showLinkList()
{
    QTableView* grid = ui_->grdlayoutlink;
    if (!grid->model())
        return;
    // Column 0 is hidden each time the list is shown, and the current record is selected at column
    // 1.
    grid->hideColumn(0); // the row id
    const int row = linkPage_.current();
    if (row >= 0)
        grid->setCurrentIndex(linkPage_.model()->index(row, 1));
    // Called directly so the record fields refresh even when the grid's current row did not
    // change.
    grdlayoutlink_RowColChange();
}

void frmSetup::grdlayoutlink_RowColChange()
{
    const QModelIndex at = ui_->grdlayoutlink->currentIndex();
    // With no valid grid index, the link page keeps its own current row.
    linkPage_.setCurrent(at.isValid() ? at.row() : linkPage_.current());
    ui_->lblWebSite->setText(linkPage_.webSite());
    ui_->txtPageBreak->setText(linkPage_.pageBreak());
    ui_->txtPageBreak->setEnabled(linkPage_.hasCurrent());
    LstFillFromLines(ui_->lstLayouts, linkPage_.layoutLinks());
    // Showing a record's flags writes nothing back.
    showingLinkRecord_ = true;
    for (const LinkFlag& flag : kLinkFlags)
        SetCheckValue(control<QCheckBox>(flag.box), linkPage_.flag(QLatin1String(flag.field)) ? 1 : 0);
    showingLinkRecord_ = false;
}

void frmSetup::linkFlagClick(QCheckBox* box, const char* field)
{
    if (showingLinkRecord_ || !linkPage_.hasCurrent())
        return;
    // A failure to set ReorderPromptCells is swallowed; any other field's AppError goes on to
    // RunEvent and skips showLinkList.
    const bool quiet = qstrcmp(field, "ReorderPromptCells") == 0;
    RunEvent("ckbLinkFlag_Click", [&] {
        try {
            linkPage_.setFlag(QLatin1String(field), CheckValue(box) != 0);
        } catch (const AppError&) {
            if (!quiet)
                throw;
        }
        showLinkList();
    });
}

void frmSetup::txtPageBreak_LostFocus()
{
    // Stored as soon as the box is left (or Return pressed), as the page's
    // other writes are; a text left as it was writes nothing.
    if (!linkPage_.hasCurrent() || ui_->txtPageBreak->text() == linkPage_.pageBreak())
        return;
    // The new text is written to the current record, and the list is shown again.
    linkPage_.setPageBreak(ui_->txtPageBreak->text());
    showLinkList();
}

void frmSetup::Command1_Click()
{
    const LayoutListEditor edit = layoutListEditor() ? layoutListEditor() : LayoutListEditor(EditWithLayoutChooser);
    // The editor receives the memo's non-blank lines. Its result is written only when it was not
    // cancelled and a record is current, but the list is shown again either way.
    const std::optional<QStringList> kept = edit(this, MemoLines(linkPage_.layoutLinks()));
    if (kept && linkPage_.hasCurrent())
        linkPage_.setLayoutLinks(*kept);
    showLinkList();
}

void frmSetup::cmdDelete_Click()
{
    if (!linkPage_.hasCurrent())
        return;
    const QString question =
        QStringLiteral("Delete ") + UTrim(ui_->lblWebSite->text()) + QStringLiteral(".  Are you sure?");
    // Any answer but Yes deletes nothing and leaves the list as shown.
    if (CurrentDialogs().ask(question, DefaultTitle(), Buttons::YesNo) != Answer::Yes)
        return;
    linkPage_.deleteCurrent();
    showLinkList();
}

void frmSetup::cmdDeleteLayoutLink_Click()
{
    const QString site = linkPage_.webSite();
    if (site.isEmpty())
        return;
    QListWidget* layouts = ui_->lstLayouts;
    // The question is asked only when at least one layout is selected.
    if (lstCountSelected(layouts) > 0
        && CurrentDialogs().ask(QStringLiteral("Delete selected layouts.   Are you sure?"), DefaultTitle(),
                                Buttons::YesNo)
               == Answer::Yes) {
        lstDeleteSelected(layouts);
        // The layouts remaining after the deletion are written back in list order.
        QStringList kept;
        for (int i = 0; i < layouts->count(); ++i)
            kept << layouts->item(i)->text();
        linkPage_.setLayoutLinks(kept);
    }
    // The list narrows to this site whatever was answered.
    linkPage_.showOnlySite(site);
    showLinkList();
}

// ---- Closing ---------------------------------------------------------------

void frmSetup::cmdOk_Click()
{
    // The settings are taken and saved with labels here. accept then reaches done, and Form_Unload
    // takes, saves without labels and applies them again.
    RunEvent("cmdOk_Click", [this] {
        takeSettings();
        settings_.Save(/*labels=*/true);
        // A Databook picked as the maker's target is kept where that target
        // is read, so the read that follows the form finds it.
        if (targetChosen_ && OptionValue(ui_->optVendor_0))
            StoreTargetDatabook(*targetChosen_);
    });
    accept();
}

void frmSetup::cmdCancel_Click()
{
    // Any answer but Yes keeps the form open with nothing changed.
    if (CurrentDialogs().ask(QStringLiteral("All changes will be not be saved.  Are you sure?"), DefaultTitle(),
                             Buttons::YesNo)
        != Answer::Yes)
        return;
    // The colours are restored before reject, because reject reaches Form_Unload, which resets
    // tempcolors. cancelled_ must also be set before then, so that the unload skips saving.
    RestoreHighlightColors();
    cancelled_ = true;
    reject();
}

void frmSetup::keyPressEvent(QKeyEvent* event)
{
    // Escape is the Cancel button, with its question.
    if (event->key() == Qt::Key_Escape) {
        // Without this override, QDialog would reject on Escape without asking.
        cmdCancel_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSetup::done(int result)
{
    // Both accept and reject go through done; unloaded_ makes Form_Unload run only once, before
    // the dialog closes.
    if (!unloaded_) {
        unloaded_ = true;
        RunEvent("Form_Unload", [this] { Form_Unload(); });
    }
    QDialog::done(result);
}

void frmSetup::Form_Unload()
{
    // Reset first, so any later RestoreHighlightColors does nothing.
    tempcolors.reset();
    // A confirmed Cancel keeps the settings files and the globals as they were.
    if (cancelled_)
        return;
    takeSettings();
    settings_.Save(/*labels=*/false);
    ff::ApplySetupSettings(settings_);
}

void ShowSetupForm(QWidget* parent)
{
    {
        // The inner scope destroys the form, after its unload has saved, before
        // ReadSetupPreferences reads the files.
        frmSetup form(parent);
        form.exec();
    }
    ReadSetupPreferences();
}

} // namespace ff
