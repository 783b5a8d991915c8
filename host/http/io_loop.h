// The one HTTP I/O thread: drives every in-flight transfer through libcurl's multi interface,
// so a server that never answers holds a socket, not a worker thread. Calls in flight can be
// cancelled by the caller's request id, or all ended at once when the process is about to end.
//
// The application owns it: built at start, after curl's global set-up (http/curl_global.h), beside
// the thread pool that runs the commands, and stopped at exit once no command can be called any
// more, before curl's global clean-up.
#pragma once
#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/thread_pool.h"
#include "http/http_call.h"
#include "http/progress.h"

namespace ostrelan::http {

class IoLoop {
 public:
  // Starts the I/O thread. curl's global set-up must have run (CurlGlobal).
  IoLoop();
  ~IoLoop();  // stops the loop, if stop has not
  IoLoop(const IoLoop&) = delete;
  IoLoop& operator=(const IoLoop&) = delete;

  // A call's place in the order calls arrived, taken when it is dispatched, before it is built
  // on a worker. Until its call is submitted, a cancel that arrived after it marks it, and the
  // call is answered as cancelled when it reaches the loop. Letting go of it without submitting
  // (the call failed first) forgets it.
  class Ticket;
  std::shared_ptr<Ticket> take_ticket(std::string request_id);
  // The next place in arrival order, for a cancel.
  std::uint64_t next_sequence();

  // Where calls with a request id count their bodies' arrival (http_progress).
  ProgressBoard& progress() { return progress_; }

  // Takes the call over; callable from any thread. Without a ticket, the call's place is now.
  void submit(std::unique_ptr<HttpCall> call, std::shared_ptr<Ticket> ticket = nullptr);

  // Any thread. Every call under `request_id` that arrived before `sequence` answers with the
  // cancelled error, whether it is in flight or still being built; then `done` runs (on the I/O
  // thread), also when nothing matched.
  void cancel(std::string request_id, std::uint64_t sequence, std::function<void()> done);

  // Any thread, for a process about to end: every call in flight answers with its sending error,
  // and every call submitted from now on does so at once. Returns at once; the answers follow on
  // the I/O thread.
  void stop_calls();

  // Any thread but the loop's own, at exit: stop_calls, then waits until every call has answered,
  // exactly once, and the loop's threads have ended. Nothing of the loop runs after it returns: a
  // call submitted later answers with its sending error, and a cancel reports done, both at once
  // on the caller's thread. No libcurl handle is left, so curl's global clean-up may follow.
  void stop();

 private:
  struct Cancellation {
    std::string request_id;
    std::uint64_t sequence;
    std::function<void()> done;
  };
  void forget(Ticket* ticket);
  void forget_locked(Ticket* ticket);  // caller holds mutex_

  void run();
  void finish_cancellations();
  void adopt_submitted();
  void apply_cancellations();
  void collect_finished();
  // Any thread: a body file's reader has more for the paused transfer `easy`.
  void resume_upload(CURL* easy);
  void apply_resumes();
  void add(CURL* easy, std::unique_ptr<HttpCall> call);
  void abandon_active();

  ProgressBoard progress_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<std::unique_ptr<HttpCall>> submitted_;       // guarded by mutex_
  std::vector<Cancellation> cancellations_;                // guarded by mutex_
  std::vector<CURL*> resumes_;                             // guarded by mutex_
  bool calls_stopped_ = false;                             // guarded by mutex_
  bool stopped_ = false;                                   // guarded by mutex_; the I/O thread ends
  std::uint64_t next_sequence_ = 0;                        // guarded by mutex_
  std::unordered_multimap<std::string, Ticket*> tickets_;  // not yet submitted; guarded by mutex_
  std::map<CURL*, std::unique_ptr<HttpCall>> active_;      // I/O thread only
  std::thread thread_;
  // Where large responses are decoded and answered, off the I/O thread; emptied by stop, which
  // waits for the answers being built.
  std::optional<ThreadPool> answer_builders_{std::in_place, 2};
};

class IoLoop::Ticket {
 public:
  Ticket(IoLoop& loop, std::string request_id, std::uint64_t sequence)
      : loop_(loop), request_id_(std::move(request_id)), sequence_(sequence) {}
  ~Ticket() { loop_.forget(this); }
  Ticket(const Ticket&) = delete;
  Ticket& operator=(const Ticket&) = delete;

 private:
  friend class IoLoop;
  IoLoop& loop_;
  const std::string request_id_;
  const std::uint64_t sequence_;
  bool cancelled_ = false;  // guarded by the loop's mutex
  bool submitted_ = false;  // guarded by the loop's mutex
};

}  // namespace ostrelan::http
