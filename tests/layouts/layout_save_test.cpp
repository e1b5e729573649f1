/*
 * Checks how a layout's prompt, data and ORV cells and their rules are written to a layout
 * database file, and how the save command handles replacing, naming and failed writes. Each test
 * builds a PromptCells tree in memory and writes it with SaveLayoutFile or the FileSave command.
 * It then reads the file back either one SQL value at a time through Value or whole through Load.
 * FileSave takes its file names from a lambda that pops a list, so a test can see how often the
 * name was asked for, while the scripted dialogs record each question and message. Tests that need
 * a killed save or an unprivileged user drive a separate child program and compare file hashes
 * before and after.
 */
#include "cells/cell_globals.h"
#include "databook/db_connection.h"
#include "layout_file_fixture.h"
#include "layout_samples.h"
#include "layouts/layout_globals.h"
#include "layouts/layout_load.h"
#include "layouts/layout_save.h"
#include "support/scripted_dialogs.h"
#include "support/temp_drive_root.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ff;

namespace {

class LayoutSave : public test::LayoutFileFixture {
protected:
    // A small layout: `count` prompts "OLD1".. each with one data cell.
    static LayoutContent Sample(int count, const QString& stem = QStringLiteral("OLD"))
    {
        // Each prompt is named stem plus its 1-based number, so Sample(2) gives OLD1 and OLD2.
        auto prompts = std::make_shared<PromptCells>();
        for (int i = 1; i <= count; ++i) {
            auto p = prompts->Add(stem + QString::number(i));
            p->Data = QStringLiteral("Label %1").arg(i);
            // Each data cell also stores its owning prompt's name in PromptCellName, linking the
            // cell back to its prompt.
            auto d = p->datacells()->Add(QStringLiteral("ADDRESS"));
            d->TargetField = QStringLiteral("ADDRESS");
            d->PromptCellName = p->Name.text();
        }
        // Both profile collections are empty, and the last field is true, the same value the
        // empty-layout test saves before expecting ReadLayoutContainsFrames to be true.
        return {prompts, std::make_shared<ProfileCells>(), std::make_shared<ProfileCells>(), true};
    }

    // Opens a new connection for every query, so each check reads what is on disk rather than any
    // state kept from the save.
    static QVariant Value(const QString& file, const QString& sql, const QVariantList& values = {})
    {
        DbConnection db;
        db.openFile(file);
        return db.scalar(sql, values);
    }
};

} // namespace

// The expected values show that Description is trimmed while Parameter1 is stored untouched, and
// that the prompt-rule key is the prompt name followed by the rule name: LISTPRICE + CUT.
TEST_F(LayoutSave, StoredFormOfNamesTextsAndKeys)
{
    auto prompts = std::make_shared<PromptCells>();
    auto p = prompts->Add(QStringLiteral("LISTPRICE"));
    auto r = p->rules()->Add(QStringLiteral("CUT"));
    r->Description = QStringLiteral(" X ");
    r->Parameter1 = QStringLiteral(" - ");
    // 4 + 45 + 4 = 53 characters. The stored value is cut to 50 characters, "ABCD", 45 x's and a
    // blank, and the trailing blank is then trimmed, leaving 49.
    p->FontSize = QStringLiteral("ABCD") + QString(45, QLatin1Char('x')) + QStringLiteral(" DEF"); // 53 characters
    auto d = p->datacells()->Add(QStringLiteral("PRICE"));
    d->rules()->Add(QStringLiteral(""));                  // a rule without a name
    p->Orvcells()->Add(QStringLiteral("SALEPRICE"))->rules()->Add(QStringLiteral(""));
    const QString file = dir.filePath(QStringLiteral("site.mdb"));
    SaveLayoutFile(file, LayoutContent{prompts, nullptr, nullptr, false});

    EXPECT_EQ(Value(file, QStringLiteral("SELECT description || '|' || Parameter1 || '|' || PromptNameRuleName FROM PromptRules")).toString(),
              QStringLiteral("X| - |LISTPRICECUT"));
    EXPECT_EQ(Value(file, QStringLiteral("SELECT FontSize FROM PromptCells")).toString(),
              QStringLiteral("ABCD") + QString(45, QLatin1Char('x'))); // cut at 50, the blank left at the cut trimmed
    // The unnamed data rule is stored under the prompt's name, its owner kept.
    EXPECT_EQ(Value(file, QStringLiteral("SELECT RuleName || '|' || ifnull(DataName, 'null') || '|' || PromptName FROM DataRules")).toString(),
              QStringLiteral("LISTPRICE|null|LISTPRICE"));
    // Unlike the data rule, the unnamed ORV rule is stored with an empty name and no owner.
    EXPECT_EQ(Value(file, QStringLiteral("SELECT RuleName || '|' || ifnull(OrvName, 'null') FROM ORVRules")).toString(),
              QStringLiteral("|null"));
    // Saving also writes the owning prompt's name back onto the in-memory rule, so SaveLayoutFile
    // changes the tree it is given.
    EXPECT_EQ(d->rules()->itemnumber(1)->PromptCellName, QStringLiteral("LISTPRICE"));
}

// With no cells at all, all eight cell and rule tables stay empty, but Settings still gets exactly
// one row.
TEST_F(LayoutSave, EmptyLayoutStillGetsItsSettingsRecord)
{
    const QString file = dir.filePath(QStringLiteral("empty.mdb"));
    SaveLayoutFile(file, LayoutContent{std::make_shared<PromptCells>(), nullptr, nullptr, true});
    for (const char* table : {"PromptCells", "PromptRules", "DataCells", "DataRules", "ORVCells", "ORVRules",
                              "ProfilePromptCells", "ProfileDataCells"})
        EXPECT_EQ(Value(file, QStringLiteral("SELECT count(*) FROM %1").arg(QString::fromLatin1(table))).toInt(), 0) << table;
    EXPECT_EQ(Value(file, QStringLiteral("SELECT count(*) FROM Settings")).toInt(), 1);
    EXPECT_TRUE(ReadLayoutContainsFrames(file));
}

// Both prompts own a data cell and an ORV cell named PRICE. After the round trip, each must keep
// only its own single rule, so rules are not merged by cell name.
TEST_F(LayoutSave, SameNamedCellsUnderTwoPromptsKeepTheirOwnRules)
{
    auto prompts = std::make_shared<PromptCells>();
    for (const char* prompt : {"LISTPRICE", "SOLDPRICE"}) {
        auto p = prompts->Add(QString::fromLatin1(prompt));
        p->datacells()->Add(QStringLiteral("PRICE"))->rules()->Add(QString::fromLatin1(prompt) + QStringLiteral("RULE"));
        p->Orvcells()->Add(QStringLiteral("PRICE"))->rules()->Add(QString::fromLatin1(prompt) + QStringLiteral("ORV"));
    }
    const QString file = dir.filePath(QStringLiteral("two.mdb"));
    SaveLayoutFile(file, LayoutContent{prompts, nullptr, nullptr, false});
    EXPECT_EQ(Value(file, QStringLiteral("SELECT count(*) FROM DataCells WHERE DataName = 'PRICE'")).toInt(), 2);

    const auto loaded = Load(file);
    for (const char* prompt : {"LISTPRICE", "SOLDPRICE"}) {
        const auto p = loaded->Item(QString::fromLatin1(prompt));
        ASSERT_TRUE(p);
        const auto d = p->datacells()->Item(QStringLiteral("PRICE"));
        ASSERT_EQ(d->rules()->Count(), 1) << prompt;
        EXPECT_EQ(d->rules()->itemnumber(1)->Name.text(), QString::fromLatin1(prompt) + QStringLiteral("RULE"));
        const auto o = p->Orvcells()->Item(QStringLiteral("PRICE"));
        ASSERT_EQ(o->rules()->Count(), 1) << prompt;
        EXPECT_EQ(o->rules()->itemnumber(1)->Name.text(), QString::fromLatin1(prompt) + QStringLiteral("ORV"));
    }
}

TEST_F(LayoutSave, CommandAsksBeforeReplacingAndMakesTheFileCurrent)
{
    const QString file = dir.filePath(QStringLiteral("site.mdb"));
    SaveLayoutFile(file, Sample(2));
    const QByteArray before = test::FileHash(file);
    gPromptCells = Sample(1, QStringLiteral("NEW")).prompts;

    // The first answer is the existing file. The empty second answer is what FileSave receives
    // once No sends it back to the file choice, and FileSave then returns false.
    QStringList choices{file, QString()};
    auto choose = [&] { return choices.takeFirst(); };
    dialogs.answer(Answer::No);
    EXPECT_FALSE(FileSave(choose, false));
    EXPECT_TRUE(choices.isEmpty()); // No showed the choice again
    EXPECT_EQ(test::FileHash(file), before);
    ASSERT_EQ(dialogs.shown().size(), 1);
    // The expected question text has two blanks after the full stop.
    EXPECT_EQ(dialogs.shown()[0].text, file + QStringLiteral(" already exists.  Overwrite?"));

    choices = {file};
    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(FileSave(choose, false));
    // Only a successful save makes the written file the current layout.
    EXPECT_EQ(gCurrentLayoutFile, file);
    EXPECT_EQ(Load(file)->itemnumber(1)->Name.text(), QStringLiteral("NEW1"));

    const QString zero = dir.filePath(QStringLiteral("zero.mdb"));
    QFile(zero).open(QIODevice::WriteOnly); // 0 bytes: replaced without asking
    choices = {zero};
    dialogs.clear();
    EXPECT_TRUE(FileSave(choose, false));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(Load(zero)->Count(), 1);
}

// A name typed without an extension is saved as a layout file, which the
// open command's filter lists; the question before replacing names that
// file. A name with an extension of its own is kept as typed.
TEST_F(LayoutSave, ANameTypedWithoutAnExtensionGetsTheLayoutFilesOne)
{
    gPromptCells = Sample(1, QStringLiteral("NEW")).prompts;
    const QString site = dir.filePath(QStringLiteral("site.mdb"));
    SaveLayoutFile(site, Sample(2));
    QString typed;
    // std::exchange hands over the typed name and blanks it, so any further request for a name
    // gets an empty string.
    auto choose = [&] { return std::exchange(typed, QString()); };

    // Typed without an extension, "site" resolves to site.mdb, which already exists, so the
    // overwrite question names site.mdb.
    typed = dir.filePath(QStringLiteral("site"));
    dialogs.answer(Answer::Yes);
    EXPECT_TRUE(FileSave(choose, false));
    EXPECT_EQ(dialogs.texts(), QStringList{site + QStringLiteral(" already exists.  Overwrite?")});
    EXPECT_EQ(gCurrentLayoutFile, site);
    EXPECT_EQ(Load(site)->Count(), 1);

    dialogs.clear();
    // "harbor" becomes harbor.mdb and "notes." becomes notes.mdb, because a trailing dot counts as
    // no extension. harbor.v2.mdb and harbor.layout are kept as typed.
    for (const char* name : {"harbor", "notes.", "harbor.v2.mdb", "harbor.layout"}) {
        typed = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(FileSave(choose, false)) << name;
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()); // each name saved anew
    QStringList written = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // The expected list is sorted by name because of QDir::Name.
    EXPECT_EQ(written, (QStringList{"harbor.layout", "harbor.mdb", "harbor.v2.mdb", "notes.mdb", "site.mdb"}));
}

// A path into folders that do not exist gives one message naming the folder. The empty second
// choice then ends the command, and no current layout file is set.
TEST_F(LayoutSave, AFolderThatCannotTakeTheFileGivesAMessageAndTheChoiceAgain)
{
    gPromptCells = Sample(1).prompts;
    QStringList choices{dir.filePath(QStringLiteral("no/such/folder/site.mdb")), QString()};
    EXPECT_FALSE(FileSave([&] { return choices.takeFirst(); }, false));
    EXPECT_TRUE(choices.isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("no/such/folder")));
    EXPECT_TRUE(gCurrentLayoutFile.isEmpty());
}

// A layouts folder under the drive root that is a link to a folder
// elsewhere: the layout is not written through it, and the message names
// it.
TEST_F(LayoutSave, AFolderThatLinksOutsideTheDriveRootIsNamedAndTakesNoLayout)
{
    test::TempDriveRoot root;
    QTemporaryDir elsewhere;
    const QString linked = root.file(QStringLiteral("Fieldferry/Layouts"));
    ASSERT_TRUE(QDir().mkpath(root.file(QStringLiteral("Fieldferry"))));
    // QFile::link makes a symbolic link, so Fieldferry/Layouts under the root points into the
    // other temporary folder.
    ASSERT_TRUE(QFile::link(elsewhere.path(), linked));
    gPromptCells = Sample(1).prompts;
    QStringList choices{linked + QStringLiteral("/site.mdb"), QString()};
    EXPECT_FALSE(FileSave([&] { return choices.takeFirst(); }, false));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(linked + QStringLiteral(" is a symbolic link")))
        << dialogs.messages()[0].toStdString();
    // The linked folder must stay empty, hidden entries included, so nothing, not even a temporary
    // file, was written through the link.
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(gCurrentLayoutFile.isEmpty());
}

namespace {

// Path of a helper program built with the tests. The tests below pass it the layout file, a number
// and one option.
const QString kChild = QStringLiteral(FF_BINARY_DIR "/tests/layout_save_child");

} // namespace

TEST_F(LayoutSave, ReadOnlyFolderLeavesThePreviousFileWhole)
{
    const QString folder = dir.filePath(QStringLiteral("ro"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/site.mdb");
    SaveLayoutFile(file, Sample(3));
    const QByteArray before = test::FileHash(file);
    // The parent folder keeps its owner write bit; only the ro folder loses write access below.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                          | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                      | QFile::ReadGroup | QFile::ExeGroup);

    if (::geteuid() == 0) {
        // root writes anywhere: the save runs as an unprivileged user.
        QProcess child;
        child.start(kChild, {file, QStringLiteral("5"), QStringLiteral("--as-user"), QStringLiteral("65534")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString out = QString::fromUtf8(child.readAllStandardOutput());
        // The child reports the same error number, 75, that the non-root branch expects to be
        // thrown.
        EXPECT_TRUE(out.startsWith(QStringLiteral("ERROR 75"))) << out.toStdString();
    } else {
        try {
            SaveLayoutFile(file, Sample(5, QStringLiteral("NEW")));
            // Reached only if the save returns without throwing.
            FAIL() << "the folder takes no file";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), 75);
        }
    }
    // Write access is given back before the checks so the folder can be cleaned up afterwards.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(test::FileHash(file), before);
    // Apart from the old file, no other file, hidden or not, may be left in the folder.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("site.mdb")});
    test::ExpectSameLayout(*Sample(3).prompts, *Load(file));
}

TEST_F(LayoutSave, SaveKilledPartWayLeavesThePreviousFileWhole)
{
    const QString file = dir.filePath(QStringLiteral("site.mdb"));
    SaveLayoutFile(file, Sample(3));
    const QByteArray before = test::FileHash(file);

    QProcess child;
    // The child is asked to pause after 50 and print MIDWAY, which gives a point in the middle of
    // its save at which to kill it.
    child.start(kChild, {file, QStringLiteral("200"), QStringLiteral("--pause-after"), QStringLiteral("50")});
    ASSERT_TRUE(child.waitForStarted(30000));
    QByteArray out;
    // Output is gathered until MIDWAY appears or a read waits 60 seconds with nothing arriving.
    while (!out.contains("MIDWAY") && child.waitForReadyRead(60000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("MIDWAY")) << out.toStdString();
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(30000));
    // A process ended by SIGKILL reports CrashExit, which confirms it did not finish on its own.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(test::FileHash(file), before);
    test::ExpectSameLayout(*Sample(3).prompts, *Load(file));
    // The failed child save must not lead this process to show any dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The next save goes through as usual and clears what the killed one left.
    SaveLayoutFile(file, Sample(4));
    EXPECT_EQ(Load(file)->Count(), 4);
    // After the next save, the folder holds only site.mdb, hidden files included, so any leftovers
    // from the killed save are gone.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("site.mdb")});
}
