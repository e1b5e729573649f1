// Which copy of the settings files the program uses.
#include "common/settings_files.h"

#include "common/folder_settings.h"
#include "common/ini_file.h"
#include "support/mounted_folder.h"
#include "support/temp_drive_root.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFileInfo>
#include <unistd.h>

namespace ff {
namespace {

// One layout of the two settings copies: a null QByteArray leaves that file unwritten, while an
// empty but non-null one writes a 0-byte file.
struct Case {
    const char* name;
    QByteArray appraiseCopy; // null: no file
    QByteArray windowsCopy;
    const char* expected; // relative to the drive root; "" when none is found
};

// A 0-byte copy counts as absent, so an empty Appraise copy falls through to the Windows one. An
// empty Windows copy alone means nothing is found.
TEST(LocateSettingsFiles, AppraiseCopyWhenPresentElseWindowsCopy)
{
    const Case cases[] = {
        {"both present", "[a]\n", "[w]\n", "Appraise/fferry.ini"},
        {"only Windows", QByteArray(), "[w]\n", "Windows/fferry.ini"},
        {"empty Appraise copy", "", "[w]\n", "Windows/fferry.ini"},
        {"none", QByteArray(), QByteArray(), ""},
        {"only an empty Windows copy", QByteArray(), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The located paths are globals, so each round starts from a reset; otherwise an earlier
        // round's path could satisfy a later one.
        ResetSettingsFileGlobals();
        test::TempDriveRoot root;
        if (!c.appraiseCopy.isNull())
            root.write(QStringLiteral("Appraise/fferry.ini"), c.appraiseCopy);
        if (!c.windowsCopy.isNull())
            root.write(QStringLiteral("Windows/fferry.ini"), c.windowsCopy);
        const bool found = LocateSettingsFiles();
        // Found exactly when the case expects a path; "" expects LocateSettingsFiles to return
        // false.
        EXPECT_EQ(found, *c.expected != '\0');
        if (found) {
            EXPECT_EQ(gSettingsIniPath, root.file(QString::fromLatin1(c.expected)));
        }
        // The folder globals are set, with a trailing slash, even in the cases where no settings
        // file is found.
        EXPECT_EQ(gWinDir, root.file(QStringLiteral("Windows/")));
        EXPECT_EQ(gAppraiseDir, root.file(QStringLiteral("Appraise/")));
    }
    ResetSettingsFileGlobals();
}

// Both names are written in upper case, and each global keeps the spelling found on disk rather
// than the lower-case one.
TEST(LocateSettingsFiles, FileSpelledInAnotherCaseIsFound)
{
    test::TempDriveRoot root;
    root.write(QStringLiteral("Appraise/FFERRY.INI"), "[a]\n");
    root.write(QStringLiteral("Windows/ZOLT700.INI"), "[z]\n");
    EXPECT_TRUE(LocateSettingsFiles());
    EXPECT_EQ(gSettingsIniPath, root.file(QStringLiteral("Appraise/FFERRY.INI")));
    EXPECT_EQ(gZolt700IniPath, root.file(QStringLiteral("Windows/ZOLT700.INI")));
    ResetSettingsFileGlobals();
}

// Every file and folder under `root`, relative to it, with each file's size.
QStringList Listing(const QString& root)
{
    // Files carry their size and folders the word "dir". The list is sorted so that comparing two
    // listings does not depend on the iterator's order.
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        out << QDir(root).relativeFilePath(it.filePath()) + QLatin1Char(' ')
                   + (it.fileInfo().isDir() ? QStringLiteral("dir") : QString::number(it.fileInfo().size()));
    }
    out.sort();
    return out;
}

// With no folders under the root, PrepareSettingsFiles returns an empty message, creates the
// folder tree and writes the default settings. In those settings, folder values are spelled out
// from the drive root.
TEST(FirstStart, AFreshDriveRootGetsItsFoldersAndTheDefaultSettings)
{
    ResetSettingsFileGlobals();
    test::TempDriveRoot root(/*makeFolders=*/false);

    EXPECT_EQ(PrepareSettingsFiles(), QString());

    EXPECT_EQ(gSettingsIniPath, root.file(QStringLiteral("Appraise/fferry.ini")));
    for (const char* folder : {"Windows/System32", "Appraise", "Fieldferry/User", "Fieldferry/Import",
                               "Fieldferry/Data"})
        EXPECT_TRUE(QFileInfo(root.file(QString::fromLatin1(folder))).isDir()) << folder;
    const QString dirs = QStringLiteral("DIRECTORIES");
    EXPECT_EQ(IniRead(gSettingsIniPath, dirs, QStringLiteral("APPDIR"), {}), root.file(QStringLiteral("Fieldferry/")));
    EXPECT_EQ(IniRead(gSettingsIniPath, dirs, QStringLiteral("UserDir"), {}),
              root.file(QStringLiteral("Fieldferry/User/")));
    EXPECT_EQ(IniRead(gSettingsIniPath, QStringLiteral("Preferences"), QStringLiteral("AllowPopups"), {}),
              QStringLiteral("1"));
    const QByteArray text = root.read(QStringLiteral("Appraise/fferry.ini"));
    // The drive-root placeholder must have been replaced with the real path.
    EXPECT_FALSE(text.contains("${DRIVE_ROOT}"));
    EXPECT_FALSE(text.contains(";;")); // the shipped file's own notes stay out

    // A later start reads the same file and writes nothing.
    const QStringList before = Listing(root.path());
    // The reset makes the second call locate the file again instead of reusing the globals from
    // the first call.
    ResetSettingsFileGlobals();
    EXPECT_EQ(PrepareSettingsFiles(), QString());
    EXPECT_EQ(root.read(QStringLiteral("Appraise/fferry.ini")), text);
    // An equal listing shows that no file or folder was added and no size changed on the later
    // start.
    EXPECT_EQ(Listing(root.path()), before);
    ResetSettingsFileGlobals();
}

// A settings file that is there but cannot be read, or a drive root where
// none can be made: the message names the path and what is wrong with it,
// and nothing is written.
TEST(FirstStart, ASettingsFileThatCannotBeReadOrMadeIsNamedAndNothingIsWritten)
{
    // prepare damages the fresh root and returns the path the message must name; an empty return
    // skips the case. said is the text expected right after that path.
    struct Case {
        const char* name;
        std::function<QString(test::TempDriveRoot&)> prepare; // gives the path the message must name
        const char* said;
    };
    const Case cases[] = {
        {"a 0-byte settings file",
         [](test::TempDriveRoot& root) { return root.write(QStringLiteral("Appraise/fferry.ini"), ""); },
         " file is empty."},
        {"a 0-byte copy in the Windows folder only",
         [](test::TempDriveRoot& root) { return root.write(QStringLiteral("Windows/fferry.ini"), ""); },
         " file is empty."},
        {"a folder in the settings file's place",
         [](test::TempDriveRoot& root) {
             QDir().mkpath(root.file(QStringLiteral("Appraise/fferry.ini")));
             return root.file(QStringLiteral("Appraise/fferry.ini"));
         },
         " file does not exist."},
        {"an unreadable settings file",
         [](test::TempDriveRoot& root) {
             const QString path = root.write(QStringLiteral("Appraise/fferry.ini"), "[DIRECTORIES]\n");
             QFile::setPermissions(path, QFileDevice::WriteOwner);
             // A superuser can read the file despite its permissions, so the case would not fail;
             // it is skipped by returning an empty path.
             return ::geteuid() == 0 ? QString() : path; // root reads it all the same
         },
         " file cannot be read (Permission denied)."},
        {"a drive root that is a file",
         [](test::TempDriveRoot& root) {
             const QString file = root.write(QStringLiteral("root-file"), "not a folder");
             // Pointing FFERRY_ROOT at a plain file means no folder can be made beneath it. The
             // expected path is the one under that file.
             qputenv("FFERRY_ROOT", file.toUtf8());
             return file + QStringLiteral("/Appraise/fferry.ini");
         },
         " file does not exist and could not be created ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettingsFileGlobals();
        test::TempDriveRoot root;
        const QString named = c.prepare(root);
        if (named.isEmpty())
            continue;
        const QStringList before = Listing(root.path());
        const QString message = PrepareSettingsFiles();
        // Every message has the form "The <path><reason>" and ends with "Please reload the
        // software".
        EXPECT_TRUE(message.startsWith(QStringLiteral("The ") + named + QLatin1String(c.said)))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("Please reload the software"))) << message.toStdString();
        EXPECT_EQ(Listing(root.path()), before);
    }
    ResetSettingsFileGlobals();
}

TEST(FirstStart, AReadOnlyDriveRootIsNamedAndLeftAsItIs)
{
    ResetSettingsFileGlobals();
    test::TempDriveRoot root(/*makeFolders=*/false);
    const QString readOnly = root.file(QStringLiteral("ro"));
    // Preferred is a small file system of its own, made read-only. A superuser ignores permission
    // bits, so without a mount that case is skipped. Otherwise a folder without owner write
    // permission stands in.
    test::MountedFolder storage(readOnly, "64k");
    if (storage.mounted()) {
        ASSERT_TRUE(storage.makeReadOnly());
    } else if (::geteuid() == 0) {
        GTEST_SKIP() << "root may not mount a read-only file system here";
    } else {
        QDir().mkpath(readOnly);
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    qputenv("FFERRY_ROOT", readOnly.toUtf8());

    const QString message = PrepareSettingsFiles();

    EXPECT_TRUE(message.startsWith(QStringLiteral("The %1/Appraise/fferry.ini file does not exist and could not "
                                                  "be created (").arg(readOnly)))
        << message.toStdString();
    // Nothing at all may be created inside the read-only root.
    EXPECT_TRUE(QDir(readOnly).isEmpty());
    // Write permission is restored so the temporary root can be removed afterwards.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ResetSettingsFileGlobals();
}

// A blank UserDir resolves to the drive root's Fieldferry/User/ and that folder is created. An
// absent DATADIR falls back to Fieldferry/Data/. A relative ImportDir is taken against the drive
// root, and an absolute APPDIR is kept. Each result ends with a slash.
TEST(FolderSettings, ABlankFolderIsTheDriveRootsNeverTheCurrentOne)
{
    test::TempDriveRoot root;
    const QString ini = root.write(QStringLiteral("Appraise/fferry.ini"),
                                   QStringLiteral("[DIRECTORIES]\nUserDir=  \nImportDir=imports\nAPPDIR=%1/prog\n")
                                       .arg(root.path())
                                       .toUtf8());
    EXPECT_EQ(ReadFolderSetting(ini, QStringLiteral("UserDir")), root.file(QStringLiteral("Fieldferry/User/")));
    EXPECT_TRUE(QFileInfo(root.file(QStringLiteral("Fieldferry/User"))).isDir());
    EXPECT_EQ(ReadFolderSetting(ini, QStringLiteral("DATADIR")), root.file(QStringLiteral("Fieldferry/Data/")));
    EXPECT_EQ(ReadFolderSetting(ini, QStringLiteral("ImportDir")), root.file(QStringLiteral("imports/")));
    EXPECT_EQ(ReadFolderSetting(ini, QStringLiteral("APPDIR")), root.file(QStringLiteral("prog/")));
}

} // namespace
} // namespace ff
