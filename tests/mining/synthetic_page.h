#pragma once
// Small synthetic pages for the mining suites: web cells placed by their
// reference point, in page order, with a text style picked by a letter.

#include "cells/cell_globals.h"

#include <QString>
#include <memory>

namespace ff::test {

// Adds a web cell named `name` whose reference point is (x, y): the box's
// centre fields hold the point and its size is 0. Style "A" is plain
// black-on-white Arial 10; "B" is bold; any other letter another colour.
inline std::shared_ptr<webcell> AddWebCell(WebCells& cells, const QString& name, int x, int y,
                                           const QString& data = {}, const QString& style = QStringLiteral("A"))
{
    const std::shared_ptr<webcell> c = cells.Add(name);
    c->id = name.toUpper();
    c->uniqueid = c->id;
    c->Index = QString::number(cells.Count());
    c->divleft = QString::number(x);
    c->divtop = QString::number(y);
    c->divwidth = QStringLiteral("0");
    c->divheight = QStringLiteral("0");
    c->Data = data.isNull() ? name : data;
    c->BreakText = c->Data;
    c->setFontFace(QStringLiteral("Arial"));
    c->setFontSize(QStringLiteral("10pt"));
    c->setBGColor(QStringLiteral("#ffffff"));
    c->setOriginalBgColor(c->BGColor());
    c->setFGColor(QStringLiteral("#000000"));
    c->setOriginalFgColor(c->FGColor());
    if (style == QLatin1String("B")) {
        c->Bold = true;
    } else if (style != QLatin1String("A")) {
        c->setFGColor(QStringLiteral("#") + style);
        c->setOriginalFgColor(c->FGColor());
    }
    c->setCelltype(QStringLiteral("TD"));
    return c;
}

} // namespace ff::test
