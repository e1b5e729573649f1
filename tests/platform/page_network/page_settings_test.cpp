// What a page shown from a local file may load: the filter's decisions,
// made at once, without a lookup.
#include "platform/page_network/page_settings.h"

#include "platform/page_network/address_judge.h"
#include "platform/page_network/fetched_part_scheme.h"
#include "platform/page_network/host_lookup.h"
#include "platform/page_network/streamed_media.h"
#include "support/named_hosts.h"
#include "support/navigation_tries.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstring>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ff {
namespace {

// Names out on the network and names that an alias or a DNS record points
// at this machine.
class NamedHosts : public test::NamedHosts {
public:
    NamedHosts()
        : test::NamedHosts({
              {QStringLiteral("cdn.listings.com"), {QStringLiteral("93.184.216.34")}},
              {QStringLiteral("www.listings.com"), {QStringLiteral("93.184.216.35")}},
              {QStringLiteral("evil.example"), {QStringLiteral("203.0.113.9")}},
              {QStringLiteral("printer.lan"), {QStringLiteral("127.0.1.1")}},
              {QStringLiteral("nas.home"), {QStringLiteral("::ffff:127.0.0.1")}},
              {QStringLiteral("v6.home"), {QStringLiteral("::1")}},
              {QStringLiteral("anything.home"), {QStringLiteral("0.0.0.0")}},
              {QStringLiteral("split.example"), {QStringLiteral("203.0.113.9"), QStringLiteral("127.0.0.1")}},
          })
    {
    }
};

using R = QWebEngineUrlRequestInfo;

// A page handed over by pagelift, shown from its file, and a site's own page.
const QUrl handedOver = QUrl::fromLocalFile(QStringLiteral("/home/ann/Fieldferry/User/ViewSource.Htm"));
const QUrl site(QStringLiteral("https://www.listings.com/homes/12"));
// Documents made of a blob, as a top page: by a page shown from a file, by a
// sandboxed frame (no origin of its own), by a site's page.
const QUrl fileMadeBlob(QStringLiteral("blob:file:///7319c9a3-451d-43a0-886f-9afd005f7b18"));
const QUrl sandboxMadeBlob(QStringLiteral("blob:null/0bcc888d-e928-4a27-a103-b9529b6c2a59"));
const QUrl siteMadeBlob(QStringLiteral("blob:https://www.listings.com/55a2863a-6a2f-463f-888e-b1062a213630"));

TEST(LocalPageRequests, ScriptsReadNothingAndLocalFilesComeOnlyFromThePagesOwnPartsFolder)
{
    const NamedHosts names;
    const struct {
        QUrl page;
        const char* request;
        R::ResourceType kind;
        bool blocked;
    } cases[] = {
        // A part that is not there is not shown to be the page's (the ones
        // that are there are tried on a folder on the disk below).
        {handedOver, "file:///home/ann/Fieldferry/User/ViewSource_files/front.jpg", R::ResourceTypeImage, true},
        {handedOver, "https://cdn.listings.com/12/front.jpg", R::ResourceTypeImage, false},
        {handedOver, "https://cdn.listings.com/site.css", R::ResourceTypeStylesheet, false},
        {handedOver, "file:///home/ann/Fieldferry/User/PAGE2.htm", R::ResourceTypeMainFrame, false},
        // Scripts' own requests, local or remote.
        {handedOver, "file:///home/ann/Appraise/fferry.ini", R::ResourceTypeXhr, true},
        {handedOver, "file:///home/ann/Fieldferry/User/PAGE2.htm", R::ResourceTypeXhr, true},
        {handedOver, "https://evil.example/collect", R::ResourceTypeXhr, true},
        {handedOver, "https://evil.example/collect", R::ResourceTypePing, true},
        {handedOver, "https://evil.example/worker.js", R::ResourceTypeWorker, true},
        {handedOver, "https://evil.example/other", R::ResourceTypeSubResource, true},
        // Local files beside the page (the user folder's record pages, its
        // copies of earlier pages, another saved page's parts) or outside
        // its folder, whatever asks for them.
        {handedOver, "file:///home/ann/Fieldferry/User/PAGE2.htm", R::ResourceTypeSubFrame, true},
        {handedOver, "file:///home/ann/Fieldferry/User/PAGE2.htm", R::ResourceTypeImage, true},
        {handedOver, "file:///home/ann/Fieldferry/User/Taken/ViewSource.Htm", R::ResourceTypeSubFrame, true},
        {handedOver, "file:///home/ann/Fieldferry/User/Other_files/front.jpg", R::ResourceTypeImage, true},
        {handedOver, "file:///home/ann/Fieldferry/User/ViewSource_files.jpg", R::ResourceTypeImage, true},
        {handedOver, "file:///home/ann/Fieldferry/User/ViewSource_files/../PAGE1.htm", R::ResourceTypeSubFrame, true},
        {handedOver, "file:///home/ann/Appraise/fferry.ini", R::ResourceTypeSubFrame, true},
        {handedOver, "file:///home/ann/Fieldferry/Userx/a.png", R::ResourceTypeImage, true},
        {handedOver, "file:///home/ann/Fieldferry/User/../../Appraise/fferry.ini", R::ResourceTypeSubFrame, true},
        {handedOver, "file:///etc/passwd", R::ResourceTypeScript, true},
        // Nothing of this machine's, whatever asks for it, as written.
        {handedOver, "http://127.0.0.1:5432/front.jpg", R::ResourceTypeImage, true},
        {handedOver, "http://127.9.8.7/site.css", R::ResourceTypeStylesheet, true},
        {handedOver, "http://localhost:8080/admin", R::ResourceTypeSubFrame, true},
        {handedOver, "http://printer.localhost/", R::ResourceTypeImage, true},
        {handedOver, "http://[::1]:631/", R::ResourceTypeImage, true},
        {handedOver, "http://[::ffff:127.0.0.1]/", R::ResourceTypeImage, true},
        {handedOver, "http://0.0.0.0:8000/", R::ResourceTypeImage, true},
        {handedOver, "http://0.0.0.7/front.jpg", R::ResourceTypeImage, true},
        {handedOver, "http://localhost.:8080/admin", R::ResourceTypeImage, true},
        {handedOver, "http://LOCALHOST.:8080/admin", R::ResourceTypeImage, true},
        {handedOver, "http://printer.localhost./", R::ResourceTypeImage, true},
        // No document from the network: frames and the page's own
        // navigations, wherever they go.
        {handedOver, "https://www.listings.com/map.htm", R::ResourceTypeSubFrame, true},
        {handedOver, "http://v6.home/", R::ResourceTypeSubFrame, true},
        {handedOver, "http://127.0.0.1:8000/", R::ResourceTypeMainFrame, true},
        {handedOver, "https://www.listings.com/homes/13", R::ResourceTypeMainFrame, true},
        // Other schemes than the fetcher's own.
        {handedOver, "ftp://cdn.listings.com/front.jpg", R::ResourceTypeImage, true},
        {handedOver, "ws://cdn.listings.com/chat", R::ResourceTypeImage, true},
        // A name is judged where the program fetches it (address_judge.h).
        {handedOver, "http://printer.lan/status.png", R::ResourceTypeImage, false},
        {handedOver, "https://unknown.example/front.jpg", R::ResourceTypeImage, false},
        // A document a file page makes is held as the file page is; it has
        // no folder of its own files.
        {fileMadeBlob, "http://127.0.0.1:5432/front.jpg", R::ResourceTypeImage, true},
        {fileMadeBlob, "http://localhost:8080/app.js", R::ResourceTypeScript, true},
        {fileMadeBlob, "https://evil.example/collect", R::ResourceTypeXhr, true},
        {fileMadeBlob, "file:///home/ann/Fieldferry/User/ViewSource_files/front.jpg", R::ResourceTypeImage, true},
        {fileMadeBlob, "https://www.listings.com/map.htm", R::ResourceTypeSubFrame, true},
        {fileMadeBlob, "https://cdn.listings.com/12/front.jpg", R::ResourceTypeImage, false},
        {sandboxMadeBlob, "http://127.0.0.1:5432/front.jpg", R::ResourceTypeImage, true},
        // A site's own page keeps the engine's rules, and so does a document
        // it makes.
        {site, "https://www.listings.com/api/photos", R::ResourceTypeXhr, false},
        {site, "http://127.0.0.1:8000/", R::ResourceTypeImage, false},
        {siteMadeBlob, "http://127.0.0.1:8000/", R::ResourceTypeImage, false},
    };
    const int askedBefore = names.asked();
    for (const auto& c : cases)
        EXPECT_EQ(BlockedForLocalPage(c.page, QUrl(QString::fromLatin1(c.request)), c.kind), c.blocked)
            << c.request << " as " << int(c.kind);
    EXPECT_EQ(names.asked(), askedBefore) << "the filter looks no name up";

    // A link inside the NAME_files folder, or the folder itself a link, leads
    // nowhere but inside it.
    QTemporaryDir saved;
    ASSERT_TRUE(QDir(saved.path()).mkpath(QStringLiteral("Listing_files/gallery")));
    ASSERT_TRUE(QFile::link(saved.filePath(QStringLiteral("PAGE1.htm")),
                            saved.filePath(QStringLiteral("Listing_files/record.htm"))));
    ASSERT_TRUE(QFile::link(saved.filePath(QStringLiteral("Listing_files/gallery")),
                            saved.filePath(QStringLiteral("Listing_files/photos"))));
    for (const char* name : {"PAGE1.htm", "Listing_files/gallery/front.jpg"}) {
        QFile file(saved.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QUrl listing = QUrl::fromLocalFile(saved.filePath(QStringLiteral("Listing.html")));
    const auto inFolder = [&](const char* name) {
        return QUrl::fromLocalFile(saved.filePath(QString::fromLatin1(name)));
    };
    EXPECT_TRUE(BlockedForLocalPage(listing, inFolder("Listing_files/record.htm"), R::ResourceTypeSubFrame));
    EXPECT_FALSE(BlockedForLocalPage(listing, inFolder("Listing_files/photos/front.jpg"), R::ResourceTypeImage));
    EXPECT_FALSE(BlockedForLocalPage(listing, inFolder("Listing_files/gallery/front.jpg"), R::ResourceTypeImage));
    ASSERT_TRUE(QFile::link(saved.filePath(QStringLiteral("Listing_files/gallery")),
                            saved.filePath(QStringLiteral("Linked_files"))));
    const QUrl linked = QUrl::fromLocalFile(saved.filePath(QStringLiteral("Linked.html")));
    EXPECT_TRUE(BlockedForLocalPage(linked, inFolder("Linked_files/front.jpg"), R::ResourceTypeImage));

    // The page's own parts load whatever their kind; links with names that
    // are no UTF-8 text lead nowhere either, nor do escapes that make a name
    // the engine reads otherwise than the address shows.
    ASSERT_TRUE(QDir(saved.path()).mkpath(QStringLiteral("User/Taken")));
    for (const char* name : {"Listing_files/site.css", "Listing_files/frame.htm", "User/PAGE2.htm", "User/fferry.ini"}) {
        QFile file(saved.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QByteArray parts = QFile::encodeName(saved.filePath(QStringLiteral("Listing_files"))) + '/';
    const QByteArray user = QFile::encodeName(saved.filePath(QStringLiteral("User")));
    const std::pair<QByteArray, QByteArray> links[] = {
        {"\xff", user + "/PAGE2.htm"}, {"\xfe", user}, {"\xfd", user + "/Taken"},
        {"\xfc", "/etc/passwd"}, {"caf\xe9.htm", user + "/fferry.ini"},
    };
    for (const auto& [name, target] : links)
        ASSERT_EQ(::symlink(target.constData(), (parts + name).constData()), 0) << target.constData();
    // What an unpacked archive can leave among a page's parts besides files: a
    // FIFO (whose open waits for a writer that never comes) under the names
    // the page gives its sheet, script, picture and frame, a link to one,
    // and a socket.
    for (const char* fifo : {"site-fifo.css", "gallery-fifo.js", "front-fifo.jpg", "map-fifo.htm"})
        ASSERT_EQ(::mkfifo((parts + fifo).constData(), 0600), 0) << fifo;
    ASSERT_EQ(::symlink((parts + "front-fifo.jpg").constData(), (parts + "back.jpg").constData()), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un socketAddress {};
    socketAddress.sun_family = AF_UNIX;
    const QByteArray socketPath = parts + "agent.htm";
    ASSERT_LT(size_t(socketPath.size()), sizeof socketAddress.sun_path);
    std::memcpy(socketAddress.sun_path, socketPath.constData(), size_t(socketPath.size()));
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&socketAddress), sizeof socketAddress), 0);
    ::close(listening);
    // Plain files larger than any real page's part, taking no room on the
    // disk (an archive brings one in a few hundred KB), and one at the bound;
    // among them videos and sounds, and caption files of a video's tracks
    // (one of them a sound's first bytes, then zeros).
    const qint64 hundredGb = qint64(100) * 1024 * 1024 * 1024;
    const QByteArray mp4("\x00\x00\x00\x20" "ftypisom\x00\x00\x02\x00", 16);
    const QByteArray wave("RIFF\x24\x00\x00\x80WAVEfmt ", 16);
    const QByteArray captions("WEBVTT\n\n00:00.000 --> 00:04.000\nThe front door\n");
    const struct {
        const char* name;
        qint64 size;
        QByteArray head;
    } sized[] = {
        {"bundle.js", kMostOwnPartBytes, {}}, {"over.js", kMostOwnPartBytes + 1, {}}, {"huge.css", hundredGb, {}},
        {"huge.htm", hundredGb, {}},          {"huge.jpg", hundredGb, {}},            {"huge.woff2", hundredGb, {}},
        {"walkthrough.mp4", hundredGb, mp4},  {"narration.wav", hundredGb, wave},     {"zeros.mp4", hundredGb, {}},
        {"captions.vtt", hundredGb, captions}, {"captions-sound.vtt", hundredGb, wave},
        {"captions-bound.vtt", kMostOwnPartBytes, captions}, {"captions-over.vtt", kMostOwnPartBytes + 1, captions},
        {"subtitles.vtt", captions.size(), captions},         {"clip.mp4", mp4.size(), mp4},
    };
    for (const auto& [name, size, head] : sized) {
        QFile file(QFile::decodeName(parts + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(head) == head.size() && file.resize(size)) << name;
    }
    ASSERT_EQ(::symlink((parts + "huge.jpg").constData(), (parts + "linked.jpg").constData()), 0);
    const struct {
        const char* address; // under the saved folder's address
        R::ResourceType kind;
        bool blocked;
    } onDisk[] = {
        {"/Listing_files/gallery/front.jpg", R::ResourceTypeImage, false},
        {"/Listing_files/site.css", R::ResourceTypeStylesheet, false},
        {"/Listing_files/frame.htm", R::ResourceTypeSubFrame, false},
        {"/Listing_files/%67allery/front.jpg", R::ResourceTypeImage, false},
        // Links named with bytes that are no text, to a record page, the
        // user folder, its Taken folder and a file outside, and one named in
        // Latin-1.
        {"/Listing_files/%FF", R::ResourceTypeSubFrame, true},
        {"/Listing_files/%ff", R::ResourceTypeImage, true},
        {"/Listing_files/%FE/PAGE2.htm", R::ResourceTypeSubFrame, true},
        {"/Listing_files/%FD/../PAGE2.htm", R::ResourceTypeSubFrame, true},
        {"/Listing_files/%FC", R::ResourceTypeScript, true},
        {"/Listing_files/caf%E9.htm", R::ResourceTypeSubFrame, true},
        // An escaped "/" or a NUL byte, a folder itself, a part not there.
        {"/Listing_files%2Fgallery/front.jpg", R::ResourceTypeImage, true},
        {"/Listing_files/gallery%2Ffront.jpg", R::ResourceTypeImage, true},
        {"/Listing_files/gallery/front.jpg%00.png", R::ResourceTypeImage, true},
        {"/Listing_files/", R::ResourceTypeSubFrame, true},
        {"/Listing_files/missing.png", R::ResourceTypeImage, true},
        // Only plain files are parts.
        {"/Listing_files/site-fifo.css", R::ResourceTypeStylesheet, true},
        {"/Listing_files/gallery-fifo.js", R::ResourceTypeScript, true},
        {"/Listing_files/front-fifo.jpg", R::ResourceTypeImage, true},
        {"/Listing_files/map-fifo.htm", R::ResourceTypeSubFrame, true},
        {"/Listing_files/back.jpg", R::ResourceTypeImage, true},
        {"/Listing_files/agent.htm", R::ResourceTypeSubFrame, true},
        {"/Listing_files/gallery", R::ResourceTypeSubFrame, true},
        // Nor one larger than the bound, whatever it is named as, nor a link
        // to one; save media, which the engine reads by ranges as it plays.
        {"/Listing_files/bundle.js", R::ResourceTypeScript, false},
        {"/Listing_files/over.js", R::ResourceTypeScript, true},
        {"/Listing_files/huge.css", R::ResourceTypeStylesheet, true},
        {"/Listing_files/huge.htm", R::ResourceTypeSubFrame, true},
        {"/Listing_files/huge.jpg", R::ResourceTypeImage, true},
        {"/Listing_files/linked.jpg", R::ResourceTypeImage, true},
        {"/Listing_files/huge.woff2", R::ResourceTypeFontResource, true},
        {"/Listing_files/huge.jpg", R::ResourceTypeFavicon, true},
    };
    const QString folderAddress = QUrl::fromLocalFile(saved.path()).toString();
    for (const auto& c : onDisk) {
        const QUrl request(folderAddress + QString::fromLatin1(c.address));
        EXPECT_EQ(BlockedForLocalPage(listing, request, c.kind), c.blocked) << c.address;
        EXPECT_TRUE(StreamedForLocalPage(listing, request, c.kind).isEmpty()) << c.address;
    }

    // Asked for as media, only a video or a sound, of any size, streams: it
    // goes to the program's address for it, which the engine reads by
    // ranges. The engine asks for a track's captions (and a preload of
    // them) as media too and reads them whole: they, and whatever else is
    // no video or sound, weigh as every part the engine reads whole,
    // whatever asks for them, and stay the page's own address. A video
    // asked for as anything else is read whole too. The program's address
    // is judged again each time the engine reads on, and only for the
    // page's own videos and sounds asked for as media.
    const struct {
        const char* address; // under the saved folder's address
        R::ResourceType kind;
        bool blocked;
        bool streamed;
    } media[] = {
        {"/Listing_files/walkthrough.mp4", R::ResourceTypeMedia, false, true},
        {"/Listing_files/narration.wav", R::ResourceTypeMedia, false, true},
        {"/Listing_files/clip.mp4", R::ResourceTypeMedia, false, true},
        {"/Listing_files/zeros.mp4", R::ResourceTypeMedia, true, false},
        {"/Listing_files/captions.vtt", R::ResourceTypeMedia, true, false},
        {"/Listing_files/captions-sound.vtt", R::ResourceTypeMedia, true, false},
        {"/Listing_files/captions-bound.vtt", R::ResourceTypeMedia, false, false},
        {"/Listing_files/captions-over.vtt", R::ResourceTypeMedia, true, false},
        {"/Listing_files/subtitles.vtt", R::ResourceTypeMedia, false, false},
        {"/Listing_files/site-fifo.css", R::ResourceTypeMedia, true, false},
        {"/Listing_files/walkthrough.mp4", R::ResourceTypeImage, true, false},
        {"/Listing_files/walkthrough.mp4", R::ResourceTypeSubFrame, true, false},
        {"/Listing_files/clip.mp4", R::ResourceTypeImage, false, false},
    };
    for (const auto& c : media) {
        const QUrl file(folderAddress + QString::fromLatin1(c.address));
        const QUrl streamedAt = StreamedMediaAddress(file);
        EXPECT_EQ(BlockedForLocalPage(listing, file, c.kind), c.blocked) << c.address;
        EXPECT_EQ(StreamedForLocalPage(listing, file, c.kind), c.streamed ? streamedAt : QUrl()) << c.address;
        EXPECT_EQ(BlockedForLocalPage(listing, streamedAt, c.kind), !c.streamed) << c.address;
        EXPECT_EQ(StreamedForLocalPage(listing, streamedAt, c.kind), c.streamed ? streamedAt : QUrl()) << c.address;
        // Another page's, or a site's page.
        EXPECT_TRUE(BlockedForLocalPage(linked, streamedAt, c.kind)) << c.address;
        EXPECT_TRUE(BlockedForLocalPage(site, streamedAt, c.kind)) << c.address;
    }

    // A link followed from a local page: the new page is the top address, the
    // local page the initiator, and it never leaves. Typed or program-made
    // navigations have none.
    const QUrl target(QStringLiteral("http://127.0.0.1:8000/next"));
    const QUrl fromFile(QStringLiteral("file:///"));
    EXPECT_TRUE(BlockedForLocalPage(target, target, R::ResourceTypeMainFrame, fromFile));
    EXPECT_FALSE(BlockedForLocalPage(target, target, R::ResourceTypeMainFrame, QUrl()));
    EXPECT_TRUE(BlockedForLocalPage(site, site, R::ResourceTypeMainFrame, fromFile));
    EXPECT_FALSE(BlockedForLocalPage(site, site, R::ResourceTypeMainFrame, QUrl(QStringLiteral("https://www.listings.com/"))));
    EXPECT_FALSE(BlockedForLocalPage(handedOver, handedOver, R::ResourceTypeMainFrame, fromFile));

    // A test's server standing in for a site is reached as a site's.
    const QUrl standIn(QStringLiteral("http://127.0.0.1:8000/front.jpg"));
    TakeServerAsSite(standIn);
    EXPECT_FALSE(BlockedForLocalPage(handedOver, standIn, R::ResourceTypeImage));
    EXPECT_TRUE(BlockedForLocalPage(handedOver, QUrl(QStringLiteral("http://127.0.0.1:8001/")), R::ResourceTypeImage));
    TakeServerAsSite(standIn, false);
    EXPECT_TRUE(BlockedForLocalPage(handedOver, standIn, R::ResourceTypeImage));
}

TEST(LocalPageRequests, ALocalPagesRemotePartsAreFetchedByTheProgram)
{
    const NamedHosts names;
    const struct {
        QUrl page;
        const char* request;
        R::ResourceType kind;
        const char* fetchedAt; // empty: by the engine
    } cases[] = {
        {handedOver, "https://cdn.listings.com/12/front.jpg?w=640", R::ResourceTypeImage,
         "fferry-https://cdn.listings.com/12/front.jpg?w=640"},
        {handedOver, "http://cdn.listings.com:8080/site.css", R::ResourceTypeStylesheet,
         "fferry-http://cdn.listings.com:8080/site.css"},
        {handedOver, "https://cdn.listings.com/fonts/a.woff2", R::ResourceTypeFontResource,
         "fferry-https://cdn.listings.com/fonts/a.woff2"},
        {handedOver, "https://cdn.listings.com/tour.mp4", R::ResourceTypeMedia, "fferry-https://cdn.listings.com/tour.mp4"},
        {handedOver, "https://cdn.listings.com/gallery.js", R::ResourceTypeScript,
         "fferry-https://cdn.listings.com/gallery.js"},
        // The program's own addresses stay as they are; a site's page
        // fetches its parts itself.
        {handedOver, "fferry-https://cdn.listings.com/img/strip.png", R::ResourceTypeImage, ""},
        {site, "https://cdn.listings.com/12/front.jpg", R::ResourceTypeImage, ""},
        {siteMadeBlob, "https://cdn.listings.com/12/front.jpg", R::ResourceTypeImage, ""},
        // So do a file page's own documents' parts.
        {fileMadeBlob, "https://cdn.listings.com/12/front.jpg", R::ResourceTypeImage,
         "fferry-https://cdn.listings.com/12/front.jpg"},
    };
    for (const auto& c : cases) {
        const QUrl request(QString::fromLatin1(c.request));
        EXPECT_FALSE(BlockedForLocalPage(c.page, request, c.kind)) << c.request;
        EXPECT_EQ(FetchedForLocalPage(c.page, request, c.kind), QUrl(QString::fromLatin1(c.fetchedAt))) << c.request;
    }
    // A part saved with the page is the engine's to load from the disk.
    QTemporaryDir saved;
    ASSERT_TRUE(QDir(saved.path()).mkpath(QStringLiteral("ViewSource_files")));
    QFile front(saved.filePath(QStringLiteral("ViewSource_files/front.jpg")));
    ASSERT_TRUE(front.open(QIODevice::WriteOnly));
    front.close();
    const QUrl savedPage = QUrl::fromLocalFile(saved.filePath(QStringLiteral("ViewSource.Htm")));
    const QUrl savedPart = QUrl::fromLocalFile(front.fileName());
    EXPECT_FALSE(BlockedForLocalPage(savedPage, savedPart, R::ResourceTypeImage));
    EXPECT_TRUE(FetchedForLocalPage(savedPage, savedPart, R::ResourceTypeImage).isEmpty());
    // The program's address keeps the site's host, so a style sheet's
    // relative addresses come to the program too, for the same site.
    const QUrl sheet = FetchedPartAddress(QUrl(QStringLiteral("https://cdn.listings.com/css/site.css")));
    EXPECT_EQ(RemoteOfFetchedPart(sheet.resolved(QUrl(QStringLiteral("../img/strip.png")))),
              QUrl(QStringLiteral("https://cdn.listings.com/img/strip.png")));
    EXPECT_TRUE(RemoteOfFetchedPart(QUrl(QStringLiteral("https://cdn.listings.com/"))).isEmpty());
    EXPECT_TRUE(FetchedPartAddress(QUrl(QStringLiteral("ftp://cdn.listings.com/a.jpg"))).isEmpty());
    // A script still asks for nothing through them.
    EXPECT_TRUE(BlockedForLocalPage(handedOver, QUrl(QStringLiteral("fferry-https://evil.example/collect")),
                                    R::ResourceTypeXhr));
}

// A listing page shown from a file, in the browser: its pictures, style
// sheet, frame and the link it follows never reach a server listening on
// this machine, while a site's own page reaches its server.
TEST(LocalPageRequests, APageShownFromAFileReachesNothingOnThisMachine)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 2\r\n"
                              "Connection: close\r\n\r\nok");
                socket->disconnectFromHost();
            });
        }
    });
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    QTemporaryDir folder;
    const QString page = folder.filePath(QStringLiteral("ViewSource.Htm"));
    {
        QFile file(page);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("<!DOCTYPE html>\n<html>\n  <head>\n    <title>12 Elm Street</title>\n"
                                  "    <link rel=\"stylesheet\" href=\"%1site.css\">\n  </head>\n  <body>\n"
                                  "    <div class=\"listing\">\n      <img src=\"%1photos/front.jpg\" alt=\"Front\">\n"
                                  "      <iframe src=\"%1map.htm\"></iframe>\n"
                                  "      <a id=\"more\" href=\"%1listing/12\">More photos</a>\n    </div>\n"
                                  "  </body>\n</html>\n")
                       .arg(base)
                       .toUtf8());
    }
    QWebEngineView view;
    KeepLocalFilesPrivate(view.page());
    test::NavigationTries tries(*view.page());
    view.resize(800, 600);
    const auto loadAndWait = [&](const std::function<void()>& start) {
        QEventLoop loop;
        const auto done = QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        start();
        loop.exec();
        QObject::disconnect(done);
    };
    loadAndWait([&] { view.setUrl(QUrl::fromLocalFile(page)); });
    // The link is followed, and kept off: the page stays.
    view.page()->runJavaScript(QStringLiteral("document.getElementById('more').click()"));
    EXPECT_TRUE(tries.waitFor(base + QStringLiteral("listing/12"), 30000));
    EXPECT_EQ(view.url(), QUrl::fromLocalFile(page));
    EXPECT_EQ(connections, 0);

    loadAndWait([&] { view.setUrl(QUrl(base + QStringLiteral("own.htm"))); });
    EXPECT_GE(connections, 1) << "the server answers a site's own page";
}

} // namespace
} // namespace ff
