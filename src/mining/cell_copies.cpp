/*
 * Copies what a captured web cell carries into prompt, data and report cells, runs the target's
 * rules over the copied text, and matches web cells against the global prompt collection.
 * WebCell2DataCell and WebCell2OrvCell share WebCell2Target; each then resets one field of its
 * own. AddOrEditPromptCellByRules ties matching and copying together. ScanPromptCells4Match names
 * an existing prompt; failing that, a prompt is found or added by the cell's cleaned text;
 * WebCell2PromptCell then fills it.
 */
#include "mining/cell_copies.h"

#include "cells/cell_rule_application.h"
#include "common/clean_cell_name.h"
#include "common/error_handling.h"
#include "common/number_text.h"
#include "common/shown_text.h"
#include "databook/number_converters.h"
#include "mining/direction_codes.h"
#include "mining/web_cell_index.h"

namespace ff {

namespace {

// A page-order Index read as a number; one that is no number is a type
// mismatch.
double IndexValue(const QString& index)
{
    // A blank or non-numeric Index raises the mismatch. Because the text is trimmed first, " 12 "
    // reads as 12.
    bool ok = false;
    const double v = index.trimmed().toDouble(&ok);
    if (!ok)
        RaiseError(err::TypeMismatch);
    return v;
}

// What a data cell and an ORV cell take alike from the web cell found for
// them: its text, its rules' result and its page position.
template <class Target>
void WebCell2Target(const webcell& cell, Target& target)
{
    target.id = UpperTrimmed(cell.id);
    target.BreakText = UpperTrimmed(cell.BreakText);
    target.Celltype = UpperTrimmed(cell.Celltype());
    target.Data = cell.Data;
    // The rules run after id, BreakText and Data are set on the target, which ApplyRules also
    // receives. They take the cell's untrimmed BreakText.
    target.DataRulesApplied = ApplyRules(cell.BreakText, cell.Data, cell.uniqueid, *target.rules(), target);
    target.DataIndex = cell.Index;
    target.Index = cell.Index;
    target.Enabled = true;
    target.found = true;
}

} // namespace

std::shared_ptr<PromptCell> WebCell2PromptCell(const webcell& cell, const std::shared_ptr<PromptCell>& prompt)
{
    prompt->id = UpperTrimmed(cell.id);
    prompt->BGColor = cell.OriginalBgColor();
    if (cell.Bold)
        prompt->Bold = true;
    prompt->BreakText = cell.BreakText;
    prompt->Data = cell.Data;
    // Unlike the targets, the prompt's rules take its Data in the place of the break text.
    prompt->DataRulesApplied = ApplyRules(cell.Data, cell.Data, cell.uniqueid, *prompt->rules(), *prompt);
    prompt->FGColor = cell.OriginalFgColor();
    prompt->FontFace = cell.FontFace();
    prompt->FontSize = cell.FontSize();
    prompt->Index = cell.Index;
    prompt->Celltype = cell.Celltype();
    prompt->found = true;
    return prompt;
}

std::shared_ptr<datacell> WebCell2DataCell(const webcell& cell, const std::shared_ptr<datacell>& target)
{
    WebCell2Target(cell, *target);
    target->PromptCellName.clear();
    return target;
}

std::shared_ptr<orvcell> WebCell2OrvCell(const webcell& cell, const std::shared_ptr<orvcell>& target)
{
    WebCell2Target(cell, *target);
    target->Default = false;
    return target;
}

void CopyWebCell(const webcell& source, webcell& destination, std::int16_t offset)
{
    destination.setLook(source.sharedLook());
    destination.Bold = source.Bold;
    destination.Data = source.Data;
    destination.divheight = source.divheight;
    destination.divleft = source.divleft;
    destination.divtop = source.divtop;
    destination.divwidth = source.divwidth;
    destination.id = UpperTrimmed(source.id);
    destination.Name = source.Name;
    destination.uniqueid = source.uniqueid;
    // An Index that CDouble reads as 0 counts as none. With offset 2 and a source Index of 5, a
    // destination at 7 gets "7", and a destination with no Index gets "5". Fifteen significant
    // digits keep a whole Index free of exponent or fraction.
    if (CDouble(destination.Index) == 0)
        destination.Index = source.Index;
    else
        destination.Index = QString::number(CDouble(source.Index) + offset, 'g', 15);
}

QString ScanPromptCells4Match(const webcell& cell)
{
    // Runs under the name of whoever called it: it stores no name of its own.
    if (cell.Data.trimmed().isEmpty())
        return {};
    const QList<std::shared_ptr<PromptCell>> prompts = gPromptCells->NewEnum();
    for (const auto& prompt : prompts) {
        // This loop exists only for retry. A failure can run the same prompt again (retry), go to
        // the next prompt (resume next), give up with "" (leave), or be rethrown.
        for (;;) {
            try {
                const bool samecell = prompt->Direction == direction::SAMECELL;
                if (samecell && cell.Index == prompt->DataId)
                    return prompt->Name;
                // Both on one line, as the matching pass compares them.
                const QString a =
                    ApplyRules(prompt->BreakText, OneLineText(cell.Data), prompt->id, *prompt->rules(), *prompt);
                const QString b =
                    ApplyRules(prompt->BreakText, OneLineText(prompt->Data), prompt->id, *prompt->rules(), *prompt);
                // A SAMECELL prompt also matches when Val of its rewritten text equals the cell's
                // Index read as a number. A non-numeric Index raises a type mismatch here, which
                // the handler below receives.
                if (samecell && Val(b) == IndexValue(cell.Index))
                    return prompt->Name;
                const QString ta = a.trimmed();
                // An empty rewritten cell text never matches, even when the prompt's text is empty
                // too.
                if (!ta.isEmpty() && ta == b.trimmed())
                    return prompt->Name;
                break;
            } catch (const AppError& e) {
                // ObjectNotSet ends the whole search with no match, without asking the user.
                if (e.number() == err::ObjectNotSet)
                    return {};
                const ErrAnswer answer = HandleError(e);
                if (answer == ErrRetry)
                    continue;
                if (answer == ErrResumeNext)
                    break;
                if (answer == ErrLeave)
                    return {};
                throw;
            }
        }
    }
    return {};
}

std::shared_ptr<PromptCell> AddOrEditPromptCellByRules(PromptCells& prompts, const webcell& cell)
{
    // ScanPromptCells4Match runs under this scope's name, since it stores none of its own.
    ProcScope proc("AddOrEditPromptCellByRules");
    std::shared_ptr<PromptCell> prompt;
    proc.step([&] {
        const QString matched = ScanPromptCells4Match(cell);
        if (!matched.trimmed().isEmpty()) {
            prompt = prompts.Item(matched);
        } else {
            const QString name = CleanCellName(OneLineText(cell.Data));
            // An unmatched cell reuses the prompt already named by its cleaned text, so two cells
            // with one text share one prompt.
            prompt = prompts.ItemExists(name) ? prompts.Item(name) : prompts.Add(name);
        }
        // A matched name the collection does not hold (or a name it refuses)
        // gives a prompt of no collection.
        if (!prompt)
            prompt = std::make_shared<PromptCell>();
        WebCell2PromptCell(cell, prompt);
    });
    return prompt;
}

} // namespace ff
