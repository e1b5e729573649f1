// Converting a comma file of 10k records into record pages: time per file,
// and the process's peak resident memory before and after (it must not grow
// with the file: the converter holds one line and one page at a time).
#include "layouts/delimited_text_import.h"
#include "layouts/record_page_view.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

class QuietView final : public ff::RecordPageView {
public:
    QString recordNumberText() const override { return number_; }
    void setRecordNumberText(const QString& text) override { number_ = text; }
    void setRecordCountText(const QString&) override {}
    void navigate(const QUrl&) override {}
    void reCaptureIfLayoutExists() override {}
    void yieldEvents(int) override {}

private:
    QString number_;
};

double PeakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void WriteCommaFile(const QString& path, int records)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("Address,City,Price,Beds,Baths,Sold Date,Remarks\r\n");
    for (int i = 0; i < records; ++i) {
        f.write(QStringLiteral("%1 Elm St,Dover,%2,3,2,03/15/2004,\"Quiet street, big yard\"\r\n")
                    .arg(i + 1)
                    .arg(100000 + i)
                    .toUtf8());
    }
}

void BM_CsvImport(benchmark::State& state)
{
    const int records = static_cast<int>(state.range(0));
    QTemporaryDir sourceDir;
    QTemporaryDir userDir;
    const QString source = sourceDir.filePath(QStringLiteral("comps.csv"));
    WriteCommaFile(source, records);
    QuietView view;
    const double before = PeakRssMb();
    for (auto _ : state) {
        const qint64 pages = ff::ParseCSV2Html(source, 1, userDir.path(), view);
        benchmark::DoNotOptimize(pages);
    }
    state.counters["records"] = records;
    state.counters["peak_rss_before_MB"] = before;
    state.counters["peak_rss_after_MB"] = PeakRssMb();
}

} // namespace

BENCHMARK(BM_CsvImport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
