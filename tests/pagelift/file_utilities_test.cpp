// The page catcher's developer utilities and panel.
#include "pagelift/file_utilities.h"
#include "pagelift/frm_pagelift_panel.h"

#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>

using namespace ff;
using namespace ff::pagelift;

namespace {

// Creates any missing parent folders first, so nested paths such as sub/deeper/c.txt can be
// written; a failed open ends only this helper, not the calling test.
void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(PageliftUtilities, TextsCutAtTheirFirstNull)
{
    const struct {
        QString text, expected;
    } cases[] = {
        {QStringLiteral("no null"), QStringLiteral("no null")},
        {QString(QChar(0)) + QStringLiteral("after"), QString()},
        {QStringLiteral("C:\\Users") + QChar(0) + QStringLiteral("   "), QStringLiteral("C:\\Users")},
    };
    // StripNulls cuts its argument in place and returns it, while TrimAtNull leaves its const
    // input alone; both drop everything from the first null on, trailing blanks included.
    for (const auto& c : cases) {
        QString text = c.text;
        EXPECT_EQ(StripNulls(text), c.expected);
        EXPECT_EQ(text, c.expected) << "the caller's text is cut too";
        EXPECT_EQ(TrimAtNull(c.text), c.expected);
    }
}

// Each case checks that the extension is taken after the last dot, so listing.v2.html keeps
// listing.v2 as its base.
TEST(PageliftUtilities, HiddenFileNameSplitsAtTheFirstBaseName)
{
    const struct {
        QString path, folder, base, extension;
    } cases[] = {
        {QStringLiteral("/home/ann/Saved/12 Elm.htm"), QStringLiteral("/home/ann/Saved/"), QStringLiteral("12 Elm"),
         QStringLiteral("htm")},
        // A folder that holds the base name cuts the folder there.
        {QStringLiteral("/tmp/page/page.htm"), QStringLiteral("/tmp/"), QStringLiteral("page"), QStringLiteral("htm")},
        {QStringLiteral("/tmp/listing.v2.html"), QStringLiteral("/tmp/"), QStringLiteral("listing.v2"),
         QStringLiteral("html")},
        {QString(), QString(), QString(), QString()},
    };
    for (const auto& c : cases) {
        QString drive, folder, base, extension;
        // A path with no drive prefix leaves the drive output empty in every case.
        ParseHiddenFileName(c.path, drive, folder, base, extension);
        EXPECT_EQ(folder, c.folder) << c.path.toStdString();
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(extension, c.extension);
        EXPECT_TRUE(drive.isEmpty());
    }
}

// The tree holds three files of 5, 3 and 1 bytes, with sub and sub/deeper as folders.
TEST(PageliftUtilities, FileSearchListsAFoldersMatchesBeforeItsSubfolders)
{
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("a.htm")), "12345");
    Write(dir.filePath(QStringLiteral("sub/b.htm")), "123");
    Write(dir.filePath(QStringLiteral("sub/deeper/c.txt")), "1");

    // Runs once without and once with a trailing separator; the path comes back ending in '/'
    // either way.
    for (const QString& start : {dir.path(), dir.path() + QLatin1Char('/')}) {
        QString path = start;
        std::int32_t files = 0, folders = 0;
        QStringList list;
        const qint64 total = FindFilesAPI(path, QStringLiteral("*.*"), files, folders, list);
        EXPECT_EQ(path, dir.path() + QLatin1Char('/')) << "the caller's path ends in a separator";
        // Folders match "*.*" too, and are listed with the files.
        EXPECT_EQ(list, (QStringList{path + QStringLiteral("a.htm"), path + QStringLiteral("sub"),
                                     path + QStringLiteral("sub/b.htm"), path + QStringLiteral("sub/deeper"),
                                     path + QStringLiteral("sub/deeper/c.txt")}));
        // Five entries here means the two folders are counted along with the three files, and the
        // two folders are also counted separately.
        EXPECT_EQ(files, 5);
        EXPECT_EQ(folders, 2);
        // The 9 bytes are the sum 5 + 3 + 1; folders add nothing to the total.
        EXPECT_EQ(total, 9);
    }

    QString path = dir.path();
    std::int32_t files = 0, folders = 0;
    QStringList list;
    // Matching is case-blind, so *.HTM finds a.htm and sub/b.htm: 5 + 3 = 8 bytes, 2 files.
    EXPECT_EQ(FindFilesAPI(path, QStringLiteral("*.HTM"), files, folders, list), 8);
    EXPECT_EQ(files, 2);

    QString missing = dir.filePath(QStringLiteral("none"));
    // A folder that does not exist gives a total of 0.
    EXPECT_EQ(FindFilesAPI(missing, QStringLiteral("*"), files, folders, list), 0);
}

TEST(PageliftUtilities, SpecialFoldersByNumber)
{
    EXPECT_FALSE(GetShellFolderPath(kFolderDocuments).isEmpty());
    // A folder number that is not known gives an empty path.
    EXPECT_EQ(GetShellFolderPath(0x7777), QString());
}

TEST(PageliftPanel, SplitsThePathAndShowsEachFileOfAFolder)
{
    // Scripted dialogs catch the panel's message boxes, so they can be read back instead of shown.
    test::ScriptedDialogs dialogs;
    frmmain panel;
    // The quotes around the path are stripped before it is split into folder and base name.
    panel.findChild<QLineEdit*>(QStringLiteral("txturl"))->setText(QStringLiteral("\"/home/ann/Saved/12 Elm.htm\""));
    panel.CopyViewSource2();
    EXPECT_EQ(panel.findChild<QLineEdit*>(QStringLiteral("txtfilepath"))->text(), QStringLiteral("/home/ann/Saved/"));
    EXPECT_EQ(panel.findChild<QLineEdit*>(QStringLiteral("txtfilename"))->text(), QStringLiteral("12 Elm"));

    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("b.htm")), "x");
    Write(dir.filePath(QStringLiteral("A.htm")), "x");
    // One message is recorded for each file in the folder, with A.htm listed before b.htm.
    FolderFileCopy(dir.path(), QStringLiteral("a.htm"));
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("file in folder A.htm"), QStringLiteral("file in folder b.htm")}));

    QString path = dir.path();
    std::int32_t files = 0, folders = 0;
    // The panel's own search puts each of the two .htm files into List1.
    panel.FindFilesAPI(path, QStringLiteral("*.htm"), files, folders);
    EXPECT_EQ(panel.findChild<QListWidget*>(QStringLiteral("List1"))->count(), 2);

    // No outside browser's address box is reachable here: the readers show "".
    dialogs.clear();
    // With no browser address box to read, exactly one message is shown, and its text is empty.
    panel.Command2_Click();
    EXPECT_EQ(dialogs.messages(), QStringList{QString()});
}
