/*
 * Checks a clicked cell's style against the data profiles and builds profiles from web cells.
 * ConfirmDataColors tries MatchesDataProfile first. When profiles exist and none matches, it asks
 * the user before RenewDataProfiles replaces them all with one profile of the cell. Add2Profile
 * instead appends a profile, filled by WebCell2ProfileCell from the cell's original colours rather
 * than its current ones.
 */
#include "mining/style_profiles.h"

#include "cells/rule_names.h"
#include "common/error_handling.h"
#include "platform/dialogs/dialogs.h"

namespace ff {

bool MatchesDataProfile(const webcell& cell)
{
    // A match needs all five fields equal; the profile's Celltype and found flag play no part.
    for (const auto& profile : *gDataProfiles) {
        if (profile->Bold == cell.Bold && profile->FGColor == cell.FGColor() && profile->BGColor == cell.BGColor()
            && profile->FontFace == cell.FontFace() && profile->FontSize == cell.FontSize())
            return true;
    }
    return false;
}

bool ConfirmDataColors(const webcell& cell)
{
    // With no profiles yet there is nothing to compare, so the style is taken without asking.
    if (gDataProfiles->Count() > 0) {
        if (MatchesDataProfile(cell))
            return true;
        const Answer answer = CurrentDialogs().ask(
            QStringLiteral("The data colors weren't recognised.  Add it now?"), QString(), Buttons::YesNo);
        if (answer != Answer::Yes)
            return false;
    }
    RenewDataProfiles(cell);
    return true;
}

void RenewDataProfiles(const webcell& cell)
{
    // The whole collection is replaced rather than added to, so every earlier profile goes. With
    // three data cells the new profile is named DATA4.
    gDataProfiles = std::make_shared<ProfileCells>();
    const QString name = QStringLiteral("DATA") + QString::number(gDataCells->Count() + 1);
    const std::shared_ptr<ProfileCell> profile = gDataProfiles->Add(name);
    if (!profile)
        return;
    profile->FGColor = cell.FGColor();
    profile->BGColor = cell.BGColor();
    profile->FontFace = cell.FontFace();
    profile->FontSize = cell.FontSize();
    profile->Bold = cell.Bold;
}

std::shared_ptr<ProfileCells> Add2Profile(const std::shared_ptr<ProfileCells>& profiles, const webcell& cell)
{
    ProcScope proc("Add2Profile");
    proc.step([&] {
        // NextProfileName gives a free key, so Add cannot refuse it.
        if (const std::shared_ptr<ProfileCell> profile = profiles->Add(NextProfileName(*profiles)))
            WebCell2ProfileCell(cell, profile);
    });
    return profiles;
}

std::shared_ptr<ProfileCell> WebCell2ProfileCell(const webcell& cell, const std::shared_ptr<ProfileCell>& profile)
{
    profile->BGColor = cell.OriginalBgColor();
    profile->Bold = cell.Bold;
    profile->FGColor = cell.OriginalFgColor();
    profile->FontFace = cell.FontFace();
    profile->FontSize = cell.FontSize();
    profile->Celltype = cell.Celltype();
    profile->found = true;
    return profile;
}

} // namespace ff
