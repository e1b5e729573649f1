// The key of a listing whose address stands inside a longer text, taught as
// docs/teaching-tips.md says: Casas del Retiro writes the address only in a
// title after the label "Anuncio", "Piso en venta en Calle Goya, Nº 54".
// The appraiser picks ADDRESS (which makes the key CENTRALKEY with its
// UPPERCASE), "Next cell", and gives ADDRESS and then CENTRALKEY the rule
// REMOVE LEFT OF CHARACTER(S) "en venta en ", typed as the page writes it.
// The key must be the address alone, so that the same house written by
// another site ("calle Goya, nº 54" in Pisos Centro's table) is the same
// record: the second site's W asks to overwrite it and no second record is
// made.
#include "road_fixture.h"

#include "mining/page_clicks.h"

#include <QListWidget>

namespace ff::test {
namespace {

const QString kTitledListing = QStringLiteral("calle_goya_listing.htm");
const QString kOtherSite = QStringLiteral("calle_goya_other_site.htm");
const QString kCut = QStringLiteral("REMOVE LEFT OF CHARACTER(S)");
const QString kHouse = QStringLiteral("CALLE GOYA, Nº 54");

class AddressKeyRoad : public RoadTest {
protected:
    // The field's data cell clicked in the list, the tips' rule added to it:
    // the value the dialog then shows.
    QString cutTheTitle(frmPromptCellDialog& dialog, const QString& field)
    {
        chooseDataCell(dialog, field);
        addRule(dialog, RuleKind::Data, kRemoveCategory, kCut, QStringLiteral("en venta en "));
        return dialog.ui().lblDataCellApply->text().trimmed();
    }

    static QStringList ruleLines(frmPromptCellDialog& dialog)
    {
        QStringList lines;
        for (int i = 0; i < dialog.ui().lstDataRules->count(); ++i)
            lines << dialog.ui().lstDataRules->item(i)->text().trimmed();
        return lines;
    }

    // The layout saved and linked, capture mode off, the page captured
    // with it, and W pressed.
    void saveLinkAndWrite(const QString& layout)
    {
        ASSERT_NO_FATAL_FAILURE(saveLayout(root.file(QStringLiteral("Fieldferry/") + layout)));
        linkTheNewSite();
        QTest::mouseClick(button("imaFieldferry_0"), Qt::LeftButton);
        ASSERT_FALSE(gCaptureMode);
        ASSERT_TRUE(captureAgain(QStringLiteral("CENTRALKEY")));
        dialogs.clear();
        writeDatabook();
    }
};

TEST_F(AddressKeyRoad, TheKeyCutOutOfATitleIsTheAddressAndTheHouseIsOneRecordFromEitherSite)
{
    ASSERT_NO_FATAL_FAILURE(startProgram());
    handOver(kTitledListing, [] { return bool(cellReading(QStringLiteral("Anuncio"))); });
    ASSERT_NO_FATAL_FAILURE(switchCaptureOn());

    QString address, key;
    QStringList keyRules;
    inPromptDialog(QStringLiteral(".anuncio__etiqueta"), QStringLiteral("Anuncio"), [&](frmPromptCellDialog& dialog) {
        pickDatabookField(dialog, QStringLiteral("ADDRESS"));
        QTest::mouseClick(dialog.dataCompass()[kIndexImage], Qt::LeftButton);
        address = cutTheTitle(dialog, QStringLiteral("ADDRESS"));
        key = cutTheTitle(dialog, QStringLiteral("CENTRALKEY"));
        keyRules = ruleLines(dialog);
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    EXPECT_EQ(address, kHouse);
    EXPECT_EQ(key, kHouse);
    // The added rule went above the key's own UPPERCASE.
    EXPECT_EQ(keyRules, (QStringList{kCut + QStringLiteral(" en venta en"), QStringLiteral("UPPERCASE")}));

    ASSERT_NO_FATAL_FAILURE(saveLinkAndWrite(QStringLiteral("casasdelretiro.mdb")));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(comps({"CENTRALKEY", "ADDRESS"}), QStringList{kHouse + u'|' + kHouse});

    // The next day, the same house on another site, which writes its
    // address in small letters in a table of its own: taught the plain way.
    ASSERT_NO_FATAL_FAILURE(restart());
    handOver(kOtherSite, [] { return bool(cellReading(QStringLiteral("Dirección"))); });
    ASSERT_NO_FATAL_FAILURE(switchCaptureOn());
    inPromptDialog(QStringLiteral("td"), QStringLiteral("Dirección"), [&](frmPromptCellDialog& dialog) {
        pickDatabookField(dialog, QStringLiteral("ADDRESS"));
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    dialogs.answer(Answer::Yes);
    ASSERT_NO_FATAL_FAILURE(saveLinkAndWrite(QStringLiteral("pisoscentro.mdb")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Overwrite ") + kHouse + QStringLiteral(",  Are you sure?")});
    EXPECT_EQ(comps({"CENTRALKEY", "ADDRESS"}), QStringList{kHouse + u'|' + kHouse});
}

} // namespace
} // namespace ff::test
