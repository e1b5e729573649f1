// A Databook file whose NOCASE indexes lie in an older folding's order (made
// before every spelling of "ss" was one key) when they cannot be rebuilt at
// its check (another program writing, a read-only file), and one that a
// program of an older folding opens after this build brought it up to date:
// no program looks a key up or files a record through an index in another
// folding's order. Every key is found by each of its spellings, W's saves
// leave one record a key, and the file stays sound.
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
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ff;
using namespace ff::test;

namespace {

// Keys about the one whose place moves ("9 GROẞE STRASSE": after "9 GROU
// LANE" in the older folding, between "9 GROSS ST" and "9 GROTTO WAY" now).
const QStringList kKeys{QString::fromUtf8("9 GROẞE STRASSE"), QStringLiteral("9 GROTTO WAY"),
                        QStringLiteral("9 GROSS ST"),         QStringLiteral("9 GROU LANE"),
                        QStringLiteral("HAMMER 3"),           QString::fromUtf8("12 RUE DE L'ÉCOLE")};
// Each a spelling a key is to be found by.
const QStringList kSpellings{QString::fromUtf8("9 GROẞE STRASSE"), QString::fromUtf8("9 Große Straße"),
                             QStringLiteral("9 grosse strasse"),   QStringLiteral("9 grotto way"),
                             QStringLiteral("9 Gross St"),         QStringLiteral("9 GROU LANE"),
                             QStringLiteral("hammer 3"),           QString::fromUtf8("12 rue de l'école")};

FieldValueRows KeyRows(const QString& key)
{
    return FieldValueRows({{QStringLiteral("FRONT"), QString()}, {QStringLiteral("CENTRALKEY"), key}});
}

class KeysOfAnOlderFolding : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetDatabookGlobals();
        book = dir.filePath(QStringLiteral("older.mdb"));
    }
    void TearDown() override { ResetDatabookGlobals(); }

    void expectEveryKeyFoundOnce(DataControl& dc)
    {
        for (const QString& spelling : kSpellings) {
            SCOPED_TRACE(spelling.toStdString());
            SelectCompByKey(dc, spelling);
            EXPECT_EQ(dc.recordset().RecordCount(), 1);
        }
    }
    QVariant pragma(const char* name)
    {
        DbConnection db;
        db.openFile(book);
        return db.scalar(QStringLiteral("PRAGMA %1").arg(QLatin1String(name)));
    }
    int count()
    {
        DbConnection db;
        db.openFile(book);
        return db.scalar(QStringLiteral("SELECT count(*) FROM COMPS")).toInt();
    }

    TempDriveRoot root;
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    QString book;
};

} // namespace

// Another program was writing when the Databook was checked: the check goes
// on at once without the rebuild and says nothing; until the first save
// rebuilds it, keys are looked up without its indexes; W's saves find every
// key in any spelling and ask before they overwrite it.
TEST_F(KeysOfAnOlderFolding, ABusyCheckPutsTheRebuildOffToTheFirstSaveAndEveryKeyIsFoundMeanwhile)
{
    WriteOlderDatabook(book, OlderFolding::CapitalSharpSAsSharpS, kKeys);
    OlderBuild writing(book, OlderFolding::EnginesOwn);
    ASSERT_EQ(writing.run(QStringLiteral("BEGIN IMMEDIATE")), QString());

    DataControl dc;
    Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
    ASSERT_TRUE(Check4NewListingFields(dc));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(pragma("user_version").toInt(), 0);
    expectEveryKeyFoundOnce(dc);
    ASSERT_EQ(writing.run(QStringLiteral("ROLLBACK")), QString());

    dialogs.answer(Answer::Yes).answer(Answer::Yes);
    ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(QString::fromUtf8("9 Große Straße"))));
    ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(QStringLiteral("9 Grotto Way"))));
    EXPECT_EQ(dialogs.texts(), (QStringList{QString::fromUtf8("Overwrite 9 Große Straße,  Are you sure?"),
                                            QStringLiteral("Overwrite 9 Grotto Way,  Are you sure?")}));
    EXPECT_EQ(count(), kKeys.size());
    EXPECT_EQ(pragma("integrity_check").toString(), QStringLiteral("ok"));
    EXPECT_EQ(pragma("user_version").toInt(), kNoCaseFolding);
    expectEveryKeyFoundOnce(dc);
}

// A read-only Databook cannot be brought up to date: the user is told so in
// the program's words, every key is still found, and a save is refused,
// saying why, with the file left as it was.
TEST_F(KeysOfAnOlderFolding, AReadOnlyDatabookIsToldAndReadWithoutItsIndexes)
{
    WriteOlderDatabook(book, OlderFolding::CapitalSharpSAsSharpS, kKeys);
    DataControl dc;
    Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
    dc.setMode(DataControl::kAdModeRead);
    ASSERT_TRUE(Check4NewListingFields(dc));
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("The Databook %1 was written by an older version of the "
                                                                "program and could not be brought up to date: ")
                                                     .arg(book)))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("looked up without its indexes")));
    dialogs.clear();
    expectEveryKeyFoundOnce(dc);

    QFile file(book);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    dialogs.answer(Answer::Yes);
    EXPECT_FALSE(SaveDatabookGrid(dc, KeyRows(QStringLiteral("1 NEW ST"))));
    EXPECT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(u'|').toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Once this build has brought a file up to date, a program of an older
// folding (an older build, the engine's own shell) may not add or re-key a
// record: it would store it without its fold. It is told why, and may still
// change the rest of a record or remove one. This build writes on.
TEST_F(KeysOfAnOlderFolding, AProgramOfAnOlderFoldingMayNotFileKeysInAFileBroughtUpToDate)
{
    {
        DbConnection db;
        db.createFile(book);
        WriteDatabookSchema(db);
        for (const QString& key : kKeys)
            db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS) VALUES (?, ?)"), {key, key});
    }
    for (const OlderFolding folding : {OlderFolding::EnginesOwn, OlderFolding::CapitalSharpSAsSharpS}) {
        SCOPED_TRACE(folding == OlderFolding::EnginesOwn ? "the engine's own" : "capital sharp s as sharp s");
        OlderBuild older(book, folding);
        const QString refused = QStringLiteral("a newer version of the program has brought this Databook up to date");
        for (const QString& sql :
             {QStringLiteral("INSERT INTO COMPS (CENTRALKEY) VALUES ('9 GROSSE STRASSE 2')"),
              QStringLiteral("INSERT INTO COMPS (CENTRALKEY) VALUES ('1 ELM ST')"),
              QStringLiteral("UPDATE COMPS SET CITY = 'Dover' WHERE CENTRALKEY = 'HAMMER 3'"),
              QStringLiteral("UPDATE COMPS SET CENTRALKEY = 'HAMMER 4' WHERE CENTRALKEY = 'HAMMER 3'")}) {
            SCOPED_TRACE(sql.toStdString());
            EXPECT_TRUE(older.run(sql).contains(refused)) << older.run(sql).toStdString();
        }
        EXPECT_EQ(older.run(QStringLiteral("UPDATE COMPS SET SELLINGPR = 1 WHERE CENTRALKEY = 'HAMMER 3'")), QString());
    }
    const QStringList removed{QStringLiteral("9 GROU LANE"), QStringLiteral("9 GROSS ST")};
    EXPECT_EQ(OlderBuild(book, OlderFolding::EnginesOwn).run(QStringLiteral("DELETE FROM COMPS WHERE CENTRALKEY = ?"), {removed[0]}),
              QString());
    EXPECT_EQ(OlderBuild(book, OlderFolding::CapitalSharpSAsSharpS)
                  .run(QStringLiteral("DELETE FROM COMPS WHERE CENTRALKEY = ?"), {removed[1]}),
              QString());
    DataControl dc;
    Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
    ASSERT_TRUE(Check4NewListingFields(dc));
    ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(QStringLiteral("1 Elm St"))));
    for (const QString& key : removed)
        ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(key)));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(count(), kKeys.size() + 1);
    EXPECT_EQ(pragma("integrity_check").toString(), QStringLiteral("ok"));
    expectEveryKeyFoundOnce(dc);
}

// A build of the previous mark (the same folding, which knows nothing of the
// folds) stores and re-keys records in a file this build brought up to date
// without a fold, and finds them by its own comparison; this build finds
// them by every spelling too, and W asks before it overwrites them.
TEST_F(KeysOfAnOlderFolding, ABuildOfThePreviousMarkStoresRecordsThisBuildFinds)
{
    {
        DbConnection db;
        db.createFile(book);
        WriteDatabookSchema(db);
    }
    DataControl dc;
    Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
    ASSERT_TRUE(Check4NewListingFields(dc));
    for (const QString& key : kKeys.mid(1))
        ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(key)));
    {
        // Its connection compares as this build's does, and writes as it did.
        DbConnection previous;
        previous.openFile(book);
        previous.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS) VALUES (?, ?)"), {kKeys[0], kKeys[0]});
        previous.exec(QStringLiteral("UPDATE COMPS SET CENTRALKEY = ? WHERE CENTRALKEY = ? COLLATE NOCASE"),
                      {QString::fromUtf8("3 HAMMERSTRAẞE"), QStringLiteral("hammer 3")});
        for (const QString& spelling : {QString::fromUtf8("9 Große Straße"), QStringLiteral("3 hammerstrasse")})
            EXPECT_EQ(previous.scalar(QStringLiteral("SELECT count(*) FROM COMPS WHERE CENTRALKEY = ? COLLATE NOCASE"), {spelling})
                          .toInt(),
                      1);
    }
    const QStringList spellings{QString::fromUtf8("9 Große Straße"), QStringLiteral("9 GROSSE STRASSE"),
                                QString::fromUtf8("3 Hammerstraße"), QStringLiteral("3 HAMMERSTRASSE")};
    for (const QString& spelling : spellings) {
        SCOPED_TRACE(spelling.toStdString());
        SelectCompByKey(dc, spelling);
        EXPECT_EQ(dc.recordset().RecordCount(), 1);
    }
    SelectCompByKey(dc, QStringLiteral("hammer 3"));
    EXPECT_EQ(dc.recordset().RecordCount(), 0);
    dialogs.answer(Answer::Yes).answer(Answer::Yes);
    ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(spellings[1])));
    ASSERT_TRUE(SaveDatabookGrid(dc, KeyRows(spellings[3])));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Overwrite 9 GROSSE STRASSE,  Are you sure?"),
                                            QStringLiteral("Overwrite 3 HAMMERSTRASSE,  Are you sure?")}));
    EXPECT_EQ(count(), kKeys.size());
    EXPECT_EQ(pragma("integrity_check").toString(), QStringLiteral("ok"));
}

// A file an earlier build of today's folding marked, without the guard,
// into which an older build then wrote a key out of order: its check
// rebuilds it and guards it.
TEST_F(KeysOfAnOlderFolding, AFileMarkedBeforeTheGuardIsRebuiltAndGuarded)
{
    {
        DbConnection db;
        db.createFile(book);
        WriteDatabookSchema(db);
        for (const QString& key : kKeys.mid(1))
            db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS) VALUES (?, ?)"), {key, key});
        const QStringList guards =
            db.scalar(QStringLiteral("SELECT group_concat(name, '|') FROM sqlite_master WHERE type = 'trigger' AND name LIKE ?"),
                      {QStringLiteral("%nocase_guard%")})
                .toString()
                .split(u'|', Qt::SkipEmptyParts);
        ASSERT_EQ(guards.size(), 3);
        for (const QString& guard : guards)
            db.exec(QStringLiteral("DROP TRIGGER %1").arg(DbConnection::quoted(guard)));
        db.exec(QStringLiteral("PRAGMA user_version = 1"));
    }
    {
        OlderBuild older(book, OlderFolding::CapitalSharpSAsSharpS);
        ASSERT_EQ(older.run(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, ADDRESS) VALUES (?, ?)"), {kKeys[0], kKeys[0]}),
                  QString());
    }
    DataControl dc;
    Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
    ASSERT_TRUE(Check4NewListingFields(dc));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(pragma("user_version").toInt(), kNoCaseFolding);
    EXPECT_EQ(pragma("integrity_check").toString(), QStringLiteral("ok"));
    expectEveryKeyFoundOnce(dc);
    OlderBuild older(book, OlderFolding::CapitalSharpSAsSharpS);
    EXPECT_NE(older.run(QStringLiteral("INSERT INTO COMPS (CENTRALKEY) VALUES ('1 ELM ST')")), QString());
}

// Two records the older folding let in as two keys ("ẞ" and "SS"; "É" and
// "é" under the engine's own folding) are one key now: the rebuild keeps
// both, makes a UNIQUE index over them again without UNIQUE (else it could
// not be rebuilt at all), and tells the user which keys to tidy.
TEST_F(KeysOfAnOlderFolding, KeysTheOlderFoldingHeldTwiceAreKeptAndNamed)
{
    const struct {
        OlderFolding folding;
        QStringList keys;
        QString named;
    } cases[] = {
        {OlderFolding::CapitalSharpSAsSharpS,
         {QStringLiteral("9 GROSSE STRASSE"), QString::fromUtf8("9 GROẞE STRASSE"), QStringLiteral("1 ELM ST")},
         QStringLiteral("9 GROSSE STRASSE (2 records)")},
        {OlderFolding::EnginesOwn,
         {QString::fromUtf8("12 rue de l'école"), QString::fromUtf8("12 RUE DE L'ÉCOLE"), QStringLiteral("1 ELM ST")},
         QString::fromUtf8("12 RUE DE L'ÉCOLE (2 records)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named.toStdString());
        dialogs.clear();
        QFile::remove(book);
        WriteOlderDatabook(book, c.folding, c.keys,
                           {QStringLiteral("CREATE UNIQUE INDEX COMPS_KEY_ONCE ON COMPS (CENTRALKEY)")});
        DataControl dc;
        Adoconnect(dc, QString(), book, QStringLiteral("COMPS"));
        ASSERT_TRUE(Check4NewListingFields(dc));
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(u'|').toStdString();
        EXPECT_TRUE(dialogs.messages()[0].contains(c.named)) << dialogs.messages()[0].toStdString();
        EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("Its index COMPS_KEY_ONCE no longer refuses")));
        EXPECT_EQ(count(), 3);
        EXPECT_EQ(pragma("integrity_check").toString(), QStringLiteral("ok"));
        EXPECT_EQ(pragma("user_version").toInt(), kNoCaseFolding);
        dc.Close();
    }
}
