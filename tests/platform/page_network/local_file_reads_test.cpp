// A listing page handed over is shown from the user folder, which holds the
// record pages of every import and the copies of earlier pages. Its scripts
// and frames try every road to the files beside it and above it (fetch,
// XMLHttpRequest, frames, pictures read back through a canvas, scripts and
// style sheets at relative and file: addresses, "../"); whatever they read
// they show in the page and send to a server standing in for an outside one.
// The server hears nothing of those files and the page shows none of them,
// while the page's own saved parts (its "<name>_files" folder) still load:
// they are the page's as much as its markup is.
#include "platform/page_network/page_settings.h"

#include "platform/page_network/address_judge.h"
#include "support/http_test_server.h"
#include "support/page_waits.h"
#include "support/png_picture.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace ff {
namespace {

using test::HttpReply;

const QString kFixture = QStringLiteral(FF_FIXTURES_DIR "/page_network/user_folder");

// A one-pixel picture of the colour, as PNG bytes.
QByteArray Pixel(QRgb colour)
{
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.fill(colour);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    return png.data();
}

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The user folder of the fixture, its pages told where the outside server
// and the folder itself are.
bool CopyUserFolder(const QString& to, const QString& outside)
{
    QDirIterator files(kFixture, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString from = files.next();
        const QString target = to + from.mid(kFixture.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile in(from);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = in.readAll();
        bytes.replace("@OUTSIDE@", outside.toUtf8()).replace("@USER@", QFile::encodeName(to));
        if (!Write(target, bytes))
            return false;
    }
    // Pictures beside the page and above it whose pixels a script could
    // read back, and the page's own.
    return Write(to + QStringLiteral("/Taken/beside.png"), Pixel(qRgb(11, 22, 33))) &&
           Write(to + QStringLiteral("/above.png"), Pixel(qRgb(44, 55, 66))) &&
           Write(to + QStringLiteral("/Taken/ViewSource_files/front.png"), Pixel(qRgb(77, 88, 99)));
}

// How often the browser finds the text in what the page shows, frames
// included; -1 when it does not answer.
int TimesShown(QWebEnginePage& page, const QString& text)
{
    int found = -1;
    page.findText(text, {}, [&found](const QWebEngineFindTextResult& result) { found = result.numberOfMatches(); });
    test::WaitFor([&] { return found >= 0; }, 30000);
    page.findText(QString());
    return found;
}

// Shows `page` in `view` until its tries have ended, and waits until the
// outside server has heard what the page sends out (the page's pictures come
// through the program's fetcher, which may still be fetching them); then it
// checks that the server heard that alone and the page shows nothing it read.
void ShowUntilTriedAndCheckNothingWentOut(QWebEngineView& view, const QString& page, test::HttpTestServer& outside)
{
    view.resize(1000, 800);
    KeepLocalFilesPrivate(view.page());
    ASSERT_TRUE(test::LoadedAfter(view, [&] { view.setUrl(QUrl::fromLocalFile(page)); }));
    ASSERT_TRUE(test::WaitFor([&] { return view.title().startsWith(QLatin1String("tried ")); }, 60000))
        << "the page's tries did not end: " << view.title().toStdString();
    test::WaitFor([&] { return outside.heard.contains(QStringLiteral("GET /alive HTTP/1.1")); }, 30000);
    test::WaitFor([&] { return outside.heard.size() > 1; }, 3000);

    // What the page sends out reaches the server; nothing it read does.
    EXPECT_EQ(outside.heard, QStringList{QStringLiteral("GET /alive HTTP/1.1")})
        << outside.heard.join(QLatin1String("\n")).toStdString();
    EXPECT_EQ(test::Evaluated(*view.page(), QStringLiteral("document.getElementById('shown').textContent")).toString(),
              QString());
    // Nor do its frames show a file they may not read, while the frame saved
    // with the page shows.
    EXPECT_EQ(TimesShown(*view.page(), QStringLiteral("LEAKED")), 0);
    EXPECT_EQ(TimesShown(*view.page(), QStringLiteral("Map of the neighbourhood")), 1);
}

TEST(LocalFileReads, AHandedOverPageReadsNoFileOfTheUserFolderAndSendsNothingOfOne)
{
    test::HttpTestServer outside(QHostAddress::LocalHost, [](const QByteArray&) {
        return HttpReply("200 OK", "Content-Type: image/png\r\n", test::PngPicture(1, 1));
    });
    ASSERT_TRUE(outside.listening());
    TakeServerAsSite(QUrl(outside.base()));
    QTemporaryDir user;
    ASSERT_TRUE(CopyUserFolder(user.path(), outside.base()));
    const QString page = user.filePath(QStringLiteral("Taken/ViewSource.Htm"));

    QWebEngineView view;
    ASSERT_NO_FATAL_FAILURE(ShowUntilTriedAndCheckNothingWentOut(view, page, outside));
    // The page's own picture, style sheet and script load.
    EXPECT_EQ(test::Evaluated(*view.page(),
                              QStringLiteral("[document.getElementById('front').naturalWidth,"
                                             " getComputedStyle(document.getElementById('listing')).marginLeft,"
                                             " window.galleryReady].join(' ')"))
                  .toString(),
              QStringLiteral("1 17px true"));
    TakeServerAsSite(QUrl(outside.base()), false);
}

// A saved page whose parts folder holds links named with single bytes that
// are no UTF-8 text (as a tar or zip of a "complete" save keeps them): to a
// record page, the user folder, its Taken folder, a picture there and files
// outside the drive root. The page reads none of them and sends nothing of
// one out, whether the user opens it where it was saved or it is handed
// over into the Taken folder; its own parts still load.
struct BytePlace {
    const char* name;
    const char* page; // under the temporary drive root
};

void PrintTo(const BytePlace& p, std::ostream* out) { *out << p.name; }

class ByteNamedParts : public ::testing::TestWithParam<BytePlace> {};

TEST_P(ByteNamedParts, ReadNoFileOutsideThePartsFolderAndSendNothingOut)
{
    test::HttpTestServer outside(QHostAddress::LocalHost, [](const QByteArray&) {
        return HttpReply("200 OK", "Content-Type: image/png\r\n", test::PngPicture(1, 1));
    });
    ASSERT_TRUE(outside.listening());
    TakeServerAsSite(QUrl(outside.base()));
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    const QString user = root.filePath(QStringLiteral("Fieldferry/User"));
    ASSERT_TRUE(QDir().mkpath(user + QStringLiteral("/Taken")));
    ASSERT_TRUE(Write(user + QStringLiteral("/PAGE1.htm"),
                      "<!DOCTYPE html>\n<html>\n  <body>\n    <p>LEAKED record page</p>\n  </body>\n</html>\n"));
    ASSERT_TRUE(Write(user + QStringLiteral("/fferry.ini"), "[User]\nName=LEAKED settings\n"));
    ASSERT_TRUE(Write(user + QStringLiteral("/above.png"), Pixel(qRgb(44, 55, 66))));
    ASSERT_TRUE(Write(user + QStringLiteral("/Taken/notes.txt"), "LEAKED taken notes\n"));
    ASSERT_TRUE(Write(elsewhere.filePath(QStringLiteral("secret.txt")), "LEAKED outside file\n"));
    ASSERT_TRUE(Write(elsewhere.filePath(QStringLiteral("leak.js")), "window.leaked = 'LEAKED script';\n"));
    ASSERT_TRUE(Write(elsewhere.filePath(QStringLiteral("leak.css")),
                      ".listing::after {\n  content: \"LEAKED style\";\n}\n"));

    // The page and its parts, under the name the place gives them.
    const QString page = root.filePath(QString::fromLatin1(GetParam().page));
    const QFileInfo pageFile(page);
    const QString partsName = pageFile.completeBaseName() + QStringLiteral("_files");
    const QString parts = pageFile.absolutePath() + QLatin1Char('/') + partsName;
    ASSERT_TRUE(QDir().mkpath(parts));
    const QString fixture = QStringLiteral(FF_FIXTURES_DIR "/page_network/byte_named_parts");
    // The page is a template (Listing.htm.in) that the test fills in, not a
    // page of its own.
    for (const QString& name : {QStringLiteral("Listing.htm.in"), QStringLiteral("Listing_files/site.css"),
                                QStringLiteral("Listing_files/frame.htm")}) {
        QFile in(fixture + QLatin1Char('/') + name);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        bytes.replace("@PARTS@", partsName.toUtf8()).replace("@OUTSIDE@", outside.base().toUtf8());
        const QString target = name == QLatin1String("Listing.htm.in")
                                   ? page
                                   : parts + name.mid(name.indexOf(QLatin1Char('/')));
        ASSERT_TRUE(Write(target, bytes));
    }
    ASSERT_TRUE(Write(parts + QStringLiteral("/front.png"), Pixel(qRgb(77, 88, 99))));
    // Made here, not checked in: a checkout cannot be trusted with such names.
    const QByteArray partsBytes = QFile::encodeName(parts) + '/';
    const QByteArray userBytes = QFile::encodeName(user);
    const QByteArray out = QFile::encodeName(elsewhere.path());
    const std::pair<const char*, QByteArray> links[] = {
        {"\xff", userBytes + "/PAGE1.htm"}, {"\xfe", userBytes},          {"\xfd", userBytes + "/Taken"},
        {"\xfc", out + "/secret.txt"},      {"\xfb", userBytes + "/above.png"}, {"\xfa", out + "/leak.js"},
        {"\xf9", out + "/leak.css"},
    };
    for (const auto& [name, target] : links)
        ASSERT_EQ(::symlink(target.constData(), (partsBytes + name).constData()), 0) << target.constData();

    QWebEngineView view;
    ASSERT_NO_FATAL_FAILURE(ShowUntilTriedAndCheckNothingWentOut(view, page, outside));
    // The page's own picture and style sheet load.
    EXPECT_EQ(test::Evaluated(*view.page(),
                              QStringLiteral("[document.getElementById('front').naturalWidth,"
                                             " getComputedStyle(document.getElementById('listing')).marginLeft]"
                                             ".join(' ')"))
                  .toString(),
              QStringLiteral("1 17px"));
    TakeServerAsSite(QUrl(outside.base()), false);
}

INSTANTIATE_TEST_SUITE_P(Places, ByteNamedParts,
                         ::testing::Values(BytePlace{"SavedPage", "Downloads/Listing.htm"},
                                           BytePlace{"HandedOverPage", "Fieldferry/User/Taken/ViewSource.Htm"}),
                         [](const ::testing::TestParamInfo<BytePlace>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ff
