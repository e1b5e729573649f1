// pagelift's run in the test process: where the page goes, what the keys
// say and in which order, where the address comes from, and the runs that
// hand nothing over.
#include "pagelift/page_address_marks.h"
#include "pagelift_run_fixture.h"

#include "common/folder_settings.h"
#include "common/ini_document.h"

#include <QDir>
#include <QFile>
#include <QTimer>

using namespace ff;
using namespace ff::pagelift;

namespace {

const QString kFixtures = QStringLiteral(FF_FIXTURES_DIR "/pagelift/");
using test::PageliftRun;
using test::ReadFile;

} // namespace

// The page and all three keys are written in one step before Fferry is
// woken or started: Fferry never sees the sign without the page.
TEST_F(PageliftRun, CopiesThePageAndWritesTheKeysViewSourceLast)
{
    // What the keys hold when Fferry is started: all of them.
    QString viewSourceAtStart = QStringLiteral("<not started>");
    QString urlAtStart;
    struct StartWatch final : ShellLauncher {
        std::function<void(const ShellRequest&)> onLaunch;
        std::int32_t launch(const ShellRequest& r) override
        {
            onLaunch(r);
            return 42;
        }
    } watch;
    QString started;
    watch.onLaunch = [&](const ShellRequest& r) {
        started = r.target;
        viewSourceAtStart = key("ViewSource");
        urlAtStart = key("Original Url");
    };
    ShellLauncher* previous = InstallShellLauncher(&watch);

    EXPECT_EQ(RunPagelift({QStringLiteral("\"") + source + QStringLiteral("\"")}), kHandedOver);
    InstallShellLauncher(previous);

    EXPECT_EQ(ReadFile(page()), ReadFile(source)) << "byte for byte";
    EXPECT_EQ(key("Original Source"), source) << "the quotes are removed";
    EXPECT_EQ(key("Original Url"), QStringLiteral("http://www.listings.com/homes/view?id=12"));
    EXPECT_EQ(key("ViewSource"), page());
    EXPECT_EQ(started, root.file(QStringLiteral("Fieldferry/Fferry")));
    EXPECT_EQ(viewSourceAtStart, page()) << "the sign comes with the page";
    EXPECT_EQ(urlAtStart, QStringLiteral("http://www.listings.com/homes/view?id=12"));
    const QString text = QString::fromUtf8(ReadFile(ini));
    EXPECT_LT(text.indexOf(QLatin1String("Original Source")), text.indexOf(QLatin1String("Original Url")));
    EXPECT_LT(text.indexOf(QLatin1String("Original Url")), text.indexOf(QLatin1String("ViewSource")));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// Two pages handed over within one tick of Fferry's timer: the second run
// leaves the waiting page alone, wakes Fferry and hands its page over once
// Fferry has taken the first, so both reach Fferry, in turn.
TEST_F(PageliftRun, ASecondHandOverWaitsUntilFferryHasTakenTheWaitingOne)
{
    const QString other = root.write(QStringLiteral("Downloads/34 Oak.htm"),
                                     ReadFile(kFixtures + QStringLiteral("listing_34_oak.htm")));
    // Fferry's tick, as the page road takes a page: under the settings
    // file's lock it keeps the page and its address and clears the sign.
    QStringList taken;
    const auto tick = [&] {
        IniUpdate(ini, [&](IniDocument& doc) {
            if (doc.value(QStringLiteral("Fieldferry"), QStringLiteral("ViewSource")).value_or(QString()).isEmpty())
                return false;
            taken << QString::fromUtf8(ReadFile(page())).section(QLatin1Char('\n'), 0, 0) + QLatin1Char('|') +
                         doc.value(QStringLiteral("Fieldferry"), QStringLiteral("Original Url")).value_or(QString());
            doc.setValue(QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), QString());
            return true;
        });
    };
    ASSERT_EQ(RunPagelift({source}), kHandedOver);
    const QString firstPage = QString::fromUtf8(ReadFile(source)).section(QLatin1Char('\n'), 0, 0);
    ASSERT_EQ(launcher.requests.size(), 1u);

    // The second run finds the first page waiting: it starts Fferry (none
    // runs here), whose tick comes while the run waits.
    QTimer::singleShot(200, tick);
    EXPECT_EQ(RunPagelift({other}), kHandedOver);

    EXPECT_EQ(taken, QStringList{firstPage + QStringLiteral("|http://www.listings.com/homes/view?id=12")});
    EXPECT_EQ(ReadFile(page()), ReadFile(other));
    EXPECT_EQ(key("Original Source"), other);
    EXPECT_EQ(key("Original Url"), QStringLiteral("http://www.listings.com/homes/view?id=34"));
    EXPECT_EQ(key("ViewSource"), page());
    EXPECT_EQ(launcher.requests.size(), 3u) << "started for the waiting page, then for its own";
    tick();
    EXPECT_EQ(taken.size(), 2);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// A page that Fferry does not take in time is kept: the later run says its
// page was not handed over, and fails. A sign Fferry would never act on (its
// page gone) holds nothing back.
TEST_F(PageliftRun, AWaitingPageIsNeverReplaced)
{
    const QString other = root.write(QStringLiteral("Downloads/34 Oak.htm"),
                                     ReadFile(kFixtures + QStringLiteral("listing_34_oak.htm")));
    const auto saved = gHandoverWait;
    gHandoverWait = std::chrono::milliseconds(300);
    ASSERT_EQ(RunPagelift({source}), kHandedOver);

    EXPECT_EQ(RunPagelift({other}), kStillWaiting);
    EXPECT_EQ(ReadFile(page()), ReadFile(source));
    EXPECT_EQ(key("Original Source"), source);
    EXPECT_EQ(key("Original Url"), QStringLiteral("http://www.listings.com/homes/view?id=12"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().front().contains(other + QStringLiteral(" was not handed over")))
        << dialogs.messages().front().toStdString();

    QFile::remove(page());
    EXPECT_EQ(RunPagelift({other}), kHandedOver);
    EXPECT_EQ(ReadFile(page()), ReadFile(other));
    gHandoverWait = saved;
}

TEST_F(PageliftRun, TheAddressComesFromTheCommandLineThenThePageThenTheUser)
{
    struct Case {
        const char* what;
        const char* fixture;
        QStringList options;
        std::vector<std::optional<QString>> typed;
        QString address;
        int questions;
    } cases[] = {
        {"command line wins over the page's mark", "listing_12_elm.htm",
         {QStringLiteral("--url"), QStringLiteral("https://mls.example.com/1")}, {},
         QStringLiteral("https://mls.example.com/1"), 0},
        {"--url= form", "no_address.htm", {QStringLiteral("--url=https://mls.example.com/2")}, {},
         QStringLiteral("https://mls.example.com/2"), 0},
        {"canonical link", "canonical_only.htm", {}, {},
         QStringLiteral("https://www.homesearch.example/listing/7-birch-lane?ref=saved&tab=facts"), 0},
        {"og:url", "og_url_only.htm", {}, {}, QStringLiteral("https://realty.example.org/homes/88-cedar"), 0},
        {"a mark that is no web address gives way", "internet_zone_mark.htm", {}, {},
         QStringLiteral("https://www.pinehomes.example/5-pine-road"), 0},
        {"nothing in the page: asked, blank asked again", "no_address.htm", {},
         {QStringLiteral("  "), QStringLiteral(" https://www.ashway.example/1 ")},
         QStringLiteral("https://www.ashway.example/1"), 2},
        {"only an http or https address is taken: other texts are asked again", "no_address.htm", {},
         {QStringLiteral("javascript:alert(1)"), QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://x.example/1"),
          QStringLiteral("www.ashway.example/2"), QStringLiteral("https://"), QStringLiteral("http://www.ashway.example/2")},
         QStringLiteral("http://www.ashway.example/2"), 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        IniWrite(ini, QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), QString()); // taken
        for (const auto& t : c.typed)
            dialogs.typeIn(t);
        const QString file = root.write(QStringLiteral("Downloads/") + QString::fromLatin1(c.fixture),
                                        ReadFile(kFixtures + QString::fromLatin1(c.fixture)));
        EXPECT_EQ(RunPagelift(c.options + QStringList{file}), kHandedOver);
        EXPECT_EQ(key("Original Url"), c.address);
        EXPECT_EQ(dialogs.shown().size(), c.questions);
        EXPECT_TRUE(dialogs.allAnswered());
        if (c.questions > 1)
            EXPECT_TRUE(dialogs.shown().back().text.contains(QLatin1String("http:// or https://")))
                << dialogs.shown().back().text.toStdString();
    }
}

TEST_F(PageliftRun, RunsThatCannotHandThePageOverSayWhyAndWriteNoKey)
{
    struct Case {
        const char* what;
        QStringList arguments;
        QByteArray settings; // replaces the settings file when not empty
        std::vector<std::optional<QString>> typed;
        int exit;
        const char* message; // part of the one message shown; "" for none
    } cases[] = {
        {"no page named", {}, {}, {}, kNoPage, "No page was named"},
        {"only quotes", {QStringLiteral("\"\"")}, {}, {}, kNoPage, "No page was named"},
        {"missing page", {QStringLiteral("/no/such/page.htm")}, {}, {}, kNoPage, "/no/such/page.htm was not found"},
        {"a folder is no page", {QStringLiteral("DIR")}, {}, {}, kNoPage, "was not found"},
        {"user folder missing", {QStringLiteral("SRC")}, "[DIRECTORIES]\nUserDir=/no/such/folder\n", {},
         kNotCopied, "/no/such/folder/ does not exist"},
        {"address question cancelled", {QStringLiteral("PLAIN")}, {}, {std::nullopt}, kNoAddress, ""},
        // A --url held to what a typed answer is held to; neither asked again
        // nor replaced by the page's own mark.
        {"--url a script", {QStringLiteral("--url"), QStringLiteral("javascript:alert(1)"), QStringLiteral("SRC")},
         {}, {}, kNoAddress, "javascript:alert(1) given with --url is no web address"},
        {"--url= a file", {QStringLiteral("--url=file:///etc/passwd"), QStringLiteral("PLAIN")}, {}, {}, kNoAddress,
         "file:///etc/passwd given with --url is no web address"},
        {"--url another scheme", {QStringLiteral("--url"), QStringLiteral("ftp://mls.example.com/1"),
         QStringLiteral("SRC")}, {}, {}, kNoAddress, "http:// or https://"},
        {"--url without a host", {QStringLiteral("--url"), QStringLiteral("https://"), QStringLiteral("SRC")}, {},
         {}, kNoAddress, "Nothing was handed over"},
    };
    const QString plain = root.write(QStringLiteral("Downloads/plain.htm"),
                                     ReadFile(kFixtures + QStringLiteral("no_address.htm")));
    const QByteArray original = ReadFile(ini);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        QFile::remove(page());
        root.write(QStringLiteral("Appraise/fferry.ini"), c.settings.isEmpty() ? original : c.settings);
        for (const auto& t : c.typed)
            dialogs.typeIn(t);
        QStringList arguments;
        for (const QString& a : c.arguments)
            arguments << (a == QLatin1String("SRC") ? source
                          : a == QLatin1String("PLAIN") ? plain
                          : a == QLatin1String("DIR") ? root.file(QStringLiteral("Downloads"))
                                                      : a);
        EXPECT_EQ(RunPagelift(arguments), c.exit);
        for (const char* k : {"Original Source", "Original Url", "ViewSource"})
            EXPECT_EQ(key(k), QStringLiteral("<absent>")) << k;
        EXPECT_FALSE(QFile::exists(page()));
        EXPECT_TRUE(launcher.requests.empty()) << "Fferry is neither woken nor started";
        if (*c.message) {
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages().front().contains(QString::fromLatin1(c.message)))
                << dialogs.messages().front().toStdString();
        }
    }
}

TEST_F(PageliftRun, ABlankUserFolderIsTheDriveRootsOwnAsFferryReadsIt)
{
    root.write(QStringLiteral("Appraise/fferry.ini"), "[DIRECTORIES]\nUserDir=  \n");
    EXPECT_EQ(RunPagelift({source}), kHandedOver);
    const QString expected = DefaultFolder(QStringLiteral("UserDir")) + QStringLiteral("ViewSource.Htm");
    EXPECT_EQ(key("ViewSource"), expected);
    EXPECT_TRUE(QFile::exists(expected));
    EXPECT_FALSE(DefaultFolder(QStringLiteral("UserDir")).startsWith(QDir::currentPath() + QLatin1Char('/')))
        << "never the folder the program was started from";
}

TEST_F(PageliftRun, TheHandOverGoesWhereFferryReadsItsSettings)
{
    // An Appraise folder without a settings file while the Windows folder
    // holds one: Fferry reads the Windows folder's, so the page goes there.
    const QByteArray settings = ReadFile(ini);
    QFile::remove(ini);
    const QString windowsIni = root.write(QStringLiteral("Windows/FFERRY.INI"), settings);
    EXPECT_EQ(RunPagelift({source}), kHandedOver);
    EXPECT_EQ(IniRead(windowsIni, QStringLiteral("Fieldferry"), QStringLiteral("ViewSource"), {}), page());
    EXPECT_FALSE(QFile::exists(ini));

    // With both, the Appraise folder's, as Fferry reads that one.
    root.write(QStringLiteral("Appraise/fferry.ini"), settings);
    EXPECT_EQ(RunPagelift({source}), kHandedOver);
    EXPECT_EQ(key("ViewSource"), page());
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // No Appraise folder: the Windows folder's, after a notice.
    QDir(root.file(QStringLiteral("Appraise"))).removeRecursively();
    EXPECT_EQ(GetWinDir(), root.file(QStringLiteral("Windows/")));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().title, QStringLiteral("NON-STANDARD INI FILE PLACEMENT"));
}

TEST(PageliftCommandLine, QuotesGoAndTheRestIsThePath)
{
    struct Case {
        QStringList arguments;
        QString page, address;
    } cases[] = {
        {{QStringLiteral("\"/home/ann/Saved Pages/12 Elm.htm\"")}, QStringLiteral("/home/ann/Saved Pages/12 Elm.htm"), {}},
        {{QStringLiteral("/home/ann/Saved"), QStringLiteral("Pages/12.htm")}, QStringLiteral("/home/ann/Saved Pages/12.htm"), {}},
        {{QStringLiteral("--url"), QStringLiteral("https://a.example/1"), QStringLiteral("/p.htm")},
         QStringLiteral("/p.htm"), QStringLiteral("https://a.example/1")},
        {{QStringLiteral("file:///home/ann/Saved%20Pages/p.htm")}, QStringLiteral("/home/ann/Saved Pages/p.htm"), {}},
        {{QStringLiteral("\"\"\"")}, QString(), {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.pageFile, c.page) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(line.address, c.address);
    }
    QString text = QStringLiteral("\"a\"b\"");
    EXPECT_EQ(RemoveChar(text, QStringLiteral("\"")), QStringLiteral("ab"));
    EXPECT_EQ(text, QStringLiteral("ab"));
}

TEST(PageAddressMarks, SavedPagesTellTheirAddress)
{
    struct Case {
        QByteArray page;
        QString address;
    } cases[] = {
        {"<!-- saved from url=(0022)http://internet.e-mail -->\n<html></html>", QStringLiteral("http://internet.e-mail")},
        // The length in brackets ends the address even without a blank.
        {"<!-- saved from url=(0023)https://a.example/p?q=1--> <html>", QStringLiteral("https://a.example/p?q=1")},
        {"<html><head><LINK REL=canonical HREF=https://b.example/x></head></html>", QStringLiteral("https://b.example/x")},
        {"<html><head><link rel=\"canonical\" href=\"/relative/only\"></head></html>", QString()},
        {"<html><body>saved from url=(0020)http://c.example/</body></html>", QString()},
        {"", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddressInPage(c.page), c.address) << c.page.constData();
}
