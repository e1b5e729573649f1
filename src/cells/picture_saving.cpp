#include "cells/picture_saving.h"

#include "cells/rule_dispatch.h"
#include "cells/rules_preview.h"
#include "common/ini_file.h"
#include "common/own_file.h"
#include "common/whole_write.h"
#include "common/system_folders.h"
#include "platform/page_network/checked_fetch.h"
#include "platform/browser/current_page.h"
#include "platform/browser/page_document.h"
#include "platform/browser/page_node.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ff {

namespace {

// Present counts only with some content, as a half-failed earlier download
// leaves an empty file whose name is to be used again.
bool PictureFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

QString PictureFileName(const QString& folder, int number)
{
    return folder + QLatin1Char(' ') + QString::number(number) + QStringLiteral(".jpg");
}

// The picture's full address, as the page's images collection gave it.
QString PictureAddress(const PageDocument& doc, const PageNode& img)
{
    const QString src = img.getAttribute(QStringLiteral("src"));
    const QString base = doc.baseUrl().isEmpty() ? doc.url() : doc.baseUrl();
    return QUrl(base).resolved(QUrl(src)).toString();
}

} // namespace

QString PictureFolder()
{
    QString folder = IniRead(KmbGetWinDir() + QStringLiteral("ZOLT700.INI"),
                             QStringLiteral("Directories"), QStringLiteral("CaptureDir"), QString());
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

PictureRunBudget& SavePicturesBudget()
{
    static PictureRunBudget budget;
    return budget;
}

namespace {

enum class Fetched {
    Saved,
    NotSaved, // refused, failed, not a picture, or a file that could not be written
    TooLarge, // larger than the most it might have
    TooSlow,  // not in within its time
    NoRoom,   // the disk was full: the picture was not kept
};

// Writes the bytes into the file, kept only when written whole: a disk that
// fills part way leaves no cut picture under the name.
Fetched SaveWhole(const QByteArray& bytes, const QString& file)
{
    // QSaveFile writes to the file a link leads to, and through a linked
    // folder: a picture goes only into the program's own folders.
    if (!OwnFileWayProblem(file).isEmpty())
        return Fetched::NotSaved;
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && WriteWhole(out, bytes) && out.commit())
        return Fetched::Saved;
    const bool full = WriteFailedForRoom(out);
    out.cancelWriting();
    return full ? Fetched::NoRoom : Fetched::NotSaved;
}

// Fetches the address into the file (see DownloadFile); with imagesOnly, an
// answer of another content type is dropped. The fetch is the one a page shown
// from a file gets its pictures through: a page names what it likes, and
// nothing it names, nor a redirect of it, may reach a service of this machine.
// `saved` gets the size of a saved picture.
Fetched Fetch(const QString& address, const QString& file, std::chrono::milliseconds timeout, qint64 maxBytes,
              bool imagesOnly, qint64* saved = nullptr)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Fetched::NotSaved;

    QNetworkAccessManager manager;
    FetchBounds bounds;
    bounds.mostBytes = maxBytes;
    bounds.mostMs = int(std::max<qint64>(1, timeout.count()));
    CheckedFetch fetch(&manager, url, {}, bounds);
    std::optional<QByteArray> bytes;
    std::optional<FetchRefusal> refusal;
    bool over = false; // a refusal can come before the loop runs
    QEventLoop loop;
    QObject::connect(&fetch, &CheckedFetch::fetched, &loop,
                     [&](const QByteArray& contentType, const QByteArray& body) {
                         if (!imagesOnly || contentType.trimmed().toLower().startsWith("image/"))
                             bytes = body;
                         over = true;
                         loop.quit();
                     });
    QObject::connect(&fetch, &CheckedFetch::refused, &loop, [&](FetchRefusal why) {
        refusal = why;
        over = true;
        loop.quit();
    });
    fetch.start();
    if (!over)
        loop.exec();
    if (refusal == FetchRefusal::TooLarge || (bytes && bytes->size() > maxBytes))
        return Fetched::TooLarge;
    if (refusal == FetchRefusal::TooSlow)
        return Fetched::TooSlow;
    if (!bytes)
        return Fetched::NotSaved;

    const Fetched written = SaveWhole(*bytes, file);
    if (written == Fetched::Saved && saved)
        *saved = bytes->size();
    return written;
}

// The addresses saved from one snapshot of the page: a new capture makes a
// new snapshot, and the pictures are saved again from it. A run that stopped
// at its budget or a full disk stops the snapshot's later runs too.
struct SavedFromPage {
    std::weak_ptr<PageDocument> doc;
    QSet<QString> addresses;
    bool stopped = false;
};

SavedFromPage& Saved()
{
    static SavedFromPage saved;
    return saved;
}

QString PicturesSavedText(int count)
{
    return count == 1 ? QStringLiteral("1 picture was saved") : QStringLiteral("%1 pictures were saved").arg(count);
}

// Says why a run stopped and how many pictures it saved; the snapshot's
// later runs save nothing more.
void TellRunStopped(SavedFromPage& saved, const QString& why, int count, const QString& folder)
{
    saved.stopped = true;
    CurrentDialogs().message(
        QStringLiteral("SAVE PICTURES stopped: %1.  %2 in %3.").arg(why, PicturesSavedText(count), folder));
}

} // namespace

bool DownloadFile(const QString& address, const QString& file, std::chrono::milliseconds timeout,
                  qint64 maxBytes)
{
    return Fetch(address, file, timeout, maxBytes, false) == Fetched::Saved;
}

bool DownloadPicture(const QString& address, const QString& file, std::chrono::milliseconds timeout,
                     qint64 maxBytes)
{
    return Fetch(address, file, timeout, maxBytes, true) == Fetched::Saved;
}

namespace {

// Pictures fetched at once, as a browser fetches a page's pictures: one
// that trickles in holds up no other.
constexpr int kPicturesAtOnce = 6;
// The longest one picture is waited for.
constexpr std::chrono::milliseconds kEachPicture = std::chrono::seconds(30);

// One picture of a run: where it is, and how its fetch went.
struct PictureFetch {
    QString address;
    std::unique_ptr<CheckedFetch> fetch;
    bool started = false;
    bool over = false;
    bool cutByRun = false; // still coming when the run's time was up
    std::optional<QByteArray> body; // a picture's, fetched whole
    std::optional<FetchRefusal> refusal;
    qint64 most = 0;                  // the bytes it might have
    std::chrono::milliseconds wait{}; // the time it might take
};

// Fetches the run's pictures, a few at once, each within its bounds and all
// within the run's budget: none starts once the run's bytes or time are
// used up, and those still coming when its time is up are given up.
void FetchPictures(std::vector<PictureFetch>& pictures, const PictureRunBudget& budget)
{
    using std::chrono::milliseconds;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    // One set of connections for the run: pictures from one site share them.
    QNetworkAccessManager manager;
    qint64 bytesFetched = 0;
    int running = 0;
    size_t next = 0;
    std::function<void()> startMore;
    const auto ended = [&](PictureFetch& picture) {
        if (picture.over)
            return;
        picture.over = true;
        --running;
        if (picture.body)
            bytesFetched += picture.body->size();
        // Let go of the fetch from the event loop, not inside its signal.
        QTimer::singleShot(0, &loop, [&] { startMore(); });
    };
    startMore = [&] {
        const milliseconds timeLeft = budget.time - milliseconds(clock.elapsed());
        const qint64 bytesLeft = budget.bytes - bytesFetched;
        while (running < kPicturesAtOnce && next < pictures.size() && timeLeft.count() > 0 && bytesLeft > 0) {
            PictureFetch& picture = pictures[next++];
            picture.started = true;
            ++running;
            picture.most = std::min(kMaxPictureBytes, bytesLeft);
            picture.wait = std::min(kEachPicture, timeLeft);
            FetchBounds bounds;
            bounds.mostBytes = picture.most;
            bounds.mostMs = int(std::max<qint64>(1, picture.wait.count()));
            picture.fetch =
                std::make_unique<CheckedFetch>(&manager, QUrl(picture.address), CheckedFetch::Headers{}, bounds);
            QObject::connect(picture.fetch.get(), &CheckedFetch::fetched, &loop,
                             [&, p = &picture](const QByteArray& contentType, const QByteArray& body) {
                                 if (contentType.trimmed().toLower().startsWith("image/"))
                                     p->body = body;
                                 ended(*p);
                             });
            QObject::connect(picture.fetch.get(), &CheckedFetch::refused, &loop, [&, p = &picture](FetchRefusal why) {
                p->refusal = why;
                ended(*p);
            });
            picture.fetch->start();
        }
        if (running == 0)
            loop.quit();
    };
    QTimer runOut;
    runOut.setSingleShot(true);
    QObject::connect(&runOut, &QTimer::timeout, &loop, [&] {
        // The run's time is up: what is still coming is given up.
        for (PictureFetch& picture : pictures) {
            if (picture.started && !picture.over) {
                picture.refusal = FetchRefusal::TooSlow;
                picture.cutByRun = true;
                picture.fetch->disconnect(&loop);
                ended(picture);
            }
        }
        loop.quit();
    });
    runOut.start(budget.time);
    QTimer::singleShot(0, &loop, [&] { startMore(); });
    loop.exec();
    // The fetches end before the connections they run on.
    for (PictureFetch& picture : pictures)
        picture.fetch.reset();
}

} // namespace

int SavePictures()
{
    const QString folder = PictureFolder();
    if (folder.isEmpty()) {
        CurrentDialogs().message(QStringLiteral(
            "No picture folder is set (CaptureDir in [Directories] of ZOLT700.INI), so no pictures were saved."));
        return 0;
    }
    const auto doc = CurrentPage().doc;
    if (!doc)
        return 0;
    SavedFromPage& saved = Saved();
    if (saved.doc.lock() != doc) {
        saved.doc = doc;
        saved.addresses.clear();
        saved.stopped = false;
    }
    if (saved.stopped)
        return 0;
    // The pictures go only into a folder of the program's own: not through
    // a link below the drive root to a folder elsewhere, nor where a file
    // or a FIFO stands. Nothing is fetched for a folder that takes none.
    if (const QString problem = OwnFolderWayProblem(folder); !problem.isEmpty()) {
        TellRunStopped(saved, problem, 0, folder);
        return 0;
    }

    // Each address once: one the page shows twice, or one tried by an
    // earlier run for this snapshot (a refused or failed address too).
    std::vector<PictureFetch> pictures;
    for (PageNode* img : doc->getElementsByTagName(QStringLiteral("IMG"))) {
        const QString address = PictureAddress(*doc, *img);
        if (saved.addresses.contains(address))
            continue;
        saved.addresses.insert(address);
        const QUrl url(address);
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
            pictures.emplace_back();
            pictures.back().address = address;
        }
    }
    const PictureRunBudget budget = SavePicturesBudget();
    FetchPictures(pictures, budget);

    // Saved in the page's order, under the first free numbers.
    int count = 0;
    int number = 1;
    qint64 bytesSaved = 0;
    const QString overBytes =
        QStringLiteral("one run saves at most %1 MB of pictures").arg(budget.bytes >> 20);
    const QString overTime =
        QStringLiteral("one run waits at most %1 seconds for its pictures").arg(budget.time.count() / 1000);
    QString stopped;
    for (const PictureFetch& picture : pictures) {
        if (!picture.started) {
            // Never asked for: the run's bytes or time were used up.
            qint64 fetched = 0;
            for (const PictureFetch& other : pictures)
                fetched += other.body ? other.body->size() : 0;
            stopped = fetched >= budget.bytes ? overBytes : overTime;
            break;
        }
        if (picture.refusal == FetchRefusal::TooSlow) {
            // A picture slower than any may be is left out alone; one the
            // run's time cut off ends the run, once the pictures that did
            // come are saved.
            if (picture.cutByRun || picture.wait < kEachPicture)
                stopped = overTime;
            continue;
        }
        // Likewise with size: a picture larger than any may be is left out;
        // one larger than what is left of the run's bytes ends the run.
        const bool tooLarge = picture.refusal == FetchRefusal::TooLarge;
        if (tooLarge && picture.most >= kMaxPictureBytes)
            continue;
        if (tooLarge || (picture.body && bytesSaved + picture.body->size() > budget.bytes)) {
            stopped = overBytes;
            break;
        }
        if (!picture.body)
            continue;
        while (PictureFileExists(PictureFileName(folder, number)))
            ++number;
        const Fetched written = SaveWhole(*picture.body, PictureFileName(folder, number));
        if (written == Fetched::NoRoom) {
            stopped = QStringLiteral("the disk is full, so a picture could not be saved whole and was not kept");
            break;
        }
        if (written == Fetched::Saved) {
            ++count;
            bytesSaved += picture.body->size();
        }
    }
    if (!stopped.isEmpty())
        TellRunStopped(saved, stopped, count, folder);
    return count;
}

void RegisterPictureSavingRules()
{
    RegisterRule(QStringLiteral("SAVE PICTURES"), [](RuleCall& c) -> std::optional<QString> {
        if (!RulesPreviewing())
            SavePictures();
        return c.text;
    });
}

} // namespace ff
