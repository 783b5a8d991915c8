// ostrelan-invoke: the command registry, permissions and plugins without any window.
// Reads one JSON call per line on standard input and prints one JSON answer per line as each
// completes (app/invoke_protocol.h). When input ends, requests still in flight are answered with
// their sending error (as the windowed program does at exit), so it exits as soon as the other
// calls are answered.
//   {"id": 1, "cmd": "plugin:sql|load", "args": {...}, "window": "main", "origin": "<page URL>"}
//   {"id": 2, "cmd": "make_http_request", "args": {...}, "largeStrings": true}
//   {"id": 3, "cmd": "large_string_piece", "args": {"id": "<from the answer to 2>", "piece": 0}}
//   {"id": 4, "asset": "/index.html"}
//   {"id": 5, "fileDialogAnswer": ["/tmp/collection.json"]}
#include <condition_variable>
#include <iostream>
#include <mutex>
#include <string>

#include "app/assemble.h"
#include "response_body/tree_search.h"
#include "assets/asset_server.h"
#include "core/call_format.h"
#include "core/large_string_store.h"
#include "core/page_load.h"
#include "core/thread_pool.h"
#include "http/curl_global.h"
#include "http/io_loop.h"
#include "manifest/identity.h"
#include "manifest/windows.h"
#include "app/invoke_protocol.h"
#include "manifest/capabilities.h"

using namespace ostrelan;

int main() {
  std::ios::sync_with_stdio(false);
  // Answers are written by worker threads under out_mutex; an input stream tied to cout would
  // flush it from the reading thread without that lock and could repeat a line.
  std::cin.tie(nullptr);
  std::mutex out_mutex;
  std::condition_variable all_done;
  long pending = 0;

  auto emit = [&](const Json& line) {
    std::lock_guard lock(out_mutex);
    invoke::write_line(std::cout, line);
    std::cout << std::flush;
  };

  HeadlessApp app;
  {
    // Built and torn down as the windowed program does (main.cpp).
    http::CurlGlobal curl;
    KeptBodies kept_bodies;
    response_body::KeptTrees kept_trees(kept_bodies);
    response_body::BodySearches body_searches = response_body::searches_over(kept_trees);
    http::IoLoop io_loop;
    LargeStringStore large_strings;
    ThreadPool pool;
    CommandRegistry registry(pool, manifest::allows_call);
    assemble_commands(registry, app, {io_loop, large_strings, kept_bodies, kept_trees, body_searches});
    // The one page every line comes from, there until input ends.
    auto page = std::make_shared<PageLoad>();

    std::string text;
    while (std::getline(std::cin, text)) {
      if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
      invoke::Request request = invoke::parse_request(text);
      if (!request.error.empty()) {
        emit(Json{{"id", request.id}, {"err", request.error}});
        continue;
      }
      if (request.file_dialog_answer) {
        app.queue_file_dialog_answer(std::move(*request.file_dialog_answer));
        emit(Json{{"id", request.id}, {"ok", nullptr}});
        continue;
      }
      if (request.asset) {
        emit(invoke::asset_line(request.id, assets::serve(*request.asset, std::string(manifest::kOrigin))));
        continue;
      }
      {
        std::lock_guard lock(out_mutex);
        ++pending;
      }
      Json id = request.id;
      request.origin.page = page;
      answer_call(registry, large_strings, std::move(*request.call), request.origin, [&, id](Answer answer) {
        emit(invoke::answer_line(id, std::move(answer)));
        std::lock_guard lock(out_mutex);
        if (--pending == 0) all_done.notify_all();
      });
    }
    // Nothing more will come to wait for a request that hangs: the loop answers every call in
    // flight with its sending error, and any still queued on the pool at once when it gets there.
    io_loop.stop();
    std::unique_lock lock(out_mutex);
    all_done.wait(lock, [&] { return pending == 0; });
    lock.unlock();
    registry.run_exit_hooks();
  }
  return 0;
}
