// One make_http_request call from its first hop to its answer: sends the request, follows
// redirects hop by hop, then builds the HttpResponse record or picks the error text.
// Lives on the I/O thread once submitted.
#pragma once
#include <curl/curl.h>

#include <memory>
#include <optional>
#include <string>

#include "core/answer.h"
#include "http/request.h"
#include "http/transfer.h"

namespace ostrelan::http {

class HttpCall {
 public:
  // `started` is the clock reading taken before the request was built. `request_id` is the
  // caller's name for the call, by which it can be cancelled.
  HttpCall(Request request, Clock::time_point started, std::optional<std::string> request_id, Reply reply);

  const std::optional<std::string>& request_id() const { return request_id_; }

  // Starts the first hop. nullptr means the call has already answered.
  CURL* begin();
  // The current hop ended with `code` and its handle is out of the multi. Returns the next hop's
  // handle, or nullptr once the call has answered.
  CURL* hop_finished(CURLcode code);
  // The loop is shutting down with this call still in flight.
  void abandon();
  // The caller cancelled the call; its handle is already out of the multi.
  void cancel();

 private:
  CURL* start_hop();
  void finish(Answer answer);

  Request request_;
  Clock::time_point started_;
  std::optional<std::string> request_id_;
  Reply reply_;
  int redirects_ = 0;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace ostrelan::http
