// Highlight colours read from the settings file at start-up.

#include "cells/cell_globals.h"
#include "cells/highlight_colors.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace ff {
namespace {

// Each row pairs a stored colour with the colour word expected back: the text up to the first
// blank goes, and a value with no blank, or only a trailing one, keeps its colour word.
TEST(HighlightColors, ColorAfterBlankKeepsTheColourWord)
{
    const struct {
        const char* stored;
        const char* expected;
    } cases[] = {
        {"Light Blue", "Blue"},
        {"Light Green", "Green"},
        {"Red", "Red"},
        {"Light Sky Blue", "Sky Blue"}, // only the first word goes
        {"Dark  Red", "Red"},           // blanks after the first are trimmed
        {"Red ", "Red"},                // a trailing blank does not empty the colour
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorAfterBlank(QString::fromUtf8(c.stored)), QString::fromUtf8(c.expected))
            << c.stored;
}

class ReadHighlightColorsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetCellGlobals(); }
    void TearDown() override { ResetCellGlobals(); }

    // Each call writes to the same file name, so each case replaces the previous one's file; QFile
    // closes when f leaves scope, so the bytes are on disk before the path is read.
    QString writeIni(const QByteArray& text)
    {
        const QString path = dir_.filePath(QStringLiteral("fferry.ini"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    QTemporaryDir dir_;
};

// The rows show that a missing file, missing keys, or keys outside the Preferences section all
// give the defaults Red, Dotted, FFFFFF, Blue, Dashed, FFFFFF, and that section and key names
// match in any case.
TEST_F(ReadHighlightColorsTest, StoredValuesAndDefaults)
{
    struct Expected {
        const char *promptColor, *promptStyle, *promptFont, *dataColor, *dataStyle, *dataFont;
    };
    const struct {
        const char* name;
        QByteArray ini; // empty: no file at all
        Expected expected;
    } cases[] = {
        {"no settings file", {}, {"Red", "Dotted", "FFFFFF", "Blue", "Dashed", "FFFFFF"}},
        {"section without the keys",
         "[Preferences]\nOther=1\n",
         {"Red", "Dotted", "FFFFFF", "Blue", "Dashed", "FFFFFF"}},
        {"keys in another section only",
         "[Setup]\nPromptColor=Light Green\n",
         {"Red", "Dotted", "FFFFFF", "Blue", "Dashed", "FFFFFF"}},
        {"every key stored",
         "[Preferences]\nPromptColor=Light Green\nPromptStyle=Solid\nPromptFontColor=000000\n"
         "DataColor=Light Blue\nDataStyle=Double\nDataFontColor=00FF00\n",
         {"Green", "Solid", "000000", "Blue", "Double", "00FF00"}},
        {"some keys stored, names in any case",
         "[preferences]\ndatacolor=Dark Orange\nPROMPTSTYLE=Groove\n",
         {"Red", "Groove", "FFFFFF", "Orange", "Dashed", "FFFFFF"}},
        // Only the colours lose their first word; styles are taken whole.
        {"styles are not cut", "[Preferences]\nDataStyle=Very Dashed\n",
         {"Red", "Dotted", "FFFFFF", "Blue", "Very Dashed", "FFFFFF"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A path that is never written makes ReadHighlightColors meet a missing file rather than
        // an empty one.
        const QString path = c.ini.isEmpty() ? dir_.filePath(QStringLiteral("missing.ini"))
                                             : writeIni(c.ini);
        // Clearing gColors before each read keeps values left by the previous case, such as Green,
        // from passing for this case's results.
        gColors = myColors{};
        ReadHighlightColors(path);
        EXPECT_EQ(gColors.PromptColor, QLatin1String(c.expected.promptColor));
        EXPECT_EQ(gColors.PromptStyle, QLatin1String(c.expected.promptStyle));
        EXPECT_EQ(gColors.PromptFontColor, QLatin1String(c.expected.promptFont));
        EXPECT_EQ(gColors.DataColor, QLatin1String(c.expected.dataColor));
        EXPECT_EQ(gColors.DataStyle, QLatin1String(c.expected.dataStyle));
        EXPECT_EQ(gColors.DataFontColor, QLatin1String(c.expected.dataFont));
    }
}

} // namespace
} // namespace ff
