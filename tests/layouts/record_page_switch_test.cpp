// A set of record pages replaces the set before it as one: a split or an
// import killed at any step of its write leaves the user folder holding the
// old set or the new one, never pages of both, once the next reader or the
// next start has looked at it.
#include "common/app_error.h"
#include "layouts/record_page_files.h"
#include "layouts/record_page_set.h"
#include "layouts/record_page_switch.h"
#include "layouts/record_pages.h"
#include "layouts/delimited_text_import.h"
#include "recording_page_view.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <ostream>

using namespace ff;
using ff::test::FolderContents;
using ff::test::WriteFile;

namespace {

const QString kWriter = QStringLiteral(FF_BINARY_DIR "/tests/record_page_writer");
const QString kBreak = QStringLiteral("<HR CLASS=\"LISTING-BREAK\">");

// A results page as a listing site saves it: `listings` listings, each
// ended by the site's page-break tag; `edition` tells one day's page from
// another's, so that every record page differs between the two.
QByteArray ResultsPage(int listings, const char* edition)
{
    QByteArray page = R"(<!DOCTYPE html>
<html lang="en">
  <head>
    <meta charset="utf-8">
    <title>Search results</title>
    <link rel="stylesheet" href="results_files/results.css">
  </head>
  <body class="results">
    <div id="listings">
)";
    for (int i = 1; i <= listings; ++i)
        page += QByteArray(R"(      <div class="listing">
        <table class="facts">
          <tr><td class="label">Address:</td><td class="value">)") + QByteArray::number(i) + R"( Elm St</td></tr>
          <tr><td class="label">Price:</td><td class="value">$)" + QByteArray::number(200000 + i * 1000) + R"(</td></tr>
          <tr><td class="label">Listed:</td><td class="value">)" + edition + R"(</td></tr>
        </table>
      </div>
      <hr class="listing-break">
)";
    return page + "    </div>\n  </body>\n</html>\n";
}

// A comma file as a multiple-listing service exports it.
QByteArray CommaFile(int records, const char* edition)
{
    QByteArray file = "Address,City,Price,Beds,Listed\r\n";
    for (int i = 1; i <= records; ++i)
        file += QByteArray::number(i) + " Oak Ave,Dover," + QByteArray::number(150000 + i * 500) + ",3,\"" + edition
                + "\"\r\n";
    return file;
}

// One way a set is written: the arguments of the child program for a
// source, and the same conversion run here.
struct Conversion {
    const char* name;
    std::function<QByteArray(int, const char*)> source;
    std::function<QStringList(const QString& source, const QString& userDir)> arguments;
    std::function<qint64(const QString& source, const QString& userDir)> run;
};

const Conversion kSplit{
    "split", ResultsPage,
    [](const QString& source, const QString& userDir) {
        return QStringList{QStringLiteral("split"), QStringLiteral("FILE:///") + source, kBreak, userDir};
    },
    [](const QString& source, const QString& userDir) {
        return SplitPages3(QStringLiteral("FILE:///") + source, kBreak, userDir);
    }};

const Conversion kImport{
    "import", CommaFile,
    [](const QString& source, const QString& userDir) {
        return QStringList{QStringLiteral("import"), source, userDir};
    },
    [](const QString& source, const QString& userDir) {
        test::RecordingPageView view;
        return ParseCSV2Html(source, 1, userDir, view);
    }};

class RecordPageSwitch : public ::testing::Test {
protected:
    QString sourceFile(const Conversion& c, int records, const char* edition)
    {
        const QString path = sources.filePath(QStringLiteral("%1-%2.%3").arg(
            QLatin1String(c.name), QLatin1String(edition), QLatin1String(c.name == kSplit.name ? "htm" : "csv")));
        WriteFile(path, c.source(records, edition));
        return path;
    }

    // Empties the user folder and writes `files` into it.
    void restore(const QMap<QString, QByteArray>& files)
    {
        QDir(user.path()).removeRecursively();
        QDir().mkpath(user.path());
        for (auto it = files.begin(); it != files.end(); ++it)
            WriteFile(user.filePath(it.key()), it.value());
    }

    // The child's output once it has ended or paused.
    QByteArray runWriter(QProcess& child, const QStringList& arguments)
    {
        child.start(kWriter, arguments);
        if (!child.waitForStarted(30000))
            return "NOT STARTED";
        QByteArray out;
        while (!out.contains("PAUSED") && !out.contains("STEPS") && child.waitForReadyRead(60000))
            out += child.readAllStandardOutput();
        return out;
    }

    QTemporaryDir sources;
    QTemporaryDir user;
};

// The record pages alone, as a reader of the folder finds them.
QMap<QString, QByteArray> RecordPages(const QMap<QString, QByteArray>& files)
{
    QMap<QString, QByteArray> pages;
    for (auto it = files.begin(); it != files.end(); ++it)
        if (RecordPageNumber(it.key()) > 0)
            pages.insert(it.key(), it.value());
    return pages;
}

// A set written over another, by a split or an import: one test each, since
// each kills a dozen writes.
struct SetOverSet {
    const Conversion* conversion;
    int oldRecords;
    int newRecords;
    const char* name;
};

void PrintTo(const SetOverSet& c, std::ostream* out) { *out << c.name; }

class RecordPageSwitchKilled : public RecordPageSwitch, public ::testing::WithParamInterface<SetOverSet> {};

TEST_P(RecordPageSwitchKilled, AWriteKilledAtAnyStepLeavesTheOldSetOrTheNewNeverBoth)
{
    ASSERT_TRUE(QFileInfo::exists(kWriter)) << "build the record_page_writer program first";
    const SetOverSet& c = GetParam();
    const Conversion& conversion = *c.conversion;
    restore({});
    ASSERT_EQ(conversion.run(sourceFile(conversion, c.oldRecords, "May 2"), user.path()), c.oldRecords);
    const QMap<QString, QByteArray> before = FolderContents(user.path());
    const QString source = sourceFile(conversion, c.newRecords, "June 9");
    const QStringList arguments = conversion.arguments(source, user.path());

    // The whole write, once, for the new set and the number of its steps.
    QProcess whole;
    const QByteArray out = runWriter(whole, arguments);
    ASSERT_TRUE(whole.waitForFinished(60000));
    ASSERT_TRUE(out.startsWith("PAGES " + QByteArray::number(c.newRecords) + " STEPS ")) << out.toStdString();
    const qint64 steps = out.mid(out.indexOf("STEPS ") + 6).trimmed().toLongLong();
    const QMap<QString, QByteArray> after = FolderContents(user.path());
    ASSERT_EQ(after.size(), c.newRecords);
    ASSERT_NE(RecordPages(after).value(QStringLiteral("PAGE1.htm")), before.value(QStringLiteral("PAGE1.htm")));

    // Every page written, synced, the note, every page put in place, the
    // pages above removed, the folder synced, the note gone: the set is
    // the new one from the step that wrote the note.
    const qint64 pages = c.newRecords;
    const qint64 noteWritten = pages + 2;
    ASSERT_EQ(steps, 2 * pages + 5);
    for (const qint64 k : {qint64(1), pages / 2, pages, pages + 1, noteWritten, noteWritten + 1,
                           noteWritten + pages / 2, noteWritten + pages, steps - 2, steps - 1, steps}) {
        SCOPED_TRACE(testing::Message() << "killed after step " << k << " of " << steps);
        restore(before);
        QProcess child;
        const QByteArray paused = runWriter(child, arguments + QStringList{QStringLiteral("--pause-at"),
                                                                           QString::number(k)});
        ASSERT_TRUE(paused.contains("PAUSED")) << paused.toStdString();
        child.kill(); // SIGKILL
        ASSERT_TRUE(child.waitForFinished(30000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit);
        const QMap<QString, QByteArray>& expected = k < noteWritten ? before : after;

        // A reader of the folder (the record counter) finds one whole set,
        test::RecordingPageView view;
        NavigateRecordPage(QStringLiteral("1"), user.path(), view);
        EXPECT_EQ(RecordPages(FolderContents(user.path())), expected);
        // and the next start leaves nothing else of the killed write.
        SettleRecordPages(user.path());
        EXPECT_EQ(FolderContents(user.path()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RecordPageSwitchKilled,
    ::testing::Values(
        // The new set is shorter: the old pages above it go.
        SetOverSet{&kSplit, 60, 40, "SplitShorter"},
        // Longer: it adds pages the old set had not.
        SetOverSet{&kSplit, 25, 40, "SplitLonger"}, SetOverSet{&kImport, 60, 40, "ImportShorter"},
        SetOverSet{&kImport, 25, 40, "ImportLonger"}),
    [](const ::testing::TestParamInfo<SetOverSet>& info) { return std::string(info.param.name); });

// A page that cannot take its name (a folder stands there) would leave new
// pages among old ones: the folder is left with no record page at all, and
// the message names the page.
TEST_F(RecordPageSwitch, APageThatCannotTakeItsNameLeavesNoRecordPage)
{
    ASSERT_EQ(kSplit.run(sourceFile(kSplit, 5, "May 2"), user.path()), 5);
    ASSERT_TRUE(QFile::remove(user.filePath(QStringLiteral("PAGE3.htm"))));
    ASSERT_TRUE(QDir(user.path()).mkpath(QStringLiteral("PAGE3.htm/inside")));
    test::ScriptedDialogs dialogs;
    dialogs.answer(Answer::Abort);

    EXPECT_EQ(kSplit.run(sourceFile(kSplit, 4, "June 9"), user.path()), 0);

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QStringLiteral("Cannot write ") + user.filePath("PAGE3.htm")))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(FolderContents(user.path()), (QMap<QString, QByteArray>{}));
    EXPECT_TRUE(QFileInfo(user.filePath(QStringLiteral("PAGE3.htm"))).isDir()) << "not the program's to remove";
}

// A switch that fails ends, whatever the user answers (Retry or Ignore of
// Abort, Retry or Ignore), in one whole set that the split's count names:
// the sync before the note failing leaves the old set, which a retry
// replaces with the new one; a page that cannot take its name leaves no set
// at all, and a retry finds none to put in place.
TEST_F(RecordPageSwitch, AFailedSwitchRetriedOrIgnoredLeavesTheSetItsCountNames)
{
    const struct {
        const char* why;
        Answer answer;
        bool failsBeforeNote; // else PAGE3.htm cannot take its name
        qint64 count;         // what the split returns
        int pages;            // the record pages left
        const char* edition;  // the set they are of
    } cases[] = {
        {"the sync failed, retried", Answer::Retry, true, 4, 4, "June 9"},
        {"the sync failed, ignored", Answer::Ignore, true, 0, 5, "May 2"},
        {"a page kept out, retried", Answer::Retry, false, 0, 0, ""},
        {"a page kept out, ignored", Answer::Ignore, false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        restore({});
        ASSERT_EQ(kSplit.run(sourceFile(kSplit, 5, "May 2"), user.path()), 5);
        if (!c.failsBeforeNote) {
            ASSERT_TRUE(QFile::remove(user.filePath(QStringLiteral("PAGE3.htm"))));
            ASSERT_TRUE(QDir(user.path()).mkpath(QStringLiteral("PAGE3.htm/inside")));
        }
        // Step 5 of a set of 4 follows the sync of the pages: it fails once.
        qint64 steps = 0;
        RecordPageWriteStepHook() = [&] {
            if (++steps == 5 && c.failsBeforeNote)
                RaiseError(err::DeviceIO, QStringLiteral("Cannot write %1: Input/output error").arg(user.path()));
        };
        test::ScriptedDialogs dialogs;
        dialogs.answer(c.answer);

        const qint64 count = kSplit.run(sourceFile(kSplit, 4, "June 9"), user.path());
        RecordPageWriteStepHook() = nullptr;

        EXPECT_TRUE(dialogs.allAnswered());
        EXPECT_EQ(count, c.count);
        const QMap<QString, QByteArray> files = FolderContents(user.path());
        const QMap<QString, QByteArray> pages = RecordPages(files);
        EXPECT_EQ(pages.size(), c.pages);
        for (auto it = pages.begin(); it != pages.end(); ++it)
            EXPECT_TRUE(it.value().contains(c.edition)) << it.key().toStdString();
        EXPECT_EQ(files.size(), pages.size()) << "nothing of the switch is left";
    }
}

} // namespace
