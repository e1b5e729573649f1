// Taking a page snapshot of generated listing pages of 1k, 10k and 100k
// cells: the snapshot script inside the page, its round trip and the C++
// build of the PageDocument, apart (bench_recapture times the walk and the
// rest of the road on a fresh document every round).
//
// Counters of BM_Snapshot: script_ms (the script's own time in the page),
// roundtrip_ms (runJavaScript to answer), build_ms (JSON to PageDocument),
// elements; and, since the machine is often shared, CPU time: page_cpu_ms
// (the render process's main thread over the round trip: the script and
// handing its answer over), main_cpu_ms (this thread over the round trip and
// build) and build_cpu_ms (this thread while building). BM_Walk times
// InitialDataMineHtml alone. first_script_ms is the script's time on the
// page's first snapshot, which also pays for the page's first layout (a
// view that is never shown lays a page out only when asked) and for making
// the script world's wrappers of every node; later snapshots reuse both.
#include "platform/browser/page_loader.h"

#include <QFile>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <benchmark/benchmark.h>
#include <ctime>
#include <map>
#include <memory>

namespace {

// A table of label/value pairs with some of the markup listing pages use:
// bold labels, FONT values, a DIV per row group. `cells` text nodes in all.
QString ListingPage(int cells)
{
    QString html = QStringLiteral("<html><head><title>Listing</title></head><body><table>");
    for (int i = 0; i < cells / 2; ++i) {
        if (i % 2)
            html += QStringLiteral("<tr><td><b>Label %1</b></td><td><font face=\"Arial\" size=\"2\">"
                                   "$%1,000</font></td></tr>")
                        .arg(i);
        else
            html += QStringLiteral("<tr><td bgcolor=\"#eeeeee\">Label %1</td><td>Value %1</td></tr>").arg(i);
    }
    return html + QStringLiteral("</table></body></html>");
}

// CPU time of a process's main thread in ms (its scheduler statistics); -1
// where they cannot be read.
double MainThreadCpuMs(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/task/%1/schedstat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly))
        return -1;
    return f.readAll().split(' ').value(0).toDouble() / 1e6;
}

double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

ff::PageLoader& Loader()
{
    static auto* loader = new ff::PageLoader(QSize(1024, 768)); // lives to the process end
    return *loader;
}

std::map<int, double>& FirstScriptMs()
{
    static std::map<int, double> ms;
    return ms;
}

// One loaded page at a time; the PageDocument built from it is kept per size.
std::shared_ptr<ff::PageDocument> Loaded(int cells)
{
    static int loadedCells = 0;
    static std::map<int, std::shared_ptr<ff::PageDocument>> docs;
    if (loadedCells != cells) {
        // At an address, as pages come: without one the engine gives the page
        // its whole text as a data: address, which the snapshot would carry.
        if (!Loader().loadHtml(ListingPage(cells), QUrl(QStringLiteral("http://bench.test/listing.html"))))
            return nullptr;
        loadedCells = cells;
    }
    auto& doc = docs[cells];
    if (!doc) {
        doc = Loader().snapshot();
        FirstScriptMs()[cells] = Loader().lastTiming().scriptMs;
    }
    return doc;
}

void BM_Snapshot(benchmark::State& state)
{
    const int cells = int(state.range(0));
    if (!Loaded(cells)) {
        state.SkipWithError("page did not load");
        return;
    }
    double script = 0, round = 0, build = 0, pageCpu = 0, mainCpu = 0, buildCpu = 0;
    size_t elements = 0;
    const qint64 renderer = Loader().view()->page()->renderProcessPid();
    for (auto _ : state) {
        const double pageCpu0 = MainThreadCpuMs(renderer), cpu0 = ThreadCpuMs();
        auto doc = Loader().snapshot();
        pageCpu += MainThreadCpuMs(renderer) - pageCpu0;
        mainCpu += ThreadCpuMs() - cpu0;
        if (!doc) {
            state.SkipWithError("no snapshot");
            return;
        }
        elements = doc->all().size();
        script += Loader().lastTiming().scriptMs;
        round += Loader().lastTiming().roundTripMs;
        build += Loader().lastTiming().buildMs;
        buildCpu += Loader().lastTiming().buildCpuMs;
    }
    const double n = double(state.iterations());
    state.counters["script_ms"] = script / n;
    state.counters["roundtrip_ms"] = round / n;
    state.counters["build_ms"] = build / n;
    state.counters["elements"] = double(elements);
    state.counters["script_ms_per_5k_el"] = script / n / double(elements) * 5000.0;
    state.counters["first_script_ms"] = FirstScriptMs()[cells];
    state.counters["page_cpu_ms"] = pageCpu / n;
    state.counters["main_cpu_ms"] = mainCpu / n;
    state.counters["build_cpu_ms"] = buildCpu / n;
}
BENCHMARK(BM_Snapshot)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
