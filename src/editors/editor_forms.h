#pragma once
// The small modal forms the prompt editors open for an answer. The program
// shows the real forms; tests install scripted answers, as they do for
// message boxes (platform/dialogs).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace ff {

struct PromptCell;

class EditorForms {
public:
    virtual ~EditorForms() = default;
    // frmName: the name of a new target cell, trimmed and upper-cased; ""
    // when the user cancelled or typed nothing.
    virtual QString askTargetName() = 0;
    // frmImportPrompt: the prompt of gImportPromptCells picked (the last
    // one clicked), or nullptr when the user cancelled or clicked none.
    virtual std::shared_ptr<PromptCell> pickImportPrompt() = 0;
    // frmPromptCellRename over the prompt named `current`: the prompt's
    // name when the form closes (`current` when nothing was renamed).
    virtual QString renamePrompt(const QString& current) = 0;
    // frmPromptEdit, modally, on gPromptCell.
    virtual void editPromptRaw() = 0;
    // frmVrnForms: the form code the appraiser chose, upper-cased and
    // trimmed; "" when none was chosen or the chooser was cancelled.
    virtual QString chooseFormType() = 0;
    // frmDataOverWrite over the report cell's rule descriptions: 1 replace
    // them, 2 keep them and add, 0 leave them (Cancel, the close box).
    virtual std::int16_t askRulesOverwrite(const QStringList& ruleDescriptions) = 0;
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
