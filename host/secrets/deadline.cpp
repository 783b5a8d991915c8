#include "secrets/deadline.h"

namespace ostrelan::secrets {

Deadline::Deadline(std::chrono::seconds limit) : limit_(limit), cancellable_(g_cancellable_new()) {
  // A thread of its own rather than a timeout source: libsecret's synchronous calls iterate a
  // private main context of their own, which nothing of ours can attach a source to.
  watchdog_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    if (finished_changed_.wait_for(lock, limit_, [this] { return finished_; })) return;
    expired_ = true;
    g_cancellable_cancel(cancellable_.get());  // thread-safe by GIO's contract
  });
}

Deadline::~Deadline() {
  {
    std::lock_guard lock(mutex_);
    finished_ = true;
  }
  finished_changed_.notify_one();
  watchdog_.join();
}

bool Deadline::expired() const {
  std::lock_guard lock(mutex_);
  return expired_;
}

}  // namespace ostrelan::secrets
