// A page saved "complete" handed over: its folder of own files comes along
// beside the hand-over's copy, the copy's references point into it, what a
// folder must not bring stays where it is, and a run that cannot bring it
// leaves nothing half written.
#include "pagelift/handed_over_parts.h"
#include "pagelift_run_fixture.h"

#include "support/mounted_folder.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ff;
using namespace ff::pagelift;

namespace {

using test::ReadFile;

// Every file and folder below `folder`, as "name" or "name/" for a folder,
// with each file's bytes.
QMap<QString, QByteArray> Tree(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString name = QDir(folder).relativeFilePath(path);
        if (info.isSymLink())
            tree.insert(name + QStringLiteral(" ->"), {});
        else if (info.isDir())
            tree.insert(name + QLatin1Char('/'), {});
        else
            tree.insert(name, ReadFile(path));
    }
    return tree;
}

// A listing page as Chromium saves it "complete": indented markup, its
// sheet, pictures, script and font named into ae4_files beside it.
const QByteArray kSavedPage =
    "<!DOCTYPE html>\n"
    "<!-- saved from url=(0053)https://www.sahilproperties.example/en/buy/villa-4813 -->\n"
    "<html lang=\"en\"><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
    "    <title>Villa for Sale | Sahil Properties</title>\n"
    "    <link rel=\"stylesheet\" href=\"./ae4_files/site.css\">\n"
    "    <script src=\"./ae4_files/app.min.js\" defer=\"\"></script>\n"
    "  </head>\n"
    "  <body>\n"
    "    <div class=\"hero\" style=\"background-image: url(&quot;./ae4_files/hero.png&quot;);\"></div>\n"
    "    <img src=\"./ae4_files/villa-front.png\" srcset=\"./ae4_files/villa-front.png 1x, ./ae4_files/villa-front@2x.png 2x\">\n"
    "    <img src=\"https://cdn.sahilproperties.example/static/ae4_files/badge.png\" alt=\"Verified\">\n"
    "    <p class=\"price\">AED 8,750,000</p>\n"
    "  </body></html>\n";

// The listing saved "complete" beside its folder in the user's downloads.
class CompleteSaveHandOver : public test::PageliftRun {
protected:
    void SetUp() override
    {
        PageliftRun::SetUp();
        source = root.write(QStringLiteral("Downloads/ae4.html"), kSavedPage);
        root.write(QStringLiteral("Downloads/ae4_files/site.css"), ".hero { height: 200px; }\n.mobile { display: none; }\n");
        root.write(QStringLiteral("Downloads/ae4_files/app.min.js"), "/*! app */document.documentElement.className='js';\n");
        root.write(QStringLiteral("Downloads/ae4_files/hero.png"), QByteArray("\x89PNG\r\n\x1a\nhero", 12));
        root.write(QStringLiteral("Downloads/ae4_files/villa-front.png"), QByteArray("\x89PNG\r\n\x1a\nfront", 13));
        root.write(QStringLiteral("Downloads/ae4_files/fonts/display-bold.ttf"), QByteArray(2048, '\x01'));
    }

    QString user(const char* name) const { return root.file(QStringLiteral("User/") + QLatin1String(name)); }
    // What the user folder holds beside the hand-over's copy and its folder.
    QStringList leftInTheUserFolder() const
    {
        return QDir(user("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .filter(QStringLiteral("ViewSource_files."));
    }
    void markTaken() { IniWrite(ini, QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), QString()); }
};

} // namespace

// The folder comes along whole, the copy's references point into it (the
// site's own path that happens to end in the same name stays), and it
// stays the page's own once the saved page is removed; the next page saved
// "HTML only" leaves none of it beside its copy.
TEST_F(CompleteSaveHandOver, ThePageComesWithItsFolderAndPointsIntoIt)
{
    const auto saved = Tree(root.file(QStringLiteral("Downloads/ae4_files")));
    ASSERT_EQ(RunPagelift({source}), kHandedOver);

    QByteArray expected = kSavedPage;
    expected.replace("./ae4_files/", "./ViewSource_files/"); // not the site's own ".../static/ae4_files/"
    EXPECT_EQ(ReadFile(user("ViewSource.Htm")), expected);
    EXPECT_EQ(Tree(user("ViewSource_files")), saved);
    EXPECT_EQ(key("ViewSource"), user("ViewSource.Htm"));
    EXPECT_EQ(key("Original Url"), QStringLiteral("https://www.sahilproperties.example/en/buy/villa-4813"));
    EXPECT_TRUE(leftInTheUserFolder().isEmpty()) << leftInTheUserFolder().join(u' ').toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();

    ASSERT_TRUE(QDir(root.file(QStringLiteral("Downloads"))).removeRecursively());
    EXPECT_EQ(Tree(user("ViewSource_files")), saved);

    markTaken();
    const QString htmlOnly = root.write(QStringLiteral("Downloads/villa-4814.html"),
                                        "<!-- saved from url=(0053)https://www.sahilproperties.example/en/buy/villa-4814 -->\n"
                                        "<html><body><p class=\"price\">AED 4,100,000</p></body></html>\n");
    ASSERT_EQ(RunPagelift({htmlOnly}), kHandedOver);
    EXPECT_EQ(ReadFile(user("ViewSource.Htm")), ReadFile(htmlOnly));
    EXPECT_FALSE(QFileInfo::exists(user("ViewSource_files"))) << "none of the last page's files stays beside it";
    EXPECT_TRUE(leftInTheUserFolder().isEmpty());
}

TEST(RepointPartsFolder, ReferencesAsBrowsersWriteThemPointIntoTheNewFolder)
{
    const QByteArray arabic = QStringLiteral("فيلا للبيع").toUtf8();
    const struct {
        const char* what;
        QByteArray stem, markup, expected;
    } cases[] = {
        {"Firefox and Chromium: ./ before the folder", "ae4", "<link href=\"./ae4_files/site.css\">",
         "<link href=\"./ViewSource_files/site.css\">"},
        {"without ./, in single quotes", "ae4", "<img src='ae4_files/a.png'>", "<img src='ViewSource_files/a.png'>"},
        {"a style's url(), with and without quotes", "ae4",
         "<div style=\"background:url(&quot;ae4_files/h.png&quot;)\"></div><style>.x{background:url(ae4_files/b.png)}</style>",
         "<div style=\"background:url(&quot;ViewSource_files/h.png&quot;)\"></div><style>.x{background:url(ViewSource_files/b.png)}</style>"},
        {"a srcset's every picture", "ae4", "srcset=\"ae4_files/s.png 1x, ae4_files/l.png 2x\"",
         "srcset=\"ViewSource_files/s.png 1x, ViewSource_files/l.png 2x\""},
        {"a name with blanks, as written and escaped", "Villa 38 _ Sahil",
         "<a href=\"./Villa 38 _ Sahil_files/a.css\"><b href=\"./Villa%2038%20_%20Sahil_files/b.css\">",
         "<a href=\"./ViewSource_files/a.css\"><b href=\"./ViewSource_files/b.css\">"},
        {"an Arabic name, as written and escaped", arabic,
         "<img src=\"./" + arabic + "_files/a.png\"><img src=\"./" + QByteArray(arabic).toPercentEncoding() +
             "_files/b.png\">",
         "<img src=\"./ViewSource_files/a.png\"><img src=\"./ViewSource_files/b.png\">"},
        {"an ampersand written as a character reference", "Sale & Rent",
         "<img src=\"Sale &amp; Rent_files/a.png\"><img src=\"Sale &#38; Rent_files/b.png\">",
         "<img src=\"ViewSource_files/a.png\"><img src=\"ViewSource_files/b.png\">"},
        {"the site's own paths and other folders stay", "ae4",
         "<img src=\"https://cdn.example/static/ae4_files/a.png\"><img src=\"xae4_files/b.png\">"
         "<img src=\"../ae4_files/c.png\"><img src=\"ae4_filesx/d.png\"><img src=\"ae4_files.png\">",
         "<img src=\"https://cdn.example/static/ae4_files/a.png\"><img src=\"xae4_files/b.png\">"
         "<img src=\"../ae4_files/c.png\"><img src=\"ae4_filesx/d.png\"><img src=\"ae4_files.png\">"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RepointPartsFolder(c.markup, c.stem, "ViewSource"), c.expected);
    }
}

// What a folder must not bring holds nothing: a FIFO is never opened (the
// run would wait for a writer), a link is not followed out of the folder
// (it would bring a file of the user's into the user folder), and a file
// larger than any page's part is not read (a sparse one of 100 GB costs an
// archive next to nothing). What the page may have is brought all the same.
TEST_F(CompleteSaveHandOver, WhatTheFolderMustNotBringHoldsNothing)
{
    const QString parts = root.file(QStringLiteral("Downloads/ae4_files/"));
    const QString secret = root.write(QStringLiteral("Documents/passwords.txt"), "bank: 1234\n");
    ASSERT_EQ(::mkfifo(QFile::encodeName(parts + QStringLiteral("live.css")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(secret, parts + QStringLiteral("secret.css")));
    ASSERT_TRUE(QFile::link(root.file(QStringLiteral("Documents")), parts + QStringLiteral("shared")));
    {
        QFile huge(parts + QStringLiteral("tour.png"));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(100LL * 1024 * 1024 * 1024));
    }
    {
        QFile past(parts + QStringLiteral("plan.png"));
        ASSERT_TRUE(past.open(QIODevice::WriteOnly));
        ASSERT_TRUE(past.resize(kMostOwnPartBytes + 1));
    }
    // Should the run open the FIFO, it would wait for a writer: one comes
    // after a while, so that the test ends and tells.
    std::atomic<bool> done{false};
    std::atomic<bool> fifoOpened{false};
    std::thread writer([&] {
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int fd = ::open(QFile::encodeName(parts + QStringLiteral("live.css")).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            fifoOpened = true; // someone was reading it
            ::close(fd);
        }
    });
    const int exit = RunPagelift({source});
    done = true;
    writer.join();

    EXPECT_EQ(exit, kHandedOver);
    EXPECT_FALSE(fifoOpened);
    const auto brought = Tree(user("ViewSource_files"));
    EXPECT_EQ(brought.keys(), (QStringList{"app.min.js", "fonts/", "fonts/display-bold.ttf", "hero.png", "site.css",
                                            "villa-front.png"}));
    QDirIterator all(user(""), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (all.hasNext())
        EXPECT_FALSE(ReadFile(all.next()).contains("bank: 1234")) << all.filePath().toStdString();
    EXPECT_TRUE(leftInTheUserFolder().isEmpty());
}

// A disk that fills while the folder is copied: nothing is handed over, and
// nothing of the copy, the page or the keys is left; the last page handed
// over stays whole.
TEST_F(CompleteSaveHandOver, AFullDiskHandsNothingOverAndLeavesNothingHalfWritten)
{
    test::MountedFolder disk(user(""), "256k");
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk of its own can be mounted here";
    const QString earlier = root.write(QStringLiteral("Downloads/earlier.html"),
                                       "<!-- saved from url=(0030)https://www.earlier.example/1 -->\n<p>AED 1</p>\n");
    ASSERT_EQ(RunPagelift({earlier}), kHandedOver);
    markTaken();
    root.write(QStringLiteral("Downloads/ae4_files/villa-gallery.png"), QByteArray(512 * 1024, 'p'));

    EXPECT_EQ(RunPagelift({source}), kNotCopied);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs.messages().front().contains(QLatin1String("the disk is full")))
        << dialogs.messages().front().toStdString();
    EXPECT_TRUE(dialogs.messages().front().endsWith(QLatin1String("Nothing was handed over.")));
    EXPECT_EQ(ReadFile(user("ViewSource.Htm")), ReadFile(earlier));
    EXPECT_FALSE(QFileInfo::exists(user("ViewSource_files")));
    EXPECT_TRUE(leftInTheUserFolder().isEmpty()) << leftInTheUserFolder().join(u' ').toStdString();
    EXPECT_EQ(key("ViewSource"), QString());
}

// What earlier hand-overs left goes once the page is handed over: the copy
// of a run that was killed part way, and the folders moved aside for a
// newer one, by Fferry as it took a page or by a run that ended before
// removing its own. What a run still under way holds (its process there,
// its copy locked) is left to it.
TEST_F(CompleteSaveHandOver, WhatEarlierHandOversLeftGoesAndWhatARunUnderWayHoldsStays)
{
    QProcess ended;
    ended.start(QStringLiteral("true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 gone = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(running.waitForStarted());
    const QStringList left = {QStringLiteral("ViewSource_files.part-%1").arg(gone),
                              QStringLiteral("ViewSource_files.gone-%1").arg(gone),
                              QStringLiteral("ViewSource_files.gone-t1767225600000")};
    const QStringList underWay = {QStringLiteral("ViewSource_files.gone-%1").arg(running.processId()),
                                  QStringLiteral("ViewSource_files.part-%1").arg(running.processId())};
    for (const QString& folder : left + underWay)
        root.write(QStringLiteral("User/") + folder + QStringLiteral("/site.css"), "body {}\n");
    const int lock = ::open(QFile::encodeName(user("") + underWay.back()).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    EXPECT_EQ(RunPagelift({source}), kHandedOver);
    EXPECT_EQ(leftInTheUserFolder(), underWay);
    EXPECT_EQ(Tree(user("ViewSource_files")).value(QStringLiteral("site.css")),
              ReadFile(root.file(QStringLiteral("Downloads/ae4_files/site.css"))));
    ::close(lock);
    running.kill();
    running.waitForFinished();
}
