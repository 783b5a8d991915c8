// One hop of a call: a fresh libcurl easy handle that sends one request on a connection of its
// own and collects the final response head (with its arrival time) and the body. Driven by the
// I/O loop; never follows redirects itself.
#pragma once
#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "core/memory_budget.h"
#include "http/body_file_upload.h"
#include "http/progress.h"
#include "http/request.h"
#include "url/url.h"

namespace ostrelan::http {

using Clock = std::chrono::steady_clock;

// What the caller chose for this hop.
struct HopOptions {
  bool verify_certificates = true;
  bool follow_redirects = true;            // false: a redirect response is the response, body and all
  std::chrono::milliseconds time_left{0};  // what remains of the call's time limit; 0 = no limit
  Progress* progress = nullptr;            // counts the body as it arrives; none when null
  ResumeUpload resume_upload;              // how a body file's reader resumes the paused transfer
};

struct ResponseHead {
  unsigned status = 0;
  HeaderList headers;         // names as received, raw values, in arrival order
  Clock::time_point arrived;  // when the blank line ending the head was seen
};

class Transfer {
 public:
  // `request` must outlive the transfer (its body is sent without copying).
  explicit Transfer(const Request& request, const HopOptions& options = {});
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // nullptr when libcurl could not set the transfer up.
  CURL* handle() const { return easy_; }

  bool head_complete() const { return head_complete_; }
  const ResponseHead& head() const { return head_; }
  std::string& body() { return body_; }
  // Set when the final head asked for a redirect the call can follow; the body is then skipped.
  const std::optional<url::Url>& redirect() const { return redirect_; }
  // The transfer was ended on purpose once the head was in: a redirect, or a HEAD request.
  bool stopped_at_head() const { return stopped_at_head_; }
  // The body passed kMaxBodyBytes (or announced it would): the transfer was stopped there and what
  // had arrived was released.
  bool body_over_limit() const { return body_over_limit_; }
  // Why the transfer failed with `code`, in words a user can act on ("connection refused", "SSL
  // certificate problem: certificate has expired"); "" when there is nothing to add.
  std::string failure_reason(CURLcode code) const;
  // Holding the body would have passed the process's memory budget: stopped and released likewise.
  bool over_memory_budget() const { return over_memory_budget_; }
  // The body's share of the memory budget; whoever takes the body takes this with it.
  MemoryBudget::Share take_memory() { return std::move(memory_); }

 private:
  bool configure(const HopOptions& options);
  bool on_header_line(std::string_view line);
  bool on_head_end();
  bool take_body_bytes(const char* data, size_t n);
  void reserve_for_body();
  bool make_room(std::size_t more);
  void drop_body();
  static size_t header_callback(char* data, size_t size, size_t count, void* self);
  static size_t body_callback(char* data, size_t size, size_t count, void* self);

  const Request& request_;
  bool follow_redirects_ = true;
  Progress* progress_ = nullptr;
  CURL* easy_ = nullptr;
  curl_slist* header_list_ = nullptr;
  curl_slist* proxy_header_list_ = nullptr;
  std::string target_;                // the URL as sent
  char error_[CURL_ERROR_SIZE] = {};  // libcurl's own words for a failure

  ResponseHead head_;
  bool head_complete_ = false;
  bool stopped_at_head_ = false;
  bool body_over_limit_ = false;
  bool over_memory_budget_ = false;
  MemoryBudget::Share memory_{large_data_budget()};  // covers body_'s capacity
  std::optional<url::Url> redirect_;
  std::string body_;
  // A file body's reader; ended before the easy handle is cleaned up.
  std::unique_ptr<BodyFileUpload> upload_;
};

}  // namespace ostrelan::http
