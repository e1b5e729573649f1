#include "fferry/compose_fferry.h"

#include "editors/frm_prompt_cell_dialog.h"
#include "editors/main_window_prompt_editor_host.h"
#include "editors/prompt_choosers.h"
#include "editors/raw_prompt_editor.h"
#include "editors/rule_parameter_forms.h"
#include "main_window/fferry_startup.h"
#include "main_window/frm_main.h"
#include "main_window/main_window_forms.h"
#include "main_window/preference_globals.h"
#include "main_window/setup_form_hook.h"
#include "mining/prompt_dialog.h"
#include "settings/frm_about_box.h"
#include "settings/frm_help.h"
#include "settings/frm_prompts.h"
#include "settings/frm_setup.h"
#include "settings/frm_temp.h"
#include "settings/frm_yes_no.h"
#include "tree_viewer/frm_tree_detail.h"

namespace ff {

namespace {

// The forms of the modules above the main window, for its menus and
// commands.
void InstallMainWindowForms()
{
    gShowSetupForm = ShowSetupForm;
    MainWindowForms& forms = gMainWindowForms;
    forms.showHelpMenu = [](QWidget*, const QString& prefix, const QPoint& at) { ShowHelpMenu(gAppDir, at, prefix); };
    forms.showAboutBox = [](QWidget* parent) { ShowAboutBox(parent); };
    forms.showTempForm = [](QWidget* parent) { ShowTempForm(parent); };
    forms.showPromptNames = [](QWidget* parent, const QString& hint) { ShowPromptsModeless(parent, QString(), hint); };
    forms.showPromptEditor = ShowRawPromptEditor;
    forms.showTreeDetail = [](QWidget* parent, const QString& view) { ShowTreeDetail(view, parent); };
    forms.askOverwrite = AskOverwrite;
    // The prompt choosers the rules of the prompt definition dialog ask.
    gPickPrompt = PickPrompt;
    gPickTwoPrompts = PickTwoPrompts;
}

// The page clicks of capture mode open the prompt definition dialog.
void InstallPromptEditors()
{
    static PromptCellDialogRunner runner;
    static PromptDialogScope installed(runner);
}

// The prompt editors read the report's form type, the Databook's fields and
// the program folder from the window; one host for the run, pointed at the
// window of the moment.
MainWindowPromptEditorHost& PromptEditorsHost()
{
    static MainWindowPromptEditorHost host;
    static PromptEditorHostScope installed(host);
    return host;
}

} // namespace

std::unique_ptr<frmMain> ComposeFferry()
{
    InstallPromptEditors();
    InstallMainWindowForms();
    MainWindowPromptEditorHost& host = PromptEditorsHost();
    std::unique_ptr<frmMain> window = StartFferry();
    if (!window)
        return nullptr;
    host.setWindow(window.get());
    // The report grid's Translation Table edits the pairs in the rule
    // dialogs' pair list.
    window->services.translationTable = [](const QString& memo) {
        return CurrentRuleParameterForms().editPairList(memo);
    };
    return window;
}

} // namespace ff
