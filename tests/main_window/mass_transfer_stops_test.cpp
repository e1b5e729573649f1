// A mass transfer that ends before its last record page, on a Databook file
// and on a server: the session ends under it (a logout closes the Databook
// while the walk waits on something), or the Databook stands in its way.
// Whatever stops it keeps every record it stored and counted, throws
// nothing, and says in the program's own words what stood in the way.
#include "played_pages.h"

#include "common/dialog_results.h"
#include "databook/databook_save.h"
#include "databook/databook_engines.h"
#include "support/other_program_hold.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTimer>

#include <optional>

using namespace ff;
using namespace ff::test;

namespace {

class MassTransferStops : public OnEachEngine {
protected:
    void SetUp() override
    {
        OnEachEngine::SetUp();
        if (IsSkipped())
            return;
        ResetCellGlobals();
        book = newDatabook();
        connect(dc, book);
        ASSERT_TRUE(SaveCompRecord(dc, FieldValueRows({{QStringLiteral("CITY"), QStringLiteral("Old C")}}),
                                   QStringLiteral("3 CEDAR ST"), false));
    }
    void TearDown() override
    {
        dc.Close();
        ResetCellGlobals();
        OnEachEngine::TearDown();
    }

    // Every record as "<key>=<city>", by key, read on a connection of its
    // own: what was committed.
    QString records() const
    {
        QStringList out;
        for (const QString& line : dump(book)) {
            const auto field = [&](const char* name) {
                const QString start = QLatin1String(name) + QLatin1Char('=');
                for (const QString& part : line.split(QLatin1Char('|')))
                    if (part.startsWith(start))
                        return part.mid(start.size());
                return QString();
            };
            out << field("CENTRALKEY") + QLatin1Char('=') + field("CITY");
        }
        out.sort(Qt::CaseInsensitive);
        return out.join(QLatin1Char('|'));
    }

    const QList<Page> kFive{{QStringLiteral("1 Ash St"), QStringLiteral("Avon")},
                            {QStringLiteral("2 Birch St"), QStringLiteral("Bath")},
                            {QStringLiteral("3 Cedar St"), QStringLiteral("Crewe")},
                            {QStringLiteral("4 Dogwood St"), QStringLiteral("Derby")},
                            {QStringLiteral("5 Elm St"), QStringLiteral("Ely")}};
    QString book;
    DataControl dc;
};

INSTANTIATE_TEST_SUITE_P(Engines, MassTransferStops, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

// The session ends at a moment the walk lets events run: the shut-down
// closes the Databook (as the main window's does) and the window's host
// tells the walk to stop. Pages 1 and 2 are stored in the walk's batch,
// not yet committed (nothing waited in between); page 3's key is there
// already, so it is asked about.
TEST_P(MassTransferStops, TheSessionsEndKeepsEveryRecordStoredAndCountedAndThrowsNothing)
{
    const struct {
        const char* moment;
        int pagesShown;
        std::function<void(PlayedPages&, DataControl&)> endAt3;
    } cases[] = {
        {"at the progress step", 2,
         [](PlayedPages& pages, DataControl& databook) {
             pages.cancelAt = 3;
             pages.beforeProgress = [&pages, &databook](int n) {
                 if (n == 3) {
                     databook.Close();
                     pages.ended = true;
                 }
             };
         }},
        {"while the record page loads", 3,
         [](PlayedPages& pages, DataControl& databook) {
             pages.failShowingAt = 3;
             pages.whileShowing = [&pages, &databook](int n) {
                 if (n == 3) {
                     databook.Close();
                     pages.ended = true;
                 }
             };
         }},
        {"while the overwrite question waits", 3,
         [](PlayedPages& pages, DataControl& databook) {
             pages.answers = {kYesNoCancel};
             pages.onQuestion = [&pages, &databook] {
                 databook.Close();
                 pages.ended = true;
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        SetUp();
        PlayedPages pages(kFive);
        c.endAt3(pages, dc);
        MassTransferResult result;
        EXPECT_NO_THROW(result = MassFieldferry(pages, dc));
        EXPECT_EQ(result.added, 2);
        EXPECT_EQ(pages.shown.size(), c.pagesShown);
        EXPECT_EQ(records(), QStringLiteral("1 Ash St=Avon|2 Birch St=Bath|3 CEDAR ST=Old C"));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        TearDown();
    }
}

// Another program takes the Databook for writing while record page 3 loads
// and keeps it past the wait (a file's write lock; on a server its table
// locked against writers, as a long report of an office's own may): the
// walk stops there, says why in the program's words, never the engine's
// statement or code, and keeps the records before. (Page 3's record is
// there already: Yes, overwrite it.)
TEST_P(MassTransferStops, ADatabookKeptBusyPastTheWaitStopsTheWalkInTheProgramsWords)
{
    DbConnection other;
    PlayedPages pages(kFive);
    pages.answers = {kYesNoYes};
    pages.whileShowing = [&](int n) {
        if (n != 3)
            return;
        // The page's load lets events run: the batch commits.
        QCoreApplication::processEvents();
        holdBusy(other, book);
    };
    MassTransferResult result;
    EXPECT_NO_THROW(result = MassFieldferry(pages, dc));
    other.rollback();

    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(pages.shown, (QList<int>{1, 2, 3}));
    EXPECT_EQ(records(), QStringLiteral("1 Ash St=Avon|2 Birch St=Bath|3 CEDAR ST=Old C"));
    // A file's writer waits for the file before it looks a key up; a
    // server's save is kept out by the table's lock when it writes, and the
    // server names the session that holds it (this test's other one).
    const QString expected = GetParam() == Engine::Sqlite
        ? QStringLiteral("The record pages could not be saved: another program kept the Databook busy for longer "
                         "than Fieldferry waits for it \\(5 seconds\\); try again once it has let go of it.  The mass "
                         "transfer stopped there.")
        : QStringLiteral("The record of 3 CEDAR ST could not be saved: another program \\(Fieldferry of \\w+ on "
                         "127.0.0.1, since \\d\\d:\\d\\d\\) kept the Databook busy for longer than Fieldferry waits for it "
                         "\\(10 seconds\\); try again once it has let go of it.  The mass transfer stopped there.");
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(expected)).match(dialogs.messages().first()).hasMatch())
        << dialogs.messages().first().toStdString();
}

// Another program holds the Databook (the engine's shell in an EXCLUSIVE
// transaction, psql holding its table with LOCK TABLE ... IN ACCESS
// EXCLUSIVE MODE) from the moment record page 3 loads, and lets go after 2
// seconds, within the walk's wait: the walk waits for it and stores every
// page, saying nothing of it.
TEST_P(MassTransferStops, AHoldLetGoWithinTheWaitLetsTheWalkGoOn)
{
    std::optional<OtherProgramHold> other;
    QTimer letGo;
    letGo.setSingleShot(true);
    QObject::connect(&letGo, &QTimer::timeout, [&] { other->letGo(); });
    PlayedPages pages(kFive);
    pages.answers = {kYesNoYes};
    pages.whileShowing = [&](int n) {
        if (n != 3)
            return;
        // The page's load lets events run: the batch commits.
        QCoreApplication::processEvents();
        other.emplace(book);
        letGo.start(2000);
    };
    MassTransferResult result;
    EXPECT_NO_THROW(result = MassFieldferry(pages, dc));
    ASSERT_TRUE(other && other->held());
    other->end();

    EXPECT_FALSE(result.failed);
    EXPECT_EQ(result.added, 4);
    EXPECT_EQ(result.overwritten, 1);
    EXPECT_EQ(records(), QStringLiteral("1 Ash St=Avon|2 Birch St=Bath|3 Cedar St=Crewe|4 Dogwood St=Derby|5 Elm St=Ely"));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'|').toStdString();
}

} // namespace
