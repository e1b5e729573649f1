/*
 * Tests how layout files are read into prompt collections: missing, empty, damaged or foreign
 * files, blank and repeated prompt names, cleaned parameter text, old schemas upgraded on load,
 * and importing a second layout. The LayoutLoad fixture builds its files in three ways. fromSql
 * runs a script into a new database, saved writes prompts through SaveLayoutFile, and exec runs
 * one statement on an existing file to plant rows or schema the saver never writes. Each test then
 * loads, checks the collection and the messages the fixture's dialogs recorded, and often compares
 * file hashes to show loading left the file as it was.
 */
#include "cells/cell_globals.h"
#include "databook/db_connection.h"
#include "layout_file_fixture.h"
#include "layout_samples.h"
#include "layouts/layout_globals.h"
#include "layouts/layout_import.h"
#include "layouts/layout_load.h"
#include "layouts/layout_save.h"
#include "layouts/layout_upgrade.h"
#include "support/scripted_dialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ff;

namespace {

// Adds file builders to LayoutFileFixture, whose dir holds each test's files and whose dialogs
// record what the loader shows.
class LayoutLoad : public test::LayoutFileFixture {
protected:
    // Creates the database `name` in dir and runs sqlFile in it, one statement per
    // semicolon-separated piece. A semicolon inside a quoted string in the script would split that
    // statement, so fixture scripts must not hold one.
    QString fromSql(const QString& name, const QString& sqlFile)
    {
        const QString file = dir.filePath(name);
        QFile f(sqlFile);
        // A failed open is only recorded as a failure; the loop below then reads nothing, and the
        // new file is left without tables.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        DbConnection db;
        db.createFile(file);
        for (const QString& s : QString::fromUtf8(f.readAll()).split(QLatin1Char(';'))) {
            QStringList lines;
            // Lines whose trimmed text starts with -- are dropped before the piece is run, so
            // comment lines never reach exec.
            for (const QString& l : s.split(QLatin1Char('\n')))
                if (!l.trimmed().startsWith(QStringLiteral("--")))
                    lines << l;
            // Pieces left blank are skipped. For example "\n-- header\n" keeps two empty lines
            // that join to nothing, and so does the text after the last semicolon. The statement
            // itself is run with its line breaks kept.
            if (!lines.join(QString()).trimmed().isEmpty())
                db.exec(lines.join(QLatin1Char('\n')));
        }
        return file;
    }

    // Writes prompts to a new layout in dir, with no profiles and the frames flag false, and
    // returns the path.
    QString saved(const QString& name, const std::shared_ptr<PromptCells>& prompts)
    {
        const QString file = dir.filePath(name);
        SaveLayoutFile(file, LayoutContent{prompts, nullptr, nullptr, false});
        return file;
    }

    // The connection is local, so it ends with the call, before the test opens or loads the file
    // again.
    static void exec(const QString& file, const QString& sql)
    {
        DbConnection db;
        db.openFile(file);
        db.exec(sql);
    }
};

} // namespace

// A directory, a missing path and a zero-byte file each leave the collection empty and show no
// dialog. The STALE entry added first shows that the loader clears what the collection held.
TEST_F(LayoutLoad, NoFileGivesAnEmptyCollectionQuietly)
{
    const QString zero = dir.filePath(QStringLiteral("zero.mdb"));
    // Opening for writing creates the file with zero bytes, and the temporary QFile closes it at
    // once.
    QFile(zero).open(QIODevice::WriteOnly);
    for (const QString& name : {QStringLiteral("."), dir.filePath(QStringLiteral("missing.mdb")), zero}) {
        auto cells = std::make_shared<PromptCells>();
        cells->Add(QStringLiteral("STALE"));
        LayoutFile2PromptCells2(cells, name);
        EXPECT_EQ(cells->Count(), 0) << name.toStdString();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Three raw rows follow the saved PRICE. The null name and the name of three blanks are dropped.
// 'price' is taken as the same prompt as PRICE, so its Data, second, replaces first, and its null
// Direction reads as 0.
TEST_F(LayoutLoad, BlankPromptsAreSkippedAndRepeatedNamesMerge)
{
    auto prompts = std::make_shared<PromptCells>();
    auto p = prompts->Add(QStringLiteral("PRICE"));
    p->Data = QStringLiteral("first");
    p->datacells()->Add(QStringLiteral("LISTPRICE"));
    const QString file = saved(QStringLiteral("merge.mdb"), prompts);
    exec(file, QStringLiteral("INSERT INTO PromptCells (PromptName, Data) VALUES (NULL, 'nameless')"));
    exec(file, QStringLiteral("INSERT INTO PromptCells (PromptName, Data) VALUES ('   ', 'blank')"));
    exec(file, QStringLiteral("INSERT INTO PromptCells (PromptName, Data, Direction) VALUES ('price', 'second', NULL)"));

    const auto loaded = Load(file);
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->itemnumber(1)->Data, QStringLiteral("second"));
    EXPECT_EQ(loaded->itemnumber(1)->Direction, 0);
    EXPECT_EQ(loaded->itemnumber(1)->datacells()->Count(), 1); // selected twice, not doubled
}

// char(1) inside a stored parameter becomes a space, so 'a', code 1, 'b' loads as "a b".
// Parameter2 keeps its three blanks, while a memo parameter of only blanks comes back empty.
TEST_F(LayoutLoad, ACharacterOfCodeOneInAParameterLoadsAsABlank)
{
    auto prompts = std::make_shared<PromptCells>();
    prompts->Add(QStringLiteral("P"))->rules()->Add(QStringLiteral("R"));
    const QString file = saved(QStringLiteral("codeone.mdb"), prompts);
    exec(file, QStringLiteral("UPDATE PromptRules SET Parameter1 = 'a' || char(1) || 'b', Parameter2 = '   ', ParameterMemo = '   '"));
    const auto r = Load(file)->itemnumber(1)->rules()->itemnumber(1);
    EXPECT_EQ(r->Parameter1, QStringLiteral("a b"));
    EXPECT_EQ(r->Parameter2, QStringLiteral("   "));
    EXPECT_EQ(r->ParameterMemo, QString());
}

// A text file named .mdb is no database. Loading gives no prompts and exactly one message that
// contains the path, and the unchanged hash shows the file was not rewritten.
TEST_F(LayoutLoad, AFileThatIsNoLayoutGivesAMessageAndNothing)
{
    const QString file = dir.filePath(QStringLiteral("x.mdb"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text\n");
    }
    const QByteArray before = test::FileHash(file);
    EXPECT_EQ(Load(file)->Count(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(file));
    EXPECT_EQ(test::FileHash(file), before);
}

// Layout files damaged on disk: one message naming the file, no prompts,
// no exception, and the file as it was.
TEST_F(LayoutLoad, ADamagedLayoutGivesAMessageAndNoPrompts)
{
    // Seed 30 fixes which random layout is saved; only its bytes matter once they are damaged
    // below.
    test::LayoutMaker make(30);
    const QString good = saved(QStringLiteral("good.mdb"), make.prompts());
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    QByteArray scrambled = whole;
    // From offset 4096 on, every seventh byte is replaced with a value that varies with its
    // position. The start of the file stays as saved, and only later content is damaged.
    for (qsizetype i = 4096; i < scrambled.size(); i += 7)
        scrambled[i] = static_cast<char>(0xA5 ^ (i & 0xFF));
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Two damages are tested: the first third of the file alone, and the whole file with scrambled
    // bytes. dialogs is cleared for each, so each must give exactly one message.
    for (const Case& c : {Case{"cut short", whole.left(whole.size() / 3)}, Case{"malformed pages", scrambled}}) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        const QString file = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".mdb"));
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.bytes);
        }
        // cells starts null, so the ASSERT_TRUE checks that the loader hands back an allocated
        // collection even on failure.
        std::shared_ptr<PromptCells> cells;
        EXPECT_NO_THROW(LayoutFile2PromptCells2(cells, file));
        ASSERT_TRUE(cells);
        EXPECT_EQ(cells->Count(), 0);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("The layout file %1 is damaged").arg(file)))
            << dialogs.messages()[0].toStdString();
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        // The bytes read back equal those written, so the loader neither repaired nor cut the
        // damaged file.
        EXPECT_EQ(after.readAll(), c.bytes);
    }
}

// A Databook or the link table chosen as a layout is not given the layout
// tables: it is named and left as it was.
TEST_F(LayoutLoad, AnotherProgramsDatabaseIsNotMadeIntoALayout)
{
    // The database has a COMPS table and no PromptCells table.
    const QString databook = dir.filePath(QStringLiteral("Databook.mdb"));
    {
        DbConnection db;
        db.createFile(databook);
        db.exec(QStringLiteral("CREATE TABLE COMPS (ADDRESS VARCHAR(100) COLLATE NOCASE, PRICE INTEGER)"));
        db.exec(QStringLiteral("INSERT INTO COMPS VALUES ('12 Elm St', 150000)"));
    }
    const QByteArray before = test::FileHash(databook);

    EXPECT_EQ(Load(databook)->Count(), 0);

    // The whole message is matched, so any change to its wording fails here.
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("The file %1 is not a layout file: it has no prompt table.  It was left as "
                                         "it is.").arg(databook)});
    EXPECT_EQ(test::FileHash(databook), before);
    // IsLayoutFile gives the same answer as the loader for a file without the prompt table.
    EXPECT_FALSE(IsLayoutFile(databook));
}

// An old layout on storage the program may not write still opens: it is
// upgraded in a copy, and the file is left as it is.
TEST_F(LayoutLoad, AReadOnlyOldLayoutLoadsAndStaysAsItIs)
{
    // old_layout.sql builds a layout in the older schema, holding the two prompts LISTPRICE and
    // SOLDPRICE.
    const QString file = fromSql(QStringLiteral("old.mdb"), QStringLiteral(FF_FIXTURES_DIR "/layouts/old_layout.sql"));
    // Only read bits are set for owner, group and others; no write bit remains.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QByteArray before = test::FileHash(file);

    const auto loaded = Load(file);

    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_EQ(loaded->Count(), 2);
    EXPECT_EQ(loaded->Item(QStringLiteral("LISTPRICE"))->Data, QStringLiteral("List Price:"));
    EXPECT_EQ(test::FileHash(file), before);
    // Only old.mdb is listed, hidden files included, so no working copy or side file was left in
    // the layout's folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("old.mdb")});
}

// Loading the writable old file returns its two prompts with their fields and rules. The queries
// at the end show that the file itself was rewritten to the current schema.
TEST_F(LayoutLoad, OldLayoutIsUpgradedOnLoadAndLoadsItsPrompts)
{
    const QString file = fromSql(QStringLiteral("old.mdb"), QStringLiteral(FF_FIXTURES_DIR "/layouts/old_layout.sql"));
    const auto loaded = Load(file);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_EQ(loaded->Count(), 2);
    const auto list = loaded->Item(QStringLiteral("LISTPRICE"));
    const auto sold = loaded->Item(QStringLiteral("SOLDPRICE"));
    ASSERT_TRUE(list && sold);
    EXPECT_EQ(list->Data, QStringLiteral("List Price:"));
    EXPECT_TRUE(list->Enabled);
    EXPECT_EQ(sold->Direction, 1);
    ASSERT_EQ(list->rules()->Count(), 1);
    EXPECT_EQ(list->rules()->itemnumber(1)->Parameter1, QStringLiteral(" - "));
    // The old rule of the cell PRICE served both prompts' PRICE cells; each
    // now owns its copy.
    for (const auto& p : {list, sold}) {
        const auto d = p->datacells()->Item(QStringLiteral("PRICE"));
        ASSERT_TRUE(d);
        ASSERT_EQ(d->rules()->Count(), 1);
        EXPECT_EQ(d->rules()->itemnumber(1)->Description, QStringLiteral("Numbers only"));
    }
    // SOLDPRICE's report cell SALEPRICE also keeps its one rule after the upgrade.
    EXPECT_EQ(sold->Orvcells()->Item(QStringLiteral("SALEPRICE"))->rules()->Count(), 1);

    DbConnection db;
    db.openFile(file);
    // Two DataRules rows now name a prompt, matching the two PRICE rule copies checked above.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM DataRules WHERE PromptName IS NOT NULL")).toInt(), 2);
    EXPECT_TRUE(db.tables().contains(QStringLiteral("Settings")));
    // The upgrade also added a Settings table and an OrvRow column to ORVCells.
    bool hasOrvRow = false;
    for (const ColumnInfo& c : db.columns(QStringLiteral("ORVCells")))
        hasOrvRow = hasOrvRow || c.name == u"OrvRow";
    EXPECT_TRUE(hasOrvRow);
}

// The PromptCells row means the loader has a prompt to read, but DataCells cannot be mended. The
// load must give up with no prompts and a single message that names the file.
TEST_F(LayoutLoad, SchemaTheUpgradeCannotMendIsTriedOnceThenReported)
{
    const QString file = saved(QStringLiteral("view.mdb"), std::make_shared<PromptCells>());
    exec(file, QStringLiteral("INSERT INTO PromptCells (PromptName) VALUES ('P')"));
    exec(file, QStringLiteral("DROP TABLE DataCells"));
    // A view in the table's place: the upgrade can neither add its fields nor make the table.
    exec(file, QStringLiteral("CREATE VIEW DataCells AS SELECT 1 AS Other"));
    auto cells = std::make_shared<PromptCells>();
    LayoutFile2PromptCells2(cells, file);
    EXPECT_EQ(cells->Count(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(file));
}

// A file just saved is already current, so the schema check must leave its bytes unchanged.
TEST_F(LayoutLoad, UpgradeOfACurrentLayoutChangesNothing)
{
    test::LayoutMaker make(7);
    const QString file = saved(QStringLiteral("current.mdb"), make.prompts());
    const QByteArray before = test::FileHash(file);
    AdoDBCheckSchema(file);
    EXPECT_EQ(test::FileHash(file), before);
    AdoDBCheckSchema(QStringLiteral("  ")); // nothing to do
}

// FileImport takes a function that returns the chosen path. A .txt gives the extension message; a
// zero-byte .mdb and an empty choice add no message. Each real import replaces gImportPromptCells
// with that file's prompts. gPromptCells stays the same object with its one prompt, and
// gCurrentLayoutFile stays empty.
TEST_F(LayoutLoad, ImportReadsBesideTheCurrentLayout)
{
    auto current = std::make_shared<PromptCells>();
    current->Add(QStringLiteral("MINE"));
    gPromptCells = current;
    auto first = std::make_shared<PromptCells>();
    first->Add(QStringLiteral("FIRST"));
    auto second = std::make_shared<PromptCells>();
    second->Add(QStringLiteral("SECOND"));
    const QString a = saved(QStringLiteral("a.mdb"), first);
    // Saving as B.MDB checks that the upper-case extension is accepted.
    const QString b = saved(QStringLiteral("B.MDB"), second);
    const QString txt = dir.filePath(QStringLiteral("sample.txt"));
    {
        QFile f(txt);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    const QString zero = dir.filePath(QStringLiteral("zero.mdb"));
    QFile(zero).open(QIODevice::WriteOnly);

    FileImport([&] { return txt; });
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Extension appears to be invalid.  Extension should be .mdb")});
    FileImport([&] { return zero; });
    FileImport([&] { return QString(); });
    EXPECT_EQ(dialogs.messages().size(), 1);

    FileImport([&] { return a; });
    ASSERT_EQ(gImportPromptCells->Count(), 1);
    EXPECT_EQ(gImportPromptCells->itemnumber(1)->Name.text(), QStringLiteral("FIRST"));
    FileImport([&] { return b; });
    ASSERT_EQ(gImportPromptCells->Count(), 1);
    EXPECT_EQ(gImportPromptCells->itemnumber(1)->Name.text(), QStringLiteral("SECOND"));
    EXPECT_EQ(gPromptCells.get(), current);
    EXPECT_EQ(gPromptCells->Count(), 1);
    EXPECT_TRUE(gCurrentLayoutFile.isEmpty());
    // The extension check ignores case: "x.Mdb" matches "MDB".
    EXPECT_TRUE(FileHasExtension(QStringLiteral("x.Mdb"), QStringLiteral("MDB")));
}
