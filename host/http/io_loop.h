// The one HTTP I/O thread: drives every in-flight transfer through libcurl's multi interface,
// so a server that never answers holds a socket, not a worker thread.
#pragma once
#include <curl/curl.h>

#include <map>
#include <memory>
#include <mutex>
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

 private:
  void run();
  void adopt_submitted();
  void collect_finished();
  void add(CURL* easy, std::unique_ptr<HttpCall> call);

  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::unique_ptr<HttpCall>> submitted_;  // guarded by mutex_
  bool stopping_ = false;                              // guarded by mutex_
  std::map<CURL*, std::unique_ptr<HttpCall>> active_;  // I/O thread only
  std::thread thread_;
};

}  // namespace ostrelan::http
