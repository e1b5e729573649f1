#include "editors/editor_forms.h"

#include "editors/frm_name.h"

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
};

EditorForms*& Installed()
{
    static ShownEditorForms shown;
    static EditorForms* forms = &shown;
    return forms;
}

} // namespace

EditorForms& CurrentEditorForms() { return *Installed(); }

EditorFormsScope::EditorFormsScope(EditorForms& forms) : previous_(Installed()) { Installed() = &forms; }

EditorFormsScope::~EditorFormsScope() { Installed() = previous_; }

} // namespace ff
