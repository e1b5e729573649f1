#pragma once
// A remembered text style that marks prompt text or data text on a site.

#include "common/cell_name.h"

#include <QString>

namespace ff {

struct ProfileCell {
    CellName Name;
    bool Bold = false;
    QString FontFace;
    QString FontSize;
    QString FontColor; // never set; the cell tree shows it
    QString BGColor;
    QString FGColor;
    bool Enabled = false;
    bool found = false;
    QString Celltype;
};

} // namespace ff
