// The whole road on a listing page written the way real sites send theirs:
// each value on a source line of its own, indented to its tag's depth after
// "<strong>Address: </strong><br />", table cells holding a line break and
// deep indentation around the value, labels written over two source lines,
// remarks shown with their line breaks by a style sheet's pre-line, terms
// in a pre block. What the appraiser reads on the page is what the prompt
// dialog shows, what the grids hold, what the Databook record stores (a
// number field as a number) and what the report slot receives; the labels
// clicked over two lines become one-line prompt names and match again on
// the next hand-over.
#include "road_fixture.h"

#include "appraisal_link/databook_grid.h"
#include "appraisal_link/report_grid.h"

namespace ff::test {
namespace {

// The labels the appraiser clicks (as the page shows them), and the
// elements that hold them. Remarks and terms go to the Databook alone: the
// appraiser looks at the report side and picks nothing there.
const QString kLabelElements = QStringLiteral("strong, td");
const Taught kLabels[] = {
    {"Address:", "350 N Forest #20", "ADDRESS", "Address"},
    {"List Price:", "$289,000", "SELLINGPR", "Sale Price"},
    {"Year Built:", "1997", "YEARBUILT", "Year Built"},
    {"Remarks", "Quiet street near the park.\nNew roof in 2019.", "NOTES", ""},
    {"Terms", "Cash\n  Conventional\n  VA", "SALETYPE", ""},
};

class ShownValuesRoad : public RoadTest {
protected:
    void handOverThePage()
    {
        handOver(QStringLiteral("pinecrest_listing.htm"), [] {
            for (const auto& c : *gWebCells)
                if (c->Data == QLatin1String("Year Built:"))
                    return true;
            return false;
        });
    }

    // The grid's text in `column` of the row whose column `keyColumn` reads `key`.
    static QString gridText(FlexGrid& grid, int keyColumn, const QString& key, int column)
    {
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.TextMatrix(row, keyColumn).trimmed().compare(key, Qt::CaseInsensitive) == 0)
                return grid.TextMatrix(row, column);
        return QStringLiteral("(no row %1)").arg(key);
    }
};

TEST_F(ShownValuesRoad, ValuesReachEveryReaderAsThePageShowsThem)
{
    startProgram();
    ASSERT_TRUE(tabs()->isTabEnabled(2)) << "no Databook on a new user's drive root";
    handOverThePage();

    // Teach the site: a click on each label; the prompt dialog previews the
    // value as the page shows it.
    switchCaptureOn();
    for (const Taught& label : kLabels)
        EXPECT_EQ(teach(kLabelElements, label), QString::fromLatin1(label.value)) << label.label;
    // The labels written over two source lines are one-line prompt names.
    QStringList names;
    for (const auto& prompt : *gPromptCells)
        names << QString(prompt->Name);
    EXPECT_TRUE(names.contains(QStringLiteral("LISTPRICE"))) << names.join(u'|').toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("YEARBUILT"))) << names.join(u'|').toStdString();
    for (const QString& name : names)
        EXPECT_FALSE(name.contains(u'\n') || name.contains(u'\t') || name.contains(u' ')) << name.toStdString();

    // Save Layout, link the site, and start again the next day: the same
    // page handed over is captured through the link alone.
    const QString layout = root.file(QStringLiteral("Fieldferry/pinecrest.mdb"));
    ASSERT_NO_FATAL_FAILURE(saveLayout(layout));
    linkTheNewSite();
    restart();
    handOverThePage();
    ASSERT_TRUE(waitForDataCell(QStringLiteral("SALETYPE")));
    EXPECT_EQ(QFileInfo(gCurrentLayoutFile).canonicalFilePath(), QFileInfo(layout).canonicalFilePath());
    for (const Taught& label : kLabels) {
        const auto data = dataCell(QLatin1String(label.databookField));
        ASSERT_TRUE(data && data->found) << label.databookField;
        EXPECT_EQ(data->Data, QString::fromLatin1(label.value));
    }

    // The Databook grid shows the page's values as the ones to save, W
    // stores them: the key and the address as shown, the year and the price
    // as numbers, the remarks and terms with their line breaks.
    tabs()->setCurrentIndex(2);
    FlexGrid& book = form->msfDatabook();
    const QString address = QStringLiteral("350 N FOREST #20");
    for (const int column : {kDatabookPageColumn, kDatabookValueColumn}) {
        EXPECT_EQ(gridText(book, kDatabookFieldColumn, QStringLiteral("ADDRESS"), column), address);
        EXPECT_EQ(gridText(book, kDatabookFieldColumn, QStringLiteral("YEARBUILT"), column), "1997");
        EXPECT_EQ(gridText(book, kDatabookFieldColumn, QStringLiteral("SELLINGPR"), column), "$289,000");
    }
    QTest::mouseClick(button("imaDataWrite_1"), Qt::LeftButton);
    {
        const QList<QVariantList> records =
            compsRecords({"CENTRALKEY", "ADDRESS", "SELLINGPR", "typeof(SELLINGPR)", "YEARBUILT", "typeof(YEARBUILT)",
                          "NOTES", "SALETYPE"});
        ASSERT_FALSE(records.isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        const QVariantList& q = records.front();
        EXPECT_EQ(q.value(0).toString(), address);
        EXPECT_EQ(q.value(1).toString(), address);
        EXPECT_EQ(q.value(2).toDouble(), 289000.0);
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("real"));
        EXPECT_EQ(q.value(4).toLongLong(), 1997);
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("integer"));
        EXPECT_EQ(q.value(6).toString(), QStringLiteral("QUIET STREET NEAR THE PARK.\nNEW ROOF IN 2019."));
        EXPECT_EQ(q.value(7).toString(), QStringLiteral("CASH\n  CONVENTIONAL\n  VA"));
        EXPECT_EQ(records.size(), 1);
    }

    // The report grid shows them, and the first sales slot receives them.
    tabs()->setCurrentIndex(1);
    FlexGrid& report = form->msfOrv();
    EXPECT_EQ(gridText(report, kOrvDescriptionColumn, QStringLiteral("Address"), kOrvPageColumn), address);
    EXPECT_EQ(gridText(report, kOrvDescriptionColumn, QStringLiteral("Year Built"), kOrvPageColumn), "1997");
    peer->clearLog();
    QTest::mouseClick(button("ImaCompWrite_1"), Qt::LeftButton);
    const QStringList log = peer->log();
    for (const char* sent : {"= 350 N FOREST #20 -> ok", "= $289,000 -> ok", "= 1997 -> ok"})
        EXPECT_TRUE(log.join(u'\n').contains(QLatin1String(sent))) << sent << "\n" << log.join(u'\n').toStdString();
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(QLatin1String("\\n"))) << line.toStdString(); // the peer writes a line break so
    EXPECT_TRUE(dialogs.allAnswered());
}

} // namespace
} // namespace ff::test
