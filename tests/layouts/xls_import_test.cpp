#include "layouts/xls_import.h"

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

    QTemporaryDir userDir;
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

} // namespace
