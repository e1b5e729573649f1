/*
 * Parses stored colour text and fills the shared ColorPicker from the colour-scheme file.
 * ReadColorScheme walks a fixed table of INI keys, each naming either a colour field or a font
 * field of the picker. Fonts are copied as read, and colours go through ColorValueFromText. The
 * FontBold and TDBGrid fields have no key in the table and are never set here.
 */
#include "common/color_picker.h"

#include "common/error_handling.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/text_utils.h"

#include <cmath>
#include <functional>
#include <limits>

namespace ff {

std::shared_ptr<ColorPicker> gColorPicker;
QString gColorSchemeFile;

bool ColorValueFromText(const QString& text, std::int32_t& value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Hex form: the "&H" prefix and an optional trailing "&" are dropped, and the digits are read
    // as an unsigned value of at most 32 bits.
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        t = t.mid(2);
        if (t.endsWith(QLatin1Char('&')))
            t.chop(1);
        bool ok = false;
        const qulonglong n = t.toULongLong(&ok, 16);
        if (!ok || n > 0xFFFFFFFFull)
            return false;
        // The 32-bit pattern is reinterpreted as signed, so "&HFFFFFFFF" gives -1.
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
        return true;
    }
    bool ok = false;
    // Any other text must be a finite decimal number, which is rounded to a whole one.
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    const double r = RoundHalfEven(d);
    // Results outside the 32-bit range are rejected before the cast, which could not represent
    // them.
    if (r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(r);
    return true;
}

void ReadColorScheme()
{
    SetProcName(QStringLiteral("ReadColorScheme"));
    // The picker is created only on the first call. Later calls overwrite fields of the same
    // object, which every holder of the shared pointer sees.
    if (!gColorPicker)
        gColorPicker = std::make_shared<ColorPicker>();
    ColorPicker& p = *gColorPicker;
    using Colour = std::int32_t ColorPicker::*;
    using Font = QString ColorPicker::*;
    // Each key sets exactly one field: either its colour member pointer or its font member pointer
    // is null.
    struct Key {
        const char* name;
        Colour colour;
        Font font;
    };
    // Table order is read order, and it matters: a bad colour ends the loop, so only the fields of
    // earlier keys are updated.
    static const Key keys[] = {
        {"FORMBACKCOLOR", &ColorPicker::FormBackColor, nullptr},
        {"FORMFORECOLOR", &ColorPicker::FormForeColor, nullptr},
        {"FORMFILLCOLOR", &ColorPicker::FormFillColor, nullptr},
        {"FORMFONT", nullptr, &ColorPicker::Formfont},
        {"LABELBACKCOLOR", &ColorPicker::LabelBackColor, nullptr},
        {"LABELFORECOLOR", &ColorPicker::LabelForeColor, nullptr},
        {"LABELFONT", nullptr, &ColorPicker::Labelfont},
        {"TEXTBOXBACKCOLOR", &ColorPicker::TextBoxBackColor, nullptr},
        {"TEXTBOXFORECOLOR", &ColorPicker::TextBoxForeColor, nullptr},
        {"TEXTBOXFILLCOLOR", &ColorPicker::TextBoxFillColor, nullptr},
        {"TEXTBOXFONT", nullptr, &ColorPicker::TextBoxfont},
        {"LISTBOXBACKCOLOR", &ColorPicker::ListBoxBackColor, nullptr},
        {"LISTBOXFORECOLOR", &ColorPicker::ListBoxForeColor, nullptr},
        {"LISTBOXFONT", nullptr, &ColorPicker::ListBoxfont},
        {"FRAMEBACKCOLOR", &ColorPicker::FrameBackColor, nullptr},
        {"FRAMEFORECOLOR", &ColorPicker::FrameForeColor, nullptr},
        {"FRAMEFONT", nullptr, &ColorPicker::Framefont},
        {"CHECKBOXBACKCOLOR", &ColorPicker::CheckBoxBackColor, nullptr},
        {"CHECKBOXFORECOLOR", &ColorPicker::CheckBoxForeColor, nullptr},
        {"CHECKBOXFONT", nullptr, &ColorPicker::CheckBoxfont},
        {"OPTIONBUTTONBACKCOLOR", &ColorPicker::OptionButtonBackColor, nullptr},
        {"OPTIONBUTTONFORECOLOR", &ColorPicker::OptionButtonForeColor, nullptr},
        {"OPTIONBUTTONFONT", nullptr, &ColorPicker::OptionButtonfont},
        {"GRIDBACKCOLOR", &ColorPicker::GridBackColor, nullptr},
        {"GRIDFORECOLOR", &ColorPicker::GridForeColor, nullptr},
        {"GRIDFONT", nullptr, &ColorPicker::Gridfont},
        {"COMBOBOXBACKCOLOR", &ColorPicker::ComboBoxBackColor, nullptr},
        {"COMBOBOXFORECOLOR", &ColorPicker::ComboBoxForeColor, nullptr},
        {"COMBOBOXFONT", nullptr, &ColorPicker::ComboBoxfont},
        {"COMMANDBUTTONBACKCOLOR", &ColorPicker::CommandButtonBackColor, nullptr},
        {"COMMANDBUTTONFORECOLOR", &ColorPicker::CommandButtonForeColor, nullptr},
        {"COMMANDBUTTONFONT", nullptr, &ColorPicker::CommandButtonfont},
    };
    for (const Key& key : keys) {
        const QString value =
            IniRead(gColorSchemeFile, QStringLiteral("COLORPICKER"), QString::fromLatin1(key.name), QString());
        // A font is stored even when empty, which is how a missing key reads.
        if (key.font) {
            p.*key.font = value;
            continue;
        }
        std::int32_t colour = 0;
        // Example: if LABELBACKCOLOR is missing, the form colours and FORMFONT are already set,
        // and every later key, fonts included, keeps its old value.
        if (!ColorValueFromText(value, colour))
            return; // the reading stops at the first bad colour, silently
        p.*key.colour = colour;
    }
}

} // namespace ff
