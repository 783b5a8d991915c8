/*
 * Counts a transfer's body bytes in atomics and keeps weak references to those counters per
 * request id, so a reader can snapshot the latest live call without keeping it alive.
 */
#include "http/progress.h"

namespace ostrelan::http {
namespace {

std::int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void Progress::restart() {
  received_ = 0;
  total_ = -1;
  first_byte_ns_ = 0;
}

void Progress::announce(std::int64_t total_bytes) { total_ = total_bytes; }

void Progress::add(std::uint64_t bytes) {
  std::int64_t none = 0;
  // Only the first add stores the time: the exchange succeeds while the field is still 0 and fails
  // afterwards.
  first_byte_ns_.compare_exchange_strong(none, now_ns());
  received_ += bytes;
}

Json Progress::snapshot() const {
  const std::uint64_t received = received_;
  const std::int64_t total = total_;
  const std::int64_t first = first_byte_ns_;
  double rate = 0;
  if (first != 0) {
    const double seconds = static_cast<double>(now_ns() - first) / 1e9;
    // Below a millisecond the rate stays 0 rather than dividing by a near-zero span; 5,000,000
    // bytes over 2 s gives 2,500,000.
    if (seconds > 0.001) rate = static_cast<double>(received) / seconds;
  }
  Json out = Json::object();
  out["received"] = received;
  out["total"] = total >= 0 ? Json(total) : Json(nullptr);
  out["bytes_per_second"] = static_cast<std::uint64_t>(rate);
  return out;
}

std::shared_ptr<Progress> ProgressBoard::enter(const std::string& request_id) {
  auto progress = std::make_shared<Progress>();
  std::lock_guard lock(mutex_);
  // Calls that have ended leave an expired entry; it goes when the next call enters.
  for (auto it = calls_.begin(); it != calls_.end();) it = it->second.expired() ? calls_.erase(it) : std::next(it);
  calls_.emplace(request_id, progress);
  return progress;
}

std::optional<Json> ProgressBoard::read(const std::string& request_id) const {
  std::lock_guard lock(mutex_);
  auto [first, last] = calls_.equal_range(request_id);
  // Walks the equal range backwards, so the most recently entered call still alive wins over older
  // ones under the same id.
  for (auto it = last; it != first;) {
    --it;
    if (auto progress = it->second.lock()) return progress->snapshot();
  }
  return std::nullopt;
}

}  // namespace ostrelan::http
