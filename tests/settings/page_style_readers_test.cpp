// Reading a sample layout's style values from its page, and restyling the
// sample page's prompt and data cells with the highlight colours.
#include "cells/cell_globals.h"
#include "cells/profile_cell.h"
#include "common/app_error.h"
#include "platform/browser/page_document.h"
#include "platform/browser/page_loader.h"
#include "settings/html_web_fonts.h"
#include "settings/page_style_readers.h"
#include "settings/sample_page_file.h"
#include "settings/sample_page_style.h"
#include "support/scripted_dialogs.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace ff {
namespace {

using Attrs = QList<QPair<QString, QString>>;

// The shipped sample page in the offscreen browser, loaded once.
class SamplePageInBrowser : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loader = new PageLoader(QSize(800, 600));
        loaded = loader->loadHtml(QString::fromUtf8(ShippedSamplePage()));
    }
    static void TearDownTestSuite()
    {
        delete loader;
        loader = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(loaded) << loader->lastError().toStdString();
        doc = loader->snapshot();
        ASSERT_TRUE(doc) << loader->lastError().toStdString();
    }
    void TearDown() override { gColors = myColors{}; }

    // The computed value of a style property of the element with `id`.
    static QString Computed(const char* id, const char* property)
    {
        return loader
            ->runScript(QStringLiteral("getComputedStyle(document.getElementById('%1'))['%2']")
                            .arg(QLatin1String(id), QLatin1String(property)))
            .toString();
    }

    static PageLoader* loader;
    static bool loaded;
    std::shared_ptr<PageDocument> doc;
    test::ScriptedDialogs dialogs;
};
PageLoader* SamplePageInBrowser::loader = nullptr;
bool SamplePageInBrowser::loaded = false;

TEST_F(SamplePageInBrowser, ReadersFillTheRecordFromTheSampleLayout)
{
    HTMLWebFonts fonts;
    fonts.Border = 7;
    fonts.SetWebFontColors(doc.get());
    EXPECT_EQ(fonts.FontFace, "DejaVu Sans"); // the title's font comes first
    EXPECT_EQ(fonts.FontSize, "3");
    EXPECT_EQ(fonts.CellSpacing, "2");
    EXPECT_EQ(fonts.CellPadding, "4");
    EXPECT_EQ(fonts.BorderColor, "#336699");
    EXPECT_EQ(fonts.TitleColor, "#336699");
    EXPECT_EQ(fonts.HeaderPromptColor, "#e6e6e6");
    EXPECT_EQ(fonts.HeaderDataColor, "#f0f0f0");
    EXPECT_EQ(fonts.PromptColor, "#fff8dc");
    EXPECT_EQ(fonts.DataColor, "#f0fff0");
    EXPECT_EQ(fonts.TableAlign, "center");
    EXPECT_EQ(fonts.PromptAlign, "left");
    EXPECT_EQ(fonts.DataAlign, "right");
    EXPECT_EQ(fonts.HeaderPromptAlign, "left");
    EXPECT_EQ(fonts.HeaderDataAlign, "right");
    EXPECT_EQ(fonts.Border, 7.0f); // not read
    EXPECT_EQ(HtmlGetBorder(doc.get()), "0");

    HTMLWebFonts untouched;
    untouched.FontFace = "kept";
    untouched.GetWebFontColors(doc.get());
    EXPECT_EQ(untouched.FontFace, "kept");
    EXPECT_EQ(untouched.CellSpacing, "");
}

TEST_F(SamplePageInBrowser, HighlightColoursReachTheComputedStyles)
{
    gColors.PromptColor = "Yellow";
    gColors.PromptStyle = "None";
    gColors.PromptFontColor = "Black";
    gColors.DataColor = "Green";
    gColors.DataStyle = "Dotted";
    gColors.DataFontColor = "FFFFFF"; // as old settings files store it
    HTMLREFRESH(doc.get(), loader);

    EXPECT_EQ(Computed("PROMPT", "backgroundColor"), "rgb(255, 255, 0)");
    EXPECT_EQ(Computed("PROMPT", "borderTopStyle"), "none");
    EXPECT_EQ(Computed("PROMPT", "color"), "rgb(0, 0, 0)");
    EXPECT_EQ(Computed("DATA", "backgroundColor"), "rgb(0, 128, 0)");
    EXPECT_EQ(Computed("DATA", "borderLeftColor"), "rgb(0, 128, 0)");
    EXPECT_EQ(Computed("DATA", "borderLeftStyle"), "dotted");
    EXPECT_EQ(Computed("DATA", "borderLeftWidth"), "2px"); // widths stay the page's
    EXPECT_EQ(Computed("DATA", "color"), "rgb(255, 255, 255)");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SamplePageInBrowser, AProfileSetsColoursAndTheInnerFont)
{
    ProfileCell profile;
    profile.BGColor = "Aqua";
    profile.FGColor = "Navy";
    profile.FontFace = "DejaVu Serif";
    profile.FontSize = "5";
    HTMLREFRESHData(doc.get(), loader, profile); // id "Data" finds "DATA"
    EXPECT_EQ(Computed("DATA", "backgroundColor"), "rgb(0, 255, 255)");
    EXPECT_EQ(Computed("DATA", "color"), "rgb(0, 0, 128)");
    EXPECT_EQ(loader->runScript("document.querySelector('#DATA font').getAttribute('size')").toString(),
              "5");
    EXPECT_EQ(loader->runScript("document.querySelector('#DATA font').getAttribute('face')").toString(),
              "DejaVu Serif");
}

// A LivePage that keeps the batches it is sent.
struct RecordingPage : LivePage {
    void applyChanges(const QString& json) override { batches << json; }
    QStringList batches;
};

TEST(SampleRestyle, MissingElementsOrDocumentPassWithoutAMessage)
{
    test::ScriptedDialogs dialogs;
    gColors = {"Yellow", "None", "Black", "Green", "Dotted", "White"};

    PageDocument doc;
    PageNode* body = doc.addElement(doc.addElement(nullptr, "HTML"), "BODY");
    PageNode* prompt = doc.addElement(body, "TD", Attrs{{"id", "prompt"}});
    doc.finish();
    RecordingPage page;
    HTMLREFRESH(&doc, &page);
    ASSERT_EQ(page.batches.size(), 1);
    const QJsonArray changes = PageDocument::ChangesFromJson(page.batches[0]);
    ASSERT_EQ(changes.size(), 4); // the prompt's four; no DATA element
    for (const auto& change : changes)
        EXPECT_EQ(change.toArray()[1].toInteger(), prompt->uniqueNumber());
    EXPECT_EQ(changes[0].toArray()[3].toString(), "Yellow"); // the word as it stands

    HTMLREFRESH(nullptr, &page); // no document yet
    HTMLREFRESHPrompt(nullptr, &page, ProfileCell{});
    EXPECT_EQ(page.batches.size(), 1);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    gColors = myColors{};
}

// A document built in code: html/body and the given elements below body.
struct BuiltPage {
    PageDocument doc;
    PageNode* body;
    BuiltPage() { body = doc.addElement(doc.addElement(nullptr, "HTML"), "BODY"); }
    PageNode* add(PageNode* parent, const char* tag, Attrs attrs = {})
    {
        return doc.addElement(parent ? parent : body, tag, attrs);
    }
};

TEST(PageStyleReaders, FirstMatchInDocumentOrderDecides)
{
    BuiltPage p;
    PageNode* other = p.add(nullptr, "TD", {{"id", "somethingelse"}, {"bgcolor", "#111111"}});
    p.add(other, "FONT", {{"size", "1"}}); // first FONT: no face, its size is read
    PageNode* data = p.add(nullptr, "TD", {{"id", "Data"}, {"bgcolor", "#222222"}});
    p.add(data, "FONT", {{"face", "Arial"}, {"size", "2"}});
    PageNode* data2 = p.add(nullptr, "TD", {{"id", "DATA"}, {"bgcolor", "#333333"}});
    p.add(data2, "FONT");
    p.add(nullptr, "TABLE", {{"align", "left"}, {"cellspacing", "9"}}); // no id "TABLE"
    p.add(nullptr, "DIV", {{"id", " table "}, {"align", "right"}});
    p.add(nullptr, "TABLE", {{"cellspacing", "5"}});
    p.doc.finish();

    EXPECT_EQ(HtmlGetFontSize(&p.doc), "1");
    EXPECT_EQ(HTMLGETFONTFACE(&p.doc), "");
    EXPECT_EQ(HtmlGetDataColor(&p.doc), "#222222");
    EXPECT_EQ(HTMLSETPROMPTCOLOR(&p.doc), "");
    EXPECT_EQ(HtmlGetTableAlign(&p.doc), "right");
    EXPECT_EQ(HtmlGetCellSpacing(&p.doc), "9");
}

TEST(PageStyleReaders, NoTableOrNoDocumentGivesEmptyText)
{
    BuiltPage p;
    p.add(nullptr, "DIV", {{"id", "TITLE"}});
    p.doc.finish();
    for (auto read : {HtmlGetCellSpacing, HtmlGetCellPadding, HtmlGetBorderColor, HtmlGetBorder}) {
        EXPECT_EQ(read(&p.doc), "");
        EXPECT_EQ(read(nullptr), "");
    }
}

TEST(PageStyleReaders, AMatchLackingTheMemberRaisesToTheCaller)
{
    test::ScriptedDialogs dialogs;
    BuiltPage p;
    p.add(nullptr, "FONT", {{"face", "Tahoma"}});
    p.add(nullptr, "DIV", {{"id", "TITLE"}}); // a DIV has no background colour member
    p.doc.finish();

    HTMLWebFonts fonts;
    try {
        fonts.SetWebFontColors(&p.doc);
        FAIL() << "no error raised";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 438);
    }
    EXPECT_EQ(fonts.FontFace, "Tahoma"); // set before the failing reader
    EXPECT_EQ(fonts.TitleColor, "");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
} // namespace ff
