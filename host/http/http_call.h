// One make_http_request call from its first hop to its answer: sends the request, follows
// redirects hop by hop, then builds the HttpResponse record or picks the error text.
// Lives on the I/O thread once submitted.
#pragma once
#include <curl/curl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/answer.h"
#include "core/thread_pool.h"
#include "http/call_options.h"
#include "http/progress.h"
#include "http/request.h"
#include "http/transfer.h"

namespace ostrelan::http {

class HttpCall {
 public:
  // `started` is the clock reading taken before the request was built. `request_id` is the
  // caller's name for the call, by which it can be cancelled.
  // `progress` (none when null) is where the body's arrival is counted for whoever asks.
  HttpCall(Request request, Clock::time_point started, std::optional<std::string> request_id, Reply reply,
           CallOptions options = {}, std::shared_ptr<Progress> progress = nullptr);

  const std::optional<std::string>& request_id() const { return request_id_; }
  // The call's place in arrival order (IoLoop::Ticket); cancels reach only calls before them.
  std::uint64_t sequence() const { return sequence_; }
  void set_sequence(std::uint64_t sequence) { sequence_ = sequence; }

  // Starts the first hop, on the I/O thread. A large response's answer is built (decoded, written
  // out) on `answer_builders`, not on the I/O thread; a body file's reader resumes its paused hop
  // through `resume_upload`. nullptr means the call has already answered.
  CURL* begin(ThreadPool& answer_builders, ResumeUpload resume_upload);
  // The current hop ended with `code` and its handle is out of the multi. Returns the next hop's
  // handle, or nullptr once the call has answered.
  CURL* hop_finished(CURLcode code);
  // The loop is shutting down with this call still in flight.
  void abandon();
  // The caller cancelled the call; its handle is already out of the multi.
  void cancel();

 private:
  CURL* start_hop();
  // The answer's keys beyond the five of every record, for what the caller chose.
  Json chosen_extras(const Transfer& final_hop) const;
  void finish(Answer answer);
  void answer_response();

  Request request_;
  Clock::time_point started_;
  CallOptions options_;
  Clock::time_point hop_started_;
  bool went_unverified_ = false;  // a hop went over TLS without its certificate checked
  std::shared_ptr<Progress> progress_;
  std::optional<std::string> request_id_;
  Reply reply_;
  ThreadPool* answer_builders_ = nullptr;  // set by begin
  ResumeUpload resume_upload_;             // set by begin
  std::uint64_t sequence_ = 0;
  int redirects_ = 0;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace ostrelan::http
