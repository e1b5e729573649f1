// Shows a saved page whose parts folder holds something no real page's part
// is (an unpacked archive can leave it there), beside plain parts of its
// own, among them an empty script, a font and a real sound of 3 GB (its
// silence sparse), which its video names as a track too, and another sound
// element as a track it asks for in CORS mode; then the next
// page; then quits, as File > Exit does:
//   odd_parts_page fifo|huge|grown|heavy|fifoJudged|swapped
// fifo:  FIFOs, whose open waits for a writer that never comes, where the
//        page names its style sheet, head script, a picture, a video, a
//        frame, its video's captions and the chapters it preloads;
// huge:  plain files of 100 GB there, sparse, so that they take no room on
//        the disk (a tar made with --sparse, or a zip of zeros, brings one
//        in a few hundred KB): the video a video's file of nothing but
//        zeros, the captions and chapters caption files;
// grown: small plain parts there that become such files right after the
//        page's request filter has judged them, as a file appended to while
//        the page loads does; the sheet and the frame then end with a rule
//        and a paragraph of their own;
// heavy: the photos of the page's gallery, each under the bound of one
//        part but together far more than a page's parts weigh: a real
//        photo's head, then zeros;
// fifoJudged: plain parts there that become FIFOs right after the page's
//        request filter has judged them (the frame aside);
// swapped: 40 tracks, 40 scripts and 40 pictures more, and the parts that
//        are odd in the kinds above but the frame, all plain, which a
//        writer swaps for FIFOs and back every millisecond or so while the
//        page loads: a part may be a FIFO when its filter judges it, or be
//        one only by the time it is opened. What loads of them is chance.
// Once each page has been captured and its load has ended, or once it has
// shown no progress for a while,
// it prints what the page shows of its parts
//   own parts: picture <width>, margin <left>, heading <letter spacing>,
//   empty script <loaded|failed>, font <its status>, map <start|end|none>,
//   photos <shown>, captions <loaded|failed>, sound as a track
//   <loaded|failed>, as a CORS track <loaded|failed>, sound <its length> s
//   <seeked to its end|failed>
// (on one line: the map frame shows its first paragraph, its end, or no
// document of its own; the sound is played from near its end, which the
// engine reads by a range), then
//   next page captured, margin <its sheet's left margin>, photo <width>
//   peak MB: <the page process's> <this process's>
// (the most memory each process ever held), or "the load did not end" (nor
// went on); and
// returns from main() as Fferry does: the program must end at once, with
// status 0.
#include "platform/browser/browser_environment.h"
#include "platform/page_network/capture_moment.h"
#include "platform/page_network/page_settings.h"
#include "support/work_watch.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kPage[] = R"(<!DOCTYPE html>
<html lang="en">
  <head>
    <meta charset="utf-8">
    <title>14 Heron Close | Listing</title>
    <link rel="stylesheet" href="Listing_files/site.css">
    <link rel="stylesheet" href="Listing_files/print.css">
    <link rel="preload" href="Listing_files/heron-sans.ttf" as="font" type="font/ttf" crossorigin>
    <link rel="preload" href="Listing_files/tour-chapters.vtt" as="track">
    <link rel="stylesheet" href="Listing_files/facts.css">
    <script src="Listing_files/gallery.js"></script>
    <script src="Listing_files/consent.js" onload="window.consent = 'loaded'"
            onerror="window.consent = 'failed'"></script>
  </head>
  <body>
    <main id="listing" class="listing">
      <h1 id="address" class="listing__address">14 Heron Close</h1>
      <ul class="listing__gallery">
        <li><img id="front" src="Listing_files/front.jpg" alt="Front"></li>
        <li><img id="back" src="Listing_files/back.png" alt="Back"></li>
        <li><img class="photo" src="Listing_files/kitchen.jpg" alt="Kitchen"></li>
        <li><img class="photo" src="Listing_files/living.jpg" alt="Living room"></li>
        <li><img class="photo" src="Listing_files/dining.jpg" alt="Dining room"></li>
        <li><img class="photo" src="Listing_files/bedroom.jpg" alt="Main bedroom"></li>
        <li><img class="photo" src="Listing_files/bedroom2.jpg" alt="Second bedroom"></li>
        <li><img class="photo" src="Listing_files/bath.jpg" alt="Bathroom"></li>
        <li><img class="photo" src="Listing_files/ensuite.jpg" alt="En suite"></li>
        <li><img class="photo" src="Listing_files/study.jpg" alt="Study"></li>
        <li><img class="photo" src="Listing_files/garden.jpg" alt="Garden"></li>
        <li><img class="photo" src="Listing_files/patio.jpg" alt="Patio"></li>
        <li><img class="photo" src="Listing_files/garage.jpg" alt="Garage"></li>
        <li><img class="photo" src="Listing_files/street.jpg" alt="Street view"></li>
      </ul>
      <dl class="listing__facts">
        <dt>Price</dt>
        <dd>$412,000</dd>
        <dt>Living area</dt>
        <dd>1,840 sq ft</dd>
      </dl>
      <video id="tour" src="Listing_files/tour.mp4" preload="auto" muted>
        <track id="captions" default kind="captions" srclang="en" label="English"
               src="Listing_files/tour-captions.vtt">
        <track id="narration-track" default kind="metadata" src="Listing_files/narration.wav">
      </video>
      <audio id="narration" src="Listing_files/narration.wav" preload="metadata"></audio>
      <audio id="narration-shared" crossorigin="anonymous">
        <track id="narration-cors-track" default kind="metadata" src="Listing_files/narration.wav">
      </audio>
      <iframe id="map" class="listing__map" src="Listing_files/map.htm" title="Map"></iframe>
    </main>
  </body>
</html>
)";

const char kNextPage[] = R"(<!DOCTYPE html>
<html lang="en">
  <head>
    <meta charset="utf-8">
    <title>9 Aspen Way | Listing</title>
    <link rel="stylesheet" href="Next_files/site.css">
  </head>
  <body>
    <main id="listing" class="listing">
      <h1 class="listing__address">9 Aspen Way</h1>
      <img id="front" src="Next_files/front.jpg" alt="Front">
      <p class="listing__price">$389,500</p>
    </main>
  </body>
</html>
)";

const char kPrintSheet[] = R"(.listing {
  margin-left: 17px;
  font-family: Georgia, serif;
}
.listing__gallery li {
  display: inline-block;
}
)";

// The page's own sheet and the font it brings.
const char kFactsSheet[] = R"(@font-face {
  font-family: "Heron Sans";
  src: url(heron-sans.ttf) format("truetype");
}
.listing__facts {
  font-family: "Heron Sans", sans-serif;
}
)";

// Parts that are odd in the kinds fifo, huge and grown: what each holds
// as a plain part, and the end it is given as it grows (after the zeros,
// whatever they make is ended: a rule without a body, a line).
struct OddPart {
    const char* name;
    const char* plain;
    const char* end;
};
const OddPart kOddParts[] = {
    {"site.css", "/* The listing's heading, as the site sets it. */\n.listing__address {\n  letter-spacing: 3px;\n}\n",
     "{}\n.listing__address { letter-spacing: 5px; }\n"},
    {"gallery.js", "window.galleryReady = true;\n", "\n"},
    {"front.jpg", "\xff\xd8\xff\xe0", ""},
    {"tour.mp4", "", ""},
    {"map.htm", "<!DOCTYPE html>\n<p id=\"start\">Map of Heron Close</p>\n", "<p id=\"end\">End of the map</p>\n"},
    {"tour-captions.vtt", "WEBVTT\n\n00:00.000 --> 00:04.000\nThe front door of 14 Heron Close\n",
     "\n00:04.000 --> 00:08.000\nThe hall\n"},
    {"tour-chapters.vtt", "WEBVTT\n\nchapter-1\n00:00.000 --> 00:30.000\nOutside\n",
     "\nchapter-2\n00:30.000 --> 01:00.000\nInside\n"},
};

const char* const kPhotos[] = {
    "kitchen.jpg", "living.jpg", "dining.jpg", "bedroom.jpg", "bedroom2.jpg", "bath.jpg",
    "ensuite.jpg", "study.jpg",   "garden.jpg", "patio.jpg",   "garage.jpg",   "street.jpg",
};

// The kind swapped's parts besides the odd ones: so many that some of them
// are judged as one thing and opened as another.
constexpr int kSwappedEach = 40;

QString SwappedName(const char* stem, int number, const char* extension)
{
    return QStringLiteral("%1-%2.%3").arg(QLatin1String(stem)).arg(number).arg(QLatin1String(extension));
}

// What the page names of them, at the end of its listing.
QByteArray SwappedMarkup()
{
    QByteArray markup = "      <video id=\"swapped-tracks\" muted>\n";
    for (int i = 1; i <= kSwappedEach; ++i)
        markup += "        <track default kind=\"metadata\" src=\"Listing_files/" +
                  SwappedName("chapter", i, "vtt").toLatin1() + "\">\n";
    markup += "      </video>\n";
    for (int i = 1; i <= kSwappedEach; ++i) {
        markup += "      <img class=\"swapped\" src=\"Listing_files/" + SwappedName("thumb", i, "png").toLatin1() +
                  "\" alt=\"\">\n";
        markup += "      <script src=\"Listing_files/" + SwappedName("widget", i, "js").toLatin1() + "\"></script>\n";
    }
    return markup;
}

// Swaps a FIFO for each of the parts, and back, every millisecond or so,
// on a thread of its own, as a writer of the folder could; each part's own
// file is kept under another name, and comes back whole. Once stopped, the
// parts are their plain files again.
class PartSwapper {
public:
    PartSwapper(QString parts, QString kept, QStringList names)
        : parts_(std::move(parts)), kept_(std::move(kept)), names_(std::move(names))
    {
    }
    ~PartSwapper() { stop(); }

    bool keep()
    {
        for (const QString& name : std::as_const(names_)) {
            if (::link(path(parts_, name).constData(), path(kept_, name).constData()) != 0)
                return false;
        }
        return true;
    }
    void start()
    {
        thread_ = std::thread([this] {
            const QByteArray swapping = path(kept_, QStringLiteral("swapping"));
            threadId_ = ::gettid();
            while (!stop_) {
                for (const bool fifo : {true, false}) {
                    for (const QString& name : std::as_const(names_)) {
                        const bool made = fifo ? ::mkfifo(swapping.constData(), 0600) == 0
                                               : ::link(path(kept_, name).constData(), swapping.constData()) == 0;
                        if (made)
                            ::rename(swapping.constData(), path(parts_, name).constData());
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
            }
        });
    }
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    // The thread that swaps: another writer's work, not the program's.
    qint64 threadId() const { return threadId_; }

private:
    static QByteArray path(const QString& folder, const QString& name) { return QFile::encodeName(folder + name); }

    const QString parts_;
    const QString kept_;
    const QStringList names_;
    std::atomic<bool> stop_{false};
    std::atomic<qint64> threadId_{0};
    std::thread thread_;
};

constexpr off_t kHugeBytes = off_t(100) * 1024 * 1024 * 1024;

// A sound as a recorder saves it: a WAV file's head (44.1 kHz, 16 bits,
// stereo), then its samples, `dataBytes` of them.
QByteArray WaveHead(quint32 dataBytes)
{
    QByteArray head;
    QDataStream out(&head, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(2) << quint32(44100) << quint32(44100 * 4) << quint16(4)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    return head;
}

// Over 5 hours of silence: far larger than any part the engine reads whole.
constexpr quint32 kSoundDataBytes = 3u * 1024 * 1024 * 1024;

bool Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes the file `size` bytes long, taking no room for its zeros: `start`
// is written at its start and `end` at its end.
bool MakeSparse(const QString& path, off_t size, const QByteArray& start, const QByteArray& end)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0)
        return false;
    const bool made = ::ftruncate(fd, size) == 0 &&
                      ::pwrite(fd, start.constData(), size_t(start.size()), 0) == start.size() &&
                      ::pwrite(fd, end.constData(), size_t(end.size()), size - end.size()) == end.size();
    return ::close(fd) == 0 && made;
}

QByteArray Picture(int width, int height, const char* format)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(90, 120, 150));
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    picture.save(&bytes, format);
    return bytes.data();
}

// The page's own request filter; and once it has judged a part named among
// those to change, that part changes: what is opened then is no longer the
// file judged. Each part changes once, by `change(path, its end)`.
class ChangeAfterJudged final : public QWebEngineUrlRequestInterceptor {
public:
    using Change = std::function<bool(const QString& path, const QByteArray& end)>;
    ChangeAfterJudged(QWebEngineUrlRequestInterceptor* filter, QHash<QString, QByteArray> toChange, Change change)
        : filter_(filter), toChange_(std::move(toChange)), change_(std::move(change))
    {
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override
    {
        // Asked before the filter, which may send the request on elsewhere.
        const QString path = info.requestUrl().toLocalFile();
        filter_->interceptRequest(info);
        if (toChange_.contains(path) && !change_(path, toChange_.take(path)))
            std::fprintf(stderr, "%s could not change\n", qPrintable(path));
    }

private:
    QWebEngineUrlRequestInterceptor* filter_;
    QHash<QString, QByteArray> toChange_;
    Change change_;
};

// The most memory the process has held, in MB: its peak resident set.
long PeakMegabytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

// Writes the page, the next one and their parts as the kind has them.
bool WritePages(const QDir& folder, const QString& kind)
{
    const QString parts = folder.filePath(QStringLiteral("Listing_files/"));
    QByteArray page = kPage;
    if (kind == QLatin1String("swapped"))
        page.replace("    </main>\n", SwappedMarkup() + "    </main>\n");
    bool made = QDir().mkpath(parts) && QDir().mkpath(folder.filePath(QStringLiteral("Next_files"))) &&
                Write(folder.filePath(QStringLiteral("Listing.htm")), page) &&
                Write(folder.filePath(QStringLiteral("Next.htm")), kNextPage) &&
                Write(folder.filePath(QStringLiteral("Next_files/site.css")), kPrintSheet) &&
                Write(parts + QStringLiteral("print.css"), kPrintSheet) &&
                Write(parts + QStringLiteral("consent.js"), QByteArray()) &&
                Write(parts + QStringLiteral("facts.css"), kFactsSheet) &&
                QFile::copy(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
                            parts + QStringLiteral("heron-sans.ttf")) &&
                Write(parts + QStringLiteral("back.png"), Picture(3, 2, "PNG")) &&
                MakeSparse(parts + QStringLiteral("narration.wav"), off_t(44) + kSoundDataBytes,
                           WaveHead(kSoundDataBytes), {});
    for (const OddPart& part : kOddParts) {
        const QString path = parts + QLatin1String(part.name);
        if (kind == QLatin1String("fifo"))
            made = made && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
        else if (kind == QLatin1String("huge"))
            made = made && MakeSparse(path, kHugeBytes, {}, part.end);
        else
            made = made && Write(path, part.plain);
    }
    for (int i = 1; kind == QLatin1String("swapped") && i <= kSwappedEach; ++i) {
        made = made &&
               Write(parts + SwappedName("chapter", i, "vtt"),
                     QStringLiteral("WEBVTT\n\nchapter-%1\n00:00.000 --> 00:30.000\nRoom %1\n").arg(i).toUtf8()) &&
               Write(parts + SwappedName("thumb", i, "png"), Picture(2, 2, "PNG")) &&
               Write(parts + SwappedName("widget", i, "js"), "window.widgets = (window.widgets || 0) + 1;\n");
    }
    // A photo as a camera saves it, whose head tells the engine to read on;
    // the heavy ones are such a head and then zeros, each within the bound
    // of one part: four of them and the page's other parts weigh less than
    // the page's bound, five more.
    // The next page's photo is one too: it is a showing of its own, whatever
    // the page before it weighed.
    const QByteArray photo = Picture(4000, 3000, "JPEG");
    QStringList photos{folder.filePath(QStringLiteral("Next_files/front.jpg"))};
    for (const char* name : kPhotos)
        photos << parts + QLatin1String(name);
    for (const QString& path : photos) {
        made = made && (kind == QLatin1String("heavy")
                            ? MakeSparse(path, ff::kMostOwnPartsBytes / 4 - 1024 * 1024, photo.left(4096), {})
                            : Write(path, photo));
    }
    return made;
}

} // namespace

int main(int argc, char** argv)
{
    ff::PrepareBrowserEnvironment(/*offscreen=*/true);
    QApplication app(argc, argv);
    const QString kind = QApplication::arguments().value(1);
    if (!QStringList{QStringLiteral("fifo"), QStringLiteral("huge"), QStringLiteral("grown"), QStringLiteral("heavy"),
                     QStringLiteral("fifoJudged"), QStringLiteral("swapped")}
             .contains(kind)) {
        std::fprintf(stderr, "usage: odd_parts_page fifo|huge|grown|heavy|fifoJudged|swapped\n");
        return 2;
    }
    QTemporaryDir folder;
    if (!folder.isValid() || !WritePages(QDir(folder.path()), kind)) {
        std::fprintf(stderr, "the page could not be written\n");
        return 2;
    }
    QStringList swapped;
    for (const OddPart& part : kOddParts) {
        // The frame is a document the engine opens itself.
        if (QLatin1String(part.name) != QLatin1String("map.htm"))
            swapped << QLatin1String(part.name);
    }
    for (int i = 1; i <= kSwappedEach; ++i)
        swapped << SwappedName("chapter", i, "vtt") << SwappedName("thumb", i, "png") << SwappedName("widget", i, "js");
    PartSwapper swapper(folder.filePath(QStringLiteral("Listing_files/")), folder.filePath(QStringLiteral("kept-")),
                        swapped);
    if (kind == QLatin1String("swapped") && !swapper.keep()) {
        std::fprintf(stderr, "the parts could not be kept\n");
        return 2;
    }

    QWebEngineView view;
    view.resize(800, 600);
    ff::KeepLocalFilesPrivate(view.page());
    // The frame, which the engine opens itself, only grows.
    QHash<QString, QByteArray> toChange;
    for (const OddPart& part : kOddParts) {
        if (kind == QLatin1String("grown") || QLatin1String(part.name) != QLatin1String("map.htm"))
            toChange.insert(folder.filePath(QStringLiteral("Listing_files/") + QLatin1String(part.name)), part.end);
    }
    ChangeAfterJudged changing(
        view.page()->findChild<QWebEngineUrlRequestInterceptor*>(QStringLiteral("fieldferryLocalPageFilter")), toChange,
        [&kind](const QString& path, const QByteArray& end) {
            const QByteArray name = QFile::encodeName(path);
            return kind == QLatin1String("grown") ? MakeSparse(path, kHugeBytes, {}, end)
                                                  : ::unlink(name.constData()) == 0 &&
                                                        ::mkfifo(name.constData(), 0600) == 0;
        });
    if (kind == QLatin1String("grown") || kind == QLatin1String("fifoJudged"))
        view.page()->setUrlRequestInterceptor(&changing);

    const auto say = [](const QString& said) {
        std::printf("%s\n", qPrintable(said));
        std::fflush(stdout);
    };
    const auto quit = [&](const QString& said) {
        say(said);
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    };
    // Each page: captured, and its load ended, unless it shows no progress
    // for so long: neither its load goes on, nor the program and the page's
    // process work (a part that waits on a FIFO never ends, and holds the
    // load, while nothing works). A busy machine slows the load down, but it
    // goes on.
    constexpr int kQuietMs = 30000;
    ff::test::StallBound bound(
        kQuietMs, [&] { quit(QStringLiteral("the load did not end")); }, [&swapper] { return swapper.threadId(); });
    const auto wentOn = [&] { bound.wentOn(); };
    QObject::connect(&view, &QWebEngineView::loadProgress, &app, wentOn);
    bool captured = false;
    bool loaded = false;
    std::function<void()> shown;
    const auto show = [&](const QString& name, std::function<void()> then) {
        captured = loaded = false;
        shown = std::move(then);
        bound.start();
        view.setUrl(QUrl::fromLocalFile(folder.filePath(name)));
    };
    const auto both = [&] {
        if (captured && loaded && bound.isActive()) {
            bound.stop();
            shown();
        }
    };
    QObject::connect(ff::CaptureMoment::of(view.page()), &ff::CaptureMoment::ready, &app, [&](bool) {
        captured = true;
        both();
    });
    QObject::connect(&view, &QWebEngineView::loadFinished, &app, [&](bool) {
        loaded = true;
        both();
    });
    const auto nextShown = [&] {
        view.page()->runJavaScript(
            QStringLiteral("getComputedStyle(document.getElementById('listing')).marginLeft + ', photo ' +"
                           " document.getElementById('front').naturalWidth"),
            [&](const QVariant& shown) {
                say(QStringLiteral("next page captured, margin ") + shown.toString());
                rusage own {};
                ::getrusage(RUSAGE_SELF, &own);
                quit(QStringLiteral("peak MB: %1 %2")
                         .arg(PeakMegabytes(view.page()->renderProcessPid()))
                         .arg(own.ru_maxrss / 1024));
            });
    };
    // The page's sound is sought to near its end once the engine knows its
    // length; its tracks load, or fail, after the page's load. What the page
    // shows is told once they have, and the seek has, unless they make no
    // progress for the bound.
    const QString seekSound = QStringLiteral(R"JS(
        (function () {
          var sound = document.getElementById('narration');
          window.soundSays = '';
          var seek = function () { sound.currentTime = sound.duration - 2; };
          sound.addEventListener('seeked', function () {
            window.soundSays = Math.round(sound.duration) + ' s seeked to its end';
          });
          sound.addEventListener('error', function () { window.soundSays = 'failed'; });
          if (sound.error)
            window.soundSays = 'failed';
          else if (sound.readyState >= 1)
            seek();
          else
            sound.addEventListener('loadedmetadata', seek);
        })()
    )JS");
    const QString shownOnceSettled = QStringLiteral(R"JS(
        (function () {
          var track = function (id) {
            var state = document.getElementById(id).readyState;
            return state == 2 ? 'loaded' : state == 3 ? 'failed' : '';
          };
          var waiting = [window.soundSays, track('captions'), track('narration-track'), track('narration-cors-track')];
          if (waiting.indexOf('') >= 0)
            return 'waiting: ' + waiting;
          var map = document.getElementById('map').contentDocument;
          var shows = function (id) { return map && map.getElementById(id); };
          return 'own parts: picture ' + document.getElementById('back').naturalWidth +
              ', margin ' + getComputedStyle(document.getElementById('listing')).marginLeft +
              ', heading ' + getComputedStyle(document.getElementById('address')).letterSpacing +
              ', empty script ' + window.consent +
              ', font ' + Array.from(document.fonts).map(function (font) { return font.status; }) +
              ', map ' + (shows('start') ? 'start' : shows('end') ? 'end' : 'none') +
              ', photos ' + [].filter.call(document.querySelectorAll('.photo'),
                                           function (photo) { return photo.naturalWidth > 0; }).length +
              ', captions ' + track('captions') + ', sound as a track ' + track('narration-track') +
              ', as a CORS track ' + track('narration-cors-track') +
              ', sound ' + window.soundSays;
        })()
    )JS");
    QTimer settling;
    settling.setInterval(100);
    bool asking = false;
    QString waitingFor;
    QObject::connect(&settling, &QTimer::timeout, &app, [&] {
        if (asking)
            return;
        asking = true;
        view.page()->runJavaScript(shownOnceSettled, [&](const QVariant& seen) {
            asking = false;
            if (!bound.isActive())
                return;
            if (!seen.toString().startsWith(QLatin1String("own parts: "))) {
                if (seen.toString() != waitingFor)
                    wentOn();
                waitingFor = seen.toString();
                return;
            }
            swapper.stop();
            settling.stop();
            bound.stop();
            say(seen.toString());
            show(QStringLiteral("Next.htm"), [&] { nextShown(); });
        });
    });
    if (kind == QLatin1String("swapped"))
        swapper.start();
    show(QStringLiteral("Listing.htm"), [&] {
        bound.start();
        view.page()->runJavaScript(seekSound);
        settling.start();
    });
    return app.exec();
}
