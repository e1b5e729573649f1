// A listing of a site of the United Arab Emirates saved "complete" (the
// page beside its folder of style sheets, pictures, a font and a script),
// handed over by the built page catcher, shows in the program a person
// starts as the same saved page shows opened from its own place in the
// address box: the blocks its sheet hides (the phones' title and price bar,
// whose stale price comes before the listing's) hidden, its pictures and
// font drawn, and the capture reads every field with the same look. Without
// its folder the hand-over's copy showed unstyled, the hidden price in
// plain view.
#include "road_fixture.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QRegularExpression>

namespace ff::test {
namespace {

const QString kVilla = QStringLiteral("jumeirah_park_villa.html");

// What a showing of the page shows: each field the capture read, with its
// look and whether its box is drawn at all, and what the page draws.
struct Shown {
    QStringList fields;
    QVariantMap page;
};

class CompleteSaveRoad : public RoadTest {
protected:
    CompleteSaveRoad() : RoadTest(Appraisal::NotRunning) {}

    // The page settled: its pictures drawn or given up and its fonts in.
    bool settled()
    {
        return inPage(QStringLiteral("document.readyState === 'complete' && document.fonts.status === 'loaded' && "
                                     "Array.from(document.images).every(function (i) { return i.complete; })"),
                      QWebEngineScript::ApplicationWorld)
            .toBool();
    }

    Shown shown()
    {
        Shown s;
        for (const auto& cell : *gWebCells) {
            const bool drawn = cell->divwidth.text() != QLatin1String("0") && cell->divheight.text() != QLatin1String("0");
            s.fields << QStringList{cell->Data, cell->FGColor(), cell->BGColor(), cell->FontSize(),
                                    cell->divFontFamily(), cell->Bold ? QStringLiteral("bold") : QString(),
                                    drawn ? QStringLiteral("drawn") : QStringLiteral("not drawn")}
                            .join(u'|');
        }
        const QString page = inPage(
            QStringLiteral("(function () {"
                           "  function display(s) { var e = document.querySelector(s); return e ? getComputedStyle(e).display : 'none there'; }"
                           "  return JSON.stringify({"
                           "    mobileTitle: display('.listing__mobile-title'),"
                           "    priceBar: display('.sticky-summary'),"
                           "    logoWidth: Math.round(document.querySelector('.site-header__logo img').getBoundingClientRect().width),"
                           "    pictures: Array.from(document.images).map(function (i) { return i.naturalWidth > 0; }),"
                           "    font: document.fonts.check('700 28px \"Sahil Display\"'),"
                           "    script: document.documentElement.className"
                           "  });"
                           "})()"),
            QWebEngineScript::ApplicationWorld)
                                 .toString();
        s.page = QJsonDocument::fromJson(page.toUtf8()).toVariant().toMap();
        return s;
    }
};

TEST_F(CompleteSaveRoad, AHandedOverCompleteSaveShowsAsFromItsOwnPlace)
{
    startProgram();
    const QString saved = saveComplete(kVilla);
    handOver(kVilla, [] { return bool(cellReading(QStringLiteral("DLD Permit Number"))); });
    ASSERT_TRUE(WaitFor([&] { return settled(); }, kRoadWaitMs));
    const Shown handedOver = shown();

    // The same saved page typed into the address box.
    const qsizetype handled = handledPages.size();
    const QString address = QUrl::fromLocalFile(saved).toString();
    auto* box = find<QComboBox>(QStringLiteral("cboURL"));
    box->setCurrentText(address);
    form->cboURL_Click();
    ASSERT_TRUE(WaitFor(
        [&] {
            return handledPages.mid(handled).contains(address) && cellReading(QStringLiteral("DLD Permit Number"))
                   && !form->pageArrival().busy();
        },
        kRoadWaitMs))
        << handledPages.mid(handled).join(u'|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return settled(); }, kRoadWaitMs));
    const Shown fromItsPlace = shown();

    EXPECT_EQ(fromItsPlace.page.value(QStringLiteral("mobileTitle")), QVariant(QStringLiteral("none")));
    EXPECT_EQ(fromItsPlace.page.value(QStringLiteral("priceBar")), QVariant(QStringLiteral("none")));
    EXPECT_EQ(fromItsPlace.page.value(QStringLiteral("logoWidth")).toInt(), 160);
    EXPECT_EQ(fromItsPlace.page.value(QStringLiteral("pictures")), QVariant(QVariantList(5, true)));
    EXPECT_EQ(fromItsPlace.page.value(QStringLiteral("font")), QVariant(true));
    EXPECT_EQ(fromItsPlace.page.value(QStringLiteral("script")), QVariant(QStringLiteral("js")));

    EXPECT_EQ(handedOver.page, fromItsPlace.page);
    EXPECT_EQ(handedOver.fields, fromItsPlace.fields);
    // The price bar's stale price is no field a browser shows; the
    // listing's price is.
    const auto field = [&](const QString& text) {
        const QStringList found = handedOver.fields.filter(QRegularExpression(QStringLiteral("^") +
                                                                              QRegularExpression::escape(text) + QStringLiteral("\\|")));
        return found.size() == 1 ? found.front() : QStringLiteral("%1 fields read %2").arg(found.size()).arg(text);
    };
    EXPECT_TRUE(field(QStringLiteral("AED 8,950,000")).endsWith(QLatin1String("|not drawn")))
        << field(QStringLiteral("AED 8,950,000")).toStdString();
    EXPECT_TRUE(field(QStringLiteral("8,750,000")).endsWith(QLatin1String("|drawn")))
        << field(QStringLiteral("8,750,000")).toStdString();
    EXPECT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
} // namespace ff::test
