// Starting programs and opening documents through GShell: what it asks of
// the launcher, the failure table as the user sees it, and a real program
// started with its arguments.
#include "common/shell_launch.h"

#include "support/scripted_dialogs.h"

#include "support/recording_launcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

using namespace ff;

namespace {

// Creates name inside dir, making any missing parent folders first, writes body, and when
// executable adds the owner's execute bit to the permissions the file already has; returns the
// full path.
QString MakeFile(const QTemporaryDir& dir, const QString& name, bool executable, const QByteArray& body = "x")
{
    const QString path = dir.filePath(name);
    // Making the parent folder first lets a name with slashes be created; without it the open
    // below would fail for nested names.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(body);
    f.close();
    // In the first test tool and Fferry get this bit and are expected back as Program requests,
    // while report.doc and notes.Exe.txt do not and are expected as Documents.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// One row of the first test: what is handed to GShell (file, show mode, parameter text, whether
// the temporary folder is passed as working folder) and the single request the launcher should
// then record.
struct PlanCase {
    const char* what;
    QString file;       // relative to the temporary folder unless absolute or an address
    std::int32_t showMode;
    QString parameters;
    // When true the temporary folder is passed as the working folder; for documents this alone
    // changes the expected window state.
    bool folderGiven;
    // Expected request
    ShellRequest::Kind kind;
    QString target;     // relative to the folder, or as given for addresses
    QStringList arguments;
    // May differ from showMode: a document without a folder asked kShowMaximized is expected at
    // kShowNormal, and a ".Exe" name with a folder at kShowHidden.
    std::int32_t requestedShow;
};

} // namespace

TEST(GShell, HandsTheLauncherProgramsWithArgumentListsAndDocumentsToOpen)
{
    QTemporaryDir dir;
    MakeFile(dir, QStringLiteral("tool"), true);
    MakeFile(dir, QStringLiteral("Fferry"), true);
    MakeFile(dir, QStringLiteral("report.doc"), false);
    MakeFile(dir, QStringLiteral("notes.Exe.txt"), false);

    // Besides window states, the rows expect a quoted parameter to stay one argument, "Fferry.exe"
    // to start the existing "Fferry", and "REPORT.DOC" to be found as the stored "report.doc".
    const PlanCase cases[] = {
        {"program with parameters, quoted ones kept whole", QStringLiteral("tool"), kShowDefault,
         QStringLiteral("-x \"two words\""), false, ShellRequest::Kind::Program, QStringLiteral("tool"),
         {QStringLiteral("-x"), QStringLiteral("two words")}, kShowDefault},
        {"document without parameters asks for a normal window", QStringLiteral("report.doc"),
         kShowMaximized, {}, false, ShellRequest::Kind::Document, QStringLiteral("report.doc"), {}, kShowNormal},
        {"document with a folder keeps its window state", QStringLiteral("report.doc"), kShowMaximized,
         {}, true, ShellRequest::Kind::Document, QStringLiteral("report.doc"), {}, kShowMaximized},
        {"'.Exe' anywhere in the name with a folder asks for a hidden window",
         QStringLiteral("notes.Exe.txt"), kShowMaximized, {}, true, ShellRequest::Kind::Document,
         QStringLiteral("notes.Exe.txt"), {}, kShowHidden},
        {"an old program name with .exe starts the program without it", QStringLiteral("Fferry.exe"),
         kShowMaximized, {}, false, ShellRequest::Kind::Program, QStringLiteral("Fferry"), {}, kShowNormal},
        {"file names are found without case", QStringLiteral("REPORT.DOC"), kShowNormal, {}, false,
         ShellRequest::Kind::Document, QStringLiteral("report.doc"), {}, kShowNormal},
        {"an address goes to the desktop as it is", QStringLiteral("https://example.com/a?b=1"),
         kShowNormal, {}, false, ShellRequest::Kind::Document, QStringLiteral("https://example.com/a?b=1"),
         {}, kShowNormal},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedDialogs dialogs;
        test::RecordingLauncher launcher;
        // Addresses go through unchanged and every other name is joined to the temporary folder;
        // the "http" prefix decides which.
        const QString file = c.file.startsWith(QLatin1String("http")) ? c.file : dir.filePath(c.file);
        // The verb is upper-cased here and lower-cased in the other tests, and both spellings are
        // expected to work.
        EXPECT_TRUE(GShell(file, c.showMode, c.parameters, c.folderGiven ? dir.path() : QString(),
                           QStringLiteral("OPEN")));
        EXPECT_TRUE(dialogs.shown().isEmpty());
        // ASSERT rather than EXPECT, since front() below must not run on an empty list.
        ASSERT_EQ(launcher.requests.size(), 1u);
        const ShellRequest& r = launcher.requests.front();
        EXPECT_EQ(r.kind, c.kind);
        // The target expected is the file as stored, so REPORT.DOC comes back as the path ending
        // in report.doc.
        EXPECT_EQ(r.target, c.target.startsWith(QLatin1String("http")) ? c.target : dir.filePath(c.target));
        EXPECT_EQ(r.arguments, c.arguments);
        EXPECT_EQ(r.showMode, c.requestedShow);
    }
}

TEST(GShell, FailuresShowTheTableMessageAndReturnFalseWithoutThrowing)
{
    QTemporaryDir dir;
    MakeFile(dir, QStringLiteral("report.doc"), false);
    // A launcher code without its own error number is expected as this base plus the code, e.g. 31
    // gives 31 + base; codes 26 and 0 map to 75 and 7 instead.
    const std::int32_t base = -2147220456;
    // Each row names the message and number the user should get; rows without a launcher answer
    // must fail on the file or folder check.
    struct Case {
        const char* what;
        QString file;
        QString folder;
        std::optional<std::int32_t> launcherAnswer; // none: refused before the launcher
        QString message;
        std::int32_t number;
    } cases[] = {
        {"missing file", dir.filePath(QStringLiteral("missing.doc")), {}, std::nullopt,
         QStringLiteral("File not found"), 53},
        {"empty file text", QString(), {}, std::nullopt, QStringLiteral("File not found"), 53},
        {"missing folder on the way", dir.filePath(QStringLiteral("no/such/report.doc")), {}, std::nullopt,
         QStringLiteral("Path not found"), 76},
        {"working folder that does not exist", dir.filePath(QStringLiteral("report.doc")),
         dir.filePath(QStringLiteral("gone")), std::nullopt, QStringLiteral("Path not found"), 76},
        {"no program for the document", dir.filePath(QStringLiteral("report.doc")), {}, 31,
         QStringLiteral("No application is associated with this file type."), 31 + base},
        {"a code the table lists under the general message", dir.filePath(QStringLiteral("report.doc")), {}, 1,
         QStringLiteral("An error occurred occurred whilst trying to open or print the selected file."), 1 + base},
        {"sharing violation", dir.filePath(QStringLiteral("report.doc")), {}, 26,
         QStringLiteral("A sharing violation occurred."), 75},
        {"out of memory", dir.filePath(QStringLiteral("report.doc")), {}, 0, QStringLiteral("Out of memory"), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedDialogs dialogs;
        // Rows refused early still get a launcher answering 42, a success code by the next test,
        // so a request made in error would show up in the count below.
        test::RecordingLauncher launcher(c.launcherAnswer.value_or(42));
        // Starting at true means EXPECT_FALSE also fails if GShell threw before result was
        // assigned.
        bool result = true;
        EXPECT_NO_THROW(result = GShell(c.file, kShowNormal, {}, c.folder, QStringLiteral("open")));
        EXPECT_FALSE(result);
        // No requests for the early rows shows the file and folder checks come before anything
        // reaches the launcher.
        EXPECT_EQ(launcher.requests.size(), c.launcherAnswer ? 1u : 0u);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().front().text, c.message);
        // The box is titled with the program's title, "_" shown as blanks.
        EXPECT_EQ(dialogs.shown().front().title,
                  QCoreApplication::applicationName().replace(QLatin1Char('_'), QLatin1Char(' ')));
        // After the call LastShellError still holds the same number and text as the dialog, with a
        // source ending in ".GShell".
        EXPECT_EQ(LastShellError().number, c.number);
        EXPECT_EQ(LastShellError().description, c.message);
        EXPECT_TRUE(LastShellError().source.endsWith(QLatin1String(".GShell")));
    }
}

TEST(GShell, CodesAboveThirtyTwoAndNegativeOnesAreSuccess)
{
    QTemporaryDir dir;
    const QString doc = MakeFile(dir, QStringLiteral("report.doc"), false);
    // Everything above 32 and every negative code shown, down to -2147483647, must count as
    // success with no dialog.
    for (std::int32_t code : {33, 42, -1, -2147483647}) {
        SCOPED_TRACE(code);
        test::ScriptedDialogs dialogs;
        test::RecordingLauncher launcher(code);
        EXPECT_TRUE(GShell(doc, kShowNormal, {}, {}, QStringLiteral("open")));
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
}

TEST(GShell, StartsARealProgramWithItsArgumentsInItsFolder)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("args.txt"));
    // The script writes its folder and arguments, one a line, then renames
    // the file into place so the test sees it only when complete.
    const QString script = MakeFile(
        dir, QStringLiteral("echo args"), true,
        "#!/bin/sh\npwd > args.tmp\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> args.tmp; done\n"
        "mv args.tmp args.txt\n");
    test::ScriptedDialogs dialogs;
    // Watching the folder lets the test wait for the script's rename instead of polling.
    QFileSystemWatcher watcher({dir.path()});
    // The last quoted parameter holds a semicolon and a command; the script must get it back as
    // one literal argument, so it is never run as a second command.
    ASSERT_TRUE(GShell(script, kShowNormal, QStringLiteral("one \"two three\" \"four;rm -rf x\""), dir.path(),
                       QStringLiteral("open")));
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (QFile::exists(out))
            loop.quit();
    });
    // After twenty seconds the loop quits anyway, so a script that never finishes fails at the
    // open below instead of hanging the test.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // Checked before exec because a script that already finished sends no further directory change
    // to wake the loop.
    if (!QFile::exists(out))
        loop.exec();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line is the pwd output, expected to be the canonical form of the working folder
    // that GShell was given.
    EXPECT_EQ(lines, (QStringList{QDir(dir.path()).canonicalPath(), QStringLiteral("one"),
                                  QStringLiteral("two three"), QStringLiteral("four;rm -rf x")}));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// ReplaceAll rewrites its first argument and returns it; "aXa" with "a" to "aa" gives "aaXaa", so
// inserted text is never searched again, an empty find changes nothing and an empty replacement
// deletes.
TEST(ReplaceAll, ReplacesLeftToRightWithoutSearchingWhatItInserted)
{
    struct Case {
        QString text, find, replacement, expected;
    } cases[] = {
        {QStringLiteral("A_B__C"), QStringLiteral("_"), QStringLiteral(" "), QStringLiteral("A B  C")},
        {QStringLiteral("aXa"), QStringLiteral("a"), QStringLiteral("aa"), QStringLiteral("aaXaa")},
        {QStringLiteral("Fieldferry_Pro"), QStringLiteral("_"), QStringLiteral(" "), QStringLiteral("Fieldferry Pro")},
        {QStringLiteral("abc"), QStringLiteral("B"), QStringLiteral("x"), QStringLiteral("abc")},
        {QStringLiteral("abc"), QString(), QStringLiteral("x"), QStringLiteral("abc")},
        {QStringLiteral("xx"), QStringLiteral("x"), QString(), QString()},
    };
    for (const Case& c : cases) {
        QString text = c.text;
        EXPECT_EQ(ReplaceAll(text, c.find, c.replacement), c.expected) << c.text.toStdString();
        EXPECT_EQ(text, c.expected) << "the caller's variable is rewritten";
    }
}
