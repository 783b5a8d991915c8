// The one HTTP I/O thread: drives every in-flight transfer through libcurl's multi interface,
// so a server that never answers holds a socket, not a worker thread. Calls in flight can be
// cancelled by the caller's request id, or all ended at once when the process is about to end.
#pragma once
#include <curl/curl.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "http/http_call.h"

namespace ostrelan::http {

class IoLoop {
 public:
  IoLoop();
  ~IoLoop();  // answers every call still in flight with its sending error
  IoLoop(const IoLoop&) = delete;
  IoLoop& operator=(const IoLoop&) = delete;

  // The process-wide loop, started on first use.
  static IoLoop& shared();

  // Takes the call over; callable from any thread.
  void submit(std::unique_ptr<HttpCall> call);

  // Any thread. Every call in flight under `request_id` answers with the cancelled error; then
  // `done` runs (on the I/O thread), also when nothing matched.
  void cancel(std::string request_id, std::function<void()> done);

  // Any thread, for a process about to end: every call in flight answers with its sending error
  // (as at exit), and every call submitted from now on does so at once.
  void stop_calls();

 private:
  struct Cancellation {
    std::string request_id;
    std::function<void()> done;
  };

  void run();
  void adopt_submitted();
  void apply_cancellations();
  void collect_finished();
  void add(CURL* easy, std::unique_ptr<HttpCall> call);
  void abandon_active();

  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::unique_ptr<HttpCall>> submitted_;   // guarded by mutex_
  std::vector<Cancellation> cancellations_;            // guarded by mutex_
  bool calls_stopped_ = false;                         // guarded by mutex_
  bool stopping_ = false;                              // guarded by mutex_
  std::map<CURL*, std::unique_ptr<HttpCall>> active_;  // I/O thread only
  std::thread thread_;
};

}  // namespace ostrelan::http
