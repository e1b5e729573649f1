// Import, copy and rename of a whole prompt, and the dialog's commands that
// run them (and the raw editor on the prompt).

#include "editors/prompt_commands.h"

#include "cells/cell_fields.h"
#include "cells/cell_globals.h"
#include "common/clean_cell_name.h"
#include "common/text_utils.h"
#include "editors/editor_forms.h"
#include "editors/prompt_editor_session.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

// The source prompt of the latest import; it stays null when that import's pick was cancelled.
std::shared_ptr<PromptCell> gImportPromptCell;

namespace {

// Copies of every rule of `from` into `into` (those whose key it holds
// already are left alone); `owner`, when given, becomes their owner name.
void CopyRules(const rules& from, rules& into, const QString* owner)
{
    for (const auto& rule : from) {
        // A key the destination already holds keeps its existing rule, so copying never
        // overwrites.
        if (into.ItemExists(rule->Name))
            continue;
        const std::shared_ptr<Rule> copy = into.Add(rule->Name);
        // A key that Add refuses is skipped, and the remaining rules are still copied.
        if (!copy)
            continue;
        CopyRuleFields(*copy, *rule);
        // With no owner, the copy keeps whatever PromptCellName CopyRuleFields gave it.
        if (owner)
            copy->PromptCellName = *owner;
    }
}

} // namespace

void ImportPromptTargets(PromptCell& target, const PromptCell& source, const QString& owner)
{
    // Both of the target's collections are emptied first, so an import replaces its targets rather
    // than merging with them.
    Orvcells& reports = *target.Orvcells();
    for (const auto& cell : reports.NewEnum())
        reports.Delete(cell->Name);
    datacells& data = *target.datacells();
    for (const auto& cell : data.NewEnum())
        data.Delete(cell->Name);
    for (const auto& from : *source.Orvcells()) {
        const std::shared_ptr<orvcell> copy = reports.Add(from->Name);
        if (!copy)
            continue;
        CopyOrvCellFields(*copy, *from);
        // The form cell and offset are cleared, so an imported report cell is not tied to the
        // source layout's form positions.
        copy->HOffset.clear();
        copy->orvcell.clear();
        // Owned by the name passed in, not by the source prompt's name.
        copy->PromptCellName = owner;
        CopyRules(*from->rules(), *copy->rules(), &owner);
    }
    for (const auto& from : *source.datacells()) {
        const std::shared_ptr<datacell> copy = data.Add(from->Name);
        if (!copy)
            continue;
        CopyDataCellFields(*copy, *from);
        copy->PromptCellName = owner;
        CopyRules(*from->rules(), *copy->rules(), &owner);
    }
}

std::shared_ptr<PromptCell> CopyPromptCell(const PromptCell& source, const QString& name)
{
    // When gPromptCells refuses the name, nothing is copied and the caller gets null.
    const std::shared_ptr<PromptCell> copy = gPromptCells->Add(name);
    if (!copy)
        return nullptr;
    CopyPromptCellFields(*copy, source);
    // Set after the field copy, so the copy's id is the trimmed source id.
    copy->id = UTrim(source.id);
    // A null owner keeps each copied rule's owner name, unlike ImportPromptTargets.
    CopyRules(*source.rules(), *copy->rules(), nullptr);
    for (const auto& from : *source.Orvcells()) {
        // A name the copy already holds is skipped, so of same-named source cells only the first
        // is copied.
        if (copy->Orvcells()->ItemExists(from->Name))
            continue;
        const std::shared_ptr<orvcell> cell = copy->Orvcells()->Add(from->Name);
        CopyOrvCellFields(*cell, *from);
        cell->id = UTrim(from->id);
        cell->PromptCellName = UTrim(from->PromptCellName);
        CopyRules(*from->rules(), *cell->rules(), nullptr);
    }
    for (const auto& from : *source.datacells()) {
        if (copy->datacells()->ItemExists(from->Name))
            continue;
        const std::shared_ptr<datacell> cell = copy->datacells()->Add(from->Name);
        CopyDataCellFields(*cell, *from);
        cell->id = UTrim(from->id);
        cell->PromptCellName = UTrim(from->PromptCellName);
        CopyRules(*from->rules(), *cell->rules(), nullptr);
    }
    return copy;
}

QString RenameStoredPrompt(const QString& current, const QString& typed)
{
    const QString name = CleanCellName(UTrim(typed));
    if (name.isEmpty())
        return QStringLiteral("Enter new name");
    // This is checked before `current` is looked up, so typing the prompt's own name reports that
    // it already exists.
    if (gPromptCells->ItemExists(name))
        return name + QStringLiteral(" already exists.");
    const std::shared_ptr<PromptCell> prompt = gPromptCells->Item(current);
    // An unknown current name returns "" as if the rename were done, and nothing changes.
    if (!prompt)
        return {};
    // The local shared_ptr keeps the prompt alive between Delete and Adopt. The same object, with
    // its cells and rules, is then keyed under the new name and placed last.
    gPromptCells->Delete(current);
    prompt->Name = name;
    gPromptCells->Adopt(prompt);
    return {};
}

void PromptEditorSession::ImaImport_Click()
{
    // Cleared first, so a cancelled pick leaves no earlier import prompt behind.
    gImportPromptCell = nullptr;
    if (const std::shared_ptr<PromptCell> picked = CurrentEditorForms().pickImportPrompt()) {
        gImportPromptCell = picked;
        ImportPromptTargets(*gPromptCell, *picked, lblPromptCellName);
    }
    // The panel is redrawn even when nothing was imported.
    DisplayEntirePromptCell(gPromptCell);
}

void PromptEditorSession::cmdPromptCopy_Click()
{
    Dialogs& boxes = CurrentDialogs();
    if (boxes.ask(QStringLiteral("Copy this prompt cell.  Are you sure?"), QString(), Buttons::YesNo) != Answer::Yes)
        return;
    QString name;
    // The loop repeats until it gets an unused name. Cancelling the input, or a name that cleans
    // to empty, ends the command without a copy.
    for (;;) {
        const std::optional<QString> typed =
            boxes.input(QStringLiteral("Enter the name of this prompt field"), QString(), QString());
        if (!typed)
            return;
        name = CleanCellName(UTrim(*typed));
        if (name.isEmpty())
            return;
        if (!gPromptCells->ItemExists(name))
            break;
        // Either answer asks for another name: the copy never overwrites.
        boxes.ask(name + QStringLiteral(" already exists.  Edit at this time?"), QString(), Buttons::YesNo);
    }
    if (!CopyPromptCell(*gPromptCell, name))
        return;
    // Fetched by name, so the dialog goes on editing the copy.
    gPromptCell = gPromptCells->Item(name);
    DisplayEntirePromptCell(gPromptCell);
}

void PromptEditorSession::imaRename_Click()
{
    const QString kept = lblPromptCellName;
    lblPromptCellName = CurrentEditorForms().renamePrompt(kept);
    // Compared trimmed, so a result that differs only in blanks leaves gPromptCell unchanged.
    if (UTrim(lblPromptCellName) != UTrim(kept))
        gPromptCell = gPromptCells->Item(lblPromptCellName);
}

void PromptEditorSession::cmdPromptEdit_Click()
{
    // gPromptCell is switched only when a named prompt with a non-blank Name is found and the raw
    // editor will open.
    if (lblPromptCellName.isEmpty())
        return;
    const std::shared_ptr<PromptCell> named = gPromptCells->Item(lblPromptCellName);
    if (!named || UTrim(named->Name).isEmpty())
        return;
    gPromptCell = named;
    CurrentEditorForms().editPromptRaw();
}

} // namespace ff
