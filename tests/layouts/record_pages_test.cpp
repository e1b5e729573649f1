#include "layouts/record_pages.h"

#include "layouts/record_page_files.h"
#include "recording_page_view.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

using namespace ff;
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
