#pragma once
// "Setup", the settings form: nine pages over the settings model
// (main_window/setup_settings.h), the page highlight colours, the grid
// column schemes and the link table. It is one view of the model: loading
// shows the model's values in the controls (running their click handlers,
// as a click would), closing takes the controls back into the model, saves
// and applies it.
//
// Closing: Ok saves every value but the display-only ones, labels included;
// every unload saves every value but the labels and applies them. A Cancel
// the user confirms puts the highlight colours back and saves and applies
// nothing. Changes on the link page are written at once and stay.

#include "cells/my_colors.h"
#include "main_window/setup_settings.h"
#include "settings/layout_link_page.h"
#include "settings/target_databook_choice.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QListWidget;

namespace Ui {
class frmSetup;
}

namespace ff {

class FlexGrid;
class PageLoader;
struct ColorColumn;
struct ColorFrame;

class frmSetup : public QDialog {
    Q_OBJECT
public:
    // Creates the form and runs its load.
    explicit frmSetup(QWidget* parent = nullptr);
    ~frmSetup() override;

    Ui::frmSetup& ui() { return *ui_; }
    SetupSettings& settings() { return settings_; }
    LayoutLinkPage& linkPage() { return linkPage_; }
    // The sample page's browser (its page is loaded by the form's load).
    PageLoader& samplePage() { return *sample_; }

    // Shows a site's layout list for editing: the entries left, or nullopt
    // when the user cancelled. Tests replace it.
    using LayoutListEditor = std::function<std::optional<QStringList>(QWidget* parent, const QStringList& layouts)>;
    static LayoutListEditor& layoutListEditor();
    // Asks for a folder starting at `start`: the folder, or "" when the
    // user cancelled. The path dialog unless a test replaced it.
    using FolderChooser = std::function<QString(QWidget* parent, const QString& start)>;
    static FolderChooser& folderChooser();

    void KeepHighlightColors();
    void RestoreHighlightColors();
    void FillTargetLabels();
    void PaintPreviewGrids();
    void HTMLREFRESH();

public slots:
    void cmdOk_Click();
    void cmdCancel_Click();
    void TabSetup_Click();
    void optVendor_Click(int index);
    // "Target &Path": the target Databook file.
    void cmdDatabook_Click();
    // Links page.
    void grdlayoutlink_RowColChange();
    void Command1_Click();            // Show Layouts
    void txtPageBreak_LostFocus();    // the record's page-break text
    void cmdDelete_Click();           // Delete Record
    void cmdDeleteLayoutLink_Click(); // Delete Layout
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    // The model's values into the controls, and back.
    void showSettings();
    void takeSettings();
    void ApplySetupSettings();

    void LoadColorPages();
    void FillColorLists();
    void SelectCurrentColors();
    void ColorListClick(const ColorFrame& frame, const ColorColumn& column);
    void BoldClick(const ColorFrame& frame);
    void DefaultClick(const ColorFrame& frame);
    void paintPreview(const ColorFrame& frame);

    void PickFolderInto(QWidget* control);
    void connectLinkPage();
    void linkFlagClick(QCheckBox* box, const char* field);
    // The link list read again; the current record selected in the grid.
    void showLinkList();

    template <class T>
    T* control(const char* name) const;

    std::unique_ptr<Ui::frmSetup> ui_;
    std::unique_ptr<PageLoader> sample_;
    SetupSettings settings_;
    LayoutLinkPage linkPage_;
    std::unique_ptr<myColors> tempcolors;
    std::optional<TargetDatabookChoice> targetChosen_;
    bool showingLinkRecord_ = false;
    bool cancelled_ = false;
    bool unloaded_ = false;
};

// The Setup menu's "Configuration": shows the form modally, then the
// preferences are read again from what it left in the settings files.
void ShowSetupForm(QWidget* parent);

} // namespace ff
