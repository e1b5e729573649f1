// Two programs storing one key at the same moment leave one record: the
// look-up of the key and the write of its record are one step that another
// program's save cannot slip into, and the second program is asked whether
// to overwrite the record the first has just stored.
//
// The moment is made, not hoped for: a session of the test holds the
// Databook busy (a file's write lock; a server's table locked against
// writers, as a long report would) while both writers press their save, and
// lets go only once both are seen waiting inside it.
#include "databook/ado_fields.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook_engines.h"
#include "support/talking_child.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace ff;
using namespace ff::test;

namespace {

// tests/programs/databook_writer as a child process.
class Writer : public TalkingChild {
public:
    Writer(const QString& book, const QString& key, const QString& price)
        : TalkingChild(QStringLiteral("databook_writer"), {book, key, price, QStringLiteral("yes")}), key_(key),
          price_(price)
    {
    }
    const QString& key() const { return key_; }
    const QString& price() const { return price_; }

private:
    QString key_;
    QString price_;
};

class OneRecordPerKey : public OnEachEngine {
protected:
    void holdBusy() { OnEachEngine::holdBusy(holder, book); }

    // How many writers wait inside their save: a file's writers say so; a
    // server shows its sessions' lock waits.
    int waiting(const std::vector<Writer*>& writers)
    {
        if (GetParam() == Engine::Sqlite) {
            int n = 0;
            for (Writer* w : writers)
                n += w->said(QStringLiteral("WAITING")) ? 1 : 0;
            return n;
        }
        return holder.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")).toInt();
    }

    QString book;
    DbConnection holder;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, OneRecordPerKey, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST_P(OneRecordPerKey, TwoProgramsStoringOneNewKeyAtOnceLeaveOneRecordAndTheLaterIsAsked)
{
    book = newDatabook();
    // The same listing, its key typed in another case by the second
    // appraiser: keys compare without case.
    Writer a(book, QStringLiteral("12 Elm St, Dover"), QStringLiteral("250000"));
    Writer b(book, QStringLiteral("12 elm st, dover"), QStringLiteral("262500"));
    ASSERT_TRUE(WaitFor([&] { return a.said(QStringLiteral("READY")) && b.said(QStringLiteral("READY")); }, 30000))
        << a.lines().join(u'\n').toStdString() << b.lines().join(u'\n').toStdString();

    holdBusy();
    a.go();
    WaitFor([&] { return waiting({&a, &b}) >= 1 || a.finished(); }, 20000);
    ASSERT_GE(waiting({&a, &b}), 1) << a.lines().join(u'\n').toStdString();
    b.go();
    WaitFor([&] { return waiting({&a, &b}) >= 2 || b.finished(); }, 20000);
    ASSERT_GE(waiting({&a, &b}), 2) << b.lines().join(u'\n').toStdString();
    holder.rollback();
    ASSERT_TRUE(WaitFor([&] { return a.finished() && b.finished(); }, 30000));

    EXPECT_EQ(count(book), 1);
    // The one that came second was asked about the record the first had
    // just stored, and said yes: its values stand.
    Writer* asked = !a.linesStarting(QStringLiteral("ASKED ")).isEmpty() ? &a : &b;
    Writer* first = asked == &a ? &b : &a;
    EXPECT_EQ(asked->linesStarting(QStringLiteral("ASKED ")),
              QStringList{QStringLiteral("Overwrite ") + asked->key() + QStringLiteral(",  Are you sure?")});
    EXPECT_TRUE(first->linesStarting(QStringLiteral("ASKED ")).isEmpty());
    for (Writer* w : {&a, &b}) {
        EXPECT_TRUE(w->linesStarting(QStringLiteral("MESSAGE ")).isEmpty()) << w->lines().join(u'\n').toStdString();
        EXPECT_EQ(w->lines().value(w->lines().size() - 1), QStringLiteral("SAVED"));
    }
    DataControl dc;
    connect(dc, book);
    SelectCompByKey(dc, QStringLiteral("12 ELM ST, DOVER"));
    ASSERT_EQ(dc.recordset().RecordCount(), 1);
    EXPECT_EQ(AdoGetTextByFieldName(dc, QStringLiteral("SELLINGPR")), asked->price());
}

TEST_P(OneRecordPerKey, ASaveKeptOutPastTheWaitSaysSoAndStoresNothing)
{
    book = newDatabook();
    DataControl dc;
    connect(dc, book);
    // Another program in the middle of its save of the same key, for longer
    // than a save waits.
    DbConnection other;
    other.openDataSource(book);
    other.beginWrite();
    other.holdKey(QStringLiteral("COMPS"), QStringLiteral("12 ELM ST, DOVER"));
    const FieldValueRows rows({{QStringLiteral("FRONT"), QString()},
                               {QStringLiteral("CENTRALKEY"), QStringLiteral("12 Elm St, Dover")}});
    bool saved = true;
    EXPECT_NO_THROW(saved = SaveDatabookGrid(dc, rows));
    other.rollback();
    EXPECT_FALSE(saved);
    EXPECT_EQ(count(book), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("The record of 12 ELM ST, DOVER could not be saved: ")))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].endsWith(QStringLiteral("The Databook was left as it was.")));
}

// On a server a save holds only its own key: keys that the look-up counts
// equal wait for each other, another key does not wait. So on a Databook
// made without the collation nocase, which compares keys as the
// database's own lower() folds them.
using ServerKeyHold = OnEachEngine;
INSTANTIATE_TEST_SUITE_P(Server, ServerKeyHold, ::testing::Values(Engine::Postgres), EngineName);

TEST_P(ServerKeyHold, KeysEqualWithoutCaseWaitForEachOtherAndOtherKeysGoOn)
{
    for (const QString& book : {newDatabook(), newServerDatabookWithoutNoCase()}) {
        DbConnection first;
        first.openDataSource(book);
        DbConnection observer;
        observer.openDataSource(book);
        const auto waits = [&] { return observer.scalar(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")).toInt(); };

        const struct {
            const char* held;
            const char* key;
            bool waits;
        } cases[] = {{"12 Elm St, Montréal", "12 ELM ST, MONTRÉAL", true},
                     {"12 Elm St, Montréal", " 12 elm st, montréal ", true},
                     {"12 Elm St, Montréal", "12 Elm St, Montreal", false},
                     {"12 Elm St, Montréal", "14 Elm St, Montréal", false},
                     {"9 Große Straße", "9 GROSSE STRASSE", true},
                     {"9 GROSSE STRASSE", "9 große straße", true},
                     {"9 GROẞE STRAẞE", "9 Große Straße", true},
                     {"1 ßßßßßßßßßß St", "1 SSSSSSSSSSSSSSSSSSSS ST", true},
                     {"9 Große Straße", "9 Grose Strase", false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(book.toStdString() + ": " + c.held + " / " + c.key);
            first.begin();
            first.holdKey(QStringLiteral("COMPS"), QString::fromUtf8(c.held));
            std::atomic<bool> done{false};
            QString failure;
            std::thread second([&] {
                try {
                    DbConnection db;
                    db.openDataSource(book);
                    db.begin();
                    db.holdKey(QStringLiteral("COMPS"), QString::fromUtf8(c.key));
                    db.rollback();
                } catch (const AppError& e) {
                    failure = e.description();
                }
                done = true;
            });
            if (c.waits) {
                EXPECT_TRUE(WaitFor([&] { return waits() == 1 || done; }, 8000));
                EXPECT_FALSE(done);
                first.commit();
            } else {
                EXPECT_TRUE(WaitFor([&] { return bool(done); }, 8000));
                first.commit();
            }
            second.join();
            EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
        }
    }
}

// A key taken in work that was undone (a savepoint rolled back: a mass
// transfer's look-up that failed) is let go by the server; held again
// later, it is taken again, not counted held, so another program stays out.
TEST_P(ServerKeyHold, AKeyTakenInUndoneWorkIsTakenAgainWhenHeldAgain)
{
    const QString book = newDatabook();
    DbConnection walk;
    walk.openDataSource(book);
    DbConnection other;
    other.openDataSource(book);
    const auto otherGetsIn = [&] {
        other.begin();
        const bool in = other.tryHoldKey(QStringLiteral("COMPS"), QStringLiteral("12 ELM ST"));
        other.rollback();
        return in;
    };

    walk.begin();
    walk.begin();
    ASSERT_TRUE(walk.tryHoldKey(QStringLiteral("COMPS"), QStringLiteral("12 Elm St")));
    EXPECT_FALSE(otherGetsIn());
    walk.rollback();
    EXPECT_TRUE(otherGetsIn());
    walk.holdKey(QStringLiteral("COMPS"), QStringLiteral("12 Elm St"));
    EXPECT_FALSE(otherGetsIn());
    walk.commit();
    EXPECT_TRUE(otherGetsIn());
}
