// A layout improved while it is in use: the site is taught and linked, the
// program started again and the page handed over, so the layout is loaded
// from its file; then the appraiser adds a Databook field to a prompt of it
// in the prompt dialog. The edit counts at once: the Databook grid shows
// the new fields' values, W saves them, and Save Layout writes the layout
// changed only by what was added.
#include "road_fixture.h"

#include "databook/db_connection.h"

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

namespace ff::test {
namespace {

// Every table of a layout file, each row as "column=value" texts.
QMap<QString, QStringList> LayoutRows(const QString& file)
{
    DbConnection db;
    db.openFile(file);
    QMap<QString, QStringList> tables;
    QSqlQuery names(db.database());
    names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    QStringList all;
    while (names.next())
        all << names.value(0).toString();
    for (const QString& table : all) {
        QSqlQuery rows(db.database());
        rows.exec(QStringLiteral("SELECT * FROM %1").arg(DbConnection::quoted(table)));
        QStringList& texts = tables[table];
        while (rows.next()) {
            const QSqlRecord record = rows.record();
            QStringList fields;
            for (int i = 0; i < record.count(); ++i)
                fields << record.fieldName(i) + QLatin1Char('=') + record.value(i).toString();
            texts << fields.join(QStringLiteral(", "));
        }
    }
    return tables;
}

// The rows of `a` that `b` lacks, table by table ("table: row"); a row held
// twice in `a` and once in `b` counts once.
QStringList RowsOnlyIn(const QMap<QString, QStringList>& a, const QMap<QString, QStringList>& b)
{
    QStringList only;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        QStringList rest = b.value(it.key());
        for (const QString& row : it.value())
            if (!rest.removeOne(row))
                only << it.key() + QStringLiteral(": ") + row;
    }
    return only;
}

// The labels of the listing's facts.
const QString kFactLabels = QStringLiteral("span");

using LayoutInUse = RoadTest;

TEST_F(LayoutInUse, AFieldAddedToAPromptOfTheLoadedLayoutCountsAtOnceAndChangesNothingElse)
{
    // The site taught: the address label's value goes to CITY, the price
    // to the sale price (with its companion field).
    startProgram();
    handOverTheListing();
    switchCaptureOn();
    for (const Taught& t : {Taught{"Address:", "88 Harbor View Drive", "CITY", "Address", "ADDRESS"},
                            Taught{"Price:", "$612,500", "SELLINGPR", nullptr, nullptr}})
        EXPECT_EQ(teach(kFactLabels, t).trimmed(), QLatin1String(t.value)) << t.label;
    const QString layout = root.file(QStringLiteral("Fieldferry/harborhomes.mdb"));
    ASSERT_NO_FATAL_FAILURE(saveLayout(layout));
    linkTheNewSite();
    ASSERT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // Another day: the layout comes from its file, through the link.
    restart();
    handOverTheListing();
    ASSERT_TRUE(waitForDataCell(QStringLiteral("CITY")));
    const QMap<QString, QStringList> before = LayoutRows(layout);
    // The Databook grid shows the page's values as the layout takes them.
    tabs()->setCurrentIndex(2);
    ASSERT_EQ(tabs()->currentIndex(), 2);
    tabs()->setCurrentIndex(0);

    // Capture mode keeps the loaded layout; the address label's prompt gets
    // the Databook field ADDRESS (and with it CENTRALKEY).
    dialogs.clear();
    dialogs.answer(Answer::No); // "Clear the prompt definitions layout (2 definitions)!  Are you sure?"
    switchCaptureOn();
    ASSERT_TRUE(dialogs.allAnswered());
    ASSERT_EQ(gPromptCells->Count(), 2);
    inPromptDialog(kFactLabels, QStringLiteral("Address:"), [&](frmPromptCellDialog& dialog) {
        pickDatabookField(dialog, QStringLiteral("ADDRESS"));
        QTest::mouseClick(dialog.ui().imaOk, Qt::LeftButton);
    });
    for (const char* field : {"ADDRESS", "CENTRALKEY"}) {
        const auto cell = dataCell(QLatin1String(field));
        ASSERT_TRUE(cell) << field;
        EXPECT_TRUE(cell->found) << field;
        EXPECT_EQ(QString(cell->Data).trimmed(), QStringLiteral("88 Harbor View Drive")) << field;
    }

    // Saved over the loaded layout, which the file dialog offers.
    dialogs.clear();
    dialogs.pickFile(layout);
    dialogs.answer(Answer::Yes); // "... already exists.  Overwrite?"
    QTest::mouseClick(button("imaFieldferry_3"), Qt::LeftButton);
    ASSERT_TRUE(dialogs.allAnswered()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(dialogs.fileRequests().isEmpty());
    EXPECT_EQ(dialogs.fileRequests().last().fileName, QStringLiteral("harborhomes.mdb"));
    EXPECT_EQ(QDir(dialogs.fileRequests().last().folder), QFileInfo(layout).absoluteDir());

    // W saves the page into the Databook with the new fields, at once.
    tabs()->setCurrentIndex(2);
    ASSERT_EQ(tabs()->currentIndex(), 2);
    const QStringList fields{"CENTRALKEY", "ADDRESS", "CITY", "SELLINGPR"};
    QTest::mouseClick(button("imaDataWrite_1"), Qt::LeftButton);
    EXPECT_EQ(comps(fields), QStringList{QStringLiteral("88 HARBOR VIEW DRIVE|88 HARBOR VIEW DRIVE|"
                                                        "88 HARBOR VIEW DRIVE|612500")})
        << dialogs.texts().join(QLatin1Char('|')).toStdString();

    // The layout file: every row it had, as it was, and the two new data
    // cells with the key's upper-case rule.
    const QMap<QString, QStringList> after = LayoutRows(layout);
    EXPECT_EQ(RowsOnlyIn(before, after), QStringList()) << "rows changed or gone";
    const QStringList added = RowsOnlyIn(after, before);
    ASSERT_EQ(added.size(), 3) << added.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(added[0].startsWith(QStringLiteral("DataCells: PromptName=ADDRESS, PromptNameDataName=ADDRESSADDRESS,")))
        << added[0].toStdString();
    EXPECT_TRUE(
        added[1].startsWith(QStringLiteral("DataCells: PromptName=ADDRESS, PromptNameDataName=ADDRESSCENTRALKEY,")))
        << added[1].toStdString();
    EXPECT_TRUE(added[2].startsWith(QStringLiteral("DataRules: ")) && added[2].contains(QStringLiteral("UPPERCASE")))
        << added[2].toStdString();
}

} // namespace
} // namespace ff::test
