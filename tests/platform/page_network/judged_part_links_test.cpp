// The links through which the engine opens a page's own pictures, fonts and
// captions: each leads to the file as it was judged, whatever is put at the
// part's path afterwards, and goes before its file is closed.
#include "platform/page_network/judged_part_links.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ff {
namespace {

// A part of a saved page's own folder, as its judge finds it.
struct SavedPart {
    QString path;
    JudgedPartFile judged;
};

SavedPart WritePart(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return {path, {QFile::encodeName(path), info.st_dev, info.st_ino}};
}

// Puts another file of `bytes` at `path`, as a writer that renames a new
// file over it does.
void ReplaceWith(const QTemporaryDir& folder, const QString& path, const QByteArray& bytes)
{
    const SavedPart other = WritePart(folder, QStringLiteral("new"), bytes);
    EXPECT_EQ(::rename(QFile::encodeName(other.path).constData(), QFile::encodeName(path).constData()), 0);
}

// What a link leads to, read as the engine reads a local file: opened
// without waiting, so that a FIFO would fail the test rather than hang it.
QByteArray ReadThrough(const QUrl& link)
{
    const int descriptor = ::open(QFile::encodeName(link.toLocalFile()).constData(), O_RDONLY | O_NONBLOCK);
    if (descriptor < 0)
        return "(no file)";
    struct stat info {};
    QByteArray bytes;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.resize(qsizetype(info.st_size));
        bytes.resize(qsizetype(std::max<ssize_t>(::pread(descriptor, bytes.data(), size_t(bytes.size()), 0), 0)));
    } else {
        bytes = "(not a plain file)";
    }
    ::close(descriptor);
    return bytes;
}

int OpenDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                   .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                   .size());
}

TEST(JudgedPartLinks, ALinkLeadsToTheFileAsJudgedWhateverIsPutAtItsPathAfterwards)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    JudgedPartLinks links;
    const QByteArray photo = "\xff\xd8\xff\xe0 a listing's photo";
    const SavedPart part = WritePart(folder, QStringLiteral("front.jpg"), photo);
    const QUrl link = links.open(part.judged, QStringLiteral("front.jpg"));
    ASSERT_TRUE(link.isLocalFile()) << link.toString().toStdString();
    // The engine tells a picture's type by its extension (an SVG's), and
    // nobody else may put something in the link's place.
    EXPECT_TRUE(link.toLocalFile().endsWith(QLatin1String(".jpg"))) << link.toString().toStdString();
    struct stat linksFolder {};
    ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(link.toLocalFile()).path()).constData(), &linksFolder), 0);
    EXPECT_EQ(linksFolder.st_mode & 07777, 0700u);
    EXPECT_EQ(linksFolder.st_uid, ::geteuid());

    // A FIFO renamed over the part, and another file after it.
    const QString fifo = folder.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(part.path).constData()), 0);
    EXPECT_EQ(ReadThrough(link), photo);
    ReplaceWith(folder, part.path, "another picture");
    EXPECT_EQ(ReadThrough(link), photo);
    EXPECT_EQ(ReadThrough(QUrl::fromLocalFile(part.path)), "another picture");
}

TEST(JudgedPartLinks, APartThatIsNoLongerTheFileJudgedGetsNoLink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    JudgedPartLinks links;
    const struct {
        const char* what;
        void (*meanwhile)(const QTemporaryDir&, const QString&);
    } cases[] = {
        {"a FIFO in its place",
         [](const QTemporaryDir&, const QString& path) {
             QFile::remove(path);
             ::mkfifo(QFile::encodeName(path).constData(), 0600);
         }},
        {"another plain file in its place",
         [](const QTemporaryDir& in, const QString& path) { ReplaceWith(in, path, "other bytes"); }},
        {"a link to the very file in its place",
         [](const QTemporaryDir& in, const QString& path) {
             QFile::rename(path, in.filePath(QStringLiteral("moved")));
             QFile::link(in.filePath(QStringLiteral("moved")), path);
         }},
        {"nothing in its place", [](const QTemporaryDir&, const QString& path) { QFile::remove(path); }},
    };
    for (const auto& c : cases) {
        const SavedPart part = WritePart(folder, QStringLiteral("part"), "judged bytes");
        c.meanwhile(folder, part.path);
        EXPECT_TRUE(links.open(part.judged, QStringLiteral("part.png")).isEmpty()) << c.what;
        QFile::remove(part.path);
        QFile::remove(folder.filePath(QStringLiteral("moved")));
    }
    EXPECT_EQ(links.held(), 0);
}

TEST(JudgedPartLinks, LinksLastTheirShowingAndTheNextAndGoBeforeTheirFilesClose)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SavedPart part = WritePart(folder, QStringLiteral("sans.woff2"), "wOF2 a font");
    // The links' folder, made as the first link is, stays open for the
    // process's life.
    JudgedPartLinks().open(part.judged, QStringLiteral("sans.woff2"));
    const int before = OpenDescriptors();
    QUrl first, second, third;
    {
        JudgedPartLinks links;
        first = links.open(part.judged, QStringLiteral("sans.woff2"));
        links.nextShowing();
        second = links.open(part.judged, QStringLiteral("sans.woff2"));
        EXPECT_EQ(ReadThrough(first), "wOF2 a font") << "the showing after its own";
        EXPECT_EQ(OpenDescriptors(), before + 2);
        links.nextShowing();
        third = links.open(part.judged, QStringLiteral("sans.woff2"));
        EXPECT_FALSE(QFileInfo::exists(first.toLocalFile())) << "two showings on";
        EXPECT_EQ(ReadThrough(second), "wOF2 a font");
        EXPECT_EQ(OpenDescriptors(), before + 2);
        EXPECT_EQ(links.held(), 2);
    }
    // The page gone, its links and files go.
    for (const QUrl& link : {second, third})
        EXPECT_FALSE(QFileInfo::exists(link.toLocalFile()) || QFileInfo(link.toLocalFile()).isSymLink());
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST(JudgedPartLinks, APageHoldsNoMoreLinksThanItsBound)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const SavedPart part = WritePart(folder, QStringLiteral("photo.jpg"), "a photo");
    JudgedPartLinks links(3);
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(links.open(part.judged, QStringLiteral("photo.jpg")).isEmpty()) << k;
    EXPECT_TRUE(links.open(part.judged, QStringLiteral("photo.jpg")).isEmpty());
    links.nextShowing();
    links.nextShowing();
    EXPECT_FALSE(links.open(part.judged, QStringLiteral("photo.jpg")).isEmpty());
    // However many files the process may have open, a page takes a quarter
    // of them at most.
    EXPECT_GE(JudgedPartLinks::DefaultMost(), 16);
    EXPECT_LE(JudgedPartLinks::DefaultMost(), 4096);
}

} // namespace
} // namespace ff
