#pragma once
// The hidden host of the Help command's pop-up: a file list of the help
// folder's programs and a menu of up to 20 items that start them. The form
// itself is never shown; the pop-up runs the chosen program and unloads it.

#include "settings/help_menu.h"

#include <QMainWindow>
#include <memory>

class QAction;
class QMenu;

namespace Ui {
class frmhelp;
}

namespace ff {

class frmhelp : public QMainWindow {
    Q_OBJECT
public:
    // The number of items the pop-up has room for.
    static constexpr int kItems = 20;

    explicit frmhelp(QWidget* parent = nullptr);
    ~frmhelp() override;

    // What the main window does before it pops the menu up: points the
    // file list at the help folder ("<appDir>/HELP") with `prefix` and
    // `pattern`, and captions, shows and enables one item per entry.
    void setHelpMenu(const QString& appDir, const QString& prefix, const QString& pattern);

    QMenu* HelpMenu() const;
    QAction* HelpMenuItem(int index) const; // 1 to kItems
    const FileListBox& fileList() const { return filhelpfiles_; }

public slots:
    // Item `index` runs entry index - 1 of the list when that file is there
    // (started normally, like any program the user opens), then the form
    // unloads.
    void HelpMenuItem_Click(int index);

private:
    std::unique_ptr<Ui::frmhelp> ui_;
    FileListBox filhelpfiles_;
};

// The main window's Help command: loads frmhelp, fills it for the help
// programs whose names start with `prefix` (the Help menu's "MAIN", the
// toolbar's help image "FRMMAIN"; any extension) and pops its menu up at
// `at` (screen coordinates). The form unloads when the menu closes.
void ShowHelpMenu(const QString& appDir, const QPoint& at, const QString& prefix = QStringLiteral("MAIN"));

} // namespace ff
