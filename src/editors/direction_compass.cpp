// The two compasses of the prompt dialog: where a target's value lies
// relative to the prompt. A click gives the direction to the prompt and all
// its targets, looks for the shown target's value in it and shows it.

#include "editors/prompt_editor_session.h"

#include "cells/cell_globals.h"
#include "common/text_utils.h"
#include "mining/direction_codes.h"
#include "mining/target_binding.h"

#include <array>

namespace ff {

namespace {

// The direction of each compass image, top to bottom.
constexpr std::array<std::int16_t, 6> kImageDirections = {
    direction::EAST, direction::SOUTH, direction::WEST, direction::NORTH, direction::SAMECELL, direction::INDEX,
};

// The label a capture finds the prompt at, else the clicked one.
QString LabelIdOr(const QString& captured, const QString& clicked) { return captured.isEmpty() ? clicked : captured; }

} // namespace

int Direction2Array(std::int16_t code)
{
    switch (code) {
    case direction::EAST: return 0;
    case direction::SOUTH: return 1;
    case direction::WEST: return 2;
    case direction::NORTH: return 3;
    case direction::SAMECELL: return 4;
    case direction::INDEX:
    case direction::DEFAULT: return 5;
    default: return 0;
    }
}

std::int16_t CompassDirection(int index)
{
    if (index < 0 || index >= static_cast<int>(kImageDirections.size()))
        return direction::DEFAULT;
    return kImageDirections[static_cast<std::size_t>(index)];
}

void PromptEditorSession::DisplayDataCellCompass(const datacell& cell) { dataCompass = Direction2Array(cell.Direction); }

void PromptEditorSession::DisplayOrvCellCompass(const orvcell& cell) { orvCompass = Direction2Array(cell.Direction); }

std::int16_t PromptEditorSession::PressedDataDirection() const { return CompassDirection(dataCompass); }

std::int16_t PromptEditorSession::PressedOrvDirection() const { return CompassDirection(orvCompass); }

void PromptEditorSession::SetPromptDirectionAll(std::int16_t code)
{
    PromptCell& prompt = *gPromptCell;
    prompt.Direction = code;
    for (const auto& cell : *prompt.datacells())
        cell->Direction = code;
    for (const auto& cell : *prompt.Orvcells())
        cell->Direction = code;
    directionChosen_ = true;
}

void PromptEditorSession::ImaDataCompass_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(kImageDirections.size()))
        return;
    const std::int16_t code = CompassDirection(index);
    gDataCell->Direction = code;
    gOrvCell->Direction = code;
    gDefaultDirection = gDataCell->Direction;
    DisplayDataCellCompass(*gDataCell);
    LocateDataCell(LabelIdOr(CaptureLabelId(code), gWebCell->id), *gWebCells, gDataCell, gPromptCell);
    DisplayDataCellName(*gDataCell);
    lblDataCellData = gDataCell->Data;
    lblDataCellApply = RulesApplied(*gDataCell);
    SetPromptDirectionAll(static_cast<std::int16_t>(gDefaultDirection));
}

void PromptEditorSession::ImaOrvCompass_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(kImageDirections.size()))
        return;
    const std::int16_t code = CompassDirection(index);
    gOrvCell->Direction = code;
    gDataCell->Direction = code;
    gPromptCell->Direction = code;
    gDefaultDirection = code;
    DisplayOrvCellCompass(*gOrvCell);
    const std::shared_ptr<orvcell> shown = gOrvCell;
    const bool wasDefault = shown->Default;
    LocateOrvCell(LabelIdOr(CaptureLabelId(code), gWebCell->id), *gWebCells, shown, gPromptCell);
    shown->Default = wasDefault; // binding a value does not move the default target
    DisplayOrvCellName(*gOrvCell);
    DisplayOrvCellData(*gOrvCell);
    MarkOrvFieldRow(txtOrvCellName);
    SetPromptDirectionAll(static_cast<std::int16_t>(gDefaultDirection));
}

void SetOrvCellS(const std::shared_ptr<PromptCell>& prompt) { RebindOrvCells(prompt); }

} // namespace ff
