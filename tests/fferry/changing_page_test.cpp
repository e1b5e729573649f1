// A listing page whose own scripts change it after it has loaded, handed over
// by the built page catcher to the program a person starts, on a new user's
// drive root. Its consent manager adds a style sheet, a settings script and a
// layer to the body on load and again a little later, and the site's own
// script draws the facts table anew each time (new elements that read the
// same). In capture mode a click on a label the page shows opens the prompt
// dialog as on any page, with no layout saved first, however late the page
// changed; no web cell or prompt is made of a style sheet's or a script's
// text; and what was taught on one site never reaches the next site's
// layout. Only message boxes and file dialogs are answered by the test.
#include "road_fixture.h"

#include "layouts/layout_load.h"
#include "mining/page_clicks.h"

namespace ff::test {
namespace {

const QString kChangingPage = QStringLiteral("via_saragozza_listing.htm");
const QString kOtherSitePage = kHarborViewPage;

// No appraisal program runs beside Fferry here.
class ChangingPage : public RoadTest {
protected:
    ChangingPage() : RoadTest(Appraisal::NotRunning) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoadTest::SetUp());
        startProgram();
    }

    // The page handed over, shown and walked: a web cell reads `shownLabel`.
    void handOver(const QString& fixture, const QString& shownLabel)
    {
        RoadTest::handOver(fixture, [&] { return bool(cellReading(shownLabel)); });
    }

    // The appraiser clicks the label once on the page and, in the prompt
    // dialog the click opens, presses Ok. Answers the text of the web cell
    // the dialog was opened for ("" when none opened).
    QString clickAndTeach(const QString& tag, const QString& label)
    {
        QString shown;
        inPromptDialog(tag, label, [&](frmPromptCellDialog& dialog) {
            shown = gWebCell.peek() ? QString(gWebCell.peek()->Data) : QString();
            QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
        });
        return shown;
    }

    // The prompts in memory by their text.
    static QStringList promptTexts()
    {
        QStringList texts;
        for (const auto& prompt : *gPromptCells)
            texts << QString(prompt->Data).trimmed();
        return texts;
    }
};

TEST_F(ChangingPage, AClickOnALabelTheScriptsDrewAgainOpensThePromptDialog)
{
    handOver(kChangingPage, QStringLiteral("Superficie"));
    switchCaptureOn();
    // The page's own late round has run (it draws the table anew), and the
    // site's script draws it once more now that capture mode is on: the
    // labels shown are elements made after the program last read the page.
    ASSERT_TRUE(WaitFor(
        [&] { return inPage(QStringLiteral("document.body.dataset.cmpRound")) == QVariant(QStringLiteral("2")); },
        kRoadWaitMs));
    inPage(QStringLiteral("window.casePiu.render(); 1"));
    const QString labelNumber = QStringLiteral("(function () {")
                                + Finding(QStringLiteral("td"), QStringLiteral("Superficie"))
                                + QStringLiteral("return e ? String(e.__ffUid) : 'none'; })()");
    ASSERT_EQ(inPage(labelNumber, QWebEngineScript::ApplicationWorld), QVariant(QStringLiteral("undefined")));

    EXPECT_EQ(clickAndTeach(QStringLiteral("td"), QStringLiteral("Superficie")), QStringLiteral("Superficie"));
    EXPECT_EQ(clickAndTeach(QStringLiteral("td"), QStringLiteral("92 m²")), QStringLiteral("92 m²"));

    // The page writes itself anew (document.open): every element is new, and
    // the page's document has lost the listeners it had.
    inPage(QStringLiteral("window.casePiu.rewrite(); 1"));
    EXPECT_EQ(clickAndTeach(QStringLiteral("td"), QStringLiteral("Locali")), QStringLiteral("Locali"));
    EXPECT_EQ(promptTexts(),
              (QStringList{QStringLiteral("Superficie"), QStringLiteral("92 m²"), QStringLiteral("Locali")}))
        << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // No web cell holds the text of a style sheet, a script or what shows
    // only without scripts, those the page brought nor those its scripts
    // added since.
    const QStringList hidden =
        inPage(QStringLiteral("Array.prototype.map.call(document.querySelectorAll('style, script, noscript'),"
                              " function (e) { return e.textContent.trim(); })"))
            .toStringList();
    ASSERT_GE(hidden.size(), 6);
    for (const auto& cell : *gWebCells)
        EXPECT_FALSE(hidden.contains(cell->Data.trimmed())) << cell->Data.left(80).toStdString();
    EXPECT_TRUE(cellReading(QStringLiteral("Usiamo cookie per misurare le visite."))); // the layer's own text
}

TEST_F(ChangingPage, WhatWasTaughtOnOneSiteStaysOutOfTheNextSitesLayout)
{
    handOver(kChangingPage, QStringLiteral("Superficie"));
    switchCaptureOn();
    EXPECT_EQ(clickAndTeach(QStringLiteral("td"), QStringLiteral("Locali")), QStringLiteral("Locali"));
    ASSERT_EQ(promptTexts(), QStringList{QStringLiteral("Locali")});

    // Another site's page, without a layout, in capture mode still: the
    // prompts in memory were taught for the first site, never saved, so the
    // user is asked before they go.
    dialogs.answer(Answer::Yes);
    handOver(kOtherSitePage, QStringLiteral("Year Built:"));
    EXPECT_TRUE(dialogs.texts().contains(
        QStringLiteral("Clear the prompt definitions layout (1 definitions)!  Are you sure?")))
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(promptTexts().isEmpty()) << promptTexts().join(u'|').toStdString();
    EXPECT_EQ(clickAndTeach(QStringLiteral("span"), QStringLiteral("Price:")), QStringLiteral("Price:"));

    const QString layout = root.file(QStringLiteral("Fieldferry/harborhomes.mdb"));
    ASSERT_NO_FATAL_FAILURE(saveLayout(layout));
    auto saved = std::make_shared<PromptCells>();
    LayoutFile2PromptCells2(saved, layout);
    QStringList names;
    for (const auto& prompt : *saved)
        names << QString(prompt->Name);
    EXPECT_EQ(names, QStringList{QStringLiteral("PRICE")});
}

} // namespace
} // namespace ff::test
