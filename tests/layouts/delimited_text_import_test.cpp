/*
 * Tests ParseCSV2Html, which turns a comma or TAB delimited file into one HTML record page per
 * data record in the user folder, and the DelimitedRecordReader and DelimiterKind it relies on.
 * Each fixture test writes a source file, runs the import against a RecordingPageView, then checks
 * three things: the page files at RecordPagePath, the return value, and what the view was told.
 * The return value is -1 for a missing or empty file, 0 for a name line alone, and otherwise the
 * number of pages written. Expected pages are built by expected_record_page.h and compared line by
 * line through PageLines.
 */
#include "layouts/delimited_text_import.h"

#include "layouts/delimited_records.h"
#include "layouts/import_globals.h"
#include "layouts/record_page_files.h"
#include "expected_record_page.h"
#include "recording_page_view.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace ff;
using ff::test::PageLines;
using ff::test::ReadAll;
using ff::test::WriteFile;

namespace {

// The delimited importer writes each name cell and its value cell on one line, so the expected
// page uses RowLines::One; a row {"City", "Dover"} gives a single <TR>…</TR> line.
QList<QByteArray> TextPage(const QString& title, const test::RecordRows& rows)
{
    return test::RecordPage(title, rows, test::RowLines::One);
}

// Each test gets fresh temporary user and source folders, a fresh recording view and fresh
// scripted boxes.
class DelimitedTextImportTest : public ::testing::Test {
protected:
    // Resetting the import globals first keeps gFirstRecordIsHeader, which a run sets, from
    // leaking from one test into the next.
    void SetUp() override { ResetImportGlobals(); }
    // The path the importer gives its n-th record page under the user folder; page(1) is the first
    // record.
    QString page(int n) const { return RecordPagePath(userDir.path(), n); }

    QTemporaryDir userDir;
    QTemporaryDir sourceDir;
    test::RecordingPageView view;
    // Boxes the importer raises are answered here; the empty-file test checks that none were
    // shown.
    test::ScriptedDialogs dialogs;
};

TEST_F(DelimitedTextImportTest, TheWorkedExampleGivesThePageByteForByte)
{
    const QString source = sourceDir.filePath(QStringLiteral("comps.csv"));
    // One name line and one record, then a blank line that is no record, so exactly one page is
    // expected.
    WriteFile(source, "Address,City,Price,Beds,Baths\r\n12 Elm St,Dover,150000,3,2\r\n\r\n");

    // One page was written, so the result is 1.
    EXPECT_EQ(ParseCSV2Html(source, 1, userDir.path(), view), 1);

    // The page title is the source path upper-cased, as UTF-8.
    const QByteArray title = source.toUpper().toUtf8();
    // Each name of the first line becomes a bold cell beside the record's value, one row per
    // field, every line ended by CR LF; the table and every cell carry the same attributes.
    const QByteArray expected =
        "<html><head><meta http-equiv='Content-Security-Policy' content=\"default-src 'none'; "
        "style-src 'unsafe-inline'\"><title>" + title + "</title></head><table border='1' "
        "bgcolor='white' align=center cellpadding=4 bordercolor='black' borderstyle='solid'>\r\n"
        "<TR><TD border='1' bgcolor='white' align=center cellpadding=4 bordercolor='black' "
        "borderstyle='solid'><B>Address</B></TD><TD border='1' bgcolor='white' align=center "
        "cellpadding=4 bordercolor='black' borderstyle='solid'>12 Elm St</TD></TR>\r\n"
        "<TR><TD border='1' bgcolor='white' align=center cellpadding=4 bordercolor='black' "
        "borderstyle='solid'><B>City</B></TD><TD border='1' bgcolor='white' align=center "
        "cellpadding=4 bordercolor='black' borderstyle='solid'>Dover</TD></TR>\r\n"
        "<TR><TD border='1' bgcolor='white' align=center cellpadding=4 bordercolor='black' "
        "borderstyle='solid'><B>Price</B></TD><TD border='1' bgcolor='white' align=center "
        "cellpadding=4 bordercolor='black' borderstyle='solid'>150000</TD></TR>\r\n"
        "<TR><TD border='1' bgcolor='white' align=center cellpadding=4 bordercolor='black' "
        "borderstyle='solid'><B>Beds</B></TD><TD border='1' bgcolor='white' align=center "
        "cellpadding=4 bordercolor='black' borderstyle='solid'>3</TD></TR>\r\n"
        "<TR><TD border='1' bgcolor='white' align=center cellpadding=4 bordercolor='black' "
        "borderstyle='solid'><B>Baths</B></TD><TD border='1' bgcolor='white' align=center "
        "cellpadding=4 bordercolor='black' borderstyle='solid'>2</TD></TR>\r\n"
        "</table></html>\r\n";
    EXPECT_EQ(ReadAll(page(1)), expected);
    // With a single record there is no second page.
    EXPECT_FALSE(QFileInfo::exists(page(2)));

    // The counter counts the pages written; the browser shows the first.
    EXPECT_EQ(view.count, QStringLiteral("1"));
    EXPECT_EQ(view.number, QStringLiteral("1"));
    // The browser is sent once, to the local file of the first page, and a recapture is asked for
    // once.
    ASSERT_EQ(view.navigations.size(), 1);
    EXPECT_EQ(view.navigations.front(), QUrl::fromLocalFile(page(1)));
    EXPECT_EQ(view.reCaptures, 1);
    // The first line served as field names, and the import leaves that known in the global.
    EXPECT_TRUE(gFirstRecordIsHeader);
}

// Quoted fields holding commas, a quote inside a plain field, markup, LF,
// CR and CR LF line ends, blank lines, a short and a long record.
TEST_F(DelimitedTextImportTest, CommaFileWithQuotesAndCommasInValues)
{
    // The fixture file's records fill pages 1 to 4.
    const QString source = QStringLiteral(FF_FIXTURES_DIR "/layouts/listings.csv");
    // A page left from an earlier, longer import must not survive this one.
    WriteFile(page(9), "stale record");
    view.number = QStringLiteral("3");

    EXPECT_EQ(ParseCSV2Html(QStringLiteral("file://") + source, 1, userDir.path(), view), 4);

    const QString title = source.toUpper();
    // The quoted address keeps its comma, and markup in the remarks is escaped, so it is shown as
    // text and never run.
    EXPECT_EQ(PageLines(ReadAll(page(1))),
              TextPage(title, {{"Address", "12 Elm St, Apt 4"},
                               {"City", "Dover"},
                               {"Price", "150,000"},
                               {"Beds", "3"},
                               {"Remarks", "&lt;script&gt;alert(1)&lt;/script&gt;"}}));
    // Quotes inside a plain field stay in the value and are written as &quot;, and & as &amp;.
    EXPECT_EQ(PageLines(ReadAll(page(2))),
              TextPage(title, {{"Address", "9 Oak Ave"},
                               {"City", "Salem"},
                               {"Price", "249900"},
                               {"Beds", "4"},
                               {"Remarks", "12&quot; oak floors &amp; &quot;new&quot; roof"}}));
    // A short record still gives one row per name, with empty value cells for the fields it lacks.
    EXPECT_EQ(PageLines(ReadAll(page(3))),
              TextPage(title, {{"Address", "7 Pine Rd"},
                               {"City", "Lynn"},
                               {"Price", "99000"},
                               {"Beds", ""},
                               {"Remarks", ""}}));
    // A long record gives only the five named rows; fields past the names are not written.
    EXPECT_EQ(PageLines(ReadAll(page(4))),
              TextPage(title, {{"Address", "1 Bay St"},
                               {"City", "Hull"},
                               {"Price", "500000"},
                               {"Beds", "5"},
                               {"Remarks", "Ocean view"}}));
    // The stale page 9 was deleted.
    EXPECT_FALSE(QFileInfo::exists(page(9)));
    EXPECT_EQ(view.count, QStringLiteral("4"));
    EXPECT_EQ(view.number, QStringLiteral("3")); // a shown number is kept
}

// Quoted and plain TAB records are read alike; the comma in "1,000" is part of the value, because
// TAB is the delimiter.
TEST_F(DelimitedTextImportTest, TabFileWithQuotedAndPlainRecords)
{
    const QString source = QStringLiteral(FF_FIXTURES_DIR "/layouts/listings.txt");

    EXPECT_EQ(ParseCSV2Html(source, 1, userDir.path(), view), 2);

    const QString title = source.toUpper();
    EXPECT_EQ(PageLines(ReadAll(page(1))),
              TextPage(title, {{"Address", "12 Elm St"},
                               {"City", "Dover"},
                               {"Price", "150,000"},
                               {"Beds", "3"},
                               {"Remarks", "Big yard, new roof"}}));
    // Markup is escaped here too, and the accented letter is written as a numeric character
    // reference.
    EXPECT_EQ(PageLines(ReadAll(page(2))),
              TextPage(title, {{"Address", "5 Elm"},
                               {"City", "Dover"},
                               {"Price", "1,000"},
                               {"Beds", "2"},
                               {"Remarks", "Caf&#233; &lt;b&gt;near&lt;/b&gt;"}}));
}

// Neither an empty file nor a missing one writes a page: both return -1. The earlier page, the
// counter and the browser are left alone, and no box is raised.
TEST_F(DelimitedTextImportTest, MissingOrEmptyFilesChangeNothing)
{
    const QString empty = sourceDir.filePath(QStringLiteral("empty.csv"));
    WriteFile(empty, "");
    WriteFile(page(1), "earlier page");
    view.count = QStringLiteral("5");
    for (const QString& source : {empty, sourceDir.filePath(QStringLiteral("none.csv"))}) {
        EXPECT_EQ(ParseCSV2Html(source, 1, userDir.path(), view), -1);
        EXPECT_EQ(ReadAll(page(1)), "earlier page");
        EXPECT_EQ(view.count, QStringLiteral("5"));
        EXPECT_TRUE(view.navigations.isEmpty());
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A name line with no records returns 0. It deletes the earlier page 1 and sets the counter to
// "0", but never sends the browser anywhere.
TEST_F(DelimitedTextImportTest, ANameLineAloneWritesNoPageAndClearsOldOnes)
{
    const QString source = sourceDir.filePath(QStringLiteral("names.csv"));
    WriteFile(source, "Address,City,Price,Beds,Baths\r\n");
    WriteFile(page(1), "earlier page");

    EXPECT_EQ(ParseCSV2Html(source, 1, userDir.path(), view), 0);

    EXPECT_FALSE(QFileInfo::exists(page(1)));
    EXPECT_EQ(view.count, QStringLiteral("0"));
    EXPECT_TRUE(view.navigations.isEmpty());
}

// A remarks field of many megabytes on one line (an export that lost its
// line breaks) is read in one pass: the reader once searched the whole line
// again after every 64 KiB, so a 64 MB line took over half a minute.
TEST_F(DelimitedTextImportTest, AVeryLongLineIsReadInOnePass)
{
    const QString source = sourceDir.filePath(QStringLiteral("long.csv"));
    // 24 MiB on a single line, followed by a short record, to show the reader carries on past the
    // long one.
    const QByteArray remarks(24 * 1024 * 1024, 'r');
    WriteFile(source, "Address,City,Remarks\r\n12 Elm St,Dover," + remarks + "\r\n14 Oak Ave,Dover,short\r\n");

    EXPECT_EQ(ParseCSV2Html(source, 1, userDir.path(), view), 2);

    const QByteArray first = ReadAll(page(1));
    EXPECT_TRUE(first.contains("12 Elm St"));
    // GE rather than EQ, since the markup around the value holds further 'r' letters; every
    // remarks character reaches the page.
    EXPECT_GE(first.count('r'), remarks.size());
    EXPECT_TRUE(ReadAll(page(2)).contains("14 Oak Ave"));
}

// Records as spreadsheet programs write them, beside lines the line-by-line
// cut already read right (those give the same fields as before).
TEST(DelimitedRecordReader, ReadsRecordsAsSpreadsheetProgramsWriteThem)
{
    using Records = QList<QStringList>;
    // Worked points in these cases: a trailing comma adds no empty field (" a , b,c,d,e," gives
    // five), blanks before an opening quote are dropped, blanks of plain fields stay, CR alone
    // ends a line, a quote still open at end of file yields what was read, and a file with only
    // one comma per line is still cut at its commas, although DelimiterKind gives 0 for such a
    // line.
    const struct {
        const char* name;
        QByteArray text;
        Records records;
    } cases[] = {
        // Mended.
        {"line break inside a quoted field",
         "Address,City,Remarks,Beds,Baths\r\n12 Elm St,Dover,\"Big yard\r\nnew roof\",3,2\r\n",
         {{"Address", "City", "Remarks", "Beds", "Baths"}, {"12 Elm St", "Dover", "Big yard\nnew roof", "3", "2"}}},
        {"only the field with a comma quoted",
         "Address,City,Price,Beds,Baths\n12 Elm St,\"Dover, NH\",150000,3,2\n",
         {{"Address", "City", "Price", "Beds", "Baths"}, {"12 Elm St", "Dover, NH", "150000", "3", "2"}}},
        {"doubled quote inside a quoted field",
         "Address,City,Price,Beds,Baths\r\"12 \"\"A\"\" St\",Dover,150000,3,2\r",
         {{"Address", "City", "Price", "Beds", "Baths"}, {"12 \"A\" St", "Dover", "150000", "3", "2"}}},
        {"quoted line break in a TAB file, LF line ends",
         "Address\tRemarks\tPrice\tBeds\tBaths\n\"5 Elm\"\t\"one\ntwo\nthree\"\t\"1,000\"\t2\t1\n",
         {{"Address", "Remarks", "Price", "Beds", "Baths"}, {"5 Elm", "one\ntwo\nthree", "1,000", "2", "1"}}},
        {"quoted field still open at the end of the file",
         "A,B,C,D,E\n1,\"open\nto the end",
         {{"A", "B", "C", "D", "E"}, {"1", "open\nto the end"}}},
        // Read right before, read the same now.
        {"every field quoted",
         "A,B,C,D,E\r\n\"12 Elm St, Apt 4\",\"Dover\",\"150,000\",\"3\",\"\"\r\n",
         {{"A", "B", "C", "D", "E"}, {"12 Elm St, Apt 4", "Dover", "150,000", "3", ""}}},
        {"quotes inside a plain field stay",
         "A,B,C,D,E\n9 Oak Ave,Salem,249900,4,12\" oak floors & \"new\" roof\n",
         {{"A", "B", "C", "D", "E"}, {"9 Oak Ave", "Salem", "249900", "4", "12\" oak floors & \"new\" roof"}}},
        {"blanks of plain fields are kept, blank lines are no records",
         "A,B,C,D,E\r\n\r\n   \r\n a , b,c,d,e,\r\n7 Pine Rd,Lynn,99000",
         {{"A", "B", "C", "D", "E"}, {" a ", " b", "c", "d", "e"}, {"7 Pine Rd", "Lynn", "99000"}}},
        {"blanks before an opening quote",
         "A,B,C,D,E\n\"a\", \"b\",c,d,e\n",
         {{"A", "B", "C", "D", "E"}, {"a", "b", "c", "d", "e"}}},
        {"plain TAB file",
         "A\tB\tC\tD\tE\n12 Elm St\tDover\t150,000\t3\tBig yard, new roof\n",
         {{"A", "B", "C", "D", "E"}, {"12 Elm St", "Dover", "150,000", "3", "Big yard, new roof"}}},
        {"short file cut at its commas", "Address,Price\n12 Elm St,150000\n",
         {{"Address", "Price"}, {"12 Elm St", "150000"}}},
    };
    // Every case overwrites the same file and opens a fresh reader, which returns false from next
    // once the records run out.
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("records.csv"));
        WriteFile(path, c.text);
        DelimitedRecordReader reader(path);
        ASSERT_TRUE(reader.isOpen());
        Records records;
        QStringList fields;
        while (reader.next(fields))
            records << fields;
        EXPECT_EQ(records, c.records);
    }
}

// From these cases: four commas make 1, all-quoted comma fields make 3, TAB fields make 2,
// all-quoted TAB fields make 4, and anything else gives 0. A quote count below the comma count
// stays at 1, and when both are present TABs win.
TEST(DelimiterKind, TellsLinesApartByTheirTabsQuotesAndCommas)
{
    const struct {
        const char* line;
        int kind;
    } cases[] = {
        {"a,b,c,d,e", 1},
        {"a,b,c,d", 0},                   // three commas are not enough
        {"\"a\",\"b\",\"c\",\"d\",\"e\"", 3},
        {"a\"b,c,d,e,f", 1},              // fewer quotes than commas
        {"a\tb\tc\td\te", 2},
        {"\"a\"\t\"b\"\t\"c\"\t\"d\"\t\"e\"", 4},
        {"a\tb\tc\td\te,f,g,h,i", 2},     // TABs win
        {"", 0},
    };
    // Lines go in as UTF-8 so that the TAB and quote characters arrive unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(DelimiterKind(QString::fromUtf8(c.line)), c.kind) << c.line;
}

} // namespace
