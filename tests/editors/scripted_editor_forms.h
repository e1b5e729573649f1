#pragma once
// The editors' small forms for tests: each question is answered from a
// script and recorded; a question nobody scripted fails the test.

#include "common/clean_cell_name.h"
#include "common/text_utils.h"
#include "editors/editor_forms.h"
#include "editors/prompt_commands.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

namespace ff::test {

class ScriptedEditorForms final : public EditorForms {
public:
    ScriptedEditorForms() : scope_(*this) {}

    ScriptedEditorForms& name(const QString& typed) { names_.push_back(typed); return *this; }
    ScriptedEditorForms& importPick(std::shared_ptr<PromptCell> prompt)
    {
        imports_.push_back(std::move(prompt));
        return *this;
    }
    ScriptedEditorForms& rename(QString typed)
    {
        renames_.push_back(std::move(typed));
        return *this;
    }

    QString askTargetName() override
    {
        asked << QStringLiteral("frmName");
        if (names_.empty()) {
            ADD_FAILURE() << "frmName shown with no scripted name";
            return {};
        }
        const QString typed = names_.front();
        names_.pop_front();
        return typed;
    }

    std::shared_ptr<PromptCell> pickImportPrompt() override
    {
        asked << QStringLiteral("frmImportPrompt");
        if (imports_.empty()) {
            ADD_FAILURE() << "frmImportPrompt shown with no scripted pick";
            return nullptr;
        }
        auto picked = imports_.front();
        imports_.pop_front();
        return picked;
    }
    // The rename form types the scripted name and presses Rename; a refused
    // name leaves the form, as Cancel does, with the old name.
    QString renamePrompt(const QString& current) override
    {
        asked << QStringLiteral("frmPromptCellRename");
        if (renames_.empty()) {
            ADD_FAILURE() << "frmPromptCellRename shown with no scripted name";
            return current;
        }
        const QString typed = renames_.front();
        renames_.pop_front();
        refusal = RenameStoredPrompt(current, typed);
        return refusal.isEmpty() ? CleanCellName(UTrim(typed)) : current;
    }
    void editPromptRaw() override { asked << QStringLiteral("frmPromptEdit"); }

    // The chooser answers the scripted code ("" as Cancel).
    ScriptedEditorForms& formType(QString code)
    {
        formTypes_.push_back(std::move(code));
        return *this;
    }
    QString chooseFormType() override
    {
        asked << QStringLiteral("frmVrnForms");
        if (formTypes_.empty()) {
            ADD_FAILURE() << "frmVrnForms shown with no scripted choice";
            return {};
        }
        const QString code = formTypes_.front();
        formTypes_.pop_front();
        return code;
    }
    // frmDataOverWrite answers 0 Cancel, 1 Overwrite, 2 Append; the rule
    // descriptions it showed are kept in overwriteShown.
    ScriptedEditorForms& overwrite(std::int16_t choice)
    {
        overwrites_.push_back(choice);
        return *this;
    }
    std::int16_t askRulesOverwrite(const QStringList& ruleDescriptions) override
    {
        asked << QStringLiteral("frmDataOverWrite");
        overwriteShown = ruleDescriptions;
        if (overwrites_.empty()) {
            ADD_FAILURE() << "frmDataOverWrite shown with no scripted answer";
            return 0;
        }
        const std::int16_t choice = overwrites_.front();
        overwrites_.pop_front();
        return choice;
    }
    QStringList overwriteShown;

    QStringList asked;
    QString refusal; // the rename form's message line

private:
    std::deque<QString> names_;
    std::deque<std::shared_ptr<PromptCell>> imports_;
    std::deque<QString> renames_;
    std::deque<QString> formTypes_;
    std::deque<std::int16_t> overwrites_;
    EditorFormsScope scope_;
};

} // namespace ff::test
