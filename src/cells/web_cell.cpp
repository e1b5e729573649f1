/*
 * Reads a web cell's shared look and gives the cell its own copy before any change.
 */
#include "cells/web_cell.h"

namespace ff {

const WebCellLook& webcell::look() const
{
    static const WebCellLook empty;
    return look_ ? *look_ : empty;
}

WebCellLook& webcell::edit()
{
    if (!look_)
        look_ = new WebCellLook;
    else
        look_.detach();
    return *look_;
}

} // namespace ff
