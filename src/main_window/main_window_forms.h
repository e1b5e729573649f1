#pragma once
// The forms of the modules above the main window that its menus, toolbar
// and mass transfer open (the editors, the cell tree viewer, the settings
// and dialogs). The main window cannot include them: the program fills
// these entries with their entry functions (main.cpp), tests with their own.
// An empty entry makes its command do nothing.

#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace ff {

struct MainWindowForms {
    // The help pop-up: the help folder's programs and documents whose names
    // start with `prefix`, popped up at `at` (screen coordinates).
    std::function<void(QWidget* parent, const QString& prefix, const QPoint& at)> showHelpMenu;
    // The about box, modeless.
    std::function<void(QWidget* parent)> showAboutBox;
    // The debug list of the prompts' report and data cells, modeless.
    std::function<void(QWidget* parent)> showTempForm;
    // The prompt names list with a hint in its label, modeless.
    std::function<void(QWidget* parent, const QString& hint)> showPromptNames;
    // The raw prompt editor, modal or beside the main window.
    std::function<void(QWidget* parent, bool modal)> showPromptEditor;
    // The cell tree viewer in the view the word names ("DETAIL"), modal.
    std::function<void(QWidget* parent, const QString& viewWord)> showTreeDetail;
    // The overwrite question of the mass transfer: 1 Yes, 2 Yes To All,
    // 3 No, 4 No To All, 5 Prompt Each Time, 6 Cancel; the answer before
    // the question when the window was closed without a button.
    std::function<std::int16_t(QWidget* parent, const QString& question)> askOverwrite;
};

extern MainWindowForms gMainWindowForms;

} // namespace ff
