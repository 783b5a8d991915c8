// The database commands measured in-process through the real CommandRegistry and ThreadPool,
// each against the same statements run straight on the SQLite C API in the same run:
//   - select of 1 row and of 1,000 rows: per-call latency, median and 99th percentile;
//   - 1,000 sequential executes (one INSERT each, each answered before the next is sent).
// Prints the medians and the ratio plugin / raw SQLite at the end.
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/command_registry.h"
#include "core/thread_pool.h"
#include "db/migration.h"
#include "db/sql_plugin.h"
#include "manifest/capabilities.h"

namespace {

using ostrelan::Answer;
using ostrelan::Json;
using Clock = std::chrono::steady_clock;

const std::string kDb = "sqlite:bench.db";
const ostrelan::CallOrigin kMainPage{"main", "ostrelan://localhost/index.html"};
// The $1 placeholder is filled from the JSON "values" array on the plugin side, and by
// raw_statement binding the same strings by position on the raw side, so both sides run identical
// SQL text.
const char* kSelectOne = "SELECT id, name, method, url, created_at FROM bench_items WHERE id = $1";
const char* kSelectAll = "SELECT id, name, method, url, created_at FROM bench_items ORDER BY id";
const char* kInsert = "INSERT INTO bench_writes (id, name, value) VALUES ($1, $2, $3)";

// App is built once, on the first call to app(); main makes that call before timing, so the temp
// folder, the load and the table setup never fall inside a measurement.
struct App {
  std::filesystem::path root;
  ostrelan::ThreadPool pool;
  // registry is declared after pool, so pool is constructed first and already exists when the
  // registry is handed a reference to it.
  ostrelan::CommandRegistry registry{pool, ostrelan::manifest::allows_call};
  sqlite3* raw = nullptr;  // the baseline's own connection to the same file

  // The order matters: XDG_CONFIG_HOME must point at the temp folder before the plugin is added
  // and loaded, so the database is created under root, and the raw connection is opened last, once
  // that file exists.
  App() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrelan-db-bench-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, hence the writable pattern.data(); it returns
    // null on failure.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root = pattern;
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    registry.add_plugin(ostrelan::db::sql_plugin({{kDb, ostrelan::db::ostrelan_migrations()}}));
    // must throws with the answer's JSON dump on any failed setup step, so the run stops instead
    // of timing against missing tables.
    must(call("load", {{"db", kDb}}));
    must(
        execute("CREATE TABLE bench_items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, method TEXT NOT NULL, "
                "url TEXT NOT NULL, created_at DATETIME DEFAULT CURRENT_TIMESTAMP)"));
    // The recursive CTE yields i = 1..1000 in one statement, so bench_items holds exactly 1,000
    // rows with ids 1 to 1000; BM_Select depends on this: kSelectAll returns 1000 rows and each id
    // it asks for finds exactly one.
    must(
        execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
                "INSERT INTO bench_items (id, name, method, url) SELECT i, 'request ' || i, 'GET', "
                "'https://api.example.test/items/' || i || '?page=1' FROM n"));
    // id is a TEXT primary key, so every insert needs a new id; BM_SequentialExecutes builds one
    // from a prefix, a round counter and the loop index.
    must(execute("CREATE TABLE bench_writes (id TEXT PRIMARY KEY, name TEXT NOT NULL, value TEXT)"));

    auto file = root / "dev.pelloric.ostrelan" / "bench.db";
    // The flags omit SQLITE_OPEN_CREATE, so opening fails unless the file already exists at this
    // path under root.
    if (sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      throw std::runtime_error("raw open failed");
    // While the plugin's connection holds a lock on the shared file, this connection waits up to
    // 5,000 ms instead of returning SQLITE_BUSY at once.
    sqlite3_busy_timeout(raw, 5000);
    sqlite3_exec(raw, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  }
  // remove_all takes an error_code, so failing to delete the folder does not throw from the
  // destructor.
  ~App() {
    sqlite3_close_v2(raw);
    registry.run_exit_hooks();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  static void must(const Answer& a) {
    if (!a.ok) throw std::runtime_error(a.value.dump());
  }
  // Turns the registry's callback into a blocking call; the lambda holds the promise by reference,
  // so this frame must outlive the callback, which future.get() ensures by waiting for it.
  Answer call(const std::string& command, Json args) {
    std::promise<Answer> promise;
    auto future = promise.get_future();
    registry.dispatch("plugin:sql|" + command, std::move(args), kMainPage,
                      [&promise](Answer a) { promise.set_value(std::move(a)); });
    return future.get();
  }
  Answer execute(const std::string& query, Json values = Json::array()) {
    return call("execute", {{"db", kDb}, {"query", query}, {"values", std::move(values)}});
  }
};

App& app() {
  static App instance;
  return instance;
}

// The baseline: prepare, bind text values, step every row reading every column, finalize.
size_t raw_statement(const char* sql, const std::vector<std::string>& values) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(app().raw, sql, -1, &stmt, nullptr);
  // SQLite parameters are 1-based, so values[0] binds to $1; SQLITE_TRANSIENT makes SQLite copy
  // each string before the call returns.
  for (size_t i = 0; i < values.size(); ++i)
    sqlite3_bind_text(stmt, static_cast<int>(i + 1), values[i].c_str(), static_cast<int>(values[i].size()),
                      SQLITE_TRANSIENT);
  size_t rows = 0;
  int rc;
  std::string sink;
  // Every column of every row is read as text and copied into sink, so the baseline does the
  // per-cell work too; a NULL column gives a null pointer and 0 bytes, hence the "" fallback.
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
      const unsigned char* text = sqlite3_column_text(stmt, c);
      sink.assign(text ? reinterpret_cast<const char*>(text) : "", static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
    }
  }
  sqlite3_finalize(stmt);
  // rc keeps the last step's result: SQLITE_DONE after the final row, anything else is an error
  // read from the connection.
  if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(app().raw));
  return rows;
}

// Sorts in place and reads fixed ranks: with 2000 samples p50 is element 1000 and p99 element
// 1980; with 300 samples they are elements 150 and 297.
void record(benchmark::State& state, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
}

// range(0): rows selected (1 or 1000); range(1): 1 = plugin, 0 = raw SQLite.
void BM_Select(benchmark::State& state) {
  const bool all = state.range(0) > 1;
  const bool plugin = state.range(1) == 1;
  // The call count is per iteration; with Iterations(1) micros ends with 300 samples for the
  // 1000-row select and 2000 for the 1-row one.
  const int calls = all ? 300 : 2000;
  std::vector<double> micros;
  for (auto _ : state) {
    for (int i = 0; i < calls; ++i) {
      // Ids cycle through the 1,000 rows: i = 0 gives "1", i = 999 gives "1000", i = 1000 gives
      // "1" again.
      const std::string id = std::to_string(1 + i % 1000);
      auto begin = Clock::now();
      size_t rows;
      if (plugin) {
        Answer a = app().call("select", {{"db", kDb},
                                         {"query", all ? kSelectAll : kSelectOne},
                                         {"values", all ? Json::array() : Json::array({id})}});
        // A failed answer counts as 0 rows, so it shows up through the row-count check below.
        rows = a.ok ? a.value.size() : 0;
      } else {
        rows = raw_statement(all ? kSelectAll : kSelectOne, all ? std::vector<std::string>{} : std::vector{id});
      }
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
      // SkipWithError does not leave the inner loop; the remaining calls still run and are still
      // timed.
      if (rows != static_cast<size_t>(state.range(0))) state.SkipWithError("wrong row count");
    }
  }
  record(state, micros);
}

// range(0): 1 = plugin, 0 = raw SQLite. One iteration = 1,000 INSERTs, each committed alone.
void BM_SequentialExecutes(benchmark::State& state) {
  const bool plugin = state.range(0) == 1;
  // round is static, so it keeps counting across both arguments and all three repetitions; with
  // the "p" or "r" prefix, each id in bench_writes stays unique, e.g. "p2-17".
  static int round = 0;
  std::vector<double> micros;
  for (auto _ : state) {
    ++round;
    for (int i = 0; i < 1000; ++i) {
      const std::string id = (plugin ? "p" : "r") + std::to_string(round) + "-" + std::to_string(i);
      auto begin = Clock::now();
      if (plugin) {
        Answer a = app().execute(kInsert, {id, "name " + id, "{\"body\":true}"});
        if (!a.ok) state.SkipWithError("execute failed");
      } else {
        // The raw insert's failure surfaces as an exception from raw_statement rather than as a
        // skipped run.
        raw_statement(kInsert, {id, "name " + id, "{\"body\":true}"});
      }
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
    }
  }
  record(state, micros);
}

// Iterations(1) runs each inner loop of calls exactly once per run, and UseRealTime reports wall
// time, since the plugin's work is done on pool threads.
BENCHMARK(BM_Select)->Args({1, 1})->Args({1, 0})->Args({1000, 1})->Args({1000, 0})->Iterations(1)->UseRealTime()->Unit(
    benchmark::kMillisecond);
// Three repetitions per argument; RatioReporter prints the median of the three totals and of the
// three p50s.
BENCHMARK(BM_SequentialExecutes)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Collects each run's p50 and total time under "function/args", e.g. "BM_Select/1000/1", and
// prints ratios after the console output.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      // Only iteration rows are kept, so each repetition adds exactly one value per key.
      if (run.run_type != Run::RT_Iteration) continue;
      std::string key = run.run_name.function_name + "/" + run.run_name.args;
      p50_[key].push_back(run.counters.at("p50_us"));
      total_ms_[key].push_back(run.GetAdjustedRealTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // median takes its vector by value, so sorting leaves the stored samples as they were; with
    // three values it returns the middle one, and an empty vector gives 0.
    auto median = [](std::vector<double> v) {
      std::sort(v.begin(), v.end());
      return v.empty() ? 0.0 : v[v.size() / 2];
    };
    std::cout << "\nPlugin through the command registry vs raw SQLite (median per call):\n";
    for (const char* rows : {"1", "1000"}) {
      double ours = median(p50_["BM_Select/" + std::string(rows) + "/1"]);
      double raw = median(p50_["BM_Select/" + std::string(rows) + "/0"]);
      std::cout << "  select of " << rows << " row(s): " << ours << " us vs " << raw << " us (x" << ours / raw << ")\n";
    }
    // The execute ratio compares total wall time, in milliseconds, for 1,000 inserts per
    // repetition.
    double ours = median(total_ms_["BM_SequentialExecutes/1"]);
    double raw = median(total_ms_["BM_SequentialExecutes/0"]);
    std::cout << "  1,000 sequential executes: " << ours << " ms vs " << raw << " ms (x" << ours / raw << "); per call "
              << median(p50_["BM_SequentialExecutes/1"]) << " us vs " << median(p50_["BM_SequentialExecutes/0"])
              << " us\n";
  }

 private:
  std::map<std::string, std::vector<double>> p50_, total_ms_;
};

}  // namespace

int main(int argc, char** argv) {
  // Initialize runs first so the library's own command-line flags are consumed from argc/argv.
  benchmark::Initialize(&argc, argv);
  app();  // set up before any timing
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
