// What a saved listing page's network costs when it is shown from its file
// and captured: the page's remote style sheets, fonts, scripts, gallery
// pictures and tracking pixels, loaded through the stand-in internet
// (../shared/tools/stand-in-internet: every name answered after 30 ms, every
// server 40 ms away; or a slow resolver, a slow link). Each iteration is a
// new process (bench/probes/page_network_probe.cpp) that loads the page
// with a PageLoader, captures it when the program would (capture_moment.h:
// once its markup is read and every style sheet that applies to it is in or
// has failed; pictures never hold it) and lets its load end.
//
// Sides:
//   guarded   the program's way: the guards a page shown from a file gets
//             (page_settings.h: request filter, the program's fetch of
//             remote parts, no WebRTC)
//   engine    the same build with those guards taken off the probe's page:
//             the engine's own network and cache, captured at this build's
//             moment
//   baseline  an older build's way, by the same probe built against it
//             (scripts/bench_baseline COMMIT prints the probe's path;
//             FF_BASELINE_PROBE names it). Against 987be8e, the build before
//             any file-page guard: the engine's own network and cache, the
//             page captured at the end of its load.
//
// Pages (bench/support/saved_listing_page.h: a real site's indented markup,
// remote style sheets that give its open-house note a margin):
//   hosts:N              a listing naming N hosts: 3 style sheets (one for
//                        print) and a web font's, a parser-blocking tag
//                        manager, bundles, 48 gallery pictures, pixels
//   sheets:6_pictures:60 a small site's listing that serves it all itself:
//                        6 style sheets (one for print), 60 gallery pictures
//   after:6000           a listing of 15 hosts whose one style sheet answers
//                        6 s late (the stand-in's /slow/), no script
//                        blocking the parser: its markup is read at once
//   pictures:50          the small site's listing, its 50 gallery pictures
//                        each at a name of its own
//   sites:N              the small site's listing with a gallery of N
//                        pictures (30 KB each), one at each of N sites
//
// Benchmarks (the figure compared is a counter; all in milliseconds):
//   BM_SavedPage/hosts:N/SIDE (N 15, 30, 50; 64, 128, 256: more sites than
//   the fetcher keeps idle connections for), BM_OneSitePage/sheets:6_pictures:60/SIDE,
//   BM_ManySites/sites:N/SIDE (N 64 to 1024: more sites than the
//   resolver answers questions at once, and on a hotel's link more
//   pictures than it carries at once, on a satellite's more than a few at
//   a time bring soon; its view shown, as the user's window shows it, so
//   that the engine asks for them all together),
//   BM_LateSheet/after:6000/SIDE   a first load in a new process
//       capture_ms    navigation start to the page's snapshot taken
//       ready_ms      navigation start to the word that it may be captured
//       load_ms       navigation start to loadFinished
//       max_stall_ms  the window's thread's longest standstill from the
//                     navigation's start to the load's end, the snapshot's
//                     own reading aside (lateness of a 5 ms timer on it)
//   BM_SavedPageAgain/{hosts:30,sheets:6_pictures:60}/SIDE   the same page
//       loaded a second time in the same view, its parts in the caches:
//       again_ms (its capture_ms), again_load_ms, again_parts_ms (its load
//       event: when its last part had come); max_stall_ms over both loads
//   BM_NewNames/hosts:30/SIDE   a page of 30 names none of which has been
//       looked up, shown after a page of 30 known ones: again_ms
//   BM_LeftPage/silent:300/SIDE   a page of 300 pictures at names the DNS
//       never answers, its view shown (every picture asked for at once),
//       left as soon as it is captured for a listing of 30 other hosts:
//       again_load_ms (the next page's load_ms), again_ms
//   BM_UnansweredHosts/hosts:50/{silent,nxdomain}   guarded both: every name
//       of the page never answered by the DNS, against answered "no such
//       name" at once
//   BM_UnansweredPictures/pictures:50/{silent,nxdomain}   guarded both: the
//       same with only the pictures' names; the site answers
//   BM_Offline/PAGE/SIDE   with no network at all: the generated page, and
//       the listing pages the road tests hand over
//   BM_CompleteSave/pictures:N/SIDE (N 40, 200, 1000)   with no network at
//       all, a listing saved "Webpage, complete" (support/complete_save.h):
//       its style sheets, web fonts, scripts and N gallery photos are files
//       of its own NAME_files folder; its view shown, so that the engine
//       asks for them all together: capture_ms, load_ms, max_stall_ms
//   BM_CompleteSaveAgain/pictures:N/SIDE   the same page shown again in the
//       same view: again_ms, again_load_ms, again_parts_ms
// Each also tells, of its timed load: captured_styled (1 when the captured
// document shows the remote sheets' rules, 0 when not, -1 for a page
// without the note), missing (what its capture named as not come), and
// once its load has ended, how many of its pictures loaded (images_loaded
// of images; a faster run that loaded less is no faster), how many linked
// style sheets loaded (sheets_loaded of sheets), whether the remote sheets
// apply (remote_styles), the page's own times to its markup read
// (dom_interactive_ms), to its last applying style sheet's end (sheets_ms),
// to DOMContentLoaded (dom_ready_ms) and to its load event (parts_ms), the
// nodes the capture read, and the processor time the window's thread and
// the whole program took from the navigation's start to the load's end
// (ui_cpu_ms, cpu_ms; the page's own process aside); worst_stall_ms is the
// largest max_stall_ms of the run's iterations.
//
// Targets, guarded against baseline = 987be8e (scripts/bench_baseline 987be8e):
// - SINET_RATE=2mbit, BM_OneSitePage: captured styled, every picture loaded,
//   capture_ms within 1.1x;
// - defaults, BM_LateSheet: captured styled, capture_ms within 1.1x;
// - defaults, BM_SavedPageAgain/sheets:6_pictures:60: again_ms within 1.5x;
// - defaults, BM_UnansweredPictures: capture_ms silent within 1.5x of
//   nxdomain (BM_UnansweredHosts: within 1.2x of nxdomain plus the capture's
//   bound for names, kCaptureBoundMs, since its style sheets' names are
//   silent too);
// - defaults and SINET_DNS_MS=300, BM_SavedPage: capture_ms within 1.0x, as
//   many pictures loaded, captured styled;
// - defaults, BM_ManySites/sites:1024, and SINET_DNS_MS=300 SINET_RATE=2mbit,
//   BM_ManySites/sites:128 and sites:256: every picture loaded, the load
//   ended, load_ms within 1.5x;
// - defaults, BM_LeftPage: again_load_ms of the next page as with no page
//   before it (its names asked at the resolver's own pace);
// - defaults, BM_ManySites/sites:64 to 1024, and SINET_RTT_MS=600
//   SINET_RATE=50mbit (a satellite's link), sites:64 and 256: every
//   picture loaded, load_ms within 1.1x of the better of 987be8e and
//   3f6ee87 (the build before pictures were fetched a few at a time);
// - max_stall_ms at most 50 in every run; offline, no capture held past the
//   engine's.
//
// Run (as root). net.sh's SINET_NAME and SINET_NET let a stand-in of your own
// stand beside another's (`ip netns list`); give the same ones to up, run
// and down, and take yours down when done:
//   cmake --build build --target bench_page_network page_network_probe
//   export FF_BASELINE_PROBE=$(scripts/bench_baseline 987be8e)
//   export SINET_STATE=/tmp/sinet-$USER SINET_NAME=sinet-$USER SINET_NET=10.77.7
//   ../shared/tools/stand-in-internet/net.sh up      # or SINET_DNS_MS=300 ..., SINET_RATE=2mbit ...
//   NET="../shared/tools/stand-in-internet/net.sh run"
//   B=build/bench/bench_page_network
//   F=capture_ms,images_loaded,images,captured_styled,sheets_loaded,sheets,missing,max_stall_ms
// (the side held to a target comes second: bench_pairs' "paired ratio
// second/first" is then the ratio the target bounds; its first counter is
// the one compared, the rest are told from the same runs)
//   $NET scripts/bench_pairs $B 'BM_SavedPage/hosts:30/baseline' 'BM_SavedPage/hosts:30/guarded' 7 $F
//   (likewise hosts:15 and hosts:50, on the defaults and with SINET_DNS_MS=300)
//   $NET scripts/bench_pairs $B 'BM_LateSheet/after:6000/baseline' 'BM_LateSheet/after:6000/guarded' 7 $F
//   A=BM_SavedPageAgain/sheets:6_pictures:60
//   $NET scripts/bench_pairs $B $A/baseline $A/guarded 7 again_ms,ready_ms,dom_interactive_ms,sheets_ms,again_parts_ms
//   (likewise BM_SavedPageAgain/hosts:30)
//   $NET scripts/bench_pairs $B 'BM_UnansweredPictures/pictures:50/nxdomain' 'BM_UnansweredPictures/pictures:50/silent' 7 $F
//   $NET scripts/bench_pairs $B 'BM_UnansweredHosts/hosts:50/nxdomain' 'BM_UnansweredHosts/hosts:50/silent' 5 $F
//   (a silent run takes 20 s to minutes: its pictures wait for the resolver to give up before its load ends)
//   $NET scripts/bench_pairs $B 'BM_NewNames/hosts:30/baseline' 'BM_NewNames/hosts:30/guarded' 7 again_ms
//   $NET scripts/bench_pairs $B 'BM_LeftPage/silent:300/baseline' 'BM_LeftPage/silent:300/guarded' 5 again_load_ms,again_ms,images_loaded,images
//   M=capture_ms,load_ms,images_loaded,images,max_stall_ms
//   $NET scripts/bench_pairs $B 'BM_ManySites/sites:1024/baseline' 'BM_ManySites/sites:1024/guarded' 7 $M
//   with SINET_DNS_MS=300 SINET_RATE=2mbit (a hotel's network), likewise
//   BM_ManySites/sites:128 and sites:256; with SINET_RTT_MS=600
//   SINET_RATE=50mbit (a satellite's), sites:64 and sites:256, also against
//   FF_BASELINE_PROBE=$(scripts/bench_baseline 3f6ee87)
//   with SINET_RATE=2mbit:
//   $NET scripts/bench_pairs $B 'BM_OneSitePage/sheets:6_pictures:60/baseline' 'BM_OneSitePage/sheets:6_pictures:60/guarded' 7 $F
//   unshare -n scripts/bench_pairs $B 'BM_Offline/listing30/baseline' 'BM_Offline/listing30/guarded' 5 capture_ms
//   O=capture_ms,load_ms,max_stall_ms,images_loaded,images,captured_styled
//   unshare -n scripts/bench_pairs $B 'BM_CompleteSave/pictures:1000/baseline' 'BM_CompleteSave/pictures:1000/guarded' 7 $O
//   (likewise pictures:40 and 200; BM_CompleteSaveAgain with again_ms,again_load_ms,max_stall_ms)
//   ('engine' in place of 'baseline' compares with this build's engine network)
//   $NET $B                                   # every figure once
//   ../shared/tools/stand-in-internet/net.sh down
// Outside the stand-in internet every benchmark but the offline ones is
// skipped: its pages name hosts that must reach no other network; the
// offline ones run only where no network interface but loopback is up. A
// baseline side is skipped while FF_BASELINE_PROBE names no probe.

#include "support/complete_save.h"
#include "support/saved_listing_page.h"
#include "support/stand_in_internet.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace {

using ff::bench::SavedListingPage;

// A probe's bound of one load and capture; a page still loading then is
// reported as not loaded.
constexpr int kLoadLimitMs = 90000;
// The same for a page whose hosts the DNS never answers: its pictures wait
// for the resolver to give up on each name before its load ends (about two
// minutes behind the stand-in's DNS).
constexpr int kUnansweredLimitMs = 300000;

// Whether this process sees the stand-in internet; why not, when it does not.
const QString& StandInMissing()
{
    static const QString missing = [] {
        QString why;
        return ff::bench::SeesStandInInternet(&why) ? QString() : why;
    }();
    return missing;
}

// The hosts the markup names in its addresses ("http://host/..." and the
// name prefetches' "//host").
QSet<QString> HostsNamed(const QString& html)
{
    static const QRegularExpression address(QStringLiteral("(?:http:)?//([a-z0-9.-]+)[/\"]"));
    QSet<QString> hosts;
    for (auto m = address.globalMatch(html); m.hasNext();)
        hosts.insert(m.next().captured(1));
    return hosts;
}

// The page's file name: what the page is, so that two pages never share one.
QString PageFileName(const SavedListingPage& page)
{
    return QStringLiteral("listing-%1%2hosts-%3pictures-%4sheets%5%6%7%8.htm")
        .arg(page.hostPrefix)
        .arg(page.hosts)
        .arg(page.pictures)
        .arg(page.sheets)
        .arg(page.sheetDelayMs ? QStringLiteral("-late%1").arg(page.sheetDelayMs) : QString())
        .arg(page.webFonts ? QString() : QStringLiteral("-nofonts"))
        .arg(page.blockingTagManager ? QString() : QStringLiteral("-asynctags"))
        .arg(page.ownPictureNames.isEmpty() ? QString() : QStringLiteral("-%1pictures").arg(page.ownPictureNames));
}

// The page's file, written once per process into a folder of its own; an
// empty path (and `error`) when the page does not name exactly the hosts it
// is meant to, which would make its figures those of another page.
QString PageFile(const SavedListingPage& page, QString& error)
{
    static QTemporaryDir folder;
    static QHash<QString, QString> written;
    const QString name = PageFileName(page);
    if (const auto found = written.constFind(name); found != written.cend())
        return *found;
    const QString html = ff::bench::SavedListingHtml(page);
    const QStringList hosts = ff::bench::SavedListingHosts(page);
    const QSet<QString> meant(hosts.begin(), hosts.end());
    if ((page.ownPictureNames.isEmpty() && meant.size() != page.hosts) || HostsNamed(html) != meant) {
        error = QStringLiteral("the page generator's page names other hosts than the %1 meant").arg(hosts.size());
        return {};
    }
    QSaveFile file(QDir(folder.path()).filePath(name));
    if (!folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit()) {
        error = QStringLiteral("the page could not be written to %1").arg(file.fileName());
        return {};
    }
    return written[name] = file.fileName();
}

// The probe a side runs and the mode it runs it in: this build's probe for
// "guarded" and "engine", and for "baseline" the probe built against an
// older commit (scripts/bench_baseline) that FF_BASELINE_PROBE names, run
// the program's way of that build. Empty (and `error`) when there is none.
struct Probe {
    QString program;
    QString mode;
};

std::optional<Probe> ProbeOf(const QString& side, QString& error)
{
    if (side != QLatin1String("baseline"))
        return Probe{QStringLiteral(FF_PAGE_NETWORK_PROBE), side};
    const QString program = qEnvironmentVariable("FF_BASELINE_PROBE");
    if (program.isEmpty() || !QFileInfo(program).isExecutable()) {
        error = QStringLiteral("FF_BASELINE_PROBE names no probe (\"%1\"): export "
                               "FF_BASELINE_PROBE=$(scripts/bench_baseline COMMIT)")
                    .arg(program);
        return std::nullopt;
    }
    return Probe{program, QStringLiteral("guarded")};
}

// The probe's lines, one a load; nullopt (and `error`) when it failed.
std::optional<QList<QJsonObject>> RunProbe(const Probe& side, const QString& page, int loads, int limitMs,
                                           QString& error, const QString& nextPage = {}, bool shown = false,
                                           bool leftAtCapture = false)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (shown)
        environment.insert(QStringLiteral("FF_PROBE_VIEW"), QStringLiteral("shown"));
    if (leftAtCapture)
        environment.insert(QStringLiteral("FF_PROBE_LEAVE"), QStringLiteral("captured"));
    probe.setProcessEnvironment(environment);
    QStringList arguments{page, side.mode, QString::number(loads), QString::number(limitMs)};
    if (!nextPage.isEmpty())
        arguments << nextPage;
    probe.start(side.program, arguments);
    // The probe ends itself after its own bound; this one is the last word.
    if (!probe.waitForFinished(limitMs * (2 * loads + 1) + 30000)) {
        probe.kill();
        probe.waitForFinished(5000);
        error = QStringLiteral("the probe did not end");
        return std::nullopt;
    }
    QList<QJsonObject> lines;
    for (const QByteArray& text : probe.readAllStandardOutput().split('\n')) {
        const QJsonObject line = QJsonDocument::fromJson(text).object();
        if (line.contains(QStringLiteral("error"))) {
            error = QStringLiteral("load %1: %2").arg(line.value(QStringLiteral("load")).toInt()).arg(line.value(QStringLiteral("error")).toString());
            return std::nullopt;
        }
        if (!line.isEmpty())
            lines << line;
    }
    if (probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0 || lines.size() != loads) {
        error = QStringLiteral("the probe ended with status %1 after %2 of %3 loads: %4")
                    .arg(probe.exitCode())
                    .arg(lines.size())
                    .arg(loads)
                    .arg(QString::fromUtf8(probe.readAllStandardError().right(400)));
        return std::nullopt;
    }
    return lines;
}

// Ends the benchmark with an error (the message is copied at once).
void Skip(benchmark::State& state, const QString& why) { state.SkipWithError(why.toStdString().c_str()); }

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A figure of one load, as a counter of the iteration it belongs to.
struct Figure {
    const char* counter; // what the benchmark calls it
    int load;            // the load it is read from (1: first, 2: again; 0: the timed one)
    const char* field;   // what the probe calls it
};

// The figures every benchmark here shows besides its own: what the page
// loaded and the longest standstill.
const Figure kPageFigures[] = {
    {"images", 0, "images"},
    {"images_loaded", 0, "images_loaded"},
    {"remote_styles", 0, "remote_styles"},
    {"sheets", 0, "sheets"},
    {"sheets_loaded", 0, "sheets_loaded"},
    {"captured_styled", 0, "captured_styled"},
    {"missing", 0, "missing"},
    {"ready_ms", 0, "ready_ms"},
    {"nav_start_ms", 0, "nav_start_ms"},
    {"dom_interactive_ms", 0, "dom_interactive_ms"},
    {"sheets_ms", 0, "sheets_ms"},
    {"dom_ready_ms", 0, "dom_ready_ms"},
    {"parts_ms", 0, "parts_ms"},
    {"nodes", 0, "nodes"},
    {"ui_cpu_ms", 0, "ui_cpu_ms"},
    {"cpu_ms", 0, "cpu_ms"},
};

// Where a benchmark may run: behind the stand-in internet, or offline.
enum class Network { StandIn, None };

// Why the benchmark cannot run here; empty when it can.
QString NetworkMissing(Network network)
{
    if (network == Network::StandIn)
        return StandInMissing();
    QString why;
    return ff::bench::SeesNoNetwork(&why) ? QString() : why;
}

// What one benchmark loads: the page's file (and, for the loads after the
// first, another), where it runs and how long a load may take.
struct Loads {
    QString file;
    QString nextFile;
    Network network = Network::StandIn;
    int limitMs = kLoadLimitMs;
    // The probe shows its view, as the user's window shows its page: the
    // engine then asks for the page's pictures all together (a hidden
    // view's a few at a time).
    bool shown = false;
    // A load before the last is left as soon as it is captured, as a user
    // goes on to the next page.
    bool leftAtCapture = false;
};

// Loads the page in a new process per iteration, `loads` times in a row,
// and reports each figure as the median over the iterations; the
// iteration's time is `timed` (a capture_ms).
void Measure(benchmark::State& state, const Loads& page, const QString& side, int loads, std::vector<Figure> figures,
             const Figure& timed)
{
    if (const QString missing = NetworkMissing(page.network); !missing.isEmpty())
        return Skip(state, missing);
    QString noProbe;
    const std::optional<Probe> probe = ProbeOf(side, noProbe);
    if (!probe)
        return Skip(state, noProbe);
    for (Figure figure : kPageFigures) {
        figure.load = timed.load;
        figures.push_back(figure);
    }
    std::vector<std::vector<double>> values(figures.size());
    std::vector<double> stalls;
    for (auto _ : state) {
        QString error;
        const auto lines =
            RunProbe(*probe, page.file, loads, page.limitMs, error, page.nextFile, page.shown, page.leftAtCapture);
        if (!lines)
            return Skip(state, error);
        for (size_t f = 0; f < figures.size(); ++f)
            values[f].push_back((*lines)[figures[f].load - 1].value(QLatin1String(figures[f].field)).toDouble());
        double stall = 0;
        for (const QJsonObject& line : *lines)
            stall = std::max(stall, line.value(QLatin1String("max_stall_ms")).toDouble());
        stalls.push_back(stall);
        state.SetIterationTime((*lines)[timed.load - 1].value(QLatin1String(timed.field)).toDouble() / 1e3);
    }
    for (size_t f = 0; f < figures.size(); ++f)
        state.counters[figures[f].counter] = Median(values[f]);
    state.counters["max_stall_ms"] = Median(stalls);
    state.counters["worst_stall_ms"] = *std::max_element(stalls.begin(), stalls.end());
}

// A generated page (and another after it), behind the stand-in internet.
void MeasurePage(benchmark::State& state, const SavedListingPage& page, const QString& side, int loads,
                 std::vector<Figure> figures, const Figure& timed, int limitMs = kLoadLimitMs,
                 const SavedListingPage* nextPage = nullptr, bool shown = false, bool leftAtCapture = false)
{
    if (!StandInMissing().isEmpty())
        return Skip(state, StandInMissing());
    QString error;
    Loads files{PageFile(page, error), {}, Network::StandIn, limitMs, shown, leftAtCapture};
    if (nextPage)
        files.nextFile = PageFile(*nextPage, error);
    if (files.file.isEmpty() || (nextPage && files.nextFile.isEmpty()))
        return Skip(state, error);
    Measure(state, files, side, loads, std::move(figures), timed);
}

const Figure kLoad{"load_ms", 1, "load_ms"}, kCapture{"capture_ms", 1, "capture_ms"};
const Figure kAgainLoad{"again_load_ms", 2, "load_ms"}, kAgain{"again_ms", 2, "capture_ms"};
const Figure kAgainParts{"again_parts_ms", 2, "parts_ms"};

SavedListingPage Page(int hosts, const QString& hostPrefix = {})
{
    SavedListingPage page;
    page.hosts = hosts;
    page.hostPrefix = hostPrefix;
    return page;
}

// A small site's listing that serves all of its parts itself: 6 style
// sheets (one for print) and 60 gallery pictures share its connections, so
// on a slow link a sheet can wait long for a byte while pictures come.
SavedListingPage OneSitePage()
{
    SavedListingPage page = Page(1);
    page.sheets = 6;
    page.pictures = 60;
    page.webFonts = false;
    return page;
}

// A listing whose one style sheet in the head answers `delayMs` late (a
// site that answers late), no script blocking the parser after it: its
// markup is read long before the sheet is in.
SavedListingPage LateSheetPage(int delayMs)
{
    SavedListingPage page = Page(15);
    page.sheets = 1;
    page.sheetDelayMs = delayMs;
    page.webFonts = false;
    page.blockingTagManager = false;
    return page;
}

// The small site's listing with its 50 gallery pictures each at a name of
// its own that begins with `prefix` ("silent-": never answered).
SavedListingPage PicturesAtNamesPage(const QString& prefix)
{
    SavedListingPage page = Page(1);
    page.pictures = 50;
    page.ownPictureNames = prefix;
    return page;
}

// The small site's listing with a gallery of `sites` pictures, each at a
// site of its own: a page that names more sites than a resolver answers
// questions at once, and more pictures than a slow link carries at once.
SavedListingPage ManySitesPage(int sites)
{
    SavedListingPage page = PicturesAtNamesPage(QStringLiteral("site-"));
    page.pictures = sites;
    return page;
}

void SavedPage(benchmark::State& state, const SavedListingPage& page, const QString& side)
{
    MeasurePage(state, page, side, 1, {kLoad, kCapture}, kCapture);
}

// A page of many sites in a shown view, as the user's window shows it: its
// pictures asked for all together.
void ManySites(benchmark::State& state, int sites, const QString& side)
{
    MeasurePage(state, ManySitesPage(sites), side, 1, {kLoad, kCapture}, kCapture, kLoadLimitMs, nullptr, true);
}

// The page shown twice in a row in the same view: the second finds the
// first's parts in the caches.
void SavedPageAgain(benchmark::State& state, const SavedListingPage& page, const QString& side)
{
    MeasurePage(state, page, side, 2, {kLoad, kCapture, kAgainLoad, kAgain, kAgainParts}, kAgain);
}

void UnansweredHosts(benchmark::State& state, int hosts, const QString& dns)
{
    MeasurePage(state, Page(hosts, dns + u'-'), QStringLiteral("guarded"), 1, {kLoad, kCapture}, kCapture,
                kUnansweredLimitMs);
}

void UnansweredPictures(benchmark::State& state, const QString& dns)
{
    MeasurePage(state, PicturesAtNamesPage(dns + u'-'), QStringLiteral("guarded"), 1, {kLoad, kCapture}, kCapture,
                kUnansweredLimitMs);
}

// A page whose names are all new, shown after one whose names were looked
// up and kept: the resolver's pace on known names says nothing of new ones.
void NewNames(benchmark::State& state, int hosts, const QString& side)
{
    const SavedListingPage next = Page(hosts, QStringLiteral("fresh-"));
    MeasurePage(state, Page(hosts), side, 2, {kLoad, kCapture, kAgainLoad, kAgain}, kAgain, kLoadLimitMs, &next);
}

// A page of `silent` pictures at names the DNS never answers, in a shown
// view, left as soon as it is captured for a listing of 30 hosts: whether
// the left page's names hold the next page's.
void LeftPage(benchmark::State& state, int silent, const QString& side)
{
    SavedListingPage left = PicturesAtNamesPage(QStringLiteral("silent-"));
    left.pictures = silent;
    const SavedListingPage next = Page(30, QStringLiteral("after-"));
    MeasurePage(state, left, side, 2, {kAgainLoad, kAgain}, kAgainLoad, kLoadLimitMs, &next, true, true);
}

// Real-shaped pages with no network at all: the generated listing page and
// the listing pages the road tests hand over.
const char* const kOfflinePages[] = {"listing30", "pinecrest_listing", "birch_lane_listing",
                                     "harbor_view_listing", "via_saragozza_listing"};

void Offline(benchmark::State& state, int page, const QString& side)
{
    QString file;
    if (page == 0) {
        QString error;
        // Written here: the generator's check of its hosts needs no network.
        file = PageFile(Page(30), error);
        if (file.isEmpty())
            return Skip(state, error);
    } else {
        file = QStringLiteral(FF_FIXTURES_DIR "/fferry/%1.htm").arg(QLatin1String(kOfflinePages[page]));
    }
    Measure(state, {file, {}, Network::None}, side, 1, {kLoad, kCapture}, kCapture);
}

// A listing saved "Webpage, complete" with `pictures` photos of its own,
// written once per process.
QString CompleteSaveFile(int pictures, QString& error)
{
    static QTemporaryDir folder;
    static QHash<int, QString> written;
    if (const auto found = written.constFind(pictures); found != written.cend())
        return *found;
    if (!folder.isValid()) {
        error = QStringLiteral("no folder for the saved page");
        return {};
    }
    const QString file = ff::bench::WriteCompleteSave(folder.path(), {pictures}, error);
    return file.isEmpty() ? file : written[pictures] = file;
}

// The saved page's own parts with no network: shown once, or `loads`
// times in a row in the same view.
void CompleteSave(benchmark::State& state, int pictures, int loads, const QString& side)
{
    if (const QString missing = NetworkMissing(Network::None); !missing.isEmpty())
        return Skip(state, missing);
    QString error;
    const QString file = CompleteSaveFile(pictures, error);
    if (file.isEmpty())
        return Skip(state, error);
    const Loads page{file, {}, Network::None, kLoadLimitMs, /*shown=*/true};
    if (loads == 1)
        return Measure(state, page, side, 1, {kLoad, kCapture}, kCapture);
    Measure(state, page, side, 2, {kLoad, kCapture, kAgainLoad, kAgain, kAgainParts}, kAgain);
}

// One iteration a run: scripts/bench_pairs makes the rounds, each a new
// run, the two sides interleaved. (A name so registered ends in
// "/iterations:1/manual_time", so a filter ending in "$" matches none.)
// The name is `name`/`page`/`side`: `page` tells the page ("hosts:30"),
// `side` the probe and its mode, or the names' answer.
void Register(const std::string& name, const std::string& page, const char* side,
              std::function<void(benchmark::State&, const QString&)> measure)
{
    benchmark::RegisterBenchmark((name + "/" + page + "/" + side).c_str(),
                                 [measure, side = QLatin1String(side)](benchmark::State& state) { measure(state, side); })
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

// The sides a page is loaded by: this build's way, the engine's own
// network in this build, and the older build's way (FF_BASELINE_PROBE).
const char* const kSides[] = {"guarded", "engine", "baseline"};

[[maybe_unused]] const bool kRegistered = [] {
    using std::placeholders::_1, std::placeholders::_2;
    for (const char* side : kSides) {
        for (int hosts : {15, 30, 50, 64, 128, 256})
            Register("BM_SavedPage", "hosts:" + std::to_string(hosts), side, std::bind(SavedPage, _1, Page(hosts), _2));
        for (int sites : {64, 128, 256, 512, 1024})
            Register("BM_ManySites", "sites:" + std::to_string(sites), side, std::bind(ManySites, _1, sites, _2));
        Register("BM_OneSitePage", "sheets:6_pictures:60", side, std::bind(SavedPage, _1, OneSitePage(), _2));
        Register("BM_LateSheet", "after:6000", side, std::bind(SavedPage, _1, LateSheetPage(6000), _2));
        Register("BM_SavedPageAgain", "hosts:30", side, std::bind(SavedPageAgain, _1, Page(30), _2));
        Register("BM_SavedPageAgain", "sheets:6_pictures:60", side, std::bind(SavedPageAgain, _1, OneSitePage(), _2));
        Register("BM_NewNames", "hosts:30", side, std::bind(NewNames, _1, 30, _2));
        Register("BM_LeftPage", "silent:300", side, std::bind(LeftPage, _1, 300, _2));
    }
    for (const char* dns : {"nxdomain", "silent"}) {
        Register("BM_UnansweredHosts", "hosts:50", dns, std::bind(UnansweredHosts, _1, 50, _2));
        Register("BM_UnansweredPictures", "pictures:50", dns, UnansweredPictures);
    }
    for (int page = 0; page < int(std::size(kOfflinePages)); ++page)
        for (const char* side : kSides)
            Register("BM_Offline", kOfflinePages[page], side, std::bind(Offline, _1, page, _2));
    for (const char* side : kSides) {
        for (int pictures : {40, 200, 1000}) {
            const std::string page = "pictures:" + std::to_string(pictures);
            Register("BM_CompleteSave", page, side, std::bind(CompleteSave, _1, pictures, 1, _2));
            Register("BM_CompleteSaveAgain", page, side, std::bind(CompleteSave, _1, pictures, 2, _2));
        }
    }
    return true;
}();

} // namespace
