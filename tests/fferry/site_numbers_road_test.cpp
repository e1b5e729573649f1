// A site that writes its numbers the European way: Pisos del Duero shows a
// price of one hundred and eighty-four thousand five hundred euros as
// "184.500 €" and a home's age as a range, "30 a 50 años". The program reads
// "." as the decimal point and joins a text's digits (as US pages and the
// layouts stored for them need), so those values would be stored as 184.5
// and 3050. Taught the plain way (each value the field after its label), W
// asks before it stores such values, and the mass transfer over a results
// page of the site, split into record pages, stores them as read and names
// their records when it ends; on a Databook file and on an office's server.
// The site writes when a listing was published in a sentence, "Publicado el
// 18 de febrero de 2026 por Inmobiliaria Duero", its date marked up on its
// own: taught from the sentence's words with "Next cell", as the tips say,
// the date is stored as the page means it without a question, and a listing
// "Publicado el lunes" is named by the transfer with the date it stored.
// Taught as docs/teaching-tips.md says (the rule that drops the dots, and
// one end of the range), W stores what the site means without a question;
// the grids after W and how to bring their values back are as the README
// says.
#include "road_fixture.h"

#include "support/postgres_test_server.h"

namespace ff::test {
namespace {

const QString kListing = QStringLiteral("calle_mayor_listing");
const QString kResults = QStringLiteral("pisos_benavente_results");
const QString kLabels = QStringLiteral(".dato__etiqueta");
const QString kSite = QStringLiteral("WWW.PISOSDUERO.EXAMPLE");
const QString kRecordBreak = QStringLiteral("<hr class=\"separador-anuncio\">");
// The sentence that says when a listing was published.
const QString kDateSentence = QStringLiteral("p.anuncio__fecha");

class SiteNumbersRoad : public RoadTest {
protected:
    // The program started on a new user's drive root, its Databook a file
    // or, with `server`, an empty database of the office's server named in
    // the comparables program's settings as the README says (the start
    // makes it a Databook and says so); the listing handed over with its
    // style sheet, capture mode on.
    void startOn(bool server)
    {
        if (server) {
            PostgresTestServer* postgres = PostgresTestServer::instance();
            if (!postgres)
                GTEST_SKIP() << "No PostgreSQL server for this test: "
                             << PostgresTestServer::unavailableReason().toStdString();
            postgres->createDatabase(QStringLiteral("pisos_office"));
            root.write(QStringLiteral("Appraise/zolt700.ini"),
                       QStringLiteral("[DIRECTORIES]\nDATADIR=%1\nDATAFILE=pisos_office\nTABLE=COMPS\n")
                           .arg(postgres->serverFolder())
                           .toUtf8());
        }
        ASSERT_NO_FATAL_FAILURE(startProgram());
        dialogs.clear();
        handOverSaved(kListing, [] { return bool(cellReading(QStringLiteral("Antigüedad"))); });
        ASSERT_NO_FATAL_FAILURE(switchCaptureOn());
    }

    void handOverSaved(const QString& name, const std::function<bool()>& walked)
    {
        RoadTest::handOverSaved(name + QStringLiteral(".htm"), name + QStringLiteral("_files/site.css"), walked);
    }

    // The field after a label taught (SELLINGPR's companion PRICEFLD, made
    // with it, is the data cell shown after the pick, so `more` clicks
    // SELLINGPR in the list).
    QString teachNextCell(const QString& label, const QString& field,
                          const std::function<void(frmPromptCellDialog&)>& more = {})
    {
        return RoadTest::teachNextCell(kLabels, label, field, more);
    }

    QStringList stored() const
    {
        QStringList records = comps({"CENTRALKEY", "SELLINGPR", "AGE", "SALEDATE"});
        records.sort();
        return records;
    }
};

class SiteNumbersOnEachEngine : public SiteNumbersRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(SiteNumbersOnEachEngine, WAsksAboutNumbersWrittenTheSitesWayAndTheTransferNamesTheirRecords)
{
    ASSERT_NO_FATAL_FAILURE(startOn(GetParam()));
    EXPECT_EQ(teachNextCell(QStringLiteral("Dirección"), QStringLiteral("ADDRESS")),
              QStringLiteral("CALLE MAYOR, 7, BENAVENTE"));
    // The no-break space before "€" goes with the rule steps the settings add.
    EXPECT_EQ(teachNextCell(QStringLiteral("Precio"), QStringLiteral("SELLINGPR")), QStringLiteral("184.500€"));
    EXPECT_EQ(teachNextCell(QStringLiteral("Antigüedad"), QStringLiteral("AGE")), QStringLiteral("30 A 50 AÑOS"));
    EXPECT_EQ(RoadTest::teachNextCell(kDateSentence, QStringLiteral("Publicado el 18 de febrero de 2026 por Inmobiliaria "
                                                                    "Duero"),
                                      QStringLiteral("SALEDATE")),
              QStringLiteral("18 DE FEBRERO DE 2026"));
    // The prompt is the sentence's words before the date, a field of their own.
    QString sentenceWords;
    for (const auto& prompt : *gPromptCells)
        for (const auto& cell : *prompt->datacells())
            if (QString(cell->Name).trimmed() == u"SALEDATE")
                sentenceWords = prompt->Data.trimmed();
    EXPECT_EQ(sentenceWords, QStringLiteral("Publicado el"));
    ASSERT_NO_FATAL_FAILURE(saveAndLink(QStringLiteral("pisosduero.mdb"), QStringLiteral("SELLINGPR")));

    // W names both values before it saves; No stores nothing and keeps the
    // values to be changed.
    const QString question =
        QStringLiteral("These values may not be the numbers the page means:\n"
                       "SELLINGPR: \"184.500€\" reads as 184.5 (its dots group thousands)\n"
                       "AGE: \"30 A 50 AÑOS\" reads as 3050 (it holds several numbers)\n\n"
                       "Store them as read?  No saves nothing: change them in the grid's last column, or give "
                       "their fields a rule, and save again.  (A rule reads a value as the page writes it, whatever "
                       "capitals show here.)");
    dialogs.answer(Answer::No);
    writeDatabook();
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(bookColumn(3).contains(QStringLiteral("SELLINGPR=184.500€"))) << bookColumn(3).join(u' ').toStdString();

    // Yes stores them as read.
    dialogs.clear();
    dialogs.answer(Answer::Yes);
    writeDatabook();
    EXPECT_EQ(dialogs.texts(), QStringList{question});
    EXPECT_EQ(stored(), QStringList{QStringLiteral("CALLE MAYOR, 7, BENAVENTE|184.5|3050|2026-02-18")});

    // The site's results page, split into a record page a listing at the
    // line between its listings: the page break typed for the site's link
    // in Setup > Configuration, Layout Links, as the README says; the page
    // saved with the site's one style sheet.
    ASSERT_NO_FATAL_FAILURE(setPageBreak(kSite, kRecordBreak));
    ASSERT_NO_FATAL_FAILURE(liftRecordPages(kResults + QStringLiteral(".htm"),
                                            kListing + QStringLiteral("_files/site.css"), QStringLiteral("PLAZA SANTA")));
    ASSERT_EQ(labelText(QStringLiteral("lblRecordCount")), QStringLiteral("3"));

    // The transfer asks nothing on its way and names, once it ends, each
    // record it stored with a value in doubt.
    dialogs.clear();
    find<QAction>(QStringLiteral("FieldferryMenuItem_5"))->trigger();
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral(
                  "Stored, but these records hold values their pages may mean as other numbers or dates; check "
                  "them in the Databook:\n"
                  "PLAZA SANTA MARÍA, 3, BENAVENTE - SELLINGPR: \"1.250.000€\" reads as 0 (its dots group "
                  "thousands)\n"
                  "AVENIDA EL FERIAL, 21, BENAVENTE - SELLINGPR: \"92.750€\" reads as 92.75 (its dots group "
                  "thousands); AGE: \"10 A 20 AÑOS\" reads as 1020 (it holds several numbers); SALEDATE: \"LUNES\" "
                  "reads as 12/30/1899 (no date: the date that stands for none)")});
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("AVENIDA EL FERIAL, 21, BENAVENTE|92.75|1020|1899-12-30"),
                                     QStringLiteral("CALLE HERREROS, 14, BENAVENTE|950|5|2025-10-01"),
                                     QStringLiteral("CALLE MAYOR, 7, BENAVENTE|184.5|3050|2026-02-18"),
                                     QStringLiteral("PLAZA SANTA MARÍA, 3, BENAVENTE|0|50|2026-03-03")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, SiteNumbersOnEachEngine, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Server" : "File";
                         });

// The tips' road: the price given REMOVE SPECIFIED CHARACTER(S) "." (the
// dots dropped), the age REMOVE RIGHT OF CHARACTER(S) " a" (the range's
// lower end). W then stores what the site means and asks nothing. After W
// the grid's page and value columns are empty: a second W finds no key;
// another tab and back, or the first button over the Fieldferry column,
// brings the page's values back into both.
TEST_F(SiteNumbersRoad, TaughtAsTheTipsSayWStoresWhatTheSiteMeans)
{
    ASSERT_NO_FATAL_FAILURE(startOn(false));
    teachNextCell(QStringLiteral("Dirección"), QStringLiteral("ADDRESS"));
    const QString price =
        teachNextCell(QStringLiteral("Precio"), QStringLiteral("SELLINGPR"), [&](frmPromptCellDialog& dialog) {
            addRule(dialog, RuleKind::Data, kRemoveCategory, QStringLiteral("REMOVE SPECIFIED CHARACTER(S)"),
                    QStringLiteral("."));
        });
    EXPECT_EQ(price, QStringLiteral("184500€")); // the blank before "€" is a no-break space, which goes too
    EXPECT_EQ(teachNextCell(QStringLiteral("Antigüedad"), QStringLiteral("AGE"),
                            [&](frmPromptCellDialog& dialog) {
                                addRule(dialog, RuleKind::Data, kRemoveCategory,
                                        QStringLiteral("REMOVE RIGHT OF CHARACTER(S)"), QStringLiteral(" a"));
                            }),
              QStringLiteral("30"));
    ASSERT_NO_FATAL_FAILURE(saveAndLink(QStringLiteral("pisosduero.mdb"), QStringLiteral("SELLINGPR")));

    writeDatabook();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(stored(), QStringList{QStringLiteral("CALLE MAYOR, 7, BENAVENTE|184500|30|1900-01-01")});
    EXPECT_TRUE(bookColumn(2).isEmpty()) << bookColumn(2).join(u' ').toStdString();
    EXPECT_TRUE(bookColumn(3).isEmpty()) << bookColumn(3).join(u' ').toStdString();

    QTest::mouseClick(button("imaDataWrite_1"), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("No address was present.  Nothing to Save")});

    // Another tab and back fills the emptied columns from the page; so
    // does the first button over the Fieldferry column.
    const QStringList values = {QStringLiteral("CENTRALKEY=CALLE MAYOR, 7, BENAVENTE"), QStringLiteral("AGE=30")};
    tabs()->setCurrentIndex(0);
    tabs()->setCurrentIndex(2);
    for (const QString& value : values)
        EXPECT_TRUE(bookColumn(3).contains(value)) << bookColumn(3).join(u' ').toStdString();
    QTest::mouseClick(button("imaDataWrite_0"), Qt::LeftButton);
    QTest::mouseClick(button("imaDataFieldferry_4"), Qt::LeftButton);
    ASSERT_TRUE(bookColumn(3).isEmpty());
    QTest::mouseClick(button("imaDataFieldferry_0"), Qt::LeftButton);
    for (const QString& value : values)
        EXPECT_TRUE(bookColumn(3).contains(value)) << bookColumn(3).join(u' ').toStdString();
}

} // namespace
} // namespace ff::test
