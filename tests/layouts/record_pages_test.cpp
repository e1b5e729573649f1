#include "layouts/record_pages.h"

#include "layouts/record_page_files.h"
#include "layouts/record_page_set.h"
#include "platform/dialogs/dialogs.h"
#include "recording_page_view.h"
#include "support/mounted_folder.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

using namespace ff;
using ff::test::FolderContents;
using ff::test::ReadAll;
using ff::test::WriteFile;

namespace {

class RecordPagesTest : public ::testing::Test {
protected:
    QString page(int n) const { return RecordPagePath(userDir.path(), n); }
    QString source(const QByteArray& content)
    {
        const QString path = sourceDir.filePath(QStringLiteral("page.htm"));
        WriteFile(path, content);
        return path;
    }

    QTemporaryDir userDir;
    QTemporaryDir sourceDir;
};

TEST_F(RecordPagesTest, APageSplitsAtItsBreakTextInAnyCase)
{
    const QString file = source("<p>One</p><HR class=rec><p>Two</p><hr CLASS=REC><p>Six</p><hr class=rec>"
                                "<p>A long enough tail</p>");
    EXPECT_EQ(SplitPages3(QStringLiteral("FILE:///") + file, QStringLiteral("<HR CLASS=REC>"),
                          userDir.path()),
              4);
    EXPECT_EQ(ReadAll(page(1)), "<p>One</p>\r\n");
    EXPECT_EQ(ReadAll(page(2)), "<p>Two</p>\r\n");
    EXPECT_EQ(ReadAll(page(3)), "<p>Six</p>\r\n");
    EXPECT_EQ(ReadAll(page(4)), "<p>A long enough tail</p>\r\n");
}

TEST_F(RecordPagesTest, AShortTailIsNoRecordAndALeadingBreakGivesAnEmptyPage)
{
    // Pieces of 0, 10 and 10 characters average 6.67; a tail of 5 is no
    // record, one of 6 is.
    const QString file = source("#0123456789#0123456789#tail.");
    EXPECT_EQ(SplitPages3(file, QStringLiteral("#"), userDir.path()), 3);
    EXPECT_EQ(ReadAll(page(1)), "\r\n");
    EXPECT_FALSE(QFileInfo::exists(page(4)));

    const QString longer = source("#0123456789#0123456789#tail.!");
    EXPECT_EQ(SplitPages3(longer, QStringLiteral("#"), userDir.path()), 4);
    EXPECT_EQ(ReadAll(page(4)), "tail.!\r\n");
}

TEST_F(RecordPagesTest, NothingToSplitWritesNothing)
{
    const QString file = source("<p>One record only</p>");
    const QString empty = source("");
    EXPECT_EQ(SplitPages3(file, QStringLiteral("  "), userDir.path()), 0);
    EXPECT_EQ(SplitPages3(file, QStringLiteral("<HR>"), userDir.path()), 0);
    EXPECT_EQ(SplitPages3(empty, QStringLiteral("<HR>"), userDir.path()), 0);
    EXPECT_EQ(SplitPages3(sourceDir.filePath(QStringLiteral("none.htm")), QStringLiteral("<HR>"),
                          userDir.path()),
              0);
    EXPECT_FALSE(QFileInfo::exists(page(1)));
}

// A new conversion clears the pages of the last one, and only those: other
// files of the user folder (pictures, pages under other names) stay.
TEST_F(RecordPagesTest, OnlyTheProgramsOwnPagesAreRemoved)
{
    // A ".part" of any page is what a killed write left.
    for (const char* name : {"PAGE2.htm", "page3.HTM", "page1.JPG", "PAGE007.htm", "page.htm", "photo.jpg",
                             "PAGE1.htm.part", "PAGE9.htm.part", "notes.htm.part"})
        WriteFile(userDir.filePath(QString::fromLatin1(name)), "x");

    RemoveRecordPagesAbove(userDir.path(), 1);

    EXPECT_EQ(QDir(userDir.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
              (QStringList{QStringLiteral("notes.htm.part"), QStringLiteral("page.htm"), QStringLiteral("PAGE007.htm"),
                           QStringLiteral("page1.JPG"), QStringLiteral("photo.jpg")}));
    RemoveRecordPagesAbove(QString(), 0); // no user folder: nothing anywhere
}

// A listing site's page as it is saved: a head with its style sheet, and
// listings one after another, each ended by the site's page-break tag
// (`breaks` of them in all; the listings beyond the first three are empty,
// as a crafted page repeats the tag alone).
QByteArray ListingsPage(int breaks)
{
    QByteArray page = R"(<!DOCTYPE html>
<html lang="en">
  <head>
    <meta charset="utf-8">
    <title>Search results - 3 homes</title>
    <link rel="stylesheet" href="results_files/results.css">
  </head>
  <body class="results">
    <div id="listings">
)";
    const char* streets[] = {"12 Elm St", "40 Oak Ave", "7 Birch Ln"};
    for (int i = 0; i < breaks; ++i) {
        if (i < 3)
            page += QByteArray(R"(      <div class="listing">
        <table class="facts">
          <tr><td class="label">Address:</td><td class="value">)") + streets[i] + R"(</td></tr>
          <tr><td class="label">Price:</td><td class="value">$2)" + QByteArray::number(i) + R"(5,000</td></tr>
        </table>
      </div>
)";
        page += "      <hr class=\"listing-break\">\n";
    }
    return page + "    </div>\n  </body>\n</html>\n";
}

const QString kListingBreak = QStringLiteral("<HR CLASS=\"LISTING-BREAK\">");

// A page that repeats its site's page-break text would make more record
// pages than one conversion may write: tens of thousands of pages of a line
// break each, every one a block of the disk. The split is measured before
// anything is written; it ends with a message naming the page and writes
// nothing, and the record pages of the split before stay whole.
TEST_F(RecordPagesTest, APageThatWouldPassTheBudgetEndsWithAMessageAndKeepsTheEarlierPages)
{
    const qint64 budget = RecordPagesByteBudget();
    const struct {
        const char* why;
        qint64 budgetBytes;
        int breaks;
        QString message;
    } cases[] = {
        {"bytes", qint64(1) << 20, 400, QStringLiteral("more than 1 MB of record pages, more than one split may write")},
        {"pages", budget, 40000, QStringLiteral("more than 32767 record pages, more than the record counter can number")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        RecordPagesByteBudget() = c.budgetBytes;
        ASSERT_EQ(SplitPages3(source(ListingsPage(3)), kListingBreak, userDir.path()), 3);
        const QMap<QString, QByteArray> before = FolderContents(userDir.path());
        ASSERT_EQ(before.size(), 3);
        test::ScriptedDialogs dialogs;
        const QString crafted = source(ListingsPage(c.breaks));

        EXPECT_EQ(SplitPages3(QStringLiteral("FILE:///") + crafted, kListingBreak, userDir.path()), 0);

        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(dialogs.messages()[0], QStringLiteral("The page %1 would make %2, so it was not split into record "
                                                        "pages.  The record pages from before are kept.")
                                             .arg(crafted, c.message));
        EXPECT_EQ(FolderContents(userDir.path()), before);
    }
    RecordPagesByteBudget() = budget;
}

// The pages of a split take their names together, and the pages of a longer
// split before it go: the folder holds one split's records, never a mix.
TEST_F(RecordPagesTest, ASplitReplacesTheEarlierPagesAsOneSet)
{
    ASSERT_EQ(SplitPages3(source(ListingsPage(3) + ListingsPage(3)), kListingBreak, userDir.path()), 6);
    ASSERT_EQ(SplitPages3(source(ListingsPage(2)), kListingBreak, userDir.path()), 2);
    const QMap<QString, QByteArray> after = FolderContents(userDir.path());
    EXPECT_EQ(after.keys(), (QStringList{"PAGE1.htm", "PAGE2.htm"}));
    EXPECT_TRUE(after.value("PAGE2.htm").contains("40 Oak Ave"));
}

// A disk that fills part way through a split is named as a full disk and
// asks Abort, Retry or Ignore; Abort and Ignore both end the split with no
// page shown and the earlier pages whole, and nothing of the split is left
// to take the room.
TEST_F(RecordPagesTest, ASplitThatRunsOutOfRoomSaysTheDiskIsFullAndKeepsTheEarlierPages)
{
    test::SmallDisk disk("256k");
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system of its own can be mounted here";
    const QString user = disk.path();
    ASSERT_EQ(SplitPages3(source(ListingsPage(3)), kListingBreak, user), 3);
    const QMap<QString, QByteArray> before = FolderContents(user);
    // Listings of some 2 KB each, more than the disk has room for.
    QByteArray many = ListingsPage(0);
    const QByteArray listing = "      <div class=\"listing\">\n" + QByteArray(2000, 'x') + "\n      </div>\n";
    for (int i = 0; i < 200; ++i)
        many += listing + "      <hr class=\"listing-break\">\n";

    for (const Answer answer : {Answer::Abort, Answer::Ignore}) {
        test::ScriptedDialogs dialogs;
        dialogs.answer(answer);
        EXPECT_EQ(SplitPages3(source(many), kListingBreak, user), 0);
        ASSERT_TRUE(dialogs.allAnswered());
        ASSERT_EQ(dialogs.shown().size(), 1);
        const QString text = dialogs.shown()[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot write ") + user)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("the disk is full"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Error # 61 in module SplitPages3"))) << text.toStdString();
        EXPECT_EQ(FolderContents(user), before);
    }
}

TEST_F(RecordPagesTest, RecordButtonsGoToThePageOfTheNumberShown)
{
    test::RecordingPageView view;
    NavigateRecordPage(QStringLiteral("3"), userDir.path(), view);
    NavigateRecordPage(QStringLiteral("12 of 40"), userDir.path(), view);
    NavigateRecordPage(QStringLiteral("x"), userDir.path(), view);
    EXPECT_EQ(view.navigations,
              (QList<QUrl>{QUrl::fromLocalFile(page(3)), QUrl::fromLocalFile(page(12)),
                           QUrl::fromLocalFile(page(0))}));
}

} // namespace
