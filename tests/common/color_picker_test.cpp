/*
 * Tests turning text into a colour value, given as a decimal number or as "&H" hex, and loading
 * the [COLORPICKER] section of a scheme file into the global gColorPicker. The scheme test writes
 * the file under a temporary root, points gColorSchemeFile at it and resets gColorPicker, so
 * ReadColorScheme builds it anew. It then checks which fields were filled before reading stopped.
 */
#include "common/color_picker.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

using namespace ff;
using ff::test::TempDriveRoot;

TEST(ColorValueFromText, DecimalOrHex)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    } cases[] = {
        {"16777215", true, 16777215}, {" 12.5 ", true, 12},   {"&HFF", true, 255},
        {"&hff&", true, 255},         {"&H80000005", true, -2147483643},
        {"", false, 0},               {"blue", false, 0},     {"&HXYZ", false, 0},
    };
    for (const Case& c : cases) {
        std::int32_t v = 0;
        EXPECT_EQ(ColorValueFromText(c.text, v), c.ok) << c.text;
        // The value is checked only for texts that parse.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(ReadColorScheme, StopsAtTheFirstColourThatIsNoNumber)
{
    TempDriveRoot root;
    gColorPicker.reset();
    gColorSchemeFile = root.write("Fieldferry/bluegreen.cs",
                                  "[COLORPICKER]\nFORMBACKCOLOR=&HFF0000\nFORMFORECOLOR=255\nFORMFILLCOLOR=1\n"
                                  "FORMFONT=Arial\nLABELBACKCOLOR=7\nLABELFORECOLOR=green\n"
                                  "LABELFONT=Tahoma\nTEXTBOXBACKCOLOR=9\n");
    // Reading stops at LABELFORECOLOR=green, so LabelForeColor, Labelfont and TextBoxBackColor
    // keep their zero or empty values.
    ReadColorScheme();
    ASSERT_TRUE(gColorPicker);
    EXPECT_EQ(gColorPicker->FormBackColor, 0xFF0000);
    EXPECT_EQ(gColorPicker->FormForeColor, 255);
    EXPECT_EQ(gColorPicker->Formfont, "Arial");
    EXPECT_EQ(gColorPicker->LabelBackColor, 7);
    EXPECT_EQ(gColorPicker->LabelForeColor, 0);
    EXPECT_EQ(gColorPicker->Labelfont, "") << "nothing after the bad colour is read";
    EXPECT_EQ(gColorPicker->TextBoxBackColor, 0);

    gColorPicker.reset();
    gColorSchemeFile = root.file("Fieldferry/missing.cs");
    // A missing file still leaves a picker, with every checked field zero or empty.
    ReadColorScheme();
    EXPECT_EQ(gColorPicker->FormBackColor, 0);
    EXPECT_EQ(gColorPicker->Formfont, "");
}
