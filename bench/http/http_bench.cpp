// make_http_request against its baselines, measured in the same run on a loopback server:
//   - one request (200 B and 10 MB bodies): the command, raw libcurl easy_perform in this process,
//     and the curl command line; medians over repetitions, then ratios to both baselines;
//   - 1,000 sequential "plugin:sql|select" calls through the command registry, alone and with 50
//     requests in flight to a server that never answers; per-call latency percentiles and ratios.
#include <curl/curl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "call_command.h"
#include "core/command_registry.h"
#include "core/thread_pool.h"
#include "db/migration.h"
#include "db/sql_plugin.h"
#include "http/curl_global.h"
#include "http/http_command.h"
#include "http/io_loop.h"
#include "server_process.h"
#include "manifest/capabilities.h"

// posix_spawnp is given environ, so the spawned curl inherits this process's environment after
// main has removed the proxy variables.
extern char** environ;

namespace {

// bench_loop is assigned in main before any App is constructed or test_loop() is called; both
// dereference it.
ostrelan::http::IoLoop* bench_loop = nullptr;  // main's own

using ostrelan::Answer;
using ostrelan::Json;
using Clock = std::chrono::steady_clock;

// The loopback server starts on first use; main calls this before any timing.
ostrelan::testing::ServerProcess& server() {
  static ostrelan::testing::ServerProcess instance;
  return instance;
}

// The benchmarks expect "/size/<n>" to answer with a body of exactly n bytes, e.g. 200 for kSmall.
std::string size_url(long bytes) { return server().plain("/size/" + std::to_string(bytes)); }

void BM_MakeHttpRequest(benchmark::State& state) {
  const std::string url = size_url(state.range(0));
  for (auto _ : state) {
    Answer a = ostrelan::testing::call(ostrelan::testing::request("GET", url));
    // Each run counts as a success only when the answer is ok and its body length equals the
    // requested size.
    if (!a.ok || a.value["body"].get_ref<const std::string&>().size() != static_cast<size_t>(state.range(0)))
      state.SkipWithError("request failed");
  }
}

// The easy handle travels with the buffer, so the write callback can ask it for Content-Length.
struct Collected {
  CURL* easy;
  std::string body;
};

// Collects the body the way the command does: one allocation sized by Content-Length.
size_t collect(char* data, size_t size, size_t count, void* out) {
  auto* c = static_cast<Collected*>(out);
  // Reserves only on the first chunk, while the body is still empty; an unknown length reads as
  // -1, so nothing is reserved, and a 10485760-byte body reserves that much once.
  if (c->body.empty()) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(c->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
      c->body.reserve(static_cast<size_t>(length));
  }
  c->body.append(data, size * count);
  // Returning the full chunk size tells libcurl the data was taken; any other value makes libcurl
  // abort the transfer.
  return size * count;
}

void BM_RawLibcurl(benchmark::State& state) {
  const std::string url = size_url(state.range(0));
  for (auto _ : state) {
    // Each iteration uses a new easy handle, so each repetition sets up its own connection.
    Collected out{curl_easy_init(), {}};
    curl_easy_setopt(out.easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(out.easy, CURLOPT_BUFFERSIZE, 512L * 1024);  // the command's read size
    curl_easy_setopt(out.easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(out.easy, CURLOPT_WRITEDATA, &out);
    CURLcode code = curl_easy_perform(out.easy);
    curl_easy_cleanup(out.easy);
    if (code != CURLE_OK || out.body.size() != static_cast<size_t>(state.range(0)))
      state.SkipWithError("request failed");
  }
}

void BM_CurlCommandLine(benchmark::State& state) {
  const std::string url = size_url(state.range(0));
  for (auto _ : state) {
    std::string program = "curl", silent = "-s", out = "-o", sink = "/dev/null", u = url;
    // posix_spawnp needs a mutable char* argv, so each argument is first copied into a local
    // string whose data() is writable.
    char* argv[] = {program.data(), silent.data(), out.data(), sink.data(), u.data(), nullptr};
    pid_t pid = -1;
    int status = 0;
    // Any of these counts as a failure: the spawn fails, waitpid does not return this pid, curl
    // exits abnormally, or it exits with a nonzero status.
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0)
      state.SkipWithError("curl failed");
  }
}

constexpr long kSmall = 200;
// 10 * 1024 * 1024 = 10485760, the size string RatioReporter looks up.
constexpr long kLarge = 10 * 1024 * 1024;

// Each repetition times one request by the wall clock; only the aggregates are reported.
void one_request_each(benchmark::internal::Benchmark* b, long size, int repetitions) {
  // Each repetition is a single request; the counts 51 and 21 are odd, so the median aggregate
  // falls on one middle sample.
  b->Arg(size)
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->ReportAggregatesOnly(true)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
}
void SmallBody(benchmark::internal::Benchmark* b) { one_request_each(b, kSmall, 51); }
void LargeBody(benchmark::internal::Benchmark* b) { one_request_each(b, kLarge, 21); }

BENCHMARK(BM_MakeHttpRequest)->Apply(SmallBody);
BENCHMARK(BM_RawLibcurl)->Apply(SmallBody);
BENCHMARK(BM_CurlCommandLine)->Apply(SmallBody);
BENCHMARK(BM_MakeHttpRequest)->Apply(LargeBody);
BENCHMARK(BM_RawLibcurl)->Apply(LargeBody);
BENCHMARK(BM_CurlCommandLine)->Apply(LargeBody);

// ---- database calls while requests hang ------------------------------------------------------------

const ostrelan::CallOrigin kMainPage{"main", "ostrelan://localhost/index.html"};

// The host's registry with the SQL plugin and make_http_request, on a temporary config folder.
struct App {
  std::filesystem::path root;
  ostrelan::ThreadPool pool;
  ostrelan::CommandRegistry registry{pool, ostrelan::manifest::allows_call};
  ostrelan::KeptBodies kept_bodies;

  // Constructed on first use from BM_SelectsWhileRequestsHang, after main has set bench_loop,
  // which make_http_request_on dereferences here.
  App() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrelan-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    root = pattern;
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    registry.add_plugin(ostrelan::db::sql_plugin({{"sqlite:bench.db", ostrelan::db::ostrelan_migrations()}}));
    registry.add_ordered_caller_command(
        "make_http_request", ostrelan::http::make_http_request_on(*bench_loop, kept_bodies,
                                                                  [](const ostrelan::CallOrigin&) { return false; }));
    // The database is loaded once here, so the timed selects only query it.
    if (!call("plugin:sql|load", {{"db", "sqlite:bench.db"}}).ok) throw std::runtime_error("load failed");
  }
  ~App() {
    registry.run_exit_hooks();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // The promise is held through a shared_ptr captured by value, so it stays alive until the
  // callback runs even after the caller drops the future; hung requests only answer after the
  // benchmarks, when main stops the loop.
  std::future<Answer> start(const std::string& command, Json args) {
    auto promise = std::make_shared<std::promise<Answer>>();
    auto future = promise->get_future();
    registry.dispatch(command, std::move(args), kMainPage, [promise](Answer a) { promise->set_value(std::move(a)); });
    return future;
  }
  Answer call(const std::string& command, Json args) { return start(command, std::move(args)).get(); }
};

App& app() {
  static App instance;
  return instance;
}

void BM_SelectsWhileRequestsHang(benchmark::State& state) {
  const int hung = static_cast<int>(state.range(0));
  std::vector<std::future<Answer>> in_flight;
  for (int i = 0; i < hung; ++i)
    in_flight.push_back(app().start("make_http_request", {{"method", "GET"}, {"url", server().plain("/hang")}}));
  const Json select = {
      {"db", "sqlite:bench.db"}, {"query", "SELECT key, value FROM settings ORDER BY key"}, {"values", Json::array()}};
  std::vector<double> micros;
  for (auto _ : state) {
    // micros is cleared per iteration, so the counters describe one batch of 1,000 selects.
    micros.clear();
    for (int i = 0; i < 1000; ++i) {
      auto begin = Clock::now();
      Answer a = app().call("plugin:sql|select", select);
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
      if (!a.ok) state.SkipWithError("select failed");
    }
  }
  // wait_for with a zero timeout polls without blocking; any request already answered means the
  // hang did not hold during the measurement.
  for (auto& f : in_flight)
    if (f.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
      state.SkipWithError("a hung request answered");
  // With 1,000 samples, p50 is element 500, p99 element 990, and max the last element.
  std::sort(micros.begin(), micros.end());
  state.counters["p50_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  state.counters["max_us"] = micros.back();
  // The hung requests stay in flight until the server goes away at exit; that is their point.
}

// Arg 0 is the baseline with nothing in flight; Arg 50 adds the hung requests.
BENCHMARK(BM_SelectsWhileRequestsHang)->Arg(0)->Arg(50)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- ratios against the baselines of the same run ------------------------------------------------------

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Medians come from the "median" aggregate rows that repetitions plus ReportAggregatesOnly
  // produce, keyed like "BM_RawLibcurl/200"; the select percentiles are keyed by their argument,
  // "0" or "50".
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs) {
      std::string name = run.benchmark_name();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
      if (name.starts_with("BM_SelectsWhileRequestsHang")) {
        p50_[run.run_name.args] = run.counters.at("p50_us");
        p99_[run.run_name.args] = run.counters.at("p99_us");
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::cout << "\nRatios (median of one request; lower is better for make_http_request):\n";
    for (const char* size : {"200", "10485760"}) {
      // A size is skipped when make_http_request has no median for it, e.g. when a filter left
      // that benchmark out.
      if (!medians_.count("BM_MakeHttpRequest/" + std::string(size))) continue;
      double ours = medians_["BM_MakeHttpRequest/" + std::string(size)];
      double raw = medians_["BM_RawLibcurl/" + std::string(size)];
      double cli = medians_["BM_CurlCommandLine/" + std::string(size)];
      // A baseline median of 0 prints a ratio of 0 instead of dividing by it.
      std::cout << "  " << size << " B: make_http_request " << ours << " ms, raw libcurl " << raw << " ms (x"
                << (raw > 0 ? ours / raw : 0) << "), curl command line " << cli << " ms (x"
                << (cli > 0 ? ours / cli : 0) << ")\n";
    }
    // The select line needs both the 0 and the 50 runs.
    if (p50_.count("0") && p50_.count("50"))
      std::cout << "  select latency with 50 hung requests: p50 " << p50_["50"] << " us vs " << p50_["0"] << " us (x"
                << p50_["50"] / p50_["0"] << "), p99 " << p99_["50"] << " us vs " << p99_["0"] << " us (x"
                << p99_["50"] / p99_["0"] << ")\n";
  }

 private:
  std::map<std::string, double> medians_, p50_, p99_;
};

}  // namespace

namespace ostrelan::testing {
// Hands the testing namespace main's loop through bench_loop, which must already be set when this
// is called.
http::IoLoop& test_loop() { return *bench_loop; }
}  // namespace ostrelan::testing

int main(int argc, char** argv) {
  // libcurl and the curl command line both read these variables, so unsetting them sends every
  // request straight to the loopback server.
  for (const char* name : {"ALL_PROXY", "all_proxy", "HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy"})
    unsetenv(name);
  // Owned as the application owns them (host/main.cpp).
  ostrelan::http::CurlGlobal curl;
  // The loop is declared after CurlGlobal, so it is destroyed first, and it lives through every
  // benchmark.
  ostrelan::http::IoLoop loop;
  // Set before server(), the benchmarks and any App, all of which can reach the loop.
  bench_loop = &loop;
  benchmark::Initialize(&argc, argv);
  server();  // started before any timing
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  loop.stop();  // the hung requests of the last benchmark answer now
  return 0;
}
