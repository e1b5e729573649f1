// Fferry: the main program.
#include "common/program_instance.h"
#include "editors/editors_install.h"
#include "editors/raw_prompt_editor.h"
#include "editors/rule_parameter_forms.h"
#include "main_window/fferry_startup.h"
#include "main_window/frm_main.h"
#include "main_window/main_window_forms.h"
#include "main_window/preference_globals.h"
#include "main_window/setup_form_hook.h"
#include "platform/browser/browser_environment.h"
#include "settings/frm_about_box.h"
#include "settings/frm_help.h"
#include "settings/frm_prompts.h"
#include "settings/frm_setup.h"
#include "settings/frm_temp.h"
#include "settings/frm_yes_no.h"
#include "tree_viewer/frm_tree_detail.h"

#include <QApplication>

namespace {

// The forms of the modules above the main window, for its menus and
// commands.
void InstallMainWindowForms()
{
    ff::gShowSetupForm = ff::ShowSetupForm;
    ff::MainWindowForms& forms = ff::gMainWindowForms;
    forms.showHelpMenu = [](QWidget*, const QString& prefix, const QPoint& at) {
        ff::ShowHelpMenu(ff::gAppDir, at, prefix);
    };
    forms.showAboutBox = [](QWidget* parent) { ff::ShowAboutBox(parent); };
    forms.showTempForm = [](QWidget* parent) { ff::ShowTempForm(parent); };
    forms.showPromptNames = [](QWidget* parent, const QString& hint) {
        ff::ShowPromptsModeless(parent, QString(), hint);
    };
    forms.showPromptEditor = ff::ShowRawPromptEditor;
    forms.showTreeDetail = [](QWidget* parent, const QString& view) { ff::ShowTreeDetail(view, parent); };
    forms.askOverwrite = ff::AskOverwrite;
    // The prompt choosers the rules of the prompt definition dialog ask.
    ff::gPickPrompt = ff::PickPrompt;
    ff::gPickTwoPrompts = ff::PickTwoPrompts;
}

} // namespace

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fferry"));
    // A second copy brings the first forward and ends before any settings
    // file is located, read or written.
    if (ff::PreviousInstance())
        return 0;
    ff::InstallPromptEditors();
    InstallMainWindowForms();
    const std::unique_ptr<ff::frmMain> window = ff::StartFferry();
    if (!window)
        return 1;
    // The report grid's Translation Table edits the pairs in the rule
    // dialogs' pair list.
    window->services.translationTable = [](const QString& memo) {
        return ff::CurrentRuleParameterForms().editPairList(memo);
    };
    return app.exec();
}
