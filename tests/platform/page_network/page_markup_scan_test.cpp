// What the program reads from a page's file before the browser does: the
// hosts to look up at once, and whether its parser can make frames.
#include "platform/page_network/page_markup_scan.h"

#include <gtest/gtest.h>

namespace ff {
namespace {

TEST(PageMarkupScan, TheHostsAPageNamesAreFoundOnceEachInTheOrderNamed)
{
    const QByteArray markup = R"(<!DOCTYPE html>
<html>
  <head>
    <link rel="stylesheet" href="https://static.listings-cdn.com/css/site.css?v=3">
    <link rel="preconnect" href="//fonts.example-cdn.net">
    <style>
      .hero { background: url(https://IMG1.Photos-Example.com/hero.jpg); }
      .logo { background: url('http://user:secret@img2.photos-example.com/logo.png'); }
    </style>
  </head>
  <body>
    <img srcset="https://img1.photos-example.com/a.jpg 1x, https://img3.photos-example.com./b.jpg 2x">
    <a href="https://www.listings-example.com/homes/12">More</a>
    <p>Call 555-1212 // or write to us: see https://</p>
    <img src=//pixel.tracker-example.org/p.gif>
    <script>var api = "https://api.listings-example.com/v2";</script>
    <a href="mailto:agent@realty-example.com">Mail</a>
    <img src="http://localhost/x.png">
  </body>
</html>
)";
    EXPECT_EQ(HostsNamedIn(markup),
              (QStringList{QStringLiteral("static.listings-cdn.com"), QStringLiteral("fonts.example-cdn.net"),
                           QStringLiteral("img1.photos-example.com"), QStringLiteral("img3.photos-example.com"),
                           QStringLiteral("www.listings-example.com"), QStringLiteral("pixel.tracker-example.org"),
                           QStringLiteral("api.listings-example.com")}));
    EXPECT_EQ(HostsNamedIn(markup, 2).size(), 2);
    EXPECT_TRUE(HostsNamedIn(QByteArray()).isEmpty());
}

TEST(PageMarkupScan, AParserMakesFramesOnlyFromItsFrameTags)
{
    const struct {
        const char* markup;
        bool frames;
    } cases[] = {
        {"<body>\n  <div class=\"map\">\n    <IFRAME src=\"map.htm\"></IFRAME>\n  </div>\n</body>", true},
        {"<frameset cols=\"50%,50%\"><frame src=\"a.htm\"></frameset>", true},
        {"<object data=\"tour.htm\"></object>", true},
        {"<embed src=\"tour.svg\">", true},
        {"<body>\n  <p>Frame-free listing: 3 bedrooms</p>\n  <img src=\"front.jpg\" alt=\"iframe\">\n</body>", false},
        {"<script>document.body.appendChild(document.createElement('if' + 'rame'));</script>", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkupMayMakeFrames(QByteArray(c.markup)), c.frames) << c.markup;
    // Bytes of a character set this scan cannot read keep the watch.
    QByteArray utf16("<\0b\0o\0d\0y\0>\0", 12);
    EXPECT_TRUE(MarkupMayMakeFrames(utf16));
}

} // namespace
} // namespace ff
