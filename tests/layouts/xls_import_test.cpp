#include "layouts/xls_import.h"

#include "layouts/record_page_files.h"
#include "layouts/xls_reader_process.h"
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

QList<QByteArray> ExcelPage(const QString& ownPath, const test::RecordRows& rows)
{
    return test::RecordPage(ownPath, rows, test::RowLines::NameThenValue);
}

QString Fixture(const char* name)
{
    return QStringLiteral(FF_FIXTURES_DIR "/layouts/") + QLatin1String(name);
}

class XlsImportTest : public ::testing::Test {
protected:
    QString page(int n) const { return RecordPagePath(userDir.path(), n); }
    // The reader's stand-in (tests/programs/xls_reader_faults), with the
    // limits given back when the test ends.
    XlsReaderLimits& useFaultyReader()
    {
        CurrentXlsReaderLimits().program = QStringLiteral(FF_BINARY_DIR "/tests/xls_reader_faults");
        return CurrentXlsReaderLimits();
    }
    // A workbook whose one line tells the faulty reader what to do, over a
    // record page left by an earlier import.
    QString workbookSaying(const char* word)
    {
        dialogs.clear();
        view.navigations.clear();
        WriteFile(page(1), "earlier page");
        const QString source = sourceDir.filePath(QStringLiteral("listings.xls"));
        WriteFile(source, QByteArray(word) + "\n");
        return source;
    }
    // The import said once that the workbook could not be read, and why, and
    // left the earlier page and the view as they were.
    void expectCouldNotRead(const QString& source, const char* says)
    {
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages().front().startsWith("The Excel file " + source + " could not be read: "));
        EXPECT_TRUE(dialogs.messages().front().contains(QLatin1String(says)))
            << dialogs.messages().front().toStdString();
        EXPECT_EQ(ReadAll(page(1)), "earlier page");
        EXPECT_TRUE(view.navigations.isEmpty());
    }
    void TearDown() override { CurrentXlsReaderLimits() = savedLimits; }
    const XlsReaderLimits savedLimits = CurrentXlsReaderLimits();

    QTemporaryDir userDir;
    QTemporaryDir sourceDir;
    test::RecordingPageView view;
    test::ScriptedDialogs dialogs;
};

TEST_F(XlsImportTest, EachRowBecomesARecordPageWithPlainNumbersAndDates)
{
    // Pages of an earlier, longer import, in other spellings.
    WriteFile(userDir.filePath(QStringLiteral("page4.HTM")), "old");
    WriteFile(userDir.filePath(QStringLiteral("PAGE12.htm")), "old");
    WriteFile(userDir.filePath(QStringLiteral("PAGES.htm")), "not a record page");

    EXPECT_EQ(ParseXLS2Html(QStringLiteral("file://") + Fixture("listings.xls"), 1,
                            userDir.path(), view),
              3);

    EXPECT_EQ(PageLines(ReadAll(page(1))),
              ExcelPage(page(1), {{"Address", "12 Elm St"},
                                  {"ListPrice", "150000"},
                                  {"SoldDate", "03/15/2004"},
                                  {"Beds", "3"},
                                  {"Remarks", "&lt;script&gt;alert(1)&lt;/script&gt;"}}));
    EXPECT_EQ(PageLines(ReadAll(page(2))),
              ExcelPage(page(2), {{"Address", "9 Oak Ave"},
                                  {"ListPrice", "249900.5"},
                                  {"SoldDate", "12/01/2011"},
                                  {"Beds", "4"},
                                  {"Remarks", "Corner lot &amp; pool"}}));
    // A row of blanks is a record; the empty row ends the records.
    EXPECT_EQ(PageLines(ReadAll(page(3))),
              ExcelPage(page(3), {{"Address", ""},
                                  {"ListPrice", ""},
                                  {"SoldDate", ""},
                                  {"Beds", ""},
                                  {"Remarks", " "}}));

    EXPECT_FALSE(QFileInfo::exists(userDir.filePath(QStringLiteral("page4.HTM"))));
    EXPECT_FALSE(QFileInfo::exists(userDir.filePath(QStringLiteral("PAGE12.htm"))));
    EXPECT_TRUE(QFileInfo::exists(userDir.filePath(QStringLiteral("PAGES.htm"))));

    EXPECT_EQ(view.count, QStringLiteral("3"));
    EXPECT_EQ(view.number, QStringLiteral("1"));
    ASSERT_EQ(view.navigations.size(), 1);
    EXPECT_EQ(view.navigations.front(), QUrl::fromLocalFile(page(1)));
    EXPECT_EQ(view.reCaptures, 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(XlsImportTest, AWorkbookThatCannotBeConvertedChangesNothing)
{
    const struct {
        const char* file;
        const char* message; // "" for no message
    } cases[] = {
        {"damaged.xls", "could not be read"},
        {"repeated_names.xls", "Section Beds already exists"},
        {"no-such-file.xls", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.clear();
        WriteFile(page(1), "earlier page");
        view.count = QStringLiteral("7");

        EXPECT_EQ(ParseXLS2Html(Fixture(c.file), 1, userDir.path(), view), -1);

        if (*c.message) {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages().front().contains(QLatin1String(c.message)))
                << dialogs.messages().front().toStdString();
        } else {
            EXPECT_TRUE(dialogs.messages().isEmpty());
        }
        EXPECT_EQ(ReadAll(page(1)), "earlier page");
        EXPECT_FALSE(QFileInfo::exists(page(2)));
        EXPECT_EQ(view.count, QStringLiteral("7"));
        EXPECT_TRUE(view.navigations.isEmpty());
        EXPECT_EQ(view.reCaptures, 0);
    }
}

// A crafted workbook makes the reading library read out of bounds: it is
// read in a child process, and whatever that child does (faults, never ends,
// takes all memory, answers nonsense or half an answer) the import gives the
// "could not be read" message, writes no page, and the program runs on.
TEST_F(XlsImportTest, AReaderThatFaultsGivesTheMessageAndWritesNoPage)
{
    useFaultyReader();
    CurrentXlsReaderLimits().memoryBytes = qint64(256) << 20;

    const struct {
        const char* word;
        int seconds; // the time limit
        const char* says;
    } cases[] = {
        {"crash", 60, "its reader failed on it"},
        {"hang", 1, "took longer than 1 seconds"},
        {"swell", 60, "its reader failed on it"},
        {"garbage", 60, "damaged or not an Excel workbook"},
        {"cut", 60, "damaged or not an Excel workbook"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
#ifdef FF_SANITIZED
        if (QByteArray(c.word) == "swell")
            continue; // no memory limit under AddressSanitizer
#endif
        CurrentXlsReaderLimits().time = std::chrono::seconds(c.seconds);
        const QString source = workbookSaying(c.word);

        EXPECT_EQ(ParseXLS2Html(source, 1, userDir.path(), view), -1);

        expectCouldNotRead(source, c.says);
    }
}

// A crafted workbook of a few hundred kilobytes can name millions of cells,
// or one long text in each: the program keeps no more of the child's answer
// than its bounds allow (bytes, rows, cells), ends a child that says more,
// and gives the "could not be read" message without writing a page.
TEST_F(XlsImportTest, AnAnswerPastTheProgramsBoundsGivesTheMessageAndWritesNoPage)
{
    XlsReaderLimits& limits = useFaultyReader();

    const struct {
        const char* word;
        qint64 answerBytes;
        quint32 rows;
        qint64 cells;
        const char* says; // "" when the sheet is within the bounds
    } cases[] = {
        {"flood", qint64(1) << 20, 32768, 1000000, "more than the 1 MB of cells an import takes"},
        {"many", qint64(1) << 20, 100, 1000000, "more than 100 rows"},
        {"many", qint64(1) << 20, 32768, 1999, "more than 1999 cells"},
        {"many", qint64(1) << 20, 200, 2000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " " + c.says);
        limits.answerBytes = c.answerBytes;
        limits.sheet.rows = c.rows;
        limits.sheet.cells = c.cells;
        const QString source = workbookSaying(c.word);

        const qint64 pages = ParseXLS2Html(source, 1, userDir.path(), view);

        if (!*c.says) {
            EXPECT_EQ(pages, 199); // row 1 names the fields
            EXPECT_TRUE(dialogs.messages().isEmpty());
            continue;
        }
        EXPECT_EQ(pages, -1);
        expectCouldNotRead(source, c.says);
    }
}

// Two names of 8,000 characters that are one name: the message quotes the
// name cut to a readable length.
TEST_F(XlsImportTest, ARepeatedLongNameIsQuotedCutShort)
{
    useFaultyReader();
    const QString source = sourceDir.filePath(QStringLiteral("listings.xls"));
    WriteFile(source, "twins\n");

    EXPECT_EQ(ParseXLS2Html(source, 1, userDir.path(), view), -1);

    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString message = dialogs.messages().front();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Section ListPrice") + QString(91, QLatin1Char('P')) +
                                   QStringLiteral("... already exists")))
        << message.left(300).toStdString();
    EXPECT_LT(message.size(), 200);
    EXPECT_FALSE(QFileInfo::exists(page(1)));
}

// A small crafted compound file (a workbook's container whose tables point
// past its end) goes through the real reader: a message, no page.
TEST_F(XlsImportTest, ACraftedContainerGivesTheMessageAndWritesNoPage)
{
    QByteArray header(512, '\0');
    const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    header.replace(0, 8, QByteArrayView(signature, 8));
    const auto put16 = [&](int at, quint16 v) { header[at] = char(v & 0xFF); header[at + 1] = char(v >> 8); };
    const auto put32 = [&](int at, quint32 v) {
        for (int k = 0; k < 4; ++k)
            header[at + k] = char((v >> (8 * k)) & 0xFF);
    };
    put16(0x18, 0x3E);
    put16(0x1A, 3);
    put16(0x1C, 0xFFFE);
    put16(0x1E, 9);          // 512-byte sectors
    put16(0x20, 6);
    put32(0x2C, 0x7FFFFFFF); // FAT sectors: far more than the file has
    put32(0x30, 0x00FFFFFF); // the directory, past the end
    put32(0x3C, 0xFFFFFFFE);
    put32(0x44, 0xFFFFFFFE);
    for (int k = 0; k < 109; ++k)
        put32(0x4C + 4 * k, quint32(k * 7919));
    const QString source = sourceDir.filePath(QStringLiteral("crafted.xls"));
    WriteFile(source, header + QByteArray(1024, '\xFF'));
    WriteFile(page(1), "earlier page");

    EXPECT_EQ(ParseXLS2Html(source, 1, userDir.path(), view), -1);

    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(QLatin1String("could not be read")));
    EXPECT_EQ(ReadAll(page(1)), "earlier page");
    EXPECT_TRUE(view.navigations.isEmpty());
}

} // namespace
