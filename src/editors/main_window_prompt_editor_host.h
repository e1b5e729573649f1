#pragma once
// The prompt editors' host over the running main window: the open report's
// form type, the target Databook's field names and type numbers and the
// program folder are read from the window each time the dialog asks, so a
// report or Databook that changed since the last click is what the dialog
// sees. Without a window (closed, not yet made) it answers as the plain host.

#include "editors/prompt_editor_host.h"

#include <QPointer>

namespace ff {

class frmMain;

class MainWindowPromptEditorHost final : public PromptEditorHost {
public:
    void setWindow(frmMain* window);

    QString formType() const override;
    QStringList databookFieldNames() const override;
    QStringList databookFieldTypes() const override;
    QString appDir() const override;

private:
    QPointer<frmMain> window_;
};

} // namespace ff
