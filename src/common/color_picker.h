#pragma once
// The form colours and fonts of the colour-scheme file, read once at
// start-up. The file is an INI file in the program folder (named by
// [COLORSCHEME] COLORSCHEME of FFERRY.INI, default "bluegreen.cs") with one
// section "COLORPICKER".

#include <QString>
#include <cstdint>
#include <memory>

namespace ff {

struct ColorPicker {
    std::int32_t FormBackColor = 0, FormForeColor = 0, FormFillColor = 0;
    QString Formfont;
    bool FormFontBold = false;
    std::int32_t FrameBackColor = 0, FrameForeColor = 0;
    QString Framefont;
    bool FrameFontBold = false;
    std::int32_t TextBoxBackColor = 0, TextBoxForeColor = 0, TextBoxFillColor = 0;
    QString TextBoxfont;
    bool TextBoxFontBold = false;
    std::int32_t GridBackColor = 0, GridForeColor = 0;
    QString Gridfont;
    bool GridFontBold = false;
    std::int32_t ListBoxBackColor = 0, ListBoxForeColor = 0;
    QString ListBoxfont;
    bool ListBoxFontBold = false;
    std::int32_t ComboBoxBackColor = 0, ComboBoxForeColor = 0;
    QString ComboBoxfont;
    bool ComboBoxFontBold = false;
    std::int32_t CommandButtonBackColor = 0, CommandButtonForeColor = 0;
    QString CommandButtonfont;
    bool CommandButtonFontBold = false;
    std::int32_t OptionButtonBackColor = 0, OptionButtonForeColor = 0;
    QString OptionButtonfont;
    bool OptionButtonFontBold = false;
    std::int32_t CheckBoxBackColor = 0, CheckBoxForeColor = 0;
    QString CheckBoxfont;
    bool CheckBoxFontBold = false;
    std::int32_t LabelBackColor = 0, LabelForeColor = 0;
    QString Labelfont;
    bool LabelFontBold = false;
    std::int32_t TDBGridBackColor = 0, TDBGridForeColor = 0, TDBGridEditBackColor = 0,
                 TDBGridEditForeColor = 0, TDBGridFooterBackColor = 0, TDBGridFooterForeColor = 0,
                 TDBGridHeadBackColor = 0, TDBGridHeadForeColor = 0, TDBGridInactiveBackColor = 0,
                 TDBGridInactiveForeColor = 0, TDBGridSelectedBackColor = 0, TDBGridSelectedForeColor = 0;
    QString TDBGridfont;
    bool TDBGridFontBold = false;
};

// Created on first use, kept for the whole run.
extern std::shared_ptr<ColorPicker> gColorPicker;

// The colour-scheme file's full path. The settings form sets it (program
// folder and its colour-scheme box); it lives here because the reader below
// needs it and may not reach up into the settings form.
extern QString gColorSchemeFile;

// Fills gColorPicker from gColorSchemeFile, keys in their fixed order. A
// colour that is empty or no number (a missing file or key reads empty)
// stops the reading there, silently: later fields keep their values.
void ReadColorScheme();

// A stored colour: a decimal number rounded to a whole one, or "&H" and
// hexadecimal digits (32-bit, so "&H80000005" is negative). False when the
// text is no colour.
bool ColorValueFromText(const QString& text, std::int32_t& value);

} // namespace ff
