// A Databook file beside the tools an office uses on it: the engine's own
// shell (a real sqlite3 process, as an office's IT runs it), its repairs
// (REINDEX, VACUUM), a removal of records through it, and a backup copied
// over the file while the program has it open. The shell calls the file
// sound, and the program then finds every key by each of its spellings and
// W stores no second record of one.
#include "databook/ado_connect.h"
#include "databook/ado_fields.h"
#include "databook/data_control.h"
#include "databook/databook_check.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook/databook_target.h"
#include "databook/nocase_collation.h"
#include "older_databook.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

namespace {

// Keys with "ß", "ẞ", "ss" and plain letters, each stored once, and the
// spellings each is to be found by.
struct Key {
    QString stored;
    QStringList spellings;
};
const QList<Key> kKeys{
    {QString::fromUtf8("9 GROẞE STRASSE"), {QString::fromUtf8("9 Große Straße"), QStringLiteral("9 grosse strasse")}},
    {QString::fromUtf8("7 ẞẞ WEG"), {QString::fromUtf8("7 ßß Weg"), QStringLiteral("7 SSSS WEG")}},
    {QString::fromUtf8("4 Fußweg"), {QString::fromUtf8("4 FUẞWEG"), QStringLiteral("4 FUSSWEG")}},
    {QStringLiteral("5 GROSS ST"), {QString::fromUtf8("5 Groß St"), QStringLiteral("5 gross st")}},
    {QStringLiteral("9 GROTTO WAY"), {QStringLiteral("9 grotto way")}},
    {QString::fromUtf8("12 RUE DE L'ÉCOLE"), {QString::fromUtf8("12 rue de l'école")}},
};

QStringList StoredKeys()
{
    QStringList out;
    for (const Key& key : kKeys)
        out << key.stored;
    return out;
}

FieldValueRows KeyRows(const QString& key)
{
    return FieldValueRows({{QStringLiteral("FRONT"), QString()}, {QStringLiteral("CENTRALKEY"), key}});
}

// What the stock shell prints for `sql` on `book` (its errors after its
// output); the test fails where it does not run or end.
QString Shell(const QString& book, const QString& sql)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {book, sql});
    const bool ended = shell.waitForFinished(60000);
    EXPECT_TRUE(ended) << "sqlite3 " << sql.toStdString();
    if (!ended) {
        shell.kill();
        shell.waitForFinished(5000);
    }
    return QString::fromUtf8(shell.readAllStandardOutput() + shell.readAllStandardError()).trimmed();
}

// As cp and mv put a backup in a file's place: the copy written to a name
// of its own, then renamed over the file.
void RenameOver(const QString& file, const QByteArray& copy)
{
    const QString written = file + QStringLiteral(".new");
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(copy), copy.size());
    f.close();
    ASSERT_EQ(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(file).constData()), 0);
}

class DatabookBesideTheShell : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDatabookGlobals();
        book = dir.filePath(QStringLiteral("book.mdb"));
    }
    void TearDown() override { ResetDatabookGlobals(); }

    // A Databook the program made, its keys stored by W.
    void makeBook(DataControl& dc)
    {
        WriteDatabookTemplate(book);
        open(dc);
        for (const Key& key : kKeys)
            ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(key.stored)));
        ASSERT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    }
    void open(DataControl& dc)
    {
        Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
        ASSERT_TRUE(Check4NewListingFields(dc));
    }
    int found(DataControl& dc, const QString& spelling)
    {
        SelectCompByKey(dc, spelling);
        return dc.recordset().RecordCount();
    }
    // Every key of `keys` is found once by each of its spellings.
    void expectFoundOnce(DataControl& dc, const QList<Key>& keys)
    {
        for (const Key& key : keys)
            for (const QString& spelling : QStringList{key.stored} + key.spellings) {
                SCOPED_TRACE(spelling.toStdString());
                EXPECT_EQ(found(dc, spelling), 1);
            }
    }
    // W of each key in another spelling: each is asked about and
    // overwritten, none stored twice.
    void expectSavedOverEach(DataControl& dc, const QList<Key>& keys)
    {
        const int before = count();
        for (const Key& key : keys) {
            SCOPED_TRACE(key.stored.toStdString());
            dialogs.clear();
            dialogs.answer(Answer::Yes);
            ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(key.spellings[0])));
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Overwrite %1,  Are you sure?").arg(key.spellings[0])});
        }
        EXPECT_EQ(count(), before);
    }
    int count()
    {
        DbConnection db;
        db.openFile(book);
        return db.scalar(QStringLiteral("SELECT count(*) FROM COMPS")).toInt();
    }
    QByteArray bytes()
    {
        QFile f(book);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // As cp puts a file back: the same file, written over.
    void putBack(const QByteArray& copy)
    {
        QFile f(book);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(copy), copy.size());
    }

    TempDriveRoot root;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QString book;
};

} // namespace

// The shell calls a Databook the program made sound, and again after its
// REINDEX and VACUUM, which leave the program's look-ups and W as they were
// (run while the program has the file open).
TEST_F(DatabookBesideTheShell, AFileTheProgramMadeIsSoundToTheShellBeforeAndAfterItsRepairs)
{
    DataControl dc;
    makeBook(dc);
    for (const QString& repair : {QString(), QStringLiteral("REINDEX"), QStringLiteral("VACUUM"),
                                  QStringLiteral("REINDEX; VACUUM; REINDEX NOCASE")}) {
        SCOPED_TRACE(repair.toStdString());
        if (!repair.isEmpty()) {
            ASSERT_EQ(Shell(book, repair), QString());
        }
        EXPECT_EQ(Shell(book, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        expectFoundOnce(dc, kKeys);
        expectSavedOverEach(dc, kKeys);
        EXPECT_EQ(Shell(book, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    }
}

// A file an older version wrote (under an older folding, or ordered by this
// folding as the previous version left it) is sound to the shell once the
// program has brought it up to date at its check.
TEST_F(DatabookBesideTheShell, AFileTheProgramRebuiltIsSoundToTheShell)
{
    const QStringList stored = StoredKeys();
    const struct {
        const char* made;
        std::function<void()> write;
    } cases[] = {
        {"under the engine's own folding", [&] { WriteOlderDatabook(book, OlderFolding::EnginesOwn, stored); }},
        {"as the previous version left it",
         [&] {
             DbConnection db;
             db.createFile(book);
             for (const QString& statement : DatabookSchemaStatements())
                 db.exec(statement);
             for (const QString& key : stored)
                 db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS) VALUES (?, ?)"), {key, key});
             db.exec(QStringLiteral("PRAGMA user_version = 2"));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.made);
        QFile::remove(book);
        c.write();
        DataControl dc;
        open(dc);
        EXPECT_EQ(Shell(book, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(Shell(book, QStringLiteral("VACUUM; PRAGMA integrity_check")), QStringLiteral("ok"));
        expectFoundOnce(dc, kKeys);
        expectSavedOverEach(dc, kKeys);
        dc.Close();
    }
}

// An office removes records through the shell, as a database browser
// would: the one it wants of a key stored twice, and wrong ones. The file
// stays sound; the rest are found, W stores a removed key anew without a
// question and asks about a kept one. The shell still may not add a record
// or re-key one; it may change any other field.
TEST_F(DatabookBesideTheShell, AnOfficeRemovesRecordsThroughTheShell)
{
    DataControl dc;
    makeBook(dc);
    ASSERT_EQ(Shell(book, QString::fromUtf8("DELETE FROM COMPS WHERE CENTRALKEY IN ('9 GROẞE STRASSE', '4 Fußweg', "
                                            "'5 GROSS ST')")),
              QString());
    EXPECT_EQ(Shell(book, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    const QList<Key> removed{kKeys[0], kKeys[2], kKeys[3]};
    const QList<Key> kept{kKeys[1], kKeys[4], kKeys[5]};
    for (const Key& key : removed)
        EXPECT_EQ(found(dc, key.spellings[0]), 0) << key.stored.toStdString();
    expectFoundOnce(dc, kept);
    expectSavedOverEach(dc, kept);
    dialogs.clear();
    for (const Key& key : removed)
        ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(key.spellings[0])));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    expectFoundOnce(dc, kKeys);
    EXPECT_EQ(count(), kKeys.size());

    const QString refused = QStringLiteral("a newer version of the program has brought this Databook up to date");
    EXPECT_TRUE(Shell(book, QStringLiteral("INSERT INTO COMPS (CENTRALKEY) VALUES ('1 ELM ST')")).contains(refused));
    EXPECT_TRUE(Shell(book, QStringLiteral("UPDATE COMPS SET CENTRALKEY = '2 ELM ST' WHERE CENTRALKEY = '9 GROTTO WAY'"))
                    .contains(refused));
    EXPECT_EQ(Shell(book, QStringLiteral("UPDATE COMPS SET SELLINGPR = 1 WHERE CENTRALKEY = '9 GROTTO WAY'")), QString());
    EXPECT_EQ(Shell(book, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    expectFoundOnce(dc, kKeys);
}

// The records an older folding stored twice under two spellings of one key
// are named at the rebuild; the office removes the one it does not want
// through the shell, and the key is one record again.
TEST_F(DatabookBesideTheShell, AKeyStoredTwiceIsTidiedThroughTheShell)
{
    WriteOlderDatabook(book, OlderFolding::CapitalSharpSAsSharpS,
                       {QStringLiteral("9 GROSSE STRASSE"), QString::fromUtf8("9 GROẞE STRASSE"), QStringLiteral("9 GROTTO WAY")});
    DataControl dc;
    open(dc);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("9 GROSSE STRASSE (2 records)")));
    EXPECT_EQ(found(dc, QString::fromUtf8("9 Große Straße")), 2);
    ASSERT_EQ(Shell(book, QString::fromUtf8("DELETE FROM COMPS WHERE CENTRALKEY = '9 GROẞE STRASSE'")), QString());
    EXPECT_EQ(Shell(book, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    EXPECT_EQ(found(dc, QString::fromUtf8("9 Große Straße")), 1);
    dialogs.clear();
    expectSavedOverEach(dc, {{QStringLiteral("9 GROSSE STRASSE"), {QString::fromUtf8("9 GROẞE STRASSE")}},
                             {QStringLiteral("9 GROTTO WAY"), {QStringLiteral("9 Grotto Way")}}});
    EXPECT_EQ(count(), 2);
}

// A backup copied over the file while the program has it open: of this
// version, or of one an older version wrote. The program finds what the
// copy holds and nothing since, W asks about the copy's keys and stores the
// rest once, and the file is sound to the shell afterwards.
TEST_F(DatabookBesideTheShell, ACopyPutBackWhileTheProgramIsOpenIsReadAsItIs)
{
    const QStringList stored = StoredKeys();
    const struct {
        const char* copy;
        std::function<QByteArray()> write;
    } cases[] = {
        {"of this version",
         [&] {
             DataControl maker;
             makeBook(maker);
             maker.Close();
             return bytes();
         }},
        {"of an older folding",
         [&] {
             WriteOlderDatabook(book, OlderFolding::CapitalSharpSAsSharpS, stored);
             return bytes();
         }},
    };
    const Key added{QStringLiteral("1 NEW ST"), {QStringLiteral("1 new st")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copy);
        QFile::remove(book);
        const QByteArray copy = c.write();
        QFile::remove(book);
        DataControl dc;
        makeBook(dc);
        ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(added.stored)));
        expectFoundOnce(dc, kKeys + QList<Key>{added});

        putBack(copy);
        EXPECT_EQ(found(dc, added.stored), 0);
        expectFoundOnce(dc, kKeys);
        expectSavedOverEach(dc, kKeys);
        dialogs.clear();
        ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(added.spellings[0])));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        EXPECT_EQ(count(), kKeys.size() + 1);
        expectFoundOnce(dc, kKeys + QList<Key>{added});
        EXPECT_EQ(Shell(book, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        dc.Close();
    }
}

// A backup put in the Databook file's place while the program has it open,
// between two W's: renamed over it (as rsync and restore tools put one
// back), or the file deleted and the copy written anew. The next look-up and
// W use the file at the name: the key only the replaced file held is found
// no more and W stores it without a question, W asks about the copy's keys.
// A name that holds no file yet is said to hold none (no file is made
// there), never that the file cannot be written.
TEST_F(DatabookBesideTheShell, AFileReplacedUnderItsNameIsWhatTheNextLookUpAndWUse)
{
    const Key added{QStringLiteral("1 NEW ST"), {QStringLiteral("1 new st")}};
    enum Way { RenamedOver, DeletedAndWrittenAnew, DeletedOnly };
    const struct {
        const char* name;
        Way way;
    } cases[] = {
        {"renamed over it", RenamedOver},
        {"deleted and written anew", DeletedAndWrittenAnew},
        {"deleted, nothing there yet", DeletedOnly},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        QFile::remove(book);
        DataControl dc;
        makeBook(dc);
        const QByteArray backup = bytes();
        ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(added.stored)));
        ASSERT_EQ(found(dc, added.stored), 1);

        if (c.way == RenamedOver) {
            RenameOver(book, backup);
        } else {
            ASSERT_TRUE(QFile::remove(book));
            if (c.way == DeletedAndWrittenAnew)
                putBack(backup);
        }
        dialogs.clear();
        if (c.way == DeletedOnly) {
            EXPECT_FALSE(SaveDatabookGrid(dc, KeyRows(added.spellings[0])));
            EXPECT_EQ(dialogs.messages(),
                      QStringList{QStringLiteral("The record of 1 NEW ST could not be saved: Could not find file "
                                                 "'%1'.  The Databook was left as it was.")
                                      .arg(book)});
            EXPECT_FALSE(QFile::exists(book));
            continue;
        }
        EXPECT_EQ(found(dc, added.stored), 0);
        expectFoundOnce(dc, kKeys);
        ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(added.spellings[0])));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
        expectSavedOverEach(dc, kKeys);
        EXPECT_EQ(count(), kKeys.size() + 1);
        expectFoundOnce(dc, kKeys + QList<Key>{added});
        EXPECT_EQ(Shell(book, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        dc.Close();
    }
}

// A copy renamed over the file in the middle of W's save, once the save has
// taken the file's lock and before it writes: the engine refuses to write
// into the file that was there. W says what happened and that nothing was
// saved; W again stores the record in the file at the name.
TEST_F(DatabookBesideTheShell, AFileReplacedInTheMiddleOfWsSaveIsToldAndWAgainSavesThere)
{
    DataControl dc;
    makeBook(dc);
    // Grid rows that put a copy of the file in its place the first time
    // they are read inside the save's transaction.
    class RowsThatReplaceTheFile final : public DatabookGridRows {
    public:
        RowsThatReplaceTheFile(const FieldValueRows& rows, DataControl& dc, QString book, QByteArray copy)
            : rows_(rows), dc_(dc), book_(std::move(book)), copy_(std::move(copy))
        {
        }
        int rowCount() const override { return rows_.rowCount(); }
        QString fieldName(int row) const override { return rows_.fieldName(row); }
        QString valueToSave(int row) const override
        {
            if (!replaced_ && dc_.connection().transactionDepth() > 0) {
                replaced_ = true;
                RenameOver(book_, copy_);
            }
            return rows_.valueToSave(row);
        }

    private:
        const FieldValueRows& rows_;
        DataControl& dc_;
        QString book_;
        QByteArray copy_;
        mutable bool replaced_ = false;
    };
    const FieldValueRows rows = KeyRows(QStringLiteral("1 New St"));
    dialogs.clear();
    EXPECT_FALSE(SaveDatabookGrid(dc, RowsThatReplaceTheFile(rows, dc, book, bytes())));
    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("The record of 1 NEW ST could not be saved: another program put another file "
                                         "in the Databook file's place meanwhile.  The Databook was left as it was.")});
    EXPECT_EQ(count(), kKeys.size());

    dialogs.clear();
    ASSERT_TRUE(SaveDatabookGrid(dc, rows));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(count(), kKeys.size() + 1);
    expectFoundOnce(dc, kKeys);
    EXPECT_EQ(Shell(book, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

// A key, an address and a city are looked up through the index of their
// folds, on a file the shell has compacted too; a file whose mark is older
// (a copy put back) is read without its indexes.
TEST_F(DatabookBesideTheShell, TextsAreLookedUpThroughTheIndexesOfTheirFolds)
{
    DataControl dc;
    makeBook(dc);
    ASSERT_EQ(Shell(book, QStringLiteral("VACUUM")), QString());
    DbConnection db;
    db.openFile(book);
    const auto plan = [&](const QString& column) {
        QVariantList values;
        QString where = db.textEquals(QStringLiteral("COMPS"), column, QString::fromUtf8("9 Große Straße"), values);
        QSqlQuery q(db.database());
        EXPECT_TRUE(q.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM COMPS WHERE ") + where));
        for (const QVariant& v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec());
        QString out;
        while (q.next())
            out += q.value(3).toString() + QLatin1Char('\n');
        return out;
    };
    for (const char* column : {"CENTRALKEY", "ADDRESS", "CITY"}) {
        SCOPED_TRACE(column);
        const QString shown = plan(QLatin1String(column));
        EXPECT_TRUE(shown.contains(QStringLiteral("USING INDEX COMPS_%1 (%1_FOLD=?)").arg(QLatin1String(column))))
            << shown.toStdString();
    }
    db.exec(QStringLiteral("PRAGMA user_version = 2"));
    EXPECT_FALSE(plan(QStringLiteral("CENTRALKEY")).contains(QStringLiteral("INDEX")));
}

// A look-up on one connection of the program keeps the lock another of its
// connections holds on the file: no other program writes under it.
TEST_F(DatabookBesideTheShell, ALookUpLeavesTheLockAnotherConnectionHolds)
{
    DataControl dc;
    makeBook(dc);
    DbConnection writer;
    writer.openFile(book);
    writer.beginWrite();
    EXPECT_EQ(found(dc, kKeys[0].stored), 1);
    EXPECT_EQ(found(dc, kKeys[1].spellings[0]), 1);
    EXPECT_TRUE(Shell(book, QStringLiteral("PRAGMA busy_timeout = 0; BEGIN IMMEDIATE; ROLLBACK;"))
                    .contains(QLatin1String("database is locked")));
    writer.rollback();
    dc.Close();
}
