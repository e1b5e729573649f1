#include "cells/picture_saving.h"

#include "cells/rule_dispatch.h"
#include "cells/rules_preview.h"
#include "common/ini_file.h"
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
#include <optional>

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

    // Kept only when written whole: a disk that fills part way leaves no
    // cut picture under the name.
    QSaveFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && WriteWhole(out, *bytes) && out.commit()) {
        if (saved)
            *saved = bytes->size();
        return Fetched::Saved;
    }
    const bool full = WriteFailedForRoom(out);
    out.cancelWriting();
    return full ? Fetched::NoRoom : Fetched::NotSaved;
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

    using std::chrono::milliseconds;
    const PictureRunBudget budget = SavePicturesBudget();
    const milliseconds eachPicture = std::chrono::seconds(30);
    QElapsedTimer clock;
    clock.start();
    qint64 bytesSaved = 0;
    int count = 0;
    int number = 1;
    const auto stop = [&](const QString& why) {
        saved.stopped = true;
        CurrentDialogs().message(QStringLiteral("SAVE PICTURES stopped: %1.  %2 in %3.")
                                     .arg(why, PicturesSavedText(count), folder));
        return count;
    };
    const QString overBytes =
        QStringLiteral("one run saves at most %1 MB of pictures").arg(budget.bytes >> 20);
    const QString overTime =
        QStringLiteral("one run waits at most %1 seconds for its pictures").arg(budget.time.count() / 1000);
    for (PageNode* img : doc->getElementsByTagName(QStringLiteral("IMG"))) {
        const QString address = PictureAddress(*doc, *img);
        if (saved.addresses.contains(address))
            continue;
        const qint64 bytesLeft = budget.bytes - bytesSaved;
        const milliseconds timeLeft = budget.time - milliseconds(clock.elapsed());
        if (bytesLeft <= 0)
            return stop(overBytes);
        if (timeLeft.count() <= 0)
            return stop(overTime);
        // Tried once: a refused or failed address is not fetched again either.
        saved.addresses.insert(address);
        while (PictureFileExists(PictureFileName(folder, number)))
            ++number;
        const qint64 most = std::min(kMaxPictureBytes, bytesLeft);
        const milliseconds wait = std::min(eachPicture, timeLeft);
        qint64 size = 0;
        switch (Fetch(address, PictureFileName(folder, number), wait, most, true, &size)) {
        case Fetched::Saved:
            ++count;
            bytesSaved += size;
            break;
        case Fetched::TooLarge:
            // A picture larger than any may be is left out alone; one larger
            // than what is left of the run's bytes ends the run.
            if (most < kMaxPictureBytes)
                return stop(overBytes);
            break;
        case Fetched::TooSlow:
            // Likewise with time: a picture slower than any may be is left
            // out; one that used up the run's time ends it.
            if (wait < eachPicture)
                return stop(overTime);
            break;
        case Fetched::NoRoom:
            return stop(QStringLiteral("the disk is full, so a picture could not be saved whole and was not kept"));
        case Fetched::NotSaved:
            break;
        }
    }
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
