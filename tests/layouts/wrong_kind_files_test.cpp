// The program's own files, as something else than the program may leave
// them: a FIFO, a folder, a link (to a file outside the drive root, or to
// nowhere) at the name of the record pages' switch note, of a page's .part
// file, of the drive root's lock file or of the handed-over page's copy.
// The start, a split, a second start, pagelift's wake and the hand-over's
// copy each end in a moment (a FIFO holds none of them), write nothing
// outside the drive root, keep the record pages as they were and name the
// file in their message; the file itself is left as it was.
#include "common/app_error.h"
#include "common/files.h"
#include "common/program_instance.h"
#include "layouts/record_page_files.h"
#include "layouts/record_page_switch.h"
#include "layouts/record_pages.h"
#include "recording_page_view.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace ff;
using ff::test::FolderContents;
using ff::test::WriteFile;

namespace {

const QString kResults = QStringLiteral(FF_FIXTURES_DIR "/layouts/search_results.htm");
const QString kBreak = QStringLiteral("<HR CLASS=\"LISTING-BREAK\">");

// What stands at the program's file's name.
enum class Kind {
    Fifo,
    Folder,
    LinkOut,      // a symbolic link to a file outside the drive root
    DanglingLink, // a symbolic link to a name outside the drive root where nothing is
};

// What meets it.
enum class Step {
    Start,        // the start-up's settling of the record pages
    Split,        // a page split into record pages
    LockStart,    // a start taking the drive root's lock
    PageliftWake, // pagelift waking the running copy
    HandOverCopy, // pagelift copying the page it hands over
};

// Runs `step` on a thread of its own, waiting for it at most `bound`. A
// step still running then is held (by a FIFO): `release` lets it go, so the
// test ends, and false tells it was held.
bool EndsInTime(const std::function<void()>& step, const std::function<void()>& release,
                std::chrono::milliseconds bound = std::chrono::seconds(10))
{
    std::promise<void> done;
    std::future<void> ended = done.get_future();
    std::thread worker([&] {
        step();
        done.set_value();
    });
    const bool inTime = ended.wait_for(bound) == std::future_status::ready;
    while (ended.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        release();
        ended.wait_for(std::chrono::milliseconds(200));
    }
    worker.join();
    return inTime;
}

// Each file by its name, size and a digest of its content.
QStringList Listed(const QMap<QString, QByteArray>& files)
{
    QStringList listed;
    for (auto it = files.begin(); it != files.end(); ++it) {
        const QByteArray digest = QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1).toHex().left(8);
        listed << QStringLiteral("%1 %2 bytes %3").arg(it.key()).arg(it.value().size()).arg(QLatin1String(digest));
    }
    return listed;
}

// A writer and a reader for a FIFO, for a moment: lets go whatever waits on
// it to open, and gives a reader a line and then the end.
void OpenAndFeed(const QString& fifo)
{
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDWR | O_NONBLOCK);
    if (fd < 0)
        return;
    [[maybe_unused]] const ssize_t n = ::write(fd, "1\n", 2);
    ::close(fd);
}

class WrongKindFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A write to a FIFO whose reader has gone must fail, not end the test.
        previousPipeHandler_ = std::signal(SIGPIPE, SIG_IGN);
        ASSERT_TRUE(QDir().mkpath(user));
        // The record pages of an earlier split.
        ASSERT_EQ(SplitPages3(QStringLiteral("FILE:///") + kResults, kBreak, user), 3);
        WriteFile(outside.filePath(QStringLiteral("victim.htm")), "the user's own file\n");
    }
    void TearDown() override { std::signal(SIGPIPE, previousPipeHandler_); }

    QMap<QString, QByteArray> recordPages() const
    {
        QMap<QString, QByteArray> pages;
        const QMap<QString, QByteArray> files = FolderContents(user);
        for (auto it = files.begin(); it != files.end(); ++it)
            if (RecordPageNumber(it.key()) > 0)
                pages.insert(it.key(), it.value());
        return pages;
    }

    void make(Kind kind, const QString& path)
    {
        const QByteArray name = QFile::encodeName(path);
        switch (kind) {
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(name.constData(), 0600), 0);
            break;
        case Kind::Folder:
            ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
            break;
        case Kind::LinkOut:
            ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("victim.htm")), path));
            break;
        case Kind::DanglingLink:
            ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("made-through-a-link")), path));
            break;
        }
    }

    // What stands at the path now, by the same words.
    static std::optional<Kind> kindAt(const QString& path)
    {
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return std::nullopt;
        if (S_ISFIFO(info.st_mode))
            return Kind::Fifo;
        if (S_ISDIR(info.st_mode))
            return Kind::Folder;
        if (S_ISLNK(info.st_mode))
            return QFileInfo(path).exists() ? Kind::LinkOut : Kind::DanglingLink;
        return std::nullopt;
    }

    // Runs the step; what the user is told.
    QString run(Step step)
    {
        switch (step) {
        case Step::Start:
            try {
                SettleRecordPages(user);
                return {};
            } catch (const AppError& e) {
                return e.description();
            }
        case Step::Split: {
            test::ScriptedDialogs dialogs;
            dialogs.answer(Answer::Abort);
            SplitPages3(QStringLiteral("FILE:///") + kResults, kBreak, user);
            return dialogs.texts().join(QLatin1Char('\n'));
        }
        case Step::LockStart: {
            ProgramInstance start(QStringLiteral("Fferry"));
            start.anotherIsRunning();
            return start.refusalText();
        }
        case Step::PageliftWake:
            EXPECT_FALSE(WakeRunningInstance(QStringLiteral("Fferry"))) << "no copy runs for this drive root";
            return {};
        case Step::HandOverCopy:
            try {
                CopyFileWhole(kResults, user + QStringLiteral("/ViewSource.Htm"));
                return {};
            } catch (const AppError& e) {
                return e.description();
            }
        }
        return {};
    }

    test::TempDriveRoot root;
    const QString user = root.file(QStringLiteral("Fieldferry/User"));
    QTemporaryDir outside;

private:
    void (*previousPipeHandler_)(int) = SIG_DFL;
};

TEST_F(WrongKindFiles, NoneHoldsTheProgramLeadsItOutsideOrIsTakenForTheProgramsOwn)
{
    const QString note = QStringLiteral("Fieldferry/User/RecordPages.switch");
    const QString lock = QStringLiteral("fferry.running");
    const struct {
        Kind kind;
        QString name; // under the drive root
        Step step;
        bool named;   // the message names the file (pagelift's wake says nothing: the start it makes then does)
    } cases[] = {
        {Kind::Fifo, note, Step::Start, true},
        {Kind::Fifo, note, Step::Split, true},
        {Kind::Folder, note, Step::Start, true},
        {Kind::Folder, note, Step::Split, true},
        {Kind::DanglingLink, note, Step::Start, true},
        {Kind::DanglingLink, note, Step::Split, true},
        {Kind::LinkOut, note, Step::Start, true},
        {Kind::LinkOut, note, Step::Split, true},
        {Kind::LinkOut, QStringLiteral("Fieldferry/User/PAGE2.htm.part"), Step::Split, true},
        {Kind::DanglingLink, QStringLiteral("Fieldferry/User/PAGE1.htm.part"), Step::Split, true},
        {Kind::Fifo, QStringLiteral("Fieldferry/User/PAGE3.htm.part"), Step::Split, true},
        {Kind::Fifo, lock, Step::LockStart, true},
        {Kind::Fifo, lock, Step::PageliftWake, false},
        {Kind::LinkOut, lock, Step::LockStart, true},
        {Kind::DanglingLink, lock, Step::LockStart, true},
        {Kind::LinkOut, QStringLiteral("Fieldferry/User/ViewSource.Htm"), Step::HandOverCopy, true},
        {Kind::DanglingLink, QStringLiteral("Fieldferry/User/ViewSource.Htm"), Step::HandOverCopy, true},
    };
    const QStringList pagesBefore = Listed(recordPages());
    ASSERT_EQ(pagesBefore.size(), 3);
    const QStringList outsideBefore = Listed(FolderContents(outside.path()));
    for (const auto& c : cases) {
        const QString path = root.file(c.name);
        SCOPED_TRACE(testing::Message() << c.name.toStdString() << " as kind " << int(c.kind) << ", step "
                                        << int(c.step));
        make(c.kind, path);
        QString told;
        EXPECT_TRUE(EndsInTime([&] { told = run(c.step); }, [&] { OpenAndFeed(path); }))
            << "held by " << c.name.toStdString();

        if (c.named) {
            EXPECT_TRUE(told.contains(path)) << told.toStdString();
        }
        EXPECT_EQ(Listed(FolderContents(outside.path())), outsideBefore)
            << "nothing is written outside the drive root";
        EXPECT_EQ(Listed(recordPages()), pagesBefore);
        EXPECT_EQ(kindAt(path), c.kind) << "the file is left as it was";

        // Removed, as the message asks, it is in the way no more.
        if (c.kind == Kind::Folder)
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
        if (c.step == Step::Start || c.step == Step::Split) {
            EXPECT_EQ(run(c.step), QString());
        }
    }
}

// A user folder that is a link to a folder elsewhere: the record pages, their
// switch note and the copy of a handed-over page would all land there. Each
// step names the folder, writes nothing through it and leaves it as it is.
TEST_F(WrongKindFiles, AUserFolderThatLinksElsewhereIsNamedAndNothingIsWrittenThrough)
{
    const QString real = user + QStringLiteral(".real");
    ASSERT_TRUE(QDir().rename(user, real));
    ASSERT_TRUE(QFile::link(outside.path(), user));
    const QStringList outsideBefore = Listed(FolderContents(outside.path()));
    for (const Step step : {Step::Start, Step::Split, Step::HandOverCopy}) {
        SCOPED_TRACE(testing::Message() << "step " << int(step));
        const QString told = run(step);
        EXPECT_TRUE(told.contains(user + QStringLiteral(" is a symbolic link that Fieldferry did not make")))
            << told.toStdString();
        EXPECT_EQ(Listed(FolderContents(outside.path())), outsideBefore) << "nothing is written through the link";
        EXPECT_EQ(kindAt(user), Kind::LinkOut) << "the link is left as it was";
    }
    ASSERT_TRUE(QFile::remove(user));
    ASSERT_TRUE(QDir().rename(real, user));
    EXPECT_EQ(run(Step::Split), QString());
    EXPECT_EQ(run(Step::HandOverCopy), QString());
}

} // namespace
