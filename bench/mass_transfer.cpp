// The mass transfer over 1,000 record pages (and 250, to show the time per
// record stays flat): each page's values saved into a Databook file (and
// into a Databook on the throwaway PostgreSQL server), half of them over
// records already there (Yes To All at the first question).
// The pages are played (the mining has benchmarks of its own); the walk, the
// key look-ups, the saves and the progress dialog are the real ones. The
// progress dialog's share is the difference between the two runs.
//
// BM_MassTransferAsBefore saves the same pages the way the walk did before
// it saved in batches: every record its own durable commit, its key looked
// up again inside the save and after it. Compare it with BM_MassTransfer
// only in paired, interleaved runs (scripts/bench_pairs).
//
// On a server, BM_MassTransferOnServer uses the tests' fast server (commits
// not waited for); BM_MassTransferOnDurableServer one with the server's
// defaults as installed, where each commit waits for the disk: what a walk
// costs an office. Against an older build, build this benchmark there and
// pair the two programs (README, "For developers"):
//   export FF_BASELINE_BENCH=$(scripts/bench_baseline --bench mass_transfer 9877e94)
//   FF_PAIR_FIRST=$FF_BASELINE_BENCH scripts/bench_pairs build/bench/bench_mass_transfer
//       'BM_MassTransferOnDurableServer/1000' 'BM_MassTransferOnDurableServer/1000' 9 per_record
// (one command line).
//
// BM_MassTransferBesideAnotherSave walks 10,000 record pages into a Databook
// file (in real time: the walk's pauses for other programs count) while
// another appraiser's W saves a new listing every 1,000 pages or so, on a
// connection of its own waiting for the file's lock as every program's
// does (the engine's busy time-out); save_max_ms is the longest of those
// saves, from its press to its commit, saves_failed how many gave up.
// BM_MassTransferBesideSavesEvery/PAGES/MS does the same beside a colleague
// whose program saves a new listing every MS milliseconds for as long as
// the walk runs (two appraisers of an office, one importing, one saving
// as fast as its program lets it): a save starts MS after the start of the
// one before, or at once when that one took longer (a timer's ticks, none
// queued up); saves counts them. Target: per_record near 5a4dc34's with
// save_max_ms within 1,500 and no save failed.

#include "cells/cell_globals.h"
#include "cells/data_cells.h"
#include "cells/prompt_cells.h"
#include "common/app_error.h"
#include "common/dialog_results.h"
#include "databook/data_control.h"
#include "databook/databook_files.h"
#include "databook/databook_save.h"
#include "databook/databook_schema.h"
#include "databook/ado_connect.h"
#include "databook/db_connection.h"
#include "main_window/mass_transfer.h"
#include "main_window/mass_transfer_progress.h"
#include "support/postgres_test_server.h"
#include "support/server_databook.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const char* const kFields[] = {"ADDRESS", "CITY", "ST", "ZIP", "SELLINGPR", "SALEDATE", "GLA", "BEDROOM", "NOTES"};

QString Key(int n) { return QStringLiteral("%1 Elm St, Dover").arg(n); }

class PlayedListing final : public ff::MassTransferHost {
public:
    PlayedListing(int pages, bool withProgress, QString (*keyOf)(int) = Key) : pages_(pages), keyOf_(keyOf)
    {
        if (withProgress)
            progress_ = std::make_unique<ff::MassTransferProgress>(nullptr, pages);
    }
    int recordCount() override { return pages_; }
    bool progress(int n, int total) override
    {
        if (atPage)
            atPage(n);
        return !progress_ || progress_->step(n, total);
    }
    std::function<void(int)> atPage;
    bool showRecord(int n) override
    {
        auto prompts = std::make_shared<ff::PromptCells>();
        auto key = prompts->Add(QStringLiteral("KEY"))->datacells()->Add(QStringLiteral("CENTRALKEY"));
        key->TargetField = QStringLiteral("CENTRALKEY");
        key->DataRulesApplied = keyOf_(n);
        for (const char* field : kFields) {
            auto cell = prompts->Add(QLatin1String(field))->datacells()->Add(QLatin1String(field));
            cell->TargetField = QLatin1String(field);
            cell->DataRulesApplied = QStringLiteral("%1 %2").arg(QLatin1String(field)).arg(n % 97);
        }
        ff::gPromptCells = prompts;
        return true;
    }
    std::int16_t askOverwrite(const QString&) override { return ff::kYesNoYesToAll; }
    void finish()
    {
        if (progress_)
            progress_->finish();
    }

private:
    int pages_;
    QString (*keyOf_)(int);
    std::unique_ptr<ff::MassTransferProgress> progress_;
};

// The walk as it was: each record selected by its key, then saved in its own
// transaction (which selects it again) and selected once more after.
ff::MassTransferResult SavedOneByOne(PlayedListing& pages, ff::DataControl& dc)
{
    ff::MassTransferResult result;
    for (int i = 1; i <= pages.recordCount(); ++i) {
        pages.showRecord(i);
        const QString key = ff::FindCentralKeyValue(*ff::gPromptCells, QStringLiteral("CENTRALKEY"), true);
        ff::SelectCompByKey(dc, key);
        const bool exists = dc.recordset().RecordCount() == 1;
        if (ff::SaveCompRecord(dc, ff::PageValueRows(*ff::gPromptCells), key, exists))
            ++(exists ? result.overwritten : result.added);
    }
    return result;
}

// Another program's W of a new key: its look-up and its record, as the
// program writes them (with the folds of the texts where the program it is
// built against keeps them, so that a baseline build of this file pairs).
template <typename Connection>
void ColleaguesSave(Connection& db, const QString& key)
{
    if constexpr (requires { db.foldColumn(key, key); }) {
        if (!db.foldColumn(QStringLiteral("COMPS"), QStringLiteral("CENTRALKEY")).isEmpty()) {
            QVariantList values;
            const QString where = db.textEquals(QStringLiteral("COMPS"), QStringLiteral("CENTRALKEY"), key, values);
            db.scalar(QStringLiteral("SELECT count(*) FROM COMPS WHERE ") + where, values);
            // (Qt binds each "?" in turn: a numbered one used twice fails
            // with "Parameter count mismatch".)
            db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, CITY, CENTRALKEY_FOLD, CITY_FOLD) "
                                   "VALUES (?, ?, nocase_fold(?), nocase_fold(?))"),
                    {key, QStringLiteral("Milton"), key, QStringLiteral("Milton")});
            return;
        }
    }
    db.scalar(QStringLiteral("SELECT count(*) FROM COMPS WHERE ") + db.textEquals(QStringLiteral("CENTRALKEY")), {key});
    db.exec(QStringLiteral("INSERT INTO COMPS (CENTRALKEY, CITY) VALUES (?, ?)"), {key, QStringLiteral("Milton")});
}

// Another appraiser's W beside the walk: a thread with a connection of its
// own that, at each press(), saves a new listing as W's save does (a
// writer's transaction: the key looked up, the record added, committed)
// and notes how long that took; a save the file kept out past its wait
// counts as failed. Given a period, it presses by itself from start() on:
// each save begins a period after the one before began, or at once where
// that one took longer.
class SaveBeside {
public:
    explicit SaveBeside(const QString& source, int everyMs = 0)
        : everyMs_(everyMs), thread_([this, source] {
              ff::DbConnection db;
              db.openDataSource(source);
              auto next = std::chrono::steady_clock::now();
              for (int n = 1;; ++n) {
                  {
                      std::unique_lock lock(mutex_);
                      if (everyMs_ > 0) {
                          wake_.wait(lock, [&] { return started_ || ended_; });
                          next = std::max(next, std::chrono::steady_clock::now());
                          wake_.wait_until(lock, next, [&] { return ended_; });
                          next += std::chrono::milliseconds(everyMs_);
                      } else {
                          wake_.wait(lock, [&] { return pressed_ > 0 || ended_; });
                      }
                      if (ended_)
                          return;
                      if (everyMs_ == 0)
                          --pressed_;
                  }
                  const QString key = QStringLiteral("%1 Oak Ave, Milton").arg(n);
                  QElapsedTimer took;
                  took.start();
                  try {
                      db.beginWrite();
                      db.holdKey(QStringLiteral("COMPS"), key);
                      ColleaguesSave(db, key);
                      db.commit();
                  } catch (const ff::AppError&) {
                      if (db.transactionDepth() > 0)
                          db.rollback();
                      ++failed_;
                  }
                  std::lock_guard lock(mutex_);
                  ms_.push_back(static_cast<double>(took.nsecsElapsed()) / 1e6);
                  wake_.notify_all();
              }
          })
    {
    }
    ~SaveBeside() { end(); }
    void press()
    {
        std::lock_guard lock(mutex_);
        ++pressed_;
        ++pressedEver_;
        wake_.notify_all();
    }
    // Given a period: saves from now on.
    void start()
    {
        std::lock_guard lock(mutex_);
        started_ = true;
        wake_.notify_all();
    }
    // Waits for the saves pressed to end (given a period, for the one under
    // way), then ends the thread.
    void end()
    {
        {
            std::unique_lock lock(mutex_);
            // A save still waiting ends at its busy time-out at the latest.
            if (everyMs_ == 0)
                wake_.wait_for(lock, std::chrono::seconds(30), [&] { return int(ms_.size()) == pressedEver_; });
            ended_ = true;
            wake_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
    }
    double longestMs() const { return ms_.empty() ? 0 : *std::max_element(ms_.begin(), ms_.end()); }
    int saves() const { return int(ms_.size()); }
    int failed() const { return failed_; }

private:
    const int everyMs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    int pressed_ = 0;
    int pressedEver_ = 0;
    bool started_ = false;
    bool ended_ = false;
    std::vector<double> ms_;
    std::atomic<int> failed_{0};
    std::thread thread_;
};

enum class Engine { File, Server, DurableServer };

// A new, empty Databook: a file in `dir`, or a database on a throwaway
// server ("" when there is none: the benchmark is skipped, saying why).
QString NewDatabook(benchmark::State& state, const QTemporaryDir& dir, Engine engine)
{
    if (engine == Engine::File) {
        const QString path = dir.filePath(QStringLiteral("Comps.mdb"));
        ff::WriteDatabookTemplate(path);
        return path;
    }
    using Server = ff::test::PostgresTestServer;
    auto* server = Server::instance(engine == Engine::DurableServer ? Server::Commits::Durable : Server::Commits::Fast);
    if (!server) {
        state.SkipWithError(("no PostgreSQL server: " + ff::test::PostgresTestServer::unavailableReason()).toStdString().c_str());
        return {};
    }
    static int databases = 0;
    const QString source = server->createDatabase(QStringLiteral("walk%1").arg(++databases));
    ff::DbConnection db;
    db.openDataSource(source);
    ff::WriteDatabookSchema(db);
    return source;
}

// The walk over state.range(0) record pages; `besideAnotherSave`: with
// another appraiser's W pressed every 1,000 pages (at pages a walk's batch
// meets at different moments of its second), or every `everyMs`
// milliseconds of the walk where that is given.
void MassTransfer(benchmark::State& state, bool withProgress, bool asBefore = false, Engine engine = Engine::File,
                  bool besideAnotherSave = false, int everyMs = 0)
{
    const int n = static_cast<int>(state.range(0));
    double longestSave = 0;
    int failedSaves = 0;
    int saves = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString source = NewDatabook(state, dir, engine);
        if (source.isEmpty())
            return;
        ff::DataControl dc;
        ff::Adoconnect(dc, QString(), source, QStringLiteral("COMPS"));
        for (int i = 1; i <= n; i += 2) // every other page is there already
            ff::SaveCompRecord(dc, ff::FieldValueRows({{QStringLiteral("CITY"), QStringLiteral("Old")}}), Key(i), false);
        PlayedListing pages(n, withProgress);
        std::unique_ptr<SaveBeside> other;
        if (besideAnotherSave) {
            other = std::make_unique<SaveBeside>(source, everyMs);
            pages.atPage = [&](int page) {
                if (everyMs > 0 && page == 1)
                    other->start();
                else if (everyMs == 0 && page % 1000 == 317)
                    other->press();
            };
        }
        state.ResumeTiming();
        const ff::MassTransferResult result = asBefore ? SavedOneByOne(pages, dc) : ff::MassFieldferry(pages, dc);
        pages.finish();
        state.PauseTiming();
        if (other) {
            other->end();
            longestSave = std::max(longestSave, other->longestMs());
            failedSaves += other->failed();
            saves += other->saves();
        }
        if (result.added + result.overwritten != n)
            state.SkipWithError("not every record page was saved");
        dc.Close();
        state.ResumeTiming();
    }
    state.counters["per_record"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (besideAnotherSave) {
        state.counters["save_max_ms"] = longestSave;
        state.counters["saves_failed"] = failedSaves;
        state.counters["saves"] = saves;
    }
}

void BM_MassTransfer(benchmark::State& state) { MassTransfer(state, false); }
void BM_MassTransferWithProgress(benchmark::State& state) { MassTransfer(state, true); }

void BM_MassTransferAsBefore(benchmark::State& state) { MassTransfer(state, false, true); }
void BM_MassTransferOnServer(benchmark::State& state) { MassTransfer(state, false, false, Engine::Server); }
void BM_MassTransferOnDurableServer(benchmark::State& state) { MassTransfer(state, false, false, Engine::DurableServer); }
void BM_MassTransferBesideAnotherSave(benchmark::State& state)
{
    MassTransfer(state, false, false, Engine::File, true);
}

BENCHMARK(BM_MassTransfer)->Arg(250)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MassTransferAsBefore)->Arg(250)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MassTransferOnServer)->Arg(250)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);
// Its per_record is in real time: the server's disk and the round trips to
// it cost the walk time, not processor time.
BENCHMARK(BM_MassTransferOnDurableServer)->Arg(250)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MassTransferBesideAnotherSave)->Arg(10000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_MassTransferBesideSavesEvery(benchmark::State& state)
{
    MassTransfer(state, false, false, Engine::File, true, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_MassTransferBesideSavesEvery)->Args({10000, 50})->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MassTransferWithProgress)->Arg(250)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// BM_MassTransferWithoutSpellingIndex/KEYS: 1,000 record pages "N Glass
// Road, Dover" (KEYS ss; plain: "N Glade Road, Dover"), every other one
// stored already, into a Databook of 100,000 records without the spelling
// index, as a role with the table's rights only (support/server_databook.h),
// on a server as installed. Target: per_record (real time) within 2 ms,
// paired against an older build as BM_MassTransferOnDurableServer is, and
// ss as plain.
void BM_MassTransferWithoutSpellingIndex(benchmark::State& state, bool plain)
{
    const int n = static_cast<int>(state.range(0));
    using Server = ff::test::PostgresTestServer;
    Server* server = Server::instance(Server::Commits::Durable);
    if (!server) {
        state.SkipWithError(("no PostgreSQL server: " + Server::unavailableReason()).toStdString().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const QString source = ff::bench::DatabookWithoutSpellingIndex(100000, server);
        ff::DataControl dc;
        ff::Adoconnect(dc, QString(), source, QStringLiteral("COMPS"));
        PlayedListing pages(n, false, plain ? ff::bench::GladeRoadKey : ff::bench::GlassRoadKey);
        state.ResumeTiming();
        const ff::MassTransferResult result = ff::MassFieldferry(pages, dc);
        state.PauseTiming();
        if (result.added + result.overwritten != n)
            state.SkipWithError("not every record page was saved");
        dc.Close();
        state.ResumeTiming();
    }
    state.counters["per_record"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_MassTransferWithoutSpellingIndex, ss, false)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MassTransferWithoutSpellingIndex, plain, true)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace
