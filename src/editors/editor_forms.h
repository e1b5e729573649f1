#pragma once
// The small modal forms the prompt editors open for an answer. The program
// shows the real forms; tests install scripted answers, as they do for
// message boxes (platform/dialogs).

#include <QString>

namespace ff {

class EditorForms {
public:
    virtual ~EditorForms() = default;
    // frmName: the name of a new target cell, trimmed and upper-cased; ""
    // when the user cancelled or typed nothing.
    virtual QString askTargetName() = 0;
};

// The forms in use: the real ones unless a test installed its own.
EditorForms& CurrentEditorForms();

// Installs forms while the scope lives; the previous ones come back after.
class EditorFormsScope {
public:
    explicit EditorFormsScope(EditorForms& forms);
    ~EditorFormsScope();
    EditorFormsScope(const EditorFormsScope&) = delete;
    EditorFormsScope& operator=(const EditorFormsScope&) = delete;

private:
    EditorForms* previous_;
};

} // namespace ff
