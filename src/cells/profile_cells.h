#pragma once
// Remembered text styles of prompts or data on a site.

#include "cells/profile_cell.h"
#include "common/keyed_collection.h"

namespace ff {

class ProfileCells : public KeyedCollection<ProfileCell> {
public:
    ProfileCells() : KeyedCollection<ProfileCell>({"Profile Cell ", false, true}) {}

    std::shared_ptr<ProfileCell> TheProfileCell() const { return lastHit_; }
    void setTheProfileCell(std::shared_ptr<ProfileCell> profile) { lastHit_ = std::move(profile); }
};

} // namespace ff
