/*
 * Copies the fields that the merges carry from one cell record or rule onto another of the same
 * type, one plain assignment per field. None of these functions assigns Name or DataRulesApplied,
 * so the stored record keeps its key and any text its rules already produced. CopyRuleFields is
 * CopyRuleParameters plus the rule's prompt and target.
 */
#include "cells/cell_fields.h"

namespace ff {

void CopyWebCellFields(webcell& to, const webcell& from)
{
    // The look goes through setLook with the source's look rather than being assigned as a field
    // like the rest.
    to.setLook(from.sharedLook());
    to.Bold = from.Bold;
    to.BreakText = from.BreakText;
    to.Data = from.Data;
    to.Direction = from.Direction;
    to.divheight = from.divheight;
    to.divleft = from.divleft;
    to.divtop = from.divtop;
    to.divwidth = from.divwidth;
    to.id = from.id;
    to.Index = from.Index;
    to.uniqueid = from.uniqueid;
}

void CopyPromptCellFields(PromptCell& to, const PromptCell& from)
{
    to.BGColor = from.BGColor;
    to.Bold = from.Bold;
    to.BreakText = from.BreakText;
    // For a prompt, Captured is carried but found is not, so the stored prompt keeps its own found
    // flag.
    to.Captured = from.Captured;
    to.Celltype = from.Celltype;
    to.Data = from.Data;
    to.DataId = from.DataId;
    to.DataText = from.DataText;
    to.Direction = from.Direction;
    to.Enabled = from.Enabled;
    to.FGColor = from.FGColor;
    to.FontFace = from.FontFace;
    to.FontSize = from.FontSize;
    to.id = from.id;
    to.Index = from.Index;
}

void CopyDataCellFields(datacell& to, const datacell& from)
{
    to.BreakText = from.BreakText;
    to.Celltype = from.Celltype;
    to.Data = from.Data;
    to.DataIndex = from.DataIndex;
    to.Default = from.Default;
    to.Direction = from.Direction;
    to.Enabled = from.Enabled;
    // Unlike a prompt, a data cell's found flag is carried across.
    to.found = from.found;
    to.id = from.id;
    to.Index = from.Index;
    to.Key = from.Key;
    to.PromptCellName = from.PromptCellName;
    to.RelationShip = from.RelationShip;
    to.TargetField = from.TargetField;
    to.TargetType = from.TargetType;
}

void CopyOrvCellFields(orvcell& to, const orvcell& from)
{
    to.BreakText = from.BreakText;
    to.Celltype = from.Celltype;
    to.Data = from.Data;
    to.DataIndex = from.DataIndex;
    to.Default = from.Default;
    to.Description = from.Description;
    to.Direction = from.Direction;
    to.Enabled = from.Enabled;
    to.found = from.found;
    to.HOffset = from.HOffset;
    to.id = from.id;
    to.Index = from.Index;
    to.PromptCellName = from.PromptCellName;
    to.orvcell = from.orvcell;
    to.OrvRow = from.OrvRow;
    to.RelationShip = from.RelationShip;
    to.TargetField = from.TargetField;
    to.TargetType = from.TargetType;
}

void CopyRuleParameters(Rule& to, const Rule& from)
{
    to.Description = from.Description;
    to.Parameter1 = from.Parameter1;
    to.Parameter2 = from.Parameter2;
    to.ParameterMemo = from.ParameterMemo;
    to.regexp = from.regexp;
    to.RegReplace = from.RegReplace;
    to.ruletype = from.ruletype;
}

void CopyRuleFields(Rule& to, const Rule& from)
{
    // The parameters are copied first. The prompt and target are then added, so a change to
    // CopyRuleParameters also reaches every caller of CopyRuleFields.
    CopyRuleParameters(to, from);
    to.PromptCellName = from.PromptCellName;
    to.TargetField = from.TargetField;
}

} // namespace ff
