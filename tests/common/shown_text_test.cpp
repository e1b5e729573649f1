// A page's text as the browser shows it, under each white-space style.
#include "common/shown_text.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

constexpr auto Normal = TextWhiteSpace::Normal;
constexpr auto PreLine = TextWhiteSpace::PreLine;
constexpr auto Pre = TextWhiteSpace::Pre;

TEST(ShownText, TheMarkupsLayoutGoesAsTheBrowserShowsIt)
{
    const QString nbsp(QChar(0xA0));
    struct Case {
        QString text;
        TextWhiteSpace whiteSpace;
        QString shown;
    };
    const Case cases[] = {
        // A value on a line of its own, indented to its tag's depth.
        {"\n             350 N Forest #20\n          ", Normal, "350 N Forest #20"},
        {"\n                                    1997\n                                ", Normal, "1997"},
        {"\r\n\t$289,000\f ", Normal, "$289,000"},
        // A label written over several source lines reads on one.
        {"\n    Year\n    Built:\n  ", Normal, "Year Built:"},
        {"Lot\tsize", Normal, "Lot size"},
        {"Baths \r\n  2", Normal, "Baths 2"},
        // Blanks alone inside stay as they were stored.
        {"  88  Harbor View ", Normal, "88  Harbor View"},
        // The non-breaking space is the non-printable step's, not white space.
        {nbsp + "\n  12 days\n" + nbsp, Normal, nbsp + " 12 days " + nbsp},
        {"\n  " + nbsp + "12\n  days ", Normal, nbsp + "12 days"},
        // Nothing but white space, or nothing.
        {"   ", Normal, ""},
        {"\n\t ", Pre, ""},
        {"", Normal, ""},
        // Preformatted: the line breaks inside stay.
        {"\nTerms:\n  Cash\n  Conventional\n", Pre, "Terms:\n  Cash\n  Conventional"},
        {"a \t b", Pre, "a \t b"},
        // pre-line: line breaks stay, the blanks and tabs around them go,
        // other runs read as one blank.
        {"\n      Quiet  street.\n      New roof\t 2019.\n    ", PreLine, "Quiet street.\nNew roof 2019."},
        {"one\n\n   two", PreLine, "one\n\ntwo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(ShownText(c.text, c.whiteSpace), c.shown);
    }
}

TEST(ShownText, OnOneLineWhateverThePageShowed)
{
    EXPECT_EQ(OneLineText("Terms:\n  Cash\n  Conventional"), "Terms: Cash Conventional");
    EXPECT_EQ(OneLineText(ShownText("\n  Construction\n  year\n", Pre)), "Construction year");
    EXPECT_EQ(OneLineText("  \n  Year\tBuilt:  "), "Year Built:");
    EXPECT_EQ(OneLineText(" Price:  "), " Price:  "); // already on one line: as it stands
    // A text with nothing to change is the text itself, not a copy.
    const QString clean = QString::fromLatin1("350 N Forest #20");
    EXPECT_TRUE(ShownText(clean, Normal).isSharedWith(clean));
    EXPECT_TRUE(ShownText(clean, Pre).isSharedWith(clean));
}

} // namespace
} // namespace ff
