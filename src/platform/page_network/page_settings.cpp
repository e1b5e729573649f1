#include "platform/page_network/page_settings.h"

#include "platform/page_network/address_judge.h"
#include "platform/page_network/capture_moment.h"
#include "platform/page_network/fetched_part_scheme.h"
#include "platform/page_network/file_page_document.h"
#include "platform/page_network/file_page_navigation.h"
#include "platform/page_network/host_lookup.h"
#include "platform/page_network/judged_part_links.h"
#include "platform/page_network/no_peer_connections.h"
#include "platform/page_network/own_part_scheme.h"
#include "platform/page_network/page_markup_scan.h"
#include "platform/page_network/streamed_media.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QHash>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace ff {

namespace {

using Kind = QWebEngineUrlRequestInfo::ResourceType;

// What the filter decides of a request.
struct Verdict {
    bool blocked = false;
    // A page's own part that the engine reads whole: its size, and the
    // file judged; unless it is a frame or a track, the program's address
    // that serves it from that file (own_part_scheme.h); and whether the
    // engine may open it through a link to the file as judged
    // (judged_part_links.h): a picture, a font or a track asked for at the
    // file's own address.
    qint64 weighs = -1;
    JudgedPartFile own;
    QUrl servedAt;
    bool linked = false;
    // A page's own video or sound: the program's address for it, which it
    // streams from the file judged (streamed_media.h).
    QUrl streamedAt;
    JudgedPartFile streamed;

    static Verdict BlockedIf(bool blocked)
    {
        Verdict verdict;
        verdict.blocked = blocked;
        return verdict;
    }
};
Verdict Judge(const QUrl& page, const QUrl& request, Kind kind, const QUrl& initiator);

// The engine reads a frame, or a part it opens through a link, whole, as
// large as the file is when it reads it: a file that grew since the filter
// judged it (appended to while the page loads) would be read past what was
// judged, past any bound. (The parts the program serves it cuts itself:
// own_part_scheme.h.) So the engine is asked for each as a range of as many
// bytes as were
// judged, its last ones: the whole part as judged, and no more of a file
// that grew since, which comes cut (its end, the bytes appended). A range
// from the first byte would do the same, but the engine fails one that an
// empty file cannot satisfy, and an empty part is a part; nor does it take
// a range of no bytes, so an empty part's is one byte.
QByteArray JudgedRange(qint64 judgedBytes)
{
    return "bytes=-" + QByteArray::number(std::max<qint64>(judgedBytes, 1));
}

// One for each page: the page's own state tells which request is a step
// through its history that the user asked for, and it counts what the own
// parts of the showing under way weigh.
class LocalPageFilter final : public QWebEngineUrlRequestInterceptor {
public:
    explicit LocalPageFilter(QWebEnginePage* page) : QWebEngineUrlRequestInterceptor(page), page_(page) {}

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        const Kind kind = info.resourceType();
        // The user's step back from a page from a file to a site's page is
        // the user's navigation, though the engine tells it as the file
        // page's (the document it leaves is still the one shown).
        const bool usersStep =
            kind == Kind::ResourceTypeMainFrame && page_ && HistoryStepLoads(page_, info.requestUrl());
        // A part this filter has just sent on elsewhere comes again there:
        // judged and weighed already.
        if (const auto sent = sentOn_.constFind(info.requestUrl().toString()); sent != sentOn_.cend()) {
            if (!sent->isEmpty())
                info.setHttpHeader("Range", *sent);
            sentOn_.erase(sent);
            return;
        }
        const Verdict verdict =
            usersStep ? Verdict{} : Judge(info.firstPartyUrl(), info.requestUrl(), kind, info.initiator());
        if (verdict.blocked)
            return info.block(true);
        if (kind == Kind::ResourceTypeMainFrame) {
            showingBytes_ = 0; // another showing
            sentOn_.clear();
            links_.nextShowing();
        }
        if (verdict.weighs >= 0) {
            if (verdict.weighs > kMostOwnPartsBytes - showingBytes_)
                return info.block(true);
            showingBytes_ += verdict.weighs;
            if (verdict.linked) {
                const QUrl link = links_.open(verdict.own, info.requestUrl().fileName());
                // Past what the page may hold, the program serves it.
                if (!link.isEmpty() || verdict.servedAt.isEmpty())
                    return sendOn(info, link, JudgedRange(verdict.weighs));
            }
            if (verdict.servedAt.isEmpty())
                return info.setHttpHeader("Range", JudgedRange(verdict.weighs));
            ServeJudgedPart(verdict.servedAt, {verdict.own, verdict.weighs});
            if (info.requestUrl() != verdict.servedAt)
                sendOn(info, verdict.servedAt, {});
            return;
        }
        if (!verdict.streamedAt.isEmpty()) {
            // The program then streams it to the engine.
            ServeJudgedPart(verdict.streamedAt, {verdict.streamed, JudgedPart::kByRanges});
            if (info.requestUrl() != verdict.streamedAt)
                info.redirect(verdict.streamedAt);
            return;
        }
        const QUrl fetched = FetchedForLocalPage(info.firstPartyUrl(), info.requestUrl(), kind);
        if (!fetched.isEmpty())
            info.redirect(fetched);
        const QUrl part = fetched.isEmpty() ? info.requestUrl() : fetched;
        if (IsFetchedPartAddress(part))
            ExpectFetchedPart(part, BlocksRendering(kind), info.firstPartyUrl());
    }

private:
    QPointer<QWebEnginePage> page_;
    // What the own parts let through since the showing's navigation weigh.
    qint64 showingBytes_ = 0;
    // The addresses of the page's files sent on to them, until they come there,
    // and the range each is read by (none: the program cuts it).
    QHash<QString, QByteArray> sentOn_;
    static constexpr qsizetype kMostSentOn = 4096;
    // The page's pictures, fonts and tracks, opened as judged.
    JudgedPartLinks links_;

    void sendOn(QWebEngineUrlRequestInfo& info, const QUrl& to, const QByteArray& range)
    {
        if (to.isEmpty())
            return info.block(true);
        if (sentOn_.size() >= kMostSentOn)
            sentOn_.clear();
        sentOn_.insert(to.toString(), range);
        if (!range.isEmpty())
            info.setHttpHeader("Range", range);
        info.redirect(to);
    }

    // What the page is not painted without: its style sheets, fonts and
    // scripts come before its pictures.
    static bool BlocksRendering(Kind kind)
    {
        return kind == Kind::ResourceTypeStylesheet || kind == Kind::ResourceTypeFontResource ||
               kind == Kind::ResourceTypeScript;
    }
};

// What a page itself shows: its frames, pictures, styles, fonts, media and
// scripts, as its markup names them.
bool IsPagePart(Kind kind)
{
    switch (kind) {
    case Kind::ResourceTypeMainFrame:
    case Kind::ResourceTypeSubFrame:
    case Kind::ResourceTypeStylesheet:
    case Kind::ResourceTypeScript:
    case Kind::ResourceTypeImage:
    case Kind::ResourceTypeFontResource:
    case Kind::ResourceTypeMedia:
    case Kind::ResourceTypeFavicon:
        return true;
    default:
        return false;
    }
}

// What the page shows inside itself, not as a document of its own.
bool IsPartInside(Kind kind)
{
    return IsPagePart(kind) && kind != Kind::ResourceTypeMainFrame && kind != Kind::ResourceTypeSubFrame;
}

// An address on the network (a host to connect to), not a local file nor
// one the page makes itself (data:, blob:, about:).
bool OnTheNetwork(const QUrl& address) { return !address.isLocalFile() && !address.host().isEmpty(); }

// The bytes of the path the engine opens for a file: address: its path with
// every percent escape turned into its byte, whatever the bytes make (a name
// need not be UTF-8 text), and nothing else changed. Empty where the path
// cannot be told for sure: an address with a host, a NUL byte, an escaped
// "/" (one name to the address, two folders to the disk).
QByteArray EnginePathBytes(const QUrl& address)
{
    if (!address.isLocalFile() || !address.host().isEmpty())
        return {};
    const QByteArray encoded = address.path(QUrl::FullyEncoded).toLatin1();
    if (encoded.isEmpty() || encoded.front() != '/' || encoded.contains("%2F") || encoded.contains("%2f"))
        return {};
    const QByteArray path = QByteArray::fromPercentEncoding(encoded);
    return path.contains('\0') ? QByteArray() : path;
}

// Where the path really leads, links and ".." followed; empty when it leads
// nowhere.
QByteArray RealPathBytes(const QByteArray& path)
{
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return {};
    QByteArray resolved(real);
    std::free(real);
    return resolved;
}

// One of a page's own saved parts, as its judge found it.
struct OwnPart {
    qint64 size = 0;
    JudgedPartFile file;
};

// Whether the local file is one of the page's own saved parts: a browser
// saves a page "complete" as NAME.htm beside a folder NAME_files that holds
// its pictures, style sheets, scripts and frames, and names them relative to
// the page ("NAME_files/front.jpg"). Nothing else beside the page or above
// it is the page's: a handed-over page lies in the user folder, among the
// record pages of every import and the copies of earlier pages. A document
// the page made itself has no parts.
//
// Judged on the very bytes the engine will open, and only when it can be
// shown: the file, followed through every link, must lie in the real folder
// NAME_files beside the page. A name that is no text (a byte such as \xff),
// a file that is not there, a path that cannot be resolved: none is shown to
// be the page's, and none loads.
//
// And only a plain file is a part. An unpacked archive can leave a FIFO, a
// socket or a device in the folder: the engine's open of a FIFO waits for a
// writer that never comes, on a thread the engine joins as the program
// ends, so the program would never end. Its kind is looked at without
// opening it, and so is its size (what a part may weigh: WeighsWhole); what
// the program then hands the engine it opens without waiting, and only while
// it is still that plain file (own_part_scheme.h).
//
// What was asked for, when it is a plain file among the page's own files;
// none otherwise.
std::optional<OwnPart> JudgeOwnPart(const QUrl& page, const QUrl& request)
{
    const QByteArray pagePath = EnginePathBytes(page);
    const QByteArray file = EnginePathBytes(request);
    if (pagePath.isEmpty() || file.isEmpty())
        return {};
    const qsizetype slash = pagePath.lastIndexOf('/');
    const QByteArray folder = pagePath.left(slash);
    QByteArray name = pagePath.mid(slash + 1);
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name.truncate(dot);
    const QByteArray partsName = name + kSavedPartsSuffix;
    if (!file.startsWith(folder + '/' + partsName + '/'))
        return {};
    // Where the file really is: a link inside the folder, or the folder
    // itself a link, may lead anywhere.
    const QByteArray realFolder = RealPathBytes(folder.isEmpty() ? QByteArray("/") : folder);
    const QByteArray realFile = RealPathBytes(file);
    if (realFolder.isEmpty() || realFile.isEmpty())
        return {};
    const QByteArray realParts = (realFolder.endsWith('/') ? realFolder : realFolder + '/') + partsName + '/';
    if (!realFile.startsWith(realParts) || realFile.size() <= realParts.size())
        return {};
    struct stat info {};
    if (::stat(realFile.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return OwnPart{qint64(info.st_size), JudgedPartFile{realFile, info.st_dev, info.st_ino}};
}

// The engine reads a style sheet, script, frame, font or picture whole into
// the page's process, as large as the file is when it opens it: a sparse
// file of 100 GB, which an archive brings in a few hundred KB, grew that
// process by hundreds of MB a second, and neither that page nor the next
// was captured again. A picture of nothing but zeros the engine gives up
// at its first bytes; but a photo's head before the zeros is read on, and
// twelve such files of 63 MB took the process past 1.5 GB. So a part larger
// than kMostOwnPartBytes is refused unopened, as a FIFO is, and so is one
// that would take a showing's own parts past kMostOwnPartsBytes.
// A video or a sound weighs nothing: the engine reads it by ranges as it
// plays, holding only a little of it, and a saved walk-through may well be
// larger. But the engine files a track's captions, and a preload of them,
// as media too, and reads them whole; so a part asked for as media is a
// video or a sound only when its name and its first bytes say so, and it
// then reaches the engine only by ranges (streamed_media.h). Every other
// part weighs, whatever asks for it.
bool WeighsWhole(const OwnPart& part, const QByteArray& enginePath, Kind kind)
{
    if (kind != Kind::ResourceTypeMedia)
        return true;
    // Opened only now that its judge found it a plain file: no FIFO, no
    // device.
    const int descriptor = OpenJudgedPartFile(part.file);
    if (descriptor < 0)
        return true;
    QByteArray head(kStreamedMediaHeadBytes, '\0');
    const ssize_t read = ::pread(descriptor, head.data(), size_t(head.size()), 0);
    ::close(descriptor);
    head.truncate(std::max<ssize_t>(read, 0));
    return !IsStreamedMedia(enginePath.mid(enginePath.lastIndexOf('/') + 1), head);
}

// The most of a page's file read as its navigation starts: a page larger
// than this is read no further (its frames are then watched for, and the
// names past it are looked up when asked for).
constexpr qint64 kMostMarkupRead = 16 * 1024 * 1024;

const char kGuarded[] = "fieldferryLocalFilesGuarded";
// The page's request filter, a child of the page.
const char kFilterName[] = "fieldferryLocalPageFilter";
// The file whose navigation the page settings prepared last.
const char kFileUnderWay[] = "fieldferryFileUnderWay";

// The WebRTC guard for the pages that follow, told whether the top document
// at `page` can make frames.
void GuardPeerConnections(QWebEnginePage* page, const QUrl& framelessTop)
{
    const QWebEngineScript guard = NoPeerConnectionsScript(framelessTop);
    QWebEngineScriptCollection& scripts = page->scripts();
    const QList<QWebEngineScript> now = scripts.find(guard.name());
    if (now.size() == 1 && now.first().sourceCode() == guard.sourceCode())
        return;
    for (const QWebEngineScript& old : now)
        scripts.remove(old);
    scripts.insert(guard);
}

// What a page's file tells before the browser reads it (page_markup_scan.h).
struct MarkupFacts {
    bool frameless = false; // read whole, and no tag in it makes a frame
};

// The names a page's markup holds are looked up off the window's thread:
// starting the lookups of a page naming hundreds of hosts (threads to start,
// names to convert) would hold it for tens of milliseconds on a busy machine.
// They are the names of the showing `showing` of the browser page `page`.
void LookUpHostsNamedIn(const QByteArray& markup, const QWebEnginePage* page, quint64 showing)
{
    if (markup.isEmpty())
        return;
    (void)QtConcurrent::run([markup, page, showing] { LookUpHosts(HostsNamedIn(markup), page, showing); });
}

// Reads the file (at most kMostMarkupRead of it) and has the hosts it names
// looked up.
MarkupFacts ScanPageFile(const QString& path, const QWebEnginePage* page, quint64 showing)
{
    QFile file(path);
    QByteArray markup;
    if (file.open(QIODevice::ReadOnly))
        markup = file.read(kMostMarkupRead);
    const bool whole = file.atEnd();
    LookUpHostsNamedIn(markup, page, showing);
    return MarkupFacts{whole && !markup.isEmpty() && !MarkupMayMakeFrames(markup)};
}

// The page's showing of a file about to start, counted over every page
// (the window's thread only): the names the page looked up ahead for its
// earlier showings, which no part of it waits for any more, leave the
// resolver's line at once, so that the page now shown goes first.
quint64 NextShowingOfNames(const QWebEnginePage* page)
{
    static quint64 showings = 0;
    const quint64 showing = ++showings;
    LookUpHosts({}, page, showing);
    return showing;
}

// A page's file up to this size is read on the spot: well under a
// millisecond of the window's thread, and the WebRTC guard then knows the
// page before it is parsed. A larger one is read off the window's thread.
constexpr qint64 kMostMarkupReadOnTheSpot = 512 * 1024;

// A page from a file is about to be shown: its named hosts are looked up
// together, on threads of their own, rather than one by one as the browser
// asks for its parts; and its WebRTC guard learns whether its markup can
// make frames. Until a large file has been read, every parser of the page
// is watched: the guard's say for this address may be that of an older
// file of the same name (each hand-over's copy has one name).
void PrepareFilePage(QWebEnginePage* page, const QUrl& address)
{
    page->setProperty(kFileUnderWay, address);
    const QString path = address.toLocalFile();
    const quint64 showing = NextShowingOfNames(page);
    if (QFileInfo(path).size() <= kMostMarkupReadOnTheSpot) {
        GuardPeerConnections(page, ScanPageFile(path, page, showing).frameless ? address : QUrl());
        return;
    }
    GuardPeerConnections(page, {});
    auto* scan = new QFutureWatcher<MarkupFacts>(page);
    QObject::connect(scan, &QFutureWatcher<MarkupFacts>::finished, page, [page, scan, address] {
        scan->deleteLater();
        // Only for the file it was read for: another may be on its way.
        if (scan->result().frameless && page->property(kFileUnderWay).toUrl() == address)
            GuardPeerConnections(page, address);
    });
    scan->setFuture(QtConcurrent::run(ScanPageFile, path, page, showing));
}

Verdict Judge(const QUrl& page, const QUrl& request, Kind kind, const QUrl& initiator)
{
    const Verdict blocked = Verdict::BlockedIf(true);
    if (!IsFilePageDocument(page)) {
        // A site's own page keeps the engine's rules; a navigation a page
        // shown from a file started itself never reaches the network; and
        // only a file page's own videos stream from the program.
        const bool leavesAFilePage = initiator.scheme() == QLatin1String("file") &&
                                     kind == Kind::ResourceTypeMainFrame && OnTheNetwork(request);
        return Verdict::BlockedIf(leavesAFilePage || IsStreamedMediaAddress(request));
    }
    if (kind == Kind::ResourceTypeMainFrame)
        return Verdict::BlockedIf(OnTheNetwork(request)); // the page itself, or another local file the user opens
    if (!IsPagePart(kind))
        return blocked;
    // A page's own video or sound comes again at the program's address
    // each time the engine reads on, and is judged again; a part a style
    // sheet served by the program names comes at the program's address too.
    const bool streamedAddress = IsStreamedMediaAddress(request);
    const bool ownPartAddress = IsOwnPartAddress(request);
    if (request.isLocalFile() || streamedAddress || ownPartAddress) {
        const QUrl file = streamedAddress ? FileOfStreamedMedia(request)
                          : ownPartAddress ? FileOfOwnPart(request)
                                           : request;
        const std::optional<OwnPart> part = JudgeOwnPart(page, file);
        if (!part)
            return blocked;
        Verdict verdict;
        if (!WeighsWhole(*part, EnginePathBytes(file), kind)) {
            verdict.streamedAt = StreamedMediaAddress(file);
            verdict.streamed = part->file;
            return verdict;
        }
        if (streamedAddress || part->size > kMostOwnPartBytes || (ownPartAddress && kind == Kind::ResourceTypeSubFrame))
            return blocked;
        verdict.weighs = part->size;
        verdict.own = part->file;
        // The engine takes a track's captions only from a local file's
        // address; a picture or a font it opens quicker itself than the
        // program serves it. A redirect from the program's address to a
        // local file the engine refuses, so what a served sheet names is
        // served too.
        verdict.linked = !ownPartAddress && (kind == Kind::ResourceTypeMedia || kind == Kind::ResourceTypeImage ||
                                             kind == Kind::ResourceTypeFontResource);
        if (kind != Kind::ResourceTypeSubFrame && kind != Kind::ResourceTypeMedia)
            verdict.servedAt = OwnPartAddress(file);
        return verdict;
    }
    if (!OnTheNetwork(request))
        return {};
    if (kind == Kind::ResourceTypeSubFrame)
        return blocked;
    // The fetcher judges every address it goes to itself.
    if (IsFetchedPartAddress(request))
        return {};
    // What plainly is this machine's needs no trip through the fetcher; a
    // name is looked up there, off the window's thread.
    const QString scheme = request.scheme().toLower();
    return Verdict::BlockedIf(PlainlyThisMachine(request) ||
                              (scheme != QLatin1String("http") && scheme != QLatin1String("https")));
}

} // namespace

bool BlockedForLocalPage(const QUrl& page, const QUrl& request, Kind kind, const QUrl& initiator)
{
    return Judge(page, request, kind, initiator).blocked;
}

QUrl StreamedForLocalPage(const QUrl& page, const QUrl& request, Kind kind)
{
    return Judge(page, request, kind, {}).streamedAt;
}

QUrl FetchedForLocalPage(const QUrl& page, const QUrl& request, Kind kind)
{
    return IsFilePageDocument(page) && IsPartInside(kind) ? FetchedPartAddress(request) : QUrl();
}

void KeepLocalFilesPrivate(QWebEnginePage* page)
{
    auto* filter = page->findChild<QWebEngineUrlRequestInterceptor*>(QLatin1String(kFilterName),
                                                                     Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new LocalPageFilter(page);
        filter->setObjectName(QLatin1String(kFilterName));
    }
    page->setUrlRequestInterceptor(filter);
    ServeFetchedParts(page->profile());
    ServeStreamedMedia(page->profile());
    ServeOwnParts(page->profile());
    QWebEngineSettings* settings = page->settings();
    // Both on so that the page's own pictures load (off, the engine loads
    // no local part at all); the filter keeps every other local file and
    // its scripts' own requests from the page.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    if (page->property(kGuarded).toBool())
        return;
    page->setProperty(kGuarded, true);
    GuardPeerConnections(page, {});
    CaptureMoment::of(page);
    KeepFilePagesInPlace(page, [page](const QUrl& file) { PrepareFilePage(page, file); });
    // A page that goes looks nothing up ahead any more.
    QObject::connect(page, &QObject::destroyed, [page] { NextShowingOfNames(page); });
}

} // namespace ff
