// How far the body of each named call has come, for the page to show while a large response
// arrives: the bytes received so far, how many the server announced, and the rate since the
// first byte. A call that has a request id is on the board from when it is built until it ends.
//
// The transfer counts on the I/O thread; any worker reads. Counters are atomics, so a count
// never waits for a lock.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/json.h"

namespace ostrelan::http {

class Progress {
 public:
  // A new hop starts from nothing: the counts of a redirect's body are not the response's.
  void restart();
  void announce(std::int64_t total_bytes);  // the Content-Length, when there is one
  void add(std::uint64_t bytes);
  // {"received": bytes, "total": bytes or null, "bytes_per_second": rate since the first byte}
  Json snapshot() const;

 private:
  std::atomic<std::uint64_t> received_{0};
  std::atomic<std::int64_t> total_{-1};
  std::atomic<std::int64_t> first_byte_ns_{0};  // steady clock, 0 before the first byte
};

class ProgressBoard {
 public:
  // The call's progress, on the board under `request_id` while the returned pointer lives.
  std::shared_ptr<Progress> enter(const std::string& request_id);
  // The latest call under `request_id` still in flight; nullopt when none is.
  std::optional<Json> read(const std::string& request_id) const;

 private:
  mutable std::mutex mutex_;
  std::multimap<std::string, std::weak_ptr<Progress>> calls_;  // guarded by mutex_
};

}  // namespace ostrelan::http
