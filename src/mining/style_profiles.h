#pragma once
// Remembered text styles of a site: gDataProfiles for value text,
// gPromptProfiles for labels. A click in capture mode confirms the clicked
// cell's style against the data profile, asking the user to take over a
// style the profile does not know.

#include "cells/cell_globals.h"

#include <memory>

namespace ff {

// A profile of gDataProfiles with the cell's Bold, FGColor, BGColor,
// FontFace and FontSize (texts compared exactly).
bool MatchesDataProfile(const webcell& cell);

// True when the style is known or was taken over; false when the user
// declined. The first confirmation (no profile yet) takes the style without
// asking.
bool ConfirmDataColors(const webcell& cell);
// The same question under the name the page-click path uses.
inline bool ConfirmDataProfile(const webcell& cell) { return ConfirmDataColors(cell); }

// Replaces gDataProfiles by one profile of the cell's style, named "DATA" and
// the count of gDataCells plus one.
void RenewDataProfiles(const webcell& cell);

// Adds a profile under the next free number, filled from the cell.
std::shared_ptr<ProfileCells> Add2Profile(const std::shared_ptr<ProfileCells>& profiles, const webcell& cell);

// Fills the profile from the cell's original colours and its font; found.
std::shared_ptr<ProfileCell> WebCell2ProfileCell(const webcell& cell, const std::shared_ptr<ProfileCell>& profile);

} // namespace ff
