/*
 * Answers the prompt editors' questions from the attached main window, falling back to the plain
 * PromptEditorHost when none is set. The window is held in a QPointer, which reads as null once
 * the window is destroyed, so a closed window gives the base answers.
 */
#include "editors/main_window_prompt_editor_host.h"

#include "common/files.h"
#include "common/text_utils.h"
#include "main_window/frm_main.h"
#include "main_window/preference_globals.h"

namespace ff {

void MainWindowPromptEditorHost::setWindow(frmMain* window) { window_ = window; }

QString MainWindowPromptEditorHost::formType() const
{
    return window_ ? window_->report.txtFormType : PromptEditorHost::formType();
}

QStringList MainWindowPromptEditorHost::databookFieldNames() const
{
    return window_ ? window_->state.lstDatFields : PromptEditorHost::databookFieldNames();
}

QStringList MainWindowPromptEditorHost::databookFieldTypes() const
{
    return window_ ? window_->state.lstFieldTypes : PromptEditorHost::databookFieldTypes();
}

QString MainWindowPromptEditorHost::appDir() const
{
    // The program folder the settings name; the drive root's until read.
    if (window_ && !TrimBlanks(gAppDir).isEmpty()) {
        // CkRSlash works on this copy, leaving gAppDir as it was read.
        QString dir = gAppDir;
        CkRSlash(dir);
        return dir;
    }
    return PromptEditorHost::appDir();
}

} // namespace ff
