#pragma once
// What the settings form's colour pages hold, apart from their widgets: the
// colour and border-style words the lists offer, which list feeds which
// live value and preview, and the words of the Default buttons.
//
// The highlight lists feed the page highlight colours (gColors) and restyle
// the sample page; the grid-column lists feed one of the five column
// schemes and repaint that column's cell of the preview grid.

#include "cells/my_colors.h"
#include "common/color_scheme.h"

#include <QString>
#include <QStringList>

namespace ff {

// The 16 basic HTML colour words, in the lists' order.
const QStringList& ColorWords();
// The 9 border-style words, in the lists' order.
const QStringList& BorderStyleWords();

// One column of a colour frame: a list, the label above it showing the
// chosen word, and the live value the word goes into.
struct ColorColumn {
    const char* list;
    const char* label;
    bool styleWords;  // the list offers border styles, not colours
    bool equalMatch;  // the value in force is found by equality (else by containment)
    // The live value. Highlight columns: a field of gColors; grid columns:
    // BGColor or FGColor of `scheme`.
    QString myColors::*highlight;
    ColorScheme* scheme;
    QString ColorScheme::*schemeField;
};

// A grid column's preview: its cell of row 0 of the preview grid.
struct PreviewCell {
    const char* grid; // "msfDatabook" or "msfOrv"
    int col;
    const char* text;
    ColorScheme* scheme;
};

// The frame's Default button and the words it sets, BackColor, Style and
// Font Color ("" where the frame has no such column).
struct ColorFrame {
    const char* frame;
    const char* defaultButton;
    const char* boldBox; // "" for the highlight frames
    ColorColumn columns[3];
    int columnCount;
    const char* defaults[3];
    const PreviewCell* preview; // null for the highlight frames
};

// The seven frames: Prompt and Data of the web page, then the two Databook
// grid columns and the three report grid columns.
const std::vector<ColorFrame>& ColorFrames();
// The five preview cells, in painting order.
const std::vector<PreviewCell>& PreviewCells();

// The live value a column feeds.
QString& LiveValue(const ColorColumn& column);

} // namespace ff
