/*
 * Tests choosing, adding and reading site links in a LayoutLinkTable kept in a temporary SQLite
 * file, and the table's rules for opening files. Site keys are matched without regard to case, and
 * the links column holds paths, each ended by CR LF. ScriptedPicker stands in for the user
 * choosing among several linked layouts, and ScriptedDialogs answers AddLayoutLink's questions.
 */
#include "layouts/layout_link_table.h"
#include "layouts/layout_links.h"
#include "layouts/layout_picker.h"
#include "common/app_error.h"

#include "recording_page_view.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace ff;
using ff::test::WriteFile;

namespace {

// Records each list offered and returns the preset answer; with keepAll set it returns the offered
// list as remaining, so nothing is struck.
class ScriptedPicker final : public LayoutPicker {
public:
    LayoutPick pick(const QStringList& entries) override
    {
        shown << entries;
        LayoutPick p = answer;
        if (keepAll)
            p.remaining = entries;
        return p;
    }
    QList<QStringList> shown;
    LayoutPick answer;
    bool keepAll = true;
};

class LayoutLinksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("LayoutLink.mdb"));
        // Passing true makes the database when the file is missing.
        table = std::make_unique<LayoutLinkTable>(path, true);
        ASSERT_TRUE(table->isOpen());
        existing = dir.filePath(QStringLiteral("comps.mdb"));
        // A real file, so existence checks on this path succeed.
        WriteFile(existing, "layout");
    }
    void site(const QString& key, const QString& links, const QString& pageBreak = {})
    {
        table->add(key, links);
        if (!pageBreak.isEmpty()) {
            // The table's add takes no page break, so it is written through a separate connection
            // named "raw". The handle is dropped before removeDatabase, as Qt requires for a
            // connection to be removed cleanly.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
            db.setDatabaseName(path);
            db.open();
            QSqlQuery q(db);
            q.prepare(QStringLiteral("UPDATE LayoutLink SET PageBreak = ? WHERE WebSite = ?"));
            q.addBindValue(pageBreak);
            q.addBindValue(key);
            q.exec();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("raw"));
        }
    }
    // The stored list exactly, CR LF ends included; used only for keys that were added.
    QString links(const QString& key) { return table->first(key)->layoutLinks; }

    QTemporaryDir dir;
    QString path, existing;
    std::unique_ptr<LayoutLinkTable> table;
    ScriptedPicker picker;
    test::ScriptedDialogs dialogs;
};

TEST_F(LayoutLinksTest, OneListedLayoutIsTakenWithoutAsking)
{
    site(QStringLiteral("WWW.A.COM"), QStringLiteral("/X/GONE.MDB\r\n"));
    site(QStringLiteral("WWW.B.COM"), existing + QStringLiteral("\r\n"));
    // With a layout current, the one entry is taken whether or not it exists.
    EXPECT_EQ(FindLayoutLink(*table, QStringLiteral(" www.a.com "), QStringLiteral("/cur.mdb"), picker),
              QStringLiteral("/X/GONE.MDB"));
    // Without one, an existing entry is taken...
    EXPECT_EQ(FindLayoutLink(*table, QStringLiteral("www.b.com"), QString(), picker), existing);
    EXPECT_TRUE(picker.shown.isEmpty());
    // ...and a missing one is shown, and nothing is taken.
    EXPECT_EQ(FindLayoutLink(*table, QStringLiteral("www.a.com"), QString(), picker), QString());
    // A missing sole entry with no layout current is offered to the picker; its empty choice gives
    // no layout, and the stored list stays as it was.
    EXPECT_EQ(picker.shown, QList<QStringList>{{QStringLiteral("/X/GONE.MDB")}});
    EXPECT_EQ(links(QStringLiteral("WWW.A.COM")), QStringLiteral("/X/GONE.MDB\r\n"));
}

TEST_F(LayoutLinksTest, NoUsableListGivesNoLayoutAndShowsNothing)
{
    // An empty list, a too-short one, an unknown key and an empty key all give nothing, even with
    // a layout current, and the picker is never shown.
    site(QStringLiteral("EMPTY.COM"), QString());
    site(QStringLiteral("SHORT.COM"), QStringLiteral("AB"));
    for (const char* key : {"EMPTY.COM", "SHORT.COM", "NONE.COM", ""})
        EXPECT_EQ(FindLayoutLink(*table, QString::fromUtf8(key), QStringLiteral("/cur.mdb"), picker), QString())
            << key;
    EXPECT_TRUE(picker.shown.isEmpty());
}

TEST_F(LayoutLinksTest, SeveralLayoutsAreChosenByTheUserAndTheListLeftIsStored)
{
    site(QStringLiteral("MLS.COM"), QStringLiteral("/L/ONE.MDB\r\n/L/TWO.MDB\r\n/L/THREE.MDB\r\n"));

    // The user strikes TWO and picks THREE; the list left is stored, each entry ended by CR LF.
    picker.keepAll = false;
    picker.answer = {{QStringLiteral("/L/ONE.MDB"), QStringLiteral("/L/THREE.MDB")}, QStringLiteral("/L/THREE.MDB")};
    EXPECT_EQ(FindLayoutLink(*table, QStringLiteral("mls.com"), QStringLiteral("/cur.mdb"), picker),
              QStringLiteral("/L/THREE.MDB"));
    EXPECT_EQ(picker.shown.back(),
              (QStringList{QStringLiteral("/L/ONE.MDB"), QStringLiteral("/L/TWO.MDB"), QStringLiteral("/L/THREE.MDB")}));
    EXPECT_EQ(links(QStringLiteral("MLS.COM")), QStringLiteral("/L/ONE.MDB\r\n/L/THREE.MDB\r\n"));

    // Cancel keeps the current layout; without one there is none.
    picker.answer = {{QStringLiteral("/L/ONE.MDB"), QStringLiteral("/L/THREE.MDB")}, QString()};
    EXPECT_EQ(FindLayoutLink(*table, QStringLiteral("mls.com"), QStringLiteral("/cur.mdb"), picker),
              QStringLiteral("/cur.mdb"));
    EXPECT_EQ(FindLayoutLink(*table, QStringLiteral("mls.com"), QString(), picker), QString());

    // Entries struck and then cancelled stay listed.
    picker.answer = {{QStringLiteral("/L/ONE.MDB")}, QString(), true};
    // A struck entry followed by a cancel returns the current layout and stores nothing.
    EXPECT_EQ(FindLayoutLink(*table, QStringLiteral("mls.com"), QStringLiteral("/cur.mdb"), picker),
              QStringLiteral("/cur.mdb"));
    EXPECT_EQ(links(QStringLiteral("MLS.COM")), QStringLiteral("/L/ONE.MDB\r\n/L/THREE.MDB\r\n"));
}

TEST_F(LayoutLinksTest, ALookupInsideAnotherTouchesNothing)
{
    site(QStringLiteral("MLS.COM"), QStringLiteral("/L/ONE.MDB\r\n/L/TWO.MDB\r\n"));
    // A lookup made while the picker is open returns the current layout without showing a picker
    // or writing; the outer lookup's answer and the stored list are unaffected.
    class NestingPicker final : public LayoutPicker {
    public:
        LayoutPick pick(const QStringList& entries) override
        {
            // A page event arriving while the dialog is open asks again.
            nested = FindLayoutLink(*table, QStringLiteral("MLS.COM"), QStringLiteral("/cur.mdb"), *this);
            return {entries, QStringLiteral("/L/TWO.MDB")};
        }
        LayoutLinkTable* table = nullptr;
        QString nested;
    } nesting;
    nesting.table = table.get();

    EXPECT_EQ(FindLayoutLink(*table, QStringLiteral("MLS.COM"), QString(), nesting), QStringLiteral("/L/TWO.MDB"));
    EXPECT_EQ(nesting.nested, QStringLiteral("/cur.mdb"));
    EXPECT_EQ(links(QStringLiteral("MLS.COM")), QStringLiteral("/L/ONE.MDB\r\n/L/TWO.MDB\r\n"));
}

TEST_F(LayoutLinksTest, AddingALinkAsksBeforeReplacingOrAddingASite)
{
    // The working list ends up holding the stored entries in order.
    QStringList working{QStringLiteral("OLD ENTRY")};

    // A new site: asked, and No leaves the table as it was.
    dialogs.answer(Answer::No);
    AddLayoutLink(*table, QStringLiteral("new.com"), QStringLiteral("/l/a.mdb"), working);
    EXPECT_EQ(table->count(QStringLiteral("NEW.COM")), 0);
    dialogs.answer(Answer::Yes);
    AddLayoutLink(*table, QStringLiteral("new.com"), QStringLiteral("/l/a.mdb"), working);
    EXPECT_EQ(links(QStringLiteral("NEW.COM")), QStringLiteral("/l/a.mdb\r\n"));

    // The same path again (in any case): nothing asked or changed.
    AddLayoutLink(*table, QStringLiteral("NEW.COM"), QStringLiteral("/L/A.mdb"), working);
    // A second path: "Replace"? No appends, Yes replaces.
    dialogs.answer(Answer::No);
    AddLayoutLink(*table, QStringLiteral("NEW.COM"), QStringLiteral("/l/b.mdb"), working);
    EXPECT_EQ(links(QStringLiteral("NEW.COM")), QStringLiteral("/l/a.mdb\r\n/l/b.mdb\r\n"));
    // A path of the list (even one ending another entry's text) is one entry.
    AddLayoutLink(*table, QStringLiteral("NEW.COM"), QStringLiteral("/l/b.mdb"), working);
    // With two entries listed, neither addition raises a box (the texts below show four in all);
    // "b.mdb" is its own entry, though it ends another path.
    AddLayoutLink(*table, QStringLiteral("NEW.COM"), QStringLiteral("b.mdb"), working);
    EXPECT_EQ(links(QStringLiteral("NEW.COM")), QStringLiteral("/l/a.mdb\r\n/l/b.mdb\r\nb.mdb\r\n"));
    EXPECT_EQ(working, (QStringList{QStringLiteral("/l/a.mdb"), QStringLiteral("/l/b.mdb"), QStringLiteral("b.mdb")}));

    site(QStringLiteral("ONE.COM"), QStringLiteral("/L/A.MDB\r\n"));
    dialogs.answer(Answer::Yes);
    // With one entry stored, Yes replaces it; the question quotes that entry as stored,
    // upper-case.
    AddLayoutLink(*table, QStringLiteral("one.com"), QStringLiteral("/l/z.mdb"), working);
    EXPECT_EQ(links(QStringLiteral("ONE.COM")), QStringLiteral("/l/z.mdb\r\n"));

    // Exactly these four boxes, in this order, each answered.
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("The Web Address NEW.COM was not found.  Add it now?"),
                           QStringLiteral("The Web Address NEW.COM was not found.  Add it now?"),
                           QStringLiteral("Replace /l/a.mdb with /l/b.mdb"),
                           QStringLiteral("Replace /L/A.MDB with /l/z.mdb")}));
    EXPECT_TRUE(dialogs.allAnswered());
}

TEST_F(LayoutLinksTest, KeysWithQuotesAndStarsAreDataNotSql)
{
    const QString odd = QStringLiteral("O'BRIEN*REALTY.COM");
    // The quote and the star are matched as plain characters; the page break is found by the
    // lower-case key and read back upper-cased.
    site(odd, QStringLiteral("/L/A.MDB\r\n"), QStringLiteral("<hr class='rec'>"));
    site(QStringLiteral("OTHER.COM"), QStringLiteral("/L/B.MDB\r\n"));
    EXPECT_EQ(FindLayoutLink(*table, odd, QStringLiteral("/c"), picker), QStringLiteral("/L/A.MDB"));
    EXPECT_EQ(ReadPageBreak(*table, odd.toLower()), QStringLiteral("<HR CLASS='REC'>"));
    EXPECT_EQ(ReadPageBreak(*table, QStringLiteral("OTHER.COM")), QString());
    // A key that looks like SQL matches no row and gives no page break.
    EXPECT_EQ(ReadPageBreak(*table, QStringLiteral("' OR 1=1 --")), QString());
}

// The link database is opened through the data layer's checks: a file that
// is no database is refused by name and left as it was; a missing or empty
// one is made only when asked to.
TEST(LayoutLinkFile, OpensOnlyDatabasesAndMakesOneWhenAsked)
{
    QTemporaryDir dir;
    const QString access = dir.filePath(QStringLiteral("LayoutLink.mdb"));
    // A file beginning with an Access database header, which the data layer must refuse.
    const QByteArray jet("\x00\x01\x00\x00Standard Jet DB\x00", 20);
    WriteFile(access, jet);
    try {
        LayoutLinkTable refused(access, true);
        ADD_FAILURE() << "an Access file was opened";
    } catch (const AppError& e) {
        // The refusal is AppError 3343 naming the file, and the file's bytes stay as they were.
        EXPECT_EQ(e.number(), 3343);
        EXPECT_TRUE(e.description().contains(access)) << e.description().toStdString();
    }
    QFile kept(access);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), jet);

    const QString missing = dir.filePath(QStringLiteral("none.mdb"));
    // Without the create flag a missing file is neither opened nor made.
    EXPECT_FALSE(LayoutLinkTable(missing).isOpen());
    EXPECT_FALSE(QFile::exists(missing));

    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    WriteFile(empty, "");
    {
        // An empty file with the create flag becomes a database, and its row stays after the table
        // is destroyed.
        LayoutLinkTable made(empty, true);
        ASSERT_TRUE(made.isOpen());
        made.add(QStringLiteral("www.a.com"), QStringLiteral("/L/A.MDB\r\n"));
    }
    LayoutLinkTable reopened(empty);
    ASSERT_TRUE(reopened.isOpen());
    EXPECT_EQ(reopened.count(QStringLiteral("WWW.A.COM")), 1);
}

} // namespace
