// A GCancellable that cancels itself when a time limit passes, so that a synchronous libsecret
// call (which waits for D-Bus replies and for unlock prompts) ends in bounded time whatever the
// bus or the service does.
#pragma once
#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "glib/owned.h"

namespace ostrelan::secrets {

class Deadline {
 public:
  explicit Deadline(std::chrono::seconds limit);
  ~Deadline();
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;

  GCancellable* cancellable() const { return cancellable_.get(); }
  std::chrono::seconds limit() const { return limit_; }
  // Whether the limit passed (and so a G_IO_ERROR_CANCELLED came from the clock).
  bool expired() const;

 private:
  std::chrono::seconds limit_;
  glib::Object<GCancellable> cancellable_;
  mutable std::mutex mutex_;
  std::condition_variable finished_changed_;
  bool finished_ = false;
  bool expired_ = false;
  std::thread watchdog_;  // last: started once everything it reads is in place
};

}  // namespace ostrelan::secrets
