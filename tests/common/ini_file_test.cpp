#include "common/app_error.h"
#include "common/ini_file.h"
#include "support/temp_drive_root.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace ff;
using ff::test::TempDriveRoot;

namespace {

const QByteArray kSample =
    "; settings\r\n"
    "[preferences]\r\n"
    "  autoexit = 1  \r\n"
    "Empty=\r\n"
    "PromptColor=RED\r\n"
    "\r\n"
    "[DIRECTORIES]\r\n"
    "APPDIR=/opt/ff/\r\n"
    "stray line\r\n";

} // namespace

TEST(IniRead, AnswersByTheFileAsItIs)
{
    TempDriveRoot root;
    const QString file = root.write("Windows/FFERRY.INI", kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* defaultValue;
        QString expected;
    } cases[] = {
        {"PREFERENCES", "AUTOEXIT", "x", "1"},          // names match in any case, blanks trimmed
        {"Preferences", "Empty", "default", ""},        // an empty value is not the default
        {"Preferences", "Missing", " d e f ", " d e f "}, // the default exactly as given
        {"NoSection", "AUTOEXIT", "dflt", "dflt"},
        {"DIRECTORIES", "APPDIR", "", "/opt/ff/"},
        {"DIRECTORIES", "stray line", "none", "none"}, // a line that is no entry is no key
    };
    for (const Case& c : cases)
        EXPECT_EQ(IniRead(file, c.section, c.key, c.defaultValue), c.expected) << c.section << " " << c.key;

    EXPECT_EQ(IniRead(root.file("Windows/nothere.ini"), "A", "B", "dflt"), "dflt");
    EXPECT_EQ(IniRead(QString(), "A", "B", "dflt"), "dflt");
    EXPECT_EQ(IniRead("fferry.ini", "preferences", "promptcolor", ""), "RED")
        << "a bare name is in the Windows folder, found without case";
}

TEST(IniRead, ReturnsLongValuesWhole)
{
    TempDriveRoot root;
    const QString file = root.file("Windows/long.ini");
    for (int length : {255, 256, 300, 40000}) {
        const QString value(length, QLatin1Char('v'));
        IniWrite(file, "S", "K", value);
        EXPECT_EQ(IniRead(file, "S", "K", ""), value) << length;
    }
}

TEST(IniRead, BadInputGivesTheDefault)
{
    TempDriveRoot root;
    QDir().mkpath(root.file("Windows/folder.ini"));
    EXPECT_EQ(IniRead(root.file("Windows/folder.ini"), "A", "B", "d"), "d");
    const QString locked = root.write("Windows/locked.ini", "[A]\nB=1\n");
    QFile::setPermissions(locked, QFileDevice::Permissions{});
    if (!QFile(locked).open(QIODevice::ReadOnly)) { // root may read anything
        EXPECT_EQ(IniRead(locked, "A", "B", "d"), "d");
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // An older file in an 8-bit code page still reads.
    const QString latin = root.write("Windows/latin.ini", "[A]\nB=Caf\xe9\n");
    EXPECT_EQ(IniRead(latin, "A", "B", ""), QString::fromUtf8("Café"));
}

TEST(IniWrite, ChangesOnlyWhatItMust)
{
    TempDriveRoot root;
    const QString file = root.write("Windows/FFERRY.INI", kSample);

    IniWrite(file, "PREFERENCES", "AUTOEXIT", "0");
    IniWrite(file, "Preferences", "NewKey", "Ünïcode");
    IniWrite(file, "VIEW", "Grid", "");
    EXPECT_EQ(root.read("Windows/FFERRY.INI"),
              QByteArray("; settings\r\n"
                         "[preferences]\r\n"
                         "autoexit=0\r\n"
                         "Empty=\r\n"
                         "PromptColor=RED\r\n"
                         "NewKey=\xc3\x9cn\xc3\xaf" "code\r\n"
                         "\r\n"
                         "[DIRECTORIES]\r\n"
                         "APPDIR=/opt/ff/\r\n"
                         "stray line\r\n"
                         "[VIEW]\r\n"
                         "Grid=\r\n"));
    EXPECT_EQ(IniRead(file, "view", "grid", "d"), "");

    // A value may not break the file into new lines.
    IniWrite(file, "VIEW", "Grid", "a\r\n[EVIL]\nx=1");
    EXPECT_EQ(IniRead(file, "VIEW", "Grid", ""), "a [EVIL] x=1");
    EXPECT_EQ(IniRead(file, "EVIL", "x", "none"), "none");
}

// A line pasted in from a Windows program in its code page once made the
// whole file read as Latin-1, and the next write saved every UTF-8 value
// garbled. Each line is decoded on its own; the file is written as UTF-8.
TEST(IniWrite, ALineInAnEightBitCodePageLeavesTheOtherLinesAsTheyAre)
{
    TempDriveRoot root;
    const QString file = root.write("Windows/mixed.ini",
                                    "[PREFERENCES]\nOwner=J\xc3\xbcrgen M\xc3\xbcller\n"
                                    "Note=Caf\xe9 \x80" "5\nCity=Z\xc3\xbcrich\n");
    EXPECT_EQ(IniRead(file, "PREFERENCES", "Owner", ""), QString::fromUtf8("Jürgen Müller"));
    EXPECT_EQ(IniRead(file, "PREFERENCES", "Note", ""), QString::fromUtf8("Café €5"));
    IniWrite(file, "PREFERENCES", "AutoExit", "1");
    EXPECT_EQ(root.read("Windows/mixed.ini"),
              QByteArray("[PREFERENCES]\nOwner=J\xc3\xbcrgen M\xc3\xbcller\n"
                         "Note=Caf\xc3\xa9 \xe2\x82\xac" "5\nCity=Z\xc3\xbcrich\nAutoExit=1\n"));
    EXPECT_EQ(IniRead(file, "PREFERENCES", "City", ""), QString::fromUtf8("Zürich"));
}

// A write killed after the saver made its temporary copy leaves that copy
// beside the file; the next write of the file removes it, and nothing else.
TEST(IniWrite, TheNextWriteRemovesWhatAKilledWriteLeft)
{
    TempDriveRoot root;
    const QString file = root.write("Appraise/fferry.ini", "[A]\nb=1\n");
    for (const char* name : {"fferry.ini.a1B2c3", "fferry.ini.ZZZZZZ", "fferry.ini.bak", "fferry.ini.a1B2c3d",
                             "other.ini.a1B2c3"})
        root.write(QStringLiteral("Appraise/") + QLatin1String(name), "left");
    IniWrite(file, "A", "b", "2");
    EXPECT_EQ(QDir(root.file("Appraise")).entryList(QDir::Files, QDir::Name),
              (QStringList{"fferry.ini", "fferry.ini.a1B2c3d", "fferry.ini.bak", "other.ini.a1B2c3"}));
}

TEST(IniWrite, CreatesTheFileWithSectionAndEntry)
{
    TempDriveRoot root;
    IniWrite(root.file("Appraise/new.ini"), "URL", "SETTINGS001", "a");
    EXPECT_EQ(root.read("Appraise/new.ini"), QByteArray("[URL]\nSETTINGS001=a\n"));
    IniWrite(QString(), "URL", "X", "1"); // the empty path names no file
}

// A start-up writes back every preference it has just read: a write that
// would leave the file as it is neither rewrites the file nor waits for its
// lock. One that changes a key still waits, and all keys land in one go.
TEST(IniWrite, AWriteThatChangesNothingLeavesTheFileAndItsLockAlone)
{
    TempDriveRoot root;
    const QString file = root.write("Appraise/fferry.ini", "[A]\nb=1\nc=2\n");
    const QDateTime written = QFileInfo(file).lastModified();
    QLockFile held(root.file("Appraise/.fferry.ini.lock"));
    ASSERT_TRUE(held.tryLock(0));

    IniWrite(file, "a", "B", "1");
    IniWriteAll(file, {{"A", "c", "2"}, {"a", "b", "1"}});
    EXPECT_EQ(QFileInfo(file).lastModified(), written);
    EXPECT_EQ(root.read("Appraise/fferry.ini"), QByteArray("[A]\nb=1\nc=2\n"));

    held.unlock();
    IniWriteAll(file, {{"A", "b", "1"}, {"A", "c", "3"}, {"D", "e", "4"}});
    EXPECT_EQ(root.read("Appraise/fferry.ini"), QByteArray("[A]\nb=1\nc=3\n[D]\ne=4\n"));
    IniWriteAll(QString(), {{"A", "b", "1"}}); // the empty path names no file
}

TEST(IniDeleteSection, RemovesOneSectionOnly)
{
    TempDriveRoot root;
    const QString file = root.write("Windows/a.ini", "[One]\na=1\nb=2\n[Two]\nc=3\n");
    IniDeleteSection(file, "three");
    EXPECT_EQ(root.read("Windows/a.ini"), QByteArray("[One]\na=1\nb=2\n[Two]\nc=3\n"));
    IniDeleteSection(file, "ONE");
    EXPECT_EQ(root.read("Windows/a.ini"), QByteArray("[Two]\nc=3\n"));
    IniDeleteSection(root.file("Windows/none.ini"), "One");
    EXPECT_FALSE(QFile::exists(root.file("Windows/none.ini"))) << "nothing to delete creates nothing";
    IniDeleteSection(QString(), "Two");
}

TEST(IniWrite, FailureIsReportedAndLeavesTheFile)
{
    TempDriveRoot root;
    const auto errorOf = [](const auto& write) -> std::int32_t {
        try {
            write();
        } catch (const AppError& e) {
            EXPECT_TRUE(e.description().startsWith("Could not write the settings file")) << e.what();
            return e.number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf([&] { IniWrite(root.file("NoFolder/x.ini"), "A", "B", "1"); }), err::PathNotFound);
    QDir().mkpath(root.file("Windows/folder.ini"));
    EXPECT_EQ(errorOf([&] { IniWrite(root.file("Windows/folder.ini"), "A", "B", "1"); }), err::PathFileAccess);

    TempDriveRoot missing(/*makeFolders=*/false);
    QDir(missing.path()).removeRecursively();
    EXPECT_EQ(errorOf([] { IniWrite("FFERRY.INI", "A", "B", "1"); }), err::PathNotFound)
        << "a missing drive root is reported, not a crash";

    const QString file = root.write("Windows/ro.ini", "[A]\nB=old\n");
    QFile::setPermissions(file, QFileDevice::ReadOwner);
    QFile::setPermissions(root.file("Windows"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (!QFile(root.file("Windows/probe")).open(QIODevice::WriteOnly)) { // root may write anything
        EXPECT_NE(errorOf([&] { IniWrite(file, "A", "B", "new"); }), 0);
        EXPECT_EQ(IniRead(file, "A", "B", ""), "old");
    }
    QFile::setPermissions(root.file("Windows"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

namespace {
QProcess* startRewriter(QObject* parent, const QString& file, const QString& prefix, int count, int size,
                        int keys)
{
    auto* p = new QProcess(parent);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(QStringLiteral(FF_BINARY_DIR "/tests/ini_rewriter"),
             {file, QStringLiteral("S"), prefix, QString::number(count), QString::number(size),
              QString::number(keys)});
    EXPECT_TRUE(p->waitForStarted(10000));
    return p;
}
} // namespace

TEST(IniWrite, ReaderInAnotherProcessNeverSeesHalfAFile)
{
    TempDriveRoot root;
    const QString file = root.file("Windows/FFERRY.INI");
    IniWrite(file, "HEAD", "first", "1");
    QObject owner;
    // Each round rewrites a file of about 600 KB (three keys in turn): long
    // enough that a writer working in place would be caught half-way.
    QProcess* writer = startRewriter(&owner, file, "K", 60, 200000, 3);
    int reads = 0;
    while (writer->state() != QProcess::NotRunning) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        ASSERT_TRUE(bytes.startsWith("[HEAD]\nfirst=1\n")) << "read " << reads;
        ASSERT_TRUE(bytes.endsWith("\n")) << "read " << reads;
        // Every value is whole: one letter repeated 200000 times.
        for (const QByteArray& line : bytes.split('\n')) {
            if (line.startsWith('K')) {
                const QByteArray value = line.mid(line.indexOf('=') + 1);
                ASSERT_EQ(value.size(), 200000) << "read " << reads;
                ASSERT_EQ(value.count(value.at(0)), value.size());
            }
        }
        ++reads;
        writer->waitForFinished(1);
    }
    EXPECT_EQ(writer->exitCode(), 0);
    EXPECT_GT(reads, 0);
    EXPECT_EQ(IniRead(file, "S", "K3", "").size(), 200000);
}

TEST(IniWrite, TwoWritingProcessesLoseNoEntry)
{
    TempDriveRoot root;
    const QString file = root.file("Windows/FFERRY.INI");
    QObject owner;
    QProcess* a = startRewriter(&owner, file, "A", 80, 10, 80);
    QProcess* b = startRewriter(&owner, QString(file).replace("FFERRY.INI", "fferry.ini"), "B", 80, 10, 80);
    ASSERT_TRUE(a->waitForFinished(60000));
    ASSERT_TRUE(b->waitForFinished(60000));
    EXPECT_EQ(a->exitCode(), 0);
    EXPECT_EQ(b->exitCode(), 0);
    for (int i = 1; i <= 80; ++i) {
        EXPECT_EQ(IniRead(file, "S", "A" + QString::number(i), "lost").size(), 10) << i;
        EXPECT_EQ(IniRead(file, "S", "B" + QString::number(i), "lost").size(), 10) << i;
    }
    EXPECT_EQ(QDir(root.file("Windows")).entryList({"*.ini", "*.INI"}, QDir::Files).size(), 1)
        << "both spellings reach one file";
}
