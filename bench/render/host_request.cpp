// make_http_request alone in this process, without a window or a bridge: the host's share of the
// render benchmark's "Send to tree painted". Reads URLs from standard input, one per line; for
// each it runs the command (as the command registry's worker does, with the arguments a Send from
// the editor adds: the raw body kept, and a large JSON body kept in the host as a tree) and prints
// one line,
//   <command ms> <answer dump ms> <body length>
// where the dump is the answer's serialisation to JSON text, the first step of handing it to the
// page (the bridge does the same dump before building the page's value). Errors print "error
// <text>". One call at a time, so the figures match a single Send.
#include <chrono>
#include <cstdio>
#include <future>
#include <iostream>
#include <memory>
#include <string>

#include "core/answer.h"
#include "core/kept_bodies.h"
#include "core/args.h"
#include "core/json.h"
#include "http/curl_global.h"
#include "http/http_command.h"
#include "http/io_loop.h"
#include "response_body/kept_trees.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// What the interface asks of a Send from the editor (ui/core/responses/hostBody.ts).
constexpr std::uint64_t kTreeAbove = 16 * 1024 * 1024;

ostrelan::Answer run_command(ostrelan::http::IoLoop& loop, ostrelan::KeptBodies& kept,
                             ostrelan::response_body::KeptTrees& trees, const std::string& url) {
  auto promise = std::make_shared<std::promise<ostrelan::Answer>>();
  auto future = promise->get_future();
  ostrelan::Json args{{"method", "GET"}, {"url", url},        {"headers", ostrelan::Json::object()},
                      {"body", nullptr}, {"keepAs", "bench"}, {"treeAbove", kTreeAbove}};
  try {
    ostrelan::http::make_http_request_command(
        loop, args, [promise](ostrelan::Answer a) { promise->set_value(std::move(a)); }, &kept, false, &trees);
  } catch (const ostrelan::ArgumentError& e) {
    return ostrelan::Answer::failure(e.what());
  }
  return future.get();
}

}  // namespace

int main() {
  // Owned as the application owns them (host/main.cpp).
  ostrelan::http::CurlGlobal curl;
  ostrelan::http::IoLoop loop;
  ostrelan::KeptBodies kept;
  ostrelan::response_body::KeptTrees trees(kept);
  std::string url;
  while (std::getline(std::cin, url)) {
    if (url.empty()) continue;
    Clock::time_point start = Clock::now();
    ostrelan::Answer answer = run_command(loop, kept, trees, url);
    double command_ms = ms_since(start);
    if (!answer.ok) {
      std::printf("error %s\n", answer.error().c_str());
    } else {
      Clock::time_point dump_start = Clock::now();
      std::string text = answer.value.dump(-1, ' ', false, ostrelan::Json::error_handler_t::replace);
      double dump_ms = ms_since(dump_start);
      // A body kept as a tree is not in the answer: its length is the kept bytes'.
      const bool tree = answer.value.contains("tree");
      const std::size_t length = tree ? answer.value["kept"]["size"].get<std::size_t>()
                                      : answer.value["body"].get_ref<const std::string&>().size();
      std::printf("%.3f %.3f %zu\n", command_ms, dump_ms, length);
    }
    std::fflush(stdout);
  }
  loop.stop();
  return 0;
}
