/*
 * Sends each editor question through one installed EditorForms object. By default this is
 * ShownEditorForms, which opens the matching modal form over the active window, waits in exec and
 * reads the answer back from the form. EditorFormsScope swaps the installed pointer for its
 * lifetime and restores the previous one, so nested scopes must end in reverse order.
 */
#include "editors/editor_forms.h"

#include "editors/data_rule_copy.h"
#include "editors/frm_data_overwrite.h"
#include "editors/frm_import_prompt.h"
#include "editors/frm_name.h"
#include "editors/frm_prompt_cell_rename.h"
#include "editors/frm_vrn_forms.h"
#include "editors/raw_prompt_editor.h"

#include <QApplication>

namespace ff {

namespace {

// The real forms, each made for one question and deleted after it.
class ShownEditorForms final : public EditorForms {
public:
    QString askTargetName() override
    {
        frmName form(QApplication::activeWindow());
        form.exec();
        return form.name();
    }
    std::shared_ptr<PromptCell> pickImportPrompt() override
    {
        frmImportPrompt form(QApplication::activeWindow());
        form.Form_Load();
        // Form_Load fills the list before exec, so the form opens showing the prompts.
        form.exec();
        return form.picked();
    }
    QString renamePrompt(const QString& current) override
    {
        frmPromptCellRename form(QApplication::activeWindow());
        form.Form_Load(current);
        form.exec();
        return form.name();
    }
    void editPromptRaw() override { ShowRawPromptEditor(QApplication::activeWindow(), true); }
    QString chooseFormType() override
    {
        frmVrnForms form(QApplication::activeWindow());
        form.exec();
        return form.formType();
    }
    std::int16_t askRulesOverwrite(const QStringList& ruleDescriptions) override
    {
        frmDataOverWrite form(QApplication::activeWindow());
        form.Form_Load(ruleDescriptions);
        form.exec();
        // The form stores its answer in gOverwriteChoice rather than returning it, and Form_Load
        // resets that to 0 first, so closing without a button reads as Cancel.
        return gOverwriteChoice;
    }
};

EditorForms*& Installed()
{
    // The pointer starts at the static real forms. Returning it by reference lets EditorFormsScope
    // overwrite and restore it.
    static ShownEditorForms shown;
    static EditorForms* forms = &shown;
    return forms;
}

} // namespace

EditorForms& CurrentEditorForms() { return *Installed(); }

EditorFormsScope::EditorFormsScope(EditorForms& forms) : previous_(Installed()) { Installed() = &forms; }

EditorFormsScope::~EditorFormsScope() { Installed() = previous_; }

} // namespace ff
